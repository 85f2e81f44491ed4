/*
 * Checks a layer's settings and the queries that need little or no pixel work: defaults, the blend
 * mode table, clipping-group bases, effect settings, offset alignment, edit marks, per-slot
 * drawing buffers, moving with the shift lock, sizes, memory estimates and the copying of
 * properties. VectorLayerTest adds objects straight into a vector layer's list, each parented to
 * the document core, to check adding, selection, centres, turning, deleting and rendering. Layers
 * come from LayerFixture, whose document is 1000 x 800, as the width checks show.
 */
#include "engine/document/manga_layer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

class MangaLayerTest : public ::testing::Test, public LayerFixture {};

// A bare layer made without the fixture still has one-pixel images and 256-entry histograms.
TEST_F(MangaLayerTest, Defaults) {
  CMangaLayer l;
  EXPECT_EQ(l.type, kLayer32bpp);
  EXPECT_EQ(l.mode, kModeNormal);
  EXPECT_TRUE(l.visible);
  EXPECT_EQ(l.alpha, 255);
  EXPECT_EQ(l.color.Word(), 0xFF000000u);
  EXPECT_EQ(l.wcEdgePx, 3);
  EXPECT_EQ(l.halftoneLine, 60);
  EXPECT_EQ(l.group, -1);
  EXPECT_EQ(l.parentId, -1);
  EXPECT_TRUE(l.folderOpen);
  EXPECT_EQ(l.width, 1);
  EXPECT_EQ(l.mip32.Level(1)->Width(), 1);
  EXPECT_EQ(l.thumb32.width, 1);
  EXPECT_EQ(l.histogram[3].size(), 256u);
}

TEST_F(MangaLayerTest, ModeTable) {
  struct TCase {
    TLayerMode mode;
    TBltType merge, clip;
  };
  // Modes 0 to 11 each have a merge and clip operation, with 0 and 1 sharing theirs; a mode
  // outside that range, such as 12, -1 or 99, falls back to mode 0's pair.
  const TCase cases[] = {{0, 28, 6},   {1, 28, 6},   {2, 29, 8},  {3, 30, 7},  {4, 33, 11},
                         {5, 31, 9},   {6, 32, 10},  {7, 34, 12}, {8, 35, 13}, {9, 36, 14},
                         {10, 37, 15}, {11, 38, 16}, {12, 28, 6}, {-1, 28, 6}, {99, 28, 6}};
  CMangaLayer l;
  for (const TCase& c : cases) {
    l.mode = c.mode;
    EXPECT_EQ(l.MergeOp(), c.merge) << c.mode;
    EXPECT_EQ(l.ClipOp(), c.clip) << c.mode;
  }
}

TEST_F(MangaLayerTest, BaseOfAClippingGroup) {
  CMangaLayer l;
  EXPECT_TRUE(l.Base());
  // A clipped layer rests on a base below it, so it is not one.
  l.clipping = true;
  EXPECT_FALSE(l.Base());
  l.type = kLayerFolder;
  // A folder in through mode counts as a base even while clipping is set.
  l.mode = kModeThrough;
  EXPECT_TRUE(l.Base());
  l.mode = kModeNormal;
  l.clipping = false;
  // A masking layer is not a base either.
  l.masking = true;
  EXPECT_FALSE(l.Base());
}

TEST_F(MangaLayerTest, EffectSettings) {
  CMangaLayer l;
  // The watercolour edge width is held to 1 through 10: 0 gives 1 and 25 gives 10.
  l.SetEffectWcPixel(0);
  EXPECT_EQ(l.wcEdgePx, 1);
  l.SetEffectWcPixel(25);
  EXPECT_EQ(l.wcEdgePx, 10);
  l.SetEffectWcPixel(4);
  EXPECT_EQ(l.wcEdgePx, 4);
  EXPECT_FALSE(l.EffectTypeWc());
  // Type 2 is a watercolour effect; type 3 is not.
  l.SetEffectType(2);
  EXPECT_TRUE(l.EffectTypeWc());
  l.SetEffectType(3);
  EXPECT_FALSE(l.EffectTypeWc());
}

TEST_F(MangaLayerTest, OffsetAlignment) {
  CMangaLayer l;
  EXPECT_TRUE(l.IsOffsetAligned());
  l.ofsx = -256;
  l.ofsy = 128;
  // Both offsets are multiples of 128.
  EXPECT_TRUE(l.IsOffsetAligned());
  // -56 is off the grid.
  l.ofsy = -56;
  EXPECT_FALSE(l.IsOffsetAligned());
}

