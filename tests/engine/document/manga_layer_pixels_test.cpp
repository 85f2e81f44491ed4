/*
 * Checks how a layer resizes, moves, resamples, trims, turns, copies and changes its pixel type,
 * working through its tiled images and their mip levels. Every layer comes from LayerFixture,
 * whose default document is 1000 x 800, as the sizes below show. The layer's image starts at
 * document point (ofsx, ofsy): when content moves past the page's left or top edge, the origin
 * drops to a multiple of 128 that still covers it, and it returns to 0 once the content is back on
 * the page. Rotation is checked against RuleRotate, which spells out the same steps with
 * MinRotRect, BltRotSlow and Move(0, 0).
 */
#include <gtest/gtest.h>

#include <cstring>
#include <numbers>
#include <set>
#include <string>

#include "engine/document/manga_layer.h"
#include "engine/document/tile_bytes.h"
#include "engine/raster/blt_rot.h"
#include "engine/raster/vector2.h"
#include "platform/random.h"
#include "tests/engine/raster/same_tiles.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// Opaque colours with alpha in the top byte.
constexpr TBpp32 kBlackMangaLayerPixels(0xFF000000u);
constexpr TBpp32 kRedMangaLayerPixels(0xFFFF0000u);
constexpr TBpp32 kBlueMangaLayerPixels(0xFF0000FFu);

// Gives each test the default document and NewLayer.
class LayerPixelsTest : public ::testing::Test, public LayerFixture {};

TEST_F(LayerPixelsTest, InitializeSizesEveryImage) {
  auto l = NewLayer(kLayer32bpp);
  // Every image of the layer, its mip levels and its overlay follow the new size; level 1 is half
  // of 300 x 200.
  l->Initialize(300, 200);
  EXPECT_EQ(l->width, 300);
  EXPECT_EQ(l->img8.Width(), 300);
  EXPECT_EQ(l->img1.Height(), 200);
  EXPECT_EQ(l->wcImage.Width(), 300);
  EXPECT_EQ(l->mip32.Level(1)->Width(), 150);
  EXPECT_EQ(l->mip8.Level(1)->Height(), 100);
  EXPECT_EQ(l->wcMip.Level(2)->Width(), 76);
  EXPECT_EQ(l->overlay.render.Width(), 300);
}

TEST_F(LayerPixelsTest, MoveLeftPastTheEdgePadsTheOriginToTheGrid) {
  auto l = NewLayer(kLayer32bpp);
  // A 50 x 50 block at (100, 100); moving it 300 to the left puts it at document x -200.
  FillRect(l->img32, 100, 100, 50, 50, kRedMangaLayerPixels);
  l->Move(-300, 0);
  // -256 is the nearest multiple of 128 at or left of -200; the image grows by 256 to 1256, and
  // the block sits at 100 - 300 + 256 = 56.
  EXPECT_EQ(l->ofsx, -256);
  EXPECT_EQ(l->ofsy, 0);
  EXPECT_EQ(l->img32.Width(), 1256);
  EXPECT_EQ(l->img32.Height(), 800);
  EXPECT_EQ(l->width, 1256);
  EXPECT_EQ(l->img32.AllocatedRectDetail(), NRECT(56, 100, 50, 50));
  // Mip levels follow the new image.
  EXPECT_EQ(l->mip32.Level(1)->Width(), 628);
  // Level 1 is half of 1256 wide; its (30, 60) is image (60, 120), inside the block.
  EXPECT_EQ(l->mip32.Level(1)->PixelGet(30, 60).Word(), kRedMangaLayerPixels.Word());
}

TEST_F(LayerPixelsTest, MoveOfWideContent) {
  auto l = NewLayer(kLayer8bpp);
  l->Initialize(1500, 800);
  FillRect(l->img8, 0, 10, 1500, 5, 255);
  // Content from 0 to 1500 moves to start at -100, so the origin drops to -128 and the band starts
  // at image x -100 + 128 = 28.
  l->Move(-100, 0);
  EXPECT_EQ(l->ofsx, -128);
  EXPECT_EQ(l->img8.Width(), 1628);
  EXPECT_EQ(l->img8.AllocatedRectDetail(), NRECT(28, 10, 1500, 5));
}