TEST_F(MangaLayerTest, EditMarksTheLayer) {
  CMangaLayer l;
  EXPECT_FALSE(l.IsEdited());
  // Edit returns the time it records, which EditTime reads back.
  const uint64_t t = l.Edit();
  EXPECT_TRUE(l.IsEdited());
  EXPECT_EQ(l.EditTime(), t);
}

TEST_F(MangaLayerTest, DrawingSlots) {
  CMangaLayer l;
  // Negative slots read slot 0, and slots 12 and above have no buffer; dirty rectangles allow more
  // slots, with 5 valid and 40 not.
  EXPECT_EQ(l.FolderBuffer(-3), &l.folderBuffer[0]);
  EXPECT_EQ(l.FolderBuffer(11), &l.folderBuffer[11]);
  EXPECT_EQ(l.FolderBuffer(12), nullptr);
  EXPECT_EQ(l.ClipBuffer(-1), &l.clipBuffer[0]);
  EXPECT_EQ(l.ClipBuffer(12), nullptr);
  EXPECT_EQ(l.DirtyRect(5), &l.dirtyRect[5]);
  EXPECT_EQ(l.DirtyRect(40), nullptr);
  l.SetFirstFolder(true, 40);
  EXPECT_TRUE(l.firstFolder[0]);
  EXPECT_TRUE(l.FirstFolder(-2));
  l.SetFirstClip(true, 7);
  EXPECT_TRUE(l.FirstClip(7));
  // Setting clip slot 7 leaves slot 0 unset.
  EXPECT_FALSE(l.FirstClip(0));
}

TEST_F(MangaLayerTest, MovingWithTheShiftAxisLock) {
  CMangaLayer l;
  l.core = &core;
  // Without shift, both axes move freely.
  l.SetMoving(3, -10);
  EXPECT_EQ(l.MovingX(), 3);
  core.shiftDown = true;
  // With shift held, only the longer axis moves: |-10| beats |3|, so x reads 0.
  EXPECT_EQ(l.MovingX(), 0);
  EXPECT_EQ(l.MovingY(), -10);
  // Adding (20, 0) makes x 23, now the longer axis, so y reads 0.
  l.AddMoving(20, 0);
  EXPECT_EQ(l.MovingX(), 23);
  EXPECT_EQ(l.MovingY(), 0);
}

TEST_F(MangaLayerTest, MovableAndPixelExists) {
  auto empty = NewLayer(kLayer32bpp);
  // With no pixels there is nothing to move or show.
  EXPECT_FALSE(empty->Movable());
  EXPECT_FALSE(empty->PixelExists());
  empty->img32.PixelSet(5, 5, TBpp32(0xFF000000u));
  EXPECT_TRUE(empty->Movable());
  EXPECT_TRUE(empty->PixelExists());
  // A locked layer cannot move, even with pixels.
  empty->locked = true;
  EXPECT_FALSE(empty->Movable());

  auto folder = NewLayer(kLayerFolder);
  // An empty folder still counts as movable and as having pixels.
  EXPECT_TRUE(folder->Movable());
  EXPECT_TRUE(folder->PixelExists());
  auto eight = NewLayer(kLayer8bpp);
  eight->img32.PixelSet(5, 5, TBpp32(0xFF000000u));  // not its kind
  EXPECT_FALSE(eight->Movable());

  auto vec = NewLayer(kLayerVector);
  EXPECT_FALSE(vec->PixelExists());
  CMangaVector* guide = vec->vectors.add(static_cast<int*>(nullptr));
  guide->prop.type = kVectorComic;
  EXPECT_FALSE(vec->Movable());  // the only selected object cannot move
  CMangaVector* rect = vec->vectors.add(static_cast<int*>(nullptr));
  rect->prop.type = kVectorRect;
  // A visible rectangle makes the layer movable.
  EXPECT_TRUE(vec->Movable());
  rect->prop.visible = false;
  // Once it is hidden, only the guide is left and the layer is no longer movable.
  EXPECT_FALSE(vec->Movable());
}

class VectorLayerTest : public MangaLayerTest {
 protected:
  // Each test gets a fresh vector layer.
  std::unique_ptr<CMangaLayer> layer = NewLayer(kLayerVector);

  CMangaVector* Add(TVectorType t, NRECT r = NRECT(0, 0, 10, 10)) {
    // Each object is parented to the document core before use.
    CMangaVector* v = layer->vectors.add(static_cast<int*>(nullptr));
    v->SetParent(&core);
    v->prop.type = t;
    v->rect = r;
    return v;
  }
  CMangaVector* AddPolygon(std::vector<CVector2<double>> pts) {
    CMangaVector* v = Add(kVectorPolygon);
    v->points = std::move(pts);
    return v;
  }
};

TEST_F(VectorLayerTest, AddIndex) {
  EXPECT_EQ(layer->VectorAddIndex(), 0);
  for (int i = 0; i < 8; ++i) Add(kVectorRect);
  // With 2 and 5 selected, the next object goes at 6, one past the highest selected.
  layer->VectorSelect({2, 5});
  EXPECT_EQ(layer->VectorAddIndex(), 6);
  layer->VectorSelect({1});
  layer->vectors.current = 4;
  // With only 1 selected and current set to 4, it goes at 5, one past the current.
  EXPECT_EQ(layer->VectorAddIndex(), 5);
}

TEST_F(VectorLayerTest, SelectedType) {
  Add(kVectorRect);
  Add(kVectorEllipse);
  Add(kVectorRect);
  TVectorType t = 77;
  layer->VectorSelect({});
  // With nothing selected, the call succeeds and leaves t as it was.
  EXPECT_TRUE(layer->SelectedVectorType(&t));
  EXPECT_EQ(t, 77);
  layer->VectorSelect({0, 2, 9});
  // Index 9 does not exist and is ignored.
  EXPECT_TRUE(layer->SelectedVectorType(&t));
  EXPECT_EQ(t, kVectorRect);
  layer->VectorSelect({0, 1});
  // Mixed kinds give false.
  EXPECT_FALSE(layer->SelectedVectorType(&t));
}

TEST_F(VectorLayerTest, CentreAndTurnOfSelectedRotatableObjects) {
  AddPolygon({{0, 0}, {20, 0}, {20, 20}});     // centre (10, 10)
  AddPolygon({{40, 40}, {60, 40}, {60, 60}});  // centre (50, 50)
  Add(kVectorRect, NRECT(100, 100, 10, 10));   // not rotatable
  layer->VectorSelect({0, 1, 2});
  double x = -1, y = -1;
  // A polygon's centre is its bounding-box centre, so (0, 0), (20, 0), (20, 20) gives (10, 10)
  // rather than the mean of the points; the two centres average to (30, 30), and the rectangle is
  // not counted.
  EXPECT_EQ(layer->VectorCenter(&x, &y), 2);
  EXPECT_EQ(x, 30);
  EXPECT_EQ(y, 30);
  // The invalid indexes 7 and -1 are skipped, leaving only object 1.
  EXPECT_EQ(layer->VectorCenter({1, 7, -1}, &x, &y), 1);
  EXPECT_EQ(x, 50);
  layer->VectorSelect({2});
  EXPECT_EQ(layer->VectorCenter(&x, &y), 0);
  // With nothing rotatable, the count is 0 and the centre reads (0, 0).
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);

  layer->VectorSelect({0});
  // Half a turn about (10, 10) takes (20, 0) to (0, 20) and records π as the rotation of the
  // selected object only.
  layer->AddRoting(std::numbers::pi, 10, 10);
  const CMangaVector* p = layer->vectors.At(0);
  EXPECT_NEAR(p->points[1].x, 0, 1e-9);
  EXPECT_NEAR(p->points[1].y, 20, 1e-9);
  EXPECT_EQ(p->rotation, std::numbers::pi);
  EXPECT_EQ(layer->vectors.At(1)->rotation, 0.0);
}

TEST_F(VectorLayerTest, DeleteSelectedOrListedObjects) {
  CMangaVector* a = Add(kVectorRect);
  Add(kVectorEllipse);
  CMangaVector* c = Add(kVectorPolygon);
  Add(kVectorLine);
  // Objects 1 and 3 are selected, and 3 is current, before deleting.
  layer->VectorSelect({1, 3});
  layer->vectors.current = 3;
  layer->VectorDelete();
  ASSERT_EQ(layer->vectors.Count(), 2);
  EXPECT_EQ(layer->vectors.selected.Count(), 2);
  EXPECT_EQ(layer->vectors.At(0), a);
  EXPECT_EQ(layer->vectors.At(1), c);
  // The current index is moved back into the shortened list.
  EXPECT_LT(layer->vectors.current, 2);
  // A null entry in the list is skipped.
  layer->VectorDelete({c, nullptr});
  ASSERT_EQ(layer->vectors.Count(), 1);
  EXPECT_EQ(layer->vectors.At(0), a);
}