TEST_F(LayerPixelsTest, MoveThenNormaliseKeepsTheContentInPlace) {
  auto l = NewLayer(kLayer1bpp);
  FillRect(l->img1, 500, 300, 20, 10);
  l->Move(-610, -350);
  // Content at document (-110, -50).
  EXPECT_EQ(l->ofsx, -128);
  EXPECT_EQ(l->ofsy, -128);
  EXPECT_EQ(l->img1.AllocatedRectDetail(), NRECT(18, 78, 20, 10));
  EXPECT_EQ(l->img1.Width(), 1128);
  EXPECT_EQ(l->img1.Height(), 928);
  // A zero move leaves a layer that already fits alone.
  l->Move(0, 0);
  EXPECT_EQ(l->ofsx, -128);
  EXPECT_EQ(l->img1.AllocatedRectDetail(), NRECT(18, 78, 20, 10));
  // Back inside: the origin returns to 0 and the image to the document size.
  l->Move(200, 100);
  EXPECT_EQ(l->ofsx, 0);
  EXPECT_EQ(l->ofsy, 0);
  EXPECT_EQ(l->img1.Width(), 1000);
  // Document (90, 50) is -110 + 200 and -50 + 100.
  EXPECT_EQ(l->img1.AllocatedRectDetail(), NRECT(90, 50, 20, 10));
}

TEST_F(LayerPixelsTest, MoveRightPastTheEdgeGrowsTheImage) {
  auto l = NewLayer(kLayer32bpp);
  FillRect(l->img32, 900, 700, 50, 50, kRedMangaLayerPixels);
  // The block moves to x 1100 to 1150, past the 1000 page width, so the image widens to its right
  // edge while the origin stays 0.
  l->Move(200, 0);
  EXPECT_EQ(l->ofsx, 0);
  EXPECT_EQ(l->img32.Width(), 1150);
  EXPECT_EQ(l->img32.AllocatedRectDetail(), NRECT(1100, 700, 50, 50));
}

TEST_F(LayerPixelsTest, MoveOfAnEmptyLayerResetsItToTheDocument) {
  auto l = NewLayer(kLayer32bpp);
  // An image larger than the page, with a shifted origin but no pixels.
  l->Initialize(1256, 900);
  l->ofsx = -256;
  // With nothing to keep, a move resets the size and origin to the document's.
  l->Move(5, 5);
  EXPECT_EQ(l->img32.Width(), 1000);
  EXPECT_EQ(l->img32.Height(), 800);
  EXPECT_EQ(l->ofsx, 0);
  EXPECT_EQ(l->ofsy, 0);
}

TEST_F(LayerPixelsTest, MoveOfATextLayerMovesOnlyItsText) {
  auto l = NewLayer(kLayerText);
  l->img32.PixelSet(3, 3, kRedMangaLayerPixels);
  // A text layer moves its own offset (tofsx, tofsy); its pixels and image origin stay put.
  l->Move(7, -2);
  EXPECT_EQ(l->tofsx, 7);
  EXPECT_EQ(l->tofsy, -2);
  EXPECT_EQ(l->ofsx, 0);
  EXPECT_EQ(l->img32.PixelGet(3, 3).Word(), kRedMangaLayerPixels.Word());
}

TEST_F(LayerPixelsTest, ResampleToFit) {
  LayerFixture doc(1001, 1001);
  auto l = doc.NewLayer(kLayer32bpp);
  FillRect(l->img32, 0, 0, 1001, 1001, kRedMangaLayerPixels);
  l->ofsx = -128;
  // With fit on, the image size scales too: 1001 x 0.5 = 500.5 gives 501, and the origin -128
  // halves to -64.
  l->Resample(0.5, 0.5, true, nullptr);
  EXPECT_EQ(l->img32.Width(), 501);
  EXPECT_EQ(l->img32.Height(), 501);
  EXPECT_EQ(l->ofsx, -64);
  EXPECT_EQ(l->width, 501);
  EXPECT_EQ(l->img32.PixelGet(250, 250).Word(), kRedMangaLayerPixels.Word());
  // Level 1 is half of 501, rounded down to 250.
  EXPECT_EQ(l->mip32.Level(1)->Width(), 250);
}