TEST_F(VectorLayerTest, VisibilityAndVertexCount) {
  // With no objects, none are visible.
  EXPECT_FALSE(layer->VectorVisible());
  CMangaVector* v = Add(kVectorRect);
  v->prop.visible = false;
  EXPECT_FALSE(layer->VectorVisible());
  Add(kVectorEllipse, NRECT(10, 10, 100, 100));
  EXPECT_TRUE(layer->VectorVisible());
  // A 100 x 80 target, a tenth of the document's size.
  CImage32 image(100, 80);
  image.Fill(TBpp32());
  layer->RenderObjects(&image);
  // Only the visible ellipse adds vertices.
  EXPECT_EQ(layer->VertexNum(), layer->vectors.At(1)->vertexCount);
  EXPECT_GT(layer->VertexNum(), 0);
  // Rendered at a tenth of the document size; the hidden rectangle is left out.
  EXPECT_EQ(image.PixelGet(1, 1).a, 0);
  // The ellipse (10, 10, 100, 100) shrinks to (1, 1, 10, 10): its middle at (6, 6) is filled,
  // while its box corner at (1, 1) and x 12 beyond it are clear.
  EXPECT_EQ(image.PixelGet(6, 6).a, 255);
  EXPECT_EQ(image.PixelGet(12, 6).a, 0);
}

TEST_F(VectorLayerTest, RenderIntoATiledImageInBands) {
  Add(kVectorRect, NRECT(100, 200, 300, 400));
  CImageTile32 tile;
  // A tiled target the size of the document.
  tile.Resize(core.width, core.height);
  int steps = 0;
  // The callback is a lambda without captures, so it reaches the counter through a static pointer.
  static int* stepCount = nullptr;
  stepCount = &steps;
  layer->RenderObjects(&tile, [](CProgressCallbackInfo) {
    ++*stepCount;
    return true;
  });
  for (int y : {199, 200, 255, 256, 599, 600}) {
    // The rectangle spans y 200 to 599 and x 100 to 399.
    EXPECT_EQ(tile.PixelGet(150, y).a, (y >= 200 && y < 600) ? 255 : 0) << y;
  }
  EXPECT_EQ(tile.PixelGet(99, 300).a, 0);
  EXPECT_EQ(tile.PixelGet(399, 300).a, 255);
  // Nothing outside the object keeps a tile.
  EXPECT_EQ(tile.TileBits(7, 0), nullptr);
  EXPECT_EQ(tile.TileBits(0, 0), nullptr);
}

TEST_F(MangaLayerTest, WidthAndHeightByKind) {
  auto l = NewLayer(kLayer8bpp);
  l->img8.Resize(300, 200);
  EXPECT_EQ(l->Width(), 300);
  EXPECT_EQ(l->Height(), 200);
  l->type = kLayerText;
  // A text layer reports the document width.
  EXPECT_EQ(l->Width(), 1000);
  l->type = kLayerFolder;
  l->width = 77;
  // A folder reports its stored width.
  EXPECT_EQ(l->Width(), 77);
}

TEST_F(MangaLayerTest, WatercolourViewWhileTheEffectIsOn) {
  CMangaLayer l;
  EXPECT_EQ(l.Img32View(0), &l.img32);
  EXPECT_EQ(l.Img32View(3), l.mip32.Level(3));
  // Levels 1 to 7 exist; 8 and -1 give null.
  EXPECT_EQ(l.Img32View(8), nullptr);
  EXPECT_EQ(l.Img32View(-1), nullptr);
  l.effect = kEffectWcEdge2;
  // With a watercolour effect set, the views switch to the watercolour image and its levels.
  EXPECT_EQ(l.Img32View(0), &l.wcImage);
  EXPECT_EQ(l.Img32View(7), l.wcMip.Level(7));
}

TEST_F(MangaLayerTest, MemoryEstimates) {
  auto l = NewLayer(kLayer32bpp);
  const int64_t base = l->Size();
  // 4 bytes for each of the 25 one-pixel buffers.
  EXPECT_EQ(base, 25 * 4);
  FillRect(l->img32, 0, 0, 256, 128, TBpp32(0xFF000000u));
  // SizeView counts in units of 1024 bytes: the 256 x 128 block takes two tiles of 64 each.
  EXPECT_EQ(l->SizeView(), 2 * 64);
  l->OnUpdate();
  // Two tiles, then one tile on each of 7 levels.
  EXPECT_EQ(l->Size(), base + (2 + 7) * 65536);

  auto eight = NewLayer(kLayer8bpp);
  FillRect(eight->img8, 0, 0, 10, 10, 255);
  // One 8-bit tile counts 16.
  EXPECT_EQ(eight->SizeView(), 16);
  CMangaLayerOverlayProp p;
  CImage32 picture(300, 10);
  picture.Fill(TBpp32(0xFF000000u));
  eight->overlay.AddImg(picture, p, false);
  // The overlay's size in bytes is added at the same scale.
  EXPECT_EQ(eight->SizeView(), 16 + eight->overlay.Size() / 1024);
}