TEST_F(LayerPixelsTest, ResampleWithoutFitKeepsTheImageSize) {
  LayerFixture doc(1000, 1000);
  auto l = doc.NewLayer(kLayer8bpp);
  FillRect(l->img8, 0, 0, 1000, 1000, 200);
  // With fit off, the image keeps 1000 x 1000 and the content shrinks into its top-left 500 x 500.
  l->Resample(0.5, 0.5, false, nullptr);
  EXPECT_EQ(l->img8.Width(), 1000);
  EXPECT_EQ(l->img8.Height(), 1000);
  EXPECT_EQ(l->img8.AllocatedRectDetail(), NRECT(0, 0, 500, 500));
  EXPECT_EQ(l->img8.PixelGet(499, 499).v, 200);
}

TEST_F(LayerPixelsTest, ResampleScalesTextOffsetsObjectsAndMaterials) {
  auto t = NewLayer(kLayerText);
  t->tofsx = 101;
  // 101 x 0.5 = 50.5 gives 50 for the text offset.
  t->Resample(0.5, 2, true, nullptr);
  EXPECT_EQ(t->tofsx, 50);

  auto v = NewLayer(kLayerVector);
  CMangaVector* o = v->vectors.add(static_cast<int*>(nullptr));
  o->prop.type = kVectorRect;
  o->rect.Set(10, 10, 20, 20);
  // Object rectangles scale in both position and size.
  v->Resample(2, 2, true, nullptr);
  EXPECT_EQ(o->rect, NRECT(20, 20, 40, 40));

  auto m = NewLayer(kLayer32bpp);
  CMangaLayerOverlayProp p;
  p.x0 = 10;
  m->overlay.AddFrame(p, true, false);
  // Overlay materials scale with the layer, and the overlay's rendered image takes the new width
  // of 1000 x 3.
  m->Resample(3, 3, true, nullptr);
  EXPECT_EQ(m->overlay.items.At(0)->prop.x0, 30);
  EXPECT_EQ(m->overlay.render.Width(), 3000);
}

TEST_F(LayerPixelsTest, ResampleVectorSelectedOnly) {
  auto v = NewLayer(kLayerVector);
  for (int i = 0; i < 2; ++i) {
    CMangaVector* o = v->vectors.add(static_cast<int*>(nullptr));
    o->prop.type = kVectorRect;
    o->rect.Set(10, 10, 20, 20);
  }
  // Only object 1 is selected.
  v->VectorSelect({1});
  // With these arguments only the selected object changes: its size doubles to 40 x 40 while its
  // position stays at (10, 10), unlike the full Resample above, which moved it too.
  v->ResampleVector(2, 2, true, true);
  EXPECT_EQ(v->vectors.At(0)->rect, NRECT(10, 10, 20, 20));
  EXPECT_EQ(v->vectors.At(1)->rect, NRECT(10, 10, 40, 40));
}

TEST_F(LayerPixelsTest, TrimCropsToTheRectangle) {
  auto l = NewLayer(kLayer32bpp);
  l->Initialize(1128, 800);
  l->ofsx = -128;
  FillRect(l->img32, 228, 150, 10, 10, kRedMangaLayerPixels);  // document (100, 150)
  CMangaLayerOverlayProp p;
  p.x0 = 120;
  l->overlay.AddFrame(p, true, false);
  // Trim takes a document rectangle: the image becomes 300 x 200 with origin 0, the block moves to
  // (100 - 50, 150 - 100) = (50, 50), and the overlay frame's x0 goes from 120 to 70.
  l->Trim(NRECT(50, 100, 300, 200));
  EXPECT_EQ(l->img32.Width(), 300);
  EXPECT_EQ(l->ofsx, 0);
  EXPECT_EQ(l->img32.AllocatedRectDetail(), NRECT(50, 50, 10, 10));
  EXPECT_EQ(l->width, 300);
  EXPECT_EQ(l->overlay.items.At(0)->prop.x0, 70);
  EXPECT_EQ(l->overlay.render.Width(), 300);

  auto t = NewLayer(kLayerText);
  // A text layer only shifts its offset by minus the rectangle's corner.
  t->Trim(NRECT(5, 6, 10, 10));
  EXPECT_EQ(t->tofsx, -5);
  EXPECT_EQ(t->tofsy, -6);
}

// The alpha values present in a tiled image.
std::set<int> Alphas(const CImageTile32& img) {
  std::set<int> out;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) out.insert(img.PixelGet(x, y).a);
  }
  return out;
}

TEST_F(LayerPixelsTest, RotationInterpolatesOnlyOffTheQuarterTurns) {
  LayerFixture doc(64, 64);
  struct TCase {
    double angle;
    bool smooth;
    bool soft;
  };
  // Quarter turns, π/2 and -π, stay crisp even when smooth is asked for; a turn of 0.1 blends only
  // when smooth.
  const TCase cases[] = {{std::numbers::pi / 2, true, false},
                         {-std::numbers::pi, true, false},
                         {0.1, true, true},
                         {0.1, false, false}};
  for (const TCase& c : cases) {
    auto l = doc.NewLayer(kLayer32bpp);
    // Solid red on empty pixels gives only alphas 0 and 255 unless an edge is blended.
    FillRect(l->img32, 16, 20, 32, 24, kRedMangaLayerPixels);
    l->Rotate(c.angle, c.smooth, nullptr);
    const std::set<int> alphas = Alphas(l->img32);
    // More than those two alpha values means blended edges.
    const bool soft = alphas.size() > 2;
    EXPECT_EQ(soft, c.soft) << c.angle << " " << c.smooth;
  }
}

// Random ink of every kind over part of a layer.
void InkLayer(CMangaLayer& l) {
  // 4000 random pixels in x 20 to 219 and y 10 to 239; about half get value 255 and the rest a
  // random one, so both hard and soft ink appear. Only the image matching the layer's type is
  // written.
  for (int i = 0; i < 4000; ++i) {
    const int x = 20 + Rand() % 200, y = 10 + Rand() % 230;
    const auto v = static_cast<uint8_t>(Rand() % 2 ? 255 : Rand() % 256);
    if (l.type == kLayer32bpp) l.img32.PixelSet(x, y, TBpp32(uint8_t(Rand()), uint8_t(Rand()), uint8_t(Rand()), v));
    if (l.type == kLayer8bpp) l.img8.PixelSet(x, y, TBpp8(v));
    if (l.type == kLayer1bpp) l.img1.PixelSet(x, y, TBpp1(1));
  }
}

// The rotation as the rule states it: the pixels turned into an empty box two
// pixels larger all round than the turned layer, the offset moved back by half the
// growth, then Move(0, 0) fitting the layer to the page and its origin to the grid.
template <class TTile>
void RuleRotate(CMangaLayer& l, TTile& img, double angle, bool interpolate) {
  const int w = img.Width(), h = img.Height();
  const NRECT whole(0, 0, w, h);
  double wd = 0.0, hd = 0.0;
  // The turned box of the whole image, then widened by 4 for two pixels on each side.
  MinRotRect(&whole, angle, &wd, &hd);
  wd += 4.0;
  hd += 4.0;
  TTile copy;
  copy.Copy(img);
  img.Resize(static_cast<int>(wd), static_cast<int>(hd));
  const CVector2<double> axis(1.0, 1.0);
  // Draws the saved pixels, turned by angle, into the resized image, passing the old centre (w /
  // 2, h / 2).
  BltRotSlow(&img, &copy, angle, 1.0, interpolate, &axis, 0, 0, img.Width(), img.Height(), w / 2, h / 2, nullptr);
  img.Optimize();
  // Truncated: a 64 x 64 quarter turn gives a 68 box, which moves the offset back by (68 - 64) x
  // 0.5 = 2.
  l.ofsx -= static_cast<int>((wd - w) * 0.5);
  l.ofsy -= static_cast<int>((hd - h) * 0.5);
  // Move(0, 0) then fits the image to the page and snaps the origin to the 128 grid.
  ASSERT_TRUE(l.Move(0, 0));
}