TEST_F(MangaLayerTest, PropertiesRoundTrip) {
  CMangaLayer a;
  a.mode = kModeScreen;
  a.alpha = 40;
  a.name = u"ink";
  a.ofsx = -128;
  a.movingY = 2.5;
  a.halftoneType = kHalftoneCircle;
  a.aa = 2;
  CMangaLayer b;
  // Every property shown survives GetProp followed by SetProp.
  b.SetProp(a.GetProp());
  EXPECT_EQ(b.mode, kModeScreen);
  EXPECT_EQ(b.alpha, 40);
  EXPECT_EQ(b.name, u"ink");
  EXPECT_EQ(b.ofsx, -128);
  EXPECT_EQ(b.movingY, 2.5);
  EXPECT_EQ(b.halftoneType, kHalftoneCircle);
  EXPECT_EQ(b.aa, 2);
}

TEST_F(VectorLayerTest, CopyPropCopiesObjectsAndSelection) {
  Add(kVectorRect, NRECT(1, 2, 3, 4));
  Add(kVectorEllipse);
  layer->VectorSelect({0});
  layer->id = 9;
  layer->parentId = 3;
  layer->name = u"objects";
  LayerFixture other;
  CMangaLayer copy;
  // CopyProp binds the copy to the other core and copies the objects, id, parent, name and
  // selection.
  copy.CopyProp(*layer, &other.core);
  EXPECT_EQ(copy.core, &other.core);
  EXPECT_EQ(copy.type, kLayerVector);
  EXPECT_EQ(copy.id, 9);
  EXPECT_EQ(copy.parentId, 3);
  EXPECT_EQ(copy.name, u"objects");
  // The width comes from the target core's document.
  EXPECT_EQ(copy.width, 1000);
  ASSERT_EQ(copy.vectors.Count(), 2);
  EXPECT_EQ(copy.vectors.At(0)->rect, NRECT(1, 2, 3, 4));
  EXPECT_EQ(copy.vectors.At(0)->parent, &other.core);
  // The objects are new instances, not shared with the source.
  EXPECT_NE(copy.vectors.At(0), layer->vectors.At(0));
  EXPECT_TRUE(copy.vectors.IsSelected(0));
  EXPECT_FALSE(copy.vectors.IsSelected(1));
}

TEST_F(MangaLayerTest, CopyPropOfATextLayer) {
  auto src = NewLayer(kLayerText);
  src->text.lines = {u"hello"};
  src->tofsx = 12;
  CMangaLayer copy;
  // For a text layer, the text and its offset come across.
  copy.CopyProp(*src, &core);
  EXPECT_EQ(copy.text.lines.size(), 1u);
  EXPECT_EQ(copy.tofsx, 12);
}

TEST_F(MangaLayerTest, BrushTipFromTheContentBox) {
  auto l = NewLayer(kLayer8bpp);
  CImage32 tip;
  // An empty layer has no brush tip.
  EXPECT_FALSE(l->GetMultiBrushImage(&tip));
  l->img8.PixelSet(10, 20, TBpp8(255));
  l->img8.PixelSet(14, 22, TBpp8(128));
  // The tip is the box around the content: x 10 to 14 and y 20 to 22 give 5 x 3.
  ASSERT_TRUE(l->GetMultiBrushImage(&tip));
  EXPECT_EQ(tip.width, 5);
  EXPECT_EQ(tip.height, 3);
  // Pixels take the layer colour, black by default, with the 8-bit value as alpha.
  EXPECT_EQ(tip.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(tip.PixelGet(4, 2).a, 128);
  EXPECT_EQ(tip.PixelGet(4, 2).r, 0);
  EXPECT_EQ(tip.PixelGet(1, 1).a, 0);
  auto folder = NewLayer(kLayerFolder);
  // A folder has no pixels to make a tip from.
  EXPECT_FALSE(folder->GetMultiBrushImage(&tip));
}

}  // namespace
}  // namespace sarn