TEST(LayerRotation, EqualsTheRuleForEveryKindOffsetAndAngle) {
  LayerFixture doc(333, 277);
  struct TCase {
    TLayerType type;
    int ofsx, ofsy;
    double angle;
    bool smooth;
  };
  const TCase cases[] = {
      {kLayer32bpp, 0, 0, 0.4, true},         {kLayer32bpp, 19, -45, -2.2, true},
      {kLayer32bpp, -128, 3, 0.7, false},     {kLayer32bpp, 0, 0, std::numbers::pi / 2, true},
      {kLayer8bpp, 0, 0, 0.4, true},          {kLayer8bpp, -77, 101, 1.3, true},
      {kLayer8bpp, 5, 0, -0.3, false},        {kLayer1bpp, 0, 0, 0.4, true},
      {kLayer1bpp, -200, -7, 2.6, true},
  };
  for (const TCase& c : cases) {
    // The seed depends on the offsets, so cases with equal offsets draw the same ink.
    SRand(static_cast<uint32_t>(c.ofsx * 31 + c.ofsy + 1000));
    auto made = doc.NewLayer(c.type);
    InkLayer(*made);
    made->ofsx = c.ofsx;
    made->ofsy = c.ofsy;
    // The rule layer starts as a copy of the inked layer with the same offsets.
    auto rule = doc.NewLayer(c.type);
    rule->Copy(*made, &doc.core);
    rule->ofsx = c.ofsx;
    rule->ofsy = c.ofsy;
    made->Rotate(c.angle, c.smooth, nullptr);
    // Quarter turns are not interpolated, as the test above shows, so the rule turns π/2 without
    // interpolation even when smooth.
    const bool interpolate = c.smooth && c.angle != std::numbers::pi / 2;
    const std::string what = std::to_string(c.type) + " " + std::to_string(c.angle);
    if (c.type == kLayer32bpp) RuleRotate(*rule, rule->img32, c.angle, interpolate);
    if (c.type == kLayer8bpp) RuleRotate(*rule, rule->img8, c.angle, interpolate);
    if (c.type == kLayer1bpp) RuleRotate(*rule, rule->img1, c.angle, interpolate);
    EXPECT_EQ(made->ofsx, rule->ofsx) << what;
    EXPECT_EQ(made->ofsy, rule->ofsy) << what;
    // Tile-by-tile equality with the rule, for the kind under test.
    if (c.type == kLayer32bpp) ExpectSameTiles(made->img32, rule->img32, what);
    if (c.type == kLayer8bpp) ExpectSameTiles(made->img8, rule->img8, what);
    if (c.type == kLayer1bpp) ExpectSameTiles(made->img1, rule->img1, what);
  }
}

TEST_F(LayerPixelsTest, QuarterTurnKeepsTheCentre) {
  LayerFixture doc(64, 64);
  auto l = doc.NewLayer(kLayer32bpp);
  FillRect(l->img32, 0, 28, 64, 8, kRedMangaLayerPixels);  // a horizontal bar through the middle
  l->Rotate(std::numbers::pi / 2, true, nullptr);
  // Turned box 68 x 68: the offset moves back by 2 and the move re-aligns it.
  EXPECT_TRUE(l->IsOffsetAligned());
  const NRECT r = l->img32.AllocatedRectDetail();
  EXPECT_EQ(r.width, 8);
  EXPECT_EQ(r.height, 64);
  // Image x plus the origin gives document x; the bar's rows 28 to 35 should land within a pixel
  // of x 28 after the turn.
  const int docX = r.x + l->ofsx;
  EXPECT_GE(docX, 27);
  EXPECT_LE(docX, 29);
  // The stored size and the watercolour buffers follow the tile image.
  EXPECT_EQ(l->width, l->img32.Width());
  EXPECT_EQ(l->wcImage.Width(), l->img32.Width());
  EXPECT_EQ(l->wcMask.Height(), l->img32.Height());
}

TEST_F(LayerPixelsTest, RotationOfAFolderTakesTheDocumentSize) {
  auto f = NewLayer(kLayerFolder);
  // A folder has no pixels; its stored size becomes the document's.
  f->Rotate(0.5, true, nullptr);
  EXPECT_EQ(f->width, 1000);
  EXPECT_EQ(f->height, 800);
}

TEST_F(LayerPixelsTest, CopyIsAFullCopy) {
  auto src = NewLayer(kLayer32bpp);
  FillRect(src->img32, 10, 10, 200, 20, kRedMangaLayerPixels);
  // After OnUpdate, the copy is checked for mip levels and histogram as well as pixels.
  src->OnUpdate();
  src->name = u"red";
  CMangaLayerOverlayProp p;
  src->overlay.AddFrame(p, true, true);
  CMangaLayer copy;
  copy.Copy(*src, &core);
  EXPECT_EQ(copy.name, u"red");
  EXPECT_EQ(copy.img32.PixelGet(100, 15).Word(), kRedMangaLayerPixels.Word());
  EXPECT_EQ(copy.mip32.Level(1)->PixelGet(50, 8).Word(), kRedMangaLayerPixels.Word());
  EXPECT_EQ(copy.overlay.items.Count(), 1);
  EXPECT_EQ(copy.width, 1000);
  EXPECT_GT(copy.histogram[1][255], 0u);
  // Changing the source afterwards leaves the copy's pixel red.
  src->img32.PixelSet(100, 15, kBlueMangaLayerPixels);
  EXPECT_EQ(copy.img32.PixelGet(100, 15).Word(), kRedMangaLayerPixels.Word());

  auto eight = NewLayer(kLayer8bpp);
  FillRect(eight->img8, 0, 0, 10, 10, 100);
  eight->SetHalftone(kHalftoneCircle, 30, true);
  CMangaLayer copy8;
  copy8.Copy(*eight, &core);
  EXPECT_EQ(copy8.img8.PixelGet(5, 5).v, 100);
  EXPECT_EQ(copy8.halftone.type, kHalftoneCircle);
  // Even an 8-bit layer carries a 1-bit image at document size.
  EXPECT_EQ(copy8.img1.Width(), 1000);
  // 100 pixels of value 100, from the 10 x 10 fill.
  EXPECT_EQ(copy8.histogram[0][100], 100u);
}

TEST_F(LayerPixelsTest, AdjustSizeNormalisesAMisfit) {
  auto l = NewLayer(kLayer32bpp);
  l->Initialize(900, 800);
  l->img32.PixelSet(10, 10, kRedMangaLayerPixels);
  // A 900-wide image in a 1000-wide document is resized to fit and keeps its pixels.
  l->AdjustSize(1000, 800);
  EXPECT_EQ(l->img32.Width(), 1000);
  EXPECT_EQ(l->img32.PixelGet(10, 10).Word(), kRedMangaLayerPixels.Word());
}

TEST_F(LayerPixelsTest, SwapWidthHeight) {
  auto l = NewLayer(kLayerFolder);
  l->width = 3;
  l->height = 7;
  l->SwapWidthHeight();
  EXPECT_EQ(l->width, 7);
  EXPECT_EQ(l->height, 3);
}

TEST_F(LayerPixelsTest, OptimiseTwoLevelEightBitToOneBit) {
  auto l = NewLayer(kLayer8bpp);
  l->color = kBlueMangaLayerPixels;
  // Only values 0 and 255, so the layer can become 1-bit.
  FillRect(l->img8, 5, 5, 10, 10, 255);
  l->OnUpdate();
  EXPECT_TRUE(l->TypeOptimize());
  // The 8-bit levels are emptied with the 8-bit pixels.
  EXPECT_EQ(AllocatedTiles(*l->mip8.Level(1)), 0);
  EXPECT_EQ(l->type, kLayer1bpp);
  EXPECT_EQ(l->color.Word(), kBlueMangaLayerPixels.Word());
  // Full pixels become set bits and empty ones clear bits.
  EXPECT_EQ(l->img1.PixelGet(5, 5).Bit(), 1);
  EXPECT_EQ(l->img1.PixelGet(4, 5).Bit(), 0);
  EXPECT_EQ(l->img1.Width(), 1000);
  EXPECT_EQ(AllocatedTiles(l->img8), 0);
  // Level 1 of the 1-bit image holds 8-bit values; at half scale (3, 3) covers image (6, 6) to (7,
  // 7), inside the 5 to 14 block.
  EXPECT_EQ(l->mip1.Level(1)->PixelGet(3, 3).v, 255);

  auto grey = NewLayer(kLayer8bpp);
  FillRect(grey->img8, 5, 5, 10, 10, 255);
  // One grey pixel among the 255s blocks the change.
  grey->img8.PixelSet(7, 7, TBpp8(128));
  EXPECT_FALSE(grey->TypeOptimize());
  EXPECT_EQ(grey->type, kLayer8bpp);
  EXPECT_EQ(grey->img8.PixelGet(7, 7).v, 128);
}

TEST_F(LayerPixelsTest, OptimiseOneColourThirtyTwoBit) {
  // Red at alpha 255 and 100: an 8-bit layer in opaque red.
  auto l = NewLayer(kLayer32bpp);
  l->img32.PixelSet(1, 1, kRedMangaLayerPixels);
  l->img32.PixelSet(2, 1, TBpp32(0x64FF0000u));
  EXPECT_TRUE(l->TypeOptimize());
  EXPECT_EQ(l->type, kLayer8bpp);
  // The layer colour becomes the single colour at full alpha, and each pixel's alpha becomes its
  // 8-bit value.
  EXPECT_EQ(l->color.Word(), 0xFFFF0000u);
  EXPECT_EQ(l->img8.PixelGet(1, 1).v, 255);
  EXPECT_EQ(l->img8.PixelGet(2, 1).v, 100);
  EXPECT_EQ(AllocatedTiles(l->img32), 0);

  // All opaque: 1-bit.
  auto solid = NewLayer(kLayer32bpp);
  FillRect(solid->img32, 0, 0, 3, 3, kRedMangaLayerPixels);
  // With only full alpha, the layer goes straight to 1-bit.
  EXPECT_TRUE(solid->TypeOptimize());
  EXPECT_EQ(solid->type, kLayer1bpp);
  EXPECT_EQ(solid->img1.PixelGet(2, 2).Bit(), 1);
  EXPECT_EQ(solid->color.Word(), 0xFFFF0000u);

  // Two colours: nothing changes.
  auto two = NewLayer(kLayer32bpp);
  two->img32.PixelSet(1, 1, kRedMangaLayerPixels);
  // Red and blue are two colours, so TypeOptimize returns false and keeps the pixels.
  two->img32.PixelSet(600, 700, kBlueMangaLayerPixels);
  EXPECT_FALSE(two->TypeOptimize());
  EXPECT_EQ(two->type, kLayer32bpp);
  EXPECT_EQ(two->img32.PixelGet(1, 1).Word(), kRedMangaLayerPixels.Word());

  // Empty: an empty 1-bit layer in black.
  auto empty = NewLayer(kLayer32bpp);
  empty->color = kBlueMangaLayerPixels;
  EXPECT_TRUE(empty->TypeOptimize());
  EXPECT_EQ(empty->type, kLayer1bpp);
  EXPECT_EQ(empty->color.Word(), kBlackMangaLayerPixels.Word());
  EXPECT_EQ(AllocatedTiles(empty->img1), 0);

  auto folder = NewLayer(kLayerFolder);
  // Folders have no pixels to change.
  EXPECT_FALSE(folder->TypeOptimize());
}

TEST_F(LayerPixelsTest, LargestDocumentSizesStayInRange) {
  // A layer of the largest document moved past its left edge: every size and offset
  // is computed without overflow.
  LayerFixture doc(32760, 32760);
  auto l = doc.NewLayer(kLayer1bpp);
  l->img1.PixelSet(32759, 32759, TBpp1(1));
  // The pixel at 32759 moves to document -1001, so the origin drops to -1024, the nearest multiple
  // of 128 covering it, and the pixel sits at image x -1001 + 1024 = 23.
  l->Move(-32760 - 1000, 0);
  EXPECT_EQ(l->ofsx, -1024);
  EXPECT_EQ(l->img1.Width(), 32760 + 1024);
  EXPECT_EQ(l->img1.AllocatedRectDetail(), NRECT(23, 32759, 1, 1));
  EXPECT_GT(l->Size(), 0);
}

}  // namespace
}  // namespace sarn
