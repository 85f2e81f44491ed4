/*
 * Checks the layer compositor against a per-pixel reference and against its own drivers. A helper
 * builds one mixed document from seeded random pixels that exercises clipping and mask groups,
 * folders, halftone, offsets, frames, drafts and an overlay image. The remaining tests cover
 * options, threads, geometry, pyramid levels and groups on small hand-painted pages. Equality with
 * ReferenceComposite, or with a whole-page composite cut to the same region, is the rule each
 * composite path must keep.
 */
#include "engine/document/manga_engine_raster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/document/event_lock.h"
#include "engine/raster/tile_blt.h"
#include "tests/engine/document/raster_fixture.h"

namespace sarn {
namespace {

constexpr TBpp32 kRasterRed(0xFFFF0000u);
constexpr TBpp32 kRasterBlue(0xFF0000FFu);
constexpr TBpp32 kWhite(0xFFFFFFFFu);
constexpr TBpp32 kClear{};

// A document that uses every feature of the composite at once, its raster layers in
// one blend mode: clipping and mask groups at the top level and inside folders, a
// folder in the mode, pass-through folders at reduced opacity (one hidden), a clipping
// layer with no base under it, a halftone layer, layers larger than the page at a
// negative offset, a frame material, a draft and a hidden layer, and an overlay image.
void BuildMixed(RasterDoc& doc, TLayerMode m, uint32_t seed) {
  // Seeding first makes every RandomColor and RandomPixels call repeat exactly, so a given mode
  // and seed always builds the same document and a failure can be reproduced.
  SRand(seed);
  // Each random layer gets a random ink colour forced to full alpha, so a layer's opacity comes
  // only from its pixels and its alpha field.
  auto random = [&](CMangaLayer* l) {
    l->color = RandomColor();
    l->color.a = 255;
    RandomPixels(l);
    return l;
  };
  // As used here, Add takes the layer kind, its id, the parent folder id (-1 for top level), the
  // mode and an offset; the base of the first clipping group sits at alpha 200.
  CMangaLayer* l = random(doc.Add(kLayer32bpp, 1, -1, m));
  l->alpha = 200;
  random(doc.Add(kLayer8bpp, 2, -1, m))->clipping = true;
  random(doc.Add(kLayer1bpp, 3, -1, m))->clipping = true;
  // Layer 4 is a mask in the default mode, so it shapes the group above it rather than blending in
  // mode m.
  random(doc.Add(kLayer8bpp, 4))->masking = true;
  random(doc.Add(kLayer32bpp, 5, -1, m, -128));

  random(doc.Add(kLayer1bpp, 11, 10, m));
  random(doc.Add(kLayer32bpp, 12, 10, m))->clipping = true;
  random(doc.Add(kLayer32bpp, 14, 13, m, -128));
  l = random(doc.Add(kLayer8bpp, 15, 13, m));
  l->SetHalftone(kHalftoneCircle, 30, true);
  l->UpdateHalftone();
  // Folder 13 nests inside folder 10 at half opacity, holding a -128 offset layer and a halftone
  // layer.
  doc.Folder(13, 10)->alpha = 128;
  random(doc.Add(kLayer32bpp, 17, 10, m));
  // Layer 18 is an inverse mask (type 1), which keeps the folder's content only where it has ink.
  l = random(doc.Add(kLayer32bpp, 18, 10));
  l->masking = true;
  l->maskingType = 1;
  // Folder 10 is made a top-level folder in mode m after its children exist, at alpha 180.
  l = doc.Folder(10, -1, m);
  l->alpha = 180;

  l = random(doc.Add(kLayer1bpp, 20, -1, m));
  CMangaLayerOverlayProp frame;
  frame.x0 = 20;
  frame.y0 = 30;
  frame.x1 = 250;
  frame.y1 = 140;
  frame.fw = 5;
  frame.color = TBpp32(0xFF20C040u);
  // The frame is drawn on layer 20, which then acts as the base for clipping layer 21.
  l->overlay.AddFrame(frame, true, true);
  random(doc.Add(kLayer32bpp, 21, -1, m))->clipping = true;

  random(doc.Add(kLayer32bpp, 31, 30, m))->clipping = true;  // no base below it
  random(doc.Add(kLayer8bpp, 32, 30, m));
  // Folder 30 starts with a clipping layer that has nothing under it to clip to.
  doc.Folder(30)->alpha = 200;
  random(doc.Add(kLayer32bpp, 33, 34, m));
  doc.Folder(34)->visible = false;

  random(doc.Add(kLayer32bpp, 40, -1, m))->draft = true;
  random(doc.Add(kLayer32bpp, 41, -1, m))->visible = false;

  // A half-transparent 60 x 40 picture with an opaque blue patch, placed at document (100, 50) as
  // an overlay.
  CImage32 picture(60, 40);
  picture.Fill(TBpp32(0x80102030u));
  picture.Fill(10, 10, 20, 10, kRasterBlue);
  doc.E().overlay->AddOverlay(&picture)->SetOfs(100, 50);
}

// Pixels where the composite and the reference differ, as text for the failure.
std::string Differences(RasterDoc& doc, const CImage32& got, const CRasterizeOption& option) {
  const ReferenceComposite ref(doc.E(), option);
  std::string out;
  int count = 0;
  for (int y = 0; y < got.height; ++y) {
    for (int x = 0; x < got.width; ++x) {
      const TBpp32 want = ref.Pixel(x, y);
      const TBpp32 have = got.PixelGet(x, y);
      if (want == have) continue;
      // Only the first five mismatches are spelled out to keep the message short; the total count
      // still covers all of them.
      if (++count <= 5) {
        out += "(" + std::to_string(x) + ", " + std::to_string(y) + ") want " + std::to_string(want.Word()) +
               " got " + std::to_string(have.Word()) + "\n";
      }
    }
  }
  if (count > 0) out += std::to_string(count) + " pixels differ";
  return out;
}

class BlendModeComposite : public ::testing::TestWithParam<int> {};

TEST_P(BlendModeComposite, MatchesThePerPixelReference) {
  const TLayerMode m = GetParam();
  RasterDoc doc(300, 270);
  // The seed differs per mode, so each instantiation also tests different random pixels.
  BuildMixed(doc, m, 1000 + m);
  CRasterizeOption option;
  // A half-transparent grey background checks that the background is composited the way the
  // reference does.
  option.background = TBpp32(0x40808080u);
  EXPECT_EQ(Differences(doc, doc.Composite(option), option), "");
}

// Values 0 through 11 are each used as a layer mode.
INSTANTIATE_TEST_SUITE_P(EveryMode, BlendModeComposite, ::testing::Range(0, 12));

TEST(CompositeOptions, EachOptionMatchesTheReference) {
  RasterDoc doc(300, 270);
  BuildMixed(doc, kModeMultiply, 77);
  // Option 0 stays default; the others test draft/mono, black/no-halftone, a folder filter with
  // and without rasterOnly, a nested folder filter and an opaque white background.
  std::vector<CRasterizeOption> options(7);
  options[1].withDraft = true;
  options[1].forceMono = true;
  options[2].forceBlack = true;
  options[2].forceMono = true;
  options[2].ignoreHalftone = true;
  options[3].folderId = 10;
  options[4].folderId = 10;
  options[4].rasterOnly = true;
  options[5].folderId = 13;
  options[6].background = kWhite;
  for (size_t k = 0; k < options.size(); ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Differences(doc, doc.Composite(options[k]), options[k]), "");
  }
}

TEST(CompositeOptions, OnionSkinShowsTheActiveFrameOnly) {
  RasterDoc doc(300, 270);
  BuildMixed(doc, kModeNormal, 5);
  doc.E().animation->enabled = true;
  // With onion skin on, the composite must still match the reference; turning it off below must
  // change the image, proving the frame setting had an effect.
  doc.E().animation->activeFrame = 5;  // folder 10 and everything inside it
  const CRasterizeOption option;
  const CImage32 onion = doc.Composite(option);
  EXPECT_EQ(Differences(doc, onion, option), "");
  // With a folder filter the frames do not apply.
  CRasterizeOption folder;
  folder.folderId = 10;
  EXPECT_EQ(Differences(doc, doc.Composite(folder), folder), "");
  doc.E().animation->enabled = false;
  EXPECT_FALSE(doc.Composite(option).IsSame(&onion));
}

TEST(CompositeThreads, StripsOnWorkersEqualOneThread) {
  RasterDoc doc(700, 900);
  BuildMixed(doc, kModeOverlay, 9);
  for (int rows : {600, 333}) {
    SCOPED_TRACE(rows);
    CImage32 one(700, rows);
    CImage32 many(700, rows);
    // maxThreads 1 runs on one thread; 0 is the setting the test treats as sharing strips among
    // workers. Both must give the same pixels.
    doc.E().raster->maxThreads = 1;
    // Slice index 1 at column offset -3; the heights 600 and 333 give a round and an odd row count
    // to split.
    doc.E().raster->RasterizeSlice(&one, nullptr, 1, -3);
    doc.E().raster->maxThreads = 0;
    doc.E().raster->RasterizeSlice(&many, nullptr, 1, -3);
    EXPECT_TRUE(one.IsSame(&many));
    // Guards against both paths returning an empty image and comparing equal trivially.
    EXPECT_FALSE(one.IsFlat(kClear));
  }
}

// Many slices shared out among the workers, each on a slot of its own, give what
// each slice alone gives; the slices need not be neighbours.
TEST(CompositeThreads, SlicesOnWorkersEqualOneSliceAtATime) {
  RasterDoc doc(700, 900);
  BuildMixed(doc, kModeOverlay, 9);
  // Fourteen slice indices in shuffled order, each 64 rows, so workers handle non-adjacent slices
  // out of sequence.
  const int rows[] = {0, 3, 1, 7, 13, 12, 5, 9, 2, 11, 6, 4, 8, 10};
  constexpr int kCount = static_cast<int>(sizeof(rows) / sizeof(rows[0]));
  std::vector<CImage32> many(kCount);
  std::vector<CImage32*> images;
  for (CImage32& image : many) {
    image.Resize(700, 64);
    images.push_back(&image);
  }
  doc.E().raster->RasterizeSlices(images.data(), rows, kCount, nullptr);
  doc.E().raster->maxThreads = 1;
  for (int i = 0; i < kCount; ++i) {
    SCOPED_TRACE(i);
    CImage32 one(700, 64);
    doc.E().raster->RasterizeSlice(&one, nullptr, rows[i], 0);
    EXPECT_TRUE(one.IsSame(&many[i]));
  }
  // Restores the thread setting for the doc, since maxThreads was left at 1 by the loop.
  doc.E().raster->maxThreads = 0;
}

TEST(CompositeGeometry, SliceAndTileShowTheirPartOfTheDocument) {
  RasterDoc doc(300, 270);
  BuildMixed(doc, kModeScreen, 3);
  const CImage32 whole = doc.Composite(CRasterizeOption());
  // Row 1 of 100-row slices starting at column 37.
  CImage32 slice(150, 100);
  // Slice index 1 of a 100-row image covers document rows 100 to 199; offset -37 puts document
  // column 37 at x 0.
  doc.E().raster->RasterizeSlice(&slice, nullptr, 1, -37);
  CImage32 tile(128, 128);
  // Tile (1, 1) of the 128 grid starts at document (128, 128), as the comparison loop below
  // checks.
  doc.E().raster->RasterizeTile(&tile, nullptr, 1, 1);
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 150; ++x) ASSERT_EQ(slice.PixelGet(x, y), whole.PixelGet(x + 37, y + 100));
  }
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) ASSERT_EQ(tile.PixelGet(x, y), whole.PixelGet(x + 128, y + 128));
  }
  // Not 128 x 128: nothing is drawn.
  CImage32 other(100, 128);
  other.Fill(kRasterRed);
  // A tile of the wrong size must be left untouched, so the red fill survives.
  doc.E().raster->RasterizeTile(&other, nullptr, 0, 0);
  EXPECT_TRUE(other.IsFlat(kRasterRed));
}

TEST(CompositeGeometry, OverlayImageLandsAtItsDocumentPositionInEveryTile) {
  RasterDoc doc(400, 300);
  CImage32 dot(1, 1);
  dot.Fill(kRasterBlue);
  doc.E().overlay->AddOverlay(&dot)->SetOfs(100, 50);
  CImage32 tile(128, 128);
  doc.E().raster->RasterizeTile(&tile, nullptr, 0, 0);
  // In tile (0, 0) document and tile coordinates coincide, so the dot is at (100, 50) exactly.
  EXPECT_EQ(tile.PixelGet(100, 50), kRasterBlue);
  // Tile (1, 0) starts at document x 128: the dot lies outside, to its left.
  doc.E().raster->RasterizeTile(&tile, nullptr, 1, 0);
  EXPECT_TRUE(tile.IsFlat(kClear));
}

TEST(CompositeLevels, ReducedLevelsOfFlatAreasKeepTheirColours) {
  RasterDoc doc(512, 512);
  CMangaLayer* a = doc.Add(kLayer32bpp, 1);
  // Three flat regions: a left half of colour, a multiply band over the bottom half, and a clipped
  // 128-wide blue strip on the top of the base.
  Paint32(a, 0, 0, 256, 512, TBpp32(0xFF336699u));
  CMangaLayer* b = doc.Add(kLayer8bpp, 2, -1, kModeMultiply);
  b->color = kRasterRed;
  Paint8(b, 0, 256, 512, 256, 255);
  CMangaLayer* c = doc.Add(kLayer1bpp, 3);
  c->clipping = true;
  c->color = kRasterBlue;
  Paint1(c, 128, 0, 128, 128);
  // OnUpdate is called after painting so each layer's derived data reflects its pixels before
  // rasterizing.
  for (CMangaLayer* l : {a, b, c}) l->OnUpdate();
  CImage32 full(512, 512);
  doc.E().raster->RasterizeLevel(&full, nullptr, 0, 0, 0);
  for (int level = 1; level <= 3; ++level) {
    SCOPED_TRACE(level);
    // Each level halves the size: 256, 128 and 64 for levels 1 to 3.
    const int s = 512 >> level;
    CImage32 reduced(s, s);
    doc.E().raster->RasterizeLevel(&reduced, nullptr, 0, 0, level);
    // The centre of every 64 x 64 block of the page, away from the block edges.
    for (int y = 32; y < 512; y += 64) {
      for (int x = 32; x < 512; x += 64) {
        ASSERT_EQ(reduced.PixelGet(x >> level, y >> level), full.PixelGet(x, y)) << x << ", " << y;
      }
    }
  }
  CImage32 none(8, 8);
  none.Fill(kRasterRed);
  // Level 8 of a 512 page would be 2 x 2, which the 8 x 8 image does not match, so nothing is
  // drawn and the red fill stays.
  doc.E().raster->RasterizeLevel(&none, nullptr, 0, 0, 8);
  EXPECT_TRUE(none.IsFlat(kRasterRed));
}

TEST(CompositeFolders, PassThroughFolderScalesTheOpacityOfItsChildren) {
  RasterDoc doc(64, 64);
  CMangaLayer* layer = doc.Add(kLayer32bpp, 1, 2);
  Paint32(layer, 0, 0, 64, 64, kRasterRed);
  layer->alpha = 128;
  CMangaLayer* folder = doc.Folder(2);
  folder->alpha = 128;
  const CImage32 inside = doc.Composite(CRasterizeOption());
  // Layer alpha 128 scaled by folder alpha 128 gives about 64, the 0x40 alpha expected here.
  EXPECT_EQ(inside.PixelGet(10, 10), TBpp32(0x40FF0000u));

  // The same as the layer alone at 64.
  RasterDoc single(64, 64);
  CMangaLayer* alone = single.Add(kLayer32bpp, 1);
  Paint32(alone, 0, 0, 64, 64, kRasterRed);
  alone->alpha = 64;
  EXPECT_TRUE(single.Composite(CRasterizeOption()).IsSame(&inside));

  folder->visible = false;
  // Hiding the folder hides its child too, leaving the page clear.
  EXPECT_TRUE(doc.Composite(CRasterizeOption()).IsFlat(kClear));
}

TEST(CompositeFolders, MaskInAPassThroughFolderErasesWithItsOwnOpacity) {
  // A base and its mask in a pass-through folder at half opacity erase as the same
  // group does outside the folder with the base at half opacity: the folder fades
  // the base, not the mask.
  for (const int type : {0, 1}) {
    for (const int maskAlpha : {64, 200, 255}) {
      const auto build = [&](RasterDoc& doc, bool inFolder) {
        const int parent = inFolder ? 3 : -1;
        CMangaLayer* base = doc.Add(kLayer32bpp, 1, parent);
        Paint32(base, 0, 0, 64, 64, kRasterRed);
        // Outside the folder the base carries the fade itself; inside, the folder's 128 supplies
        // it while the base stays opaque.
        if (!inFolder) base->alpha = 128;
        CMangaLayer* mask = doc.Add(kLayer8bpp, 2, parent);
        Paint8(mask, 0, 0, 20, 64, 255);
        Paint8(mask, 20, 0, 20, 64, 100);
        mask->masking = true;
        mask->maskingType = type;
        mask->alpha = static_cast<uint8_t>(maskAlpha);
        if (inFolder) doc.Folder(3)->alpha = 128;
      };
      RasterDoc folder(64, 64);
      build(folder, true);
      RasterDoc plain(64, 64);
      build(plain, false);
      const CImage32 want = plain.Composite(CRasterizeOption());
      EXPECT_TRUE(folder.Composite(CRasterizeOption()).IsSame(&want))
          << "mask type " << type << ", mask opacity " << maskAlpha;
      // Partly erased where the mask is partly on (not the same as the unmasked base).
      EXPECT_LT(want.PixelGet(type == 0 ? 5 : 50, 5).a, 128);
    }
  }
}

TEST(CompositeFolders, FolderWithHiddenChildrenChangesNothing) {
  RasterDoc doc(64, 64);
  CMangaLayer* back = doc.Add(kLayer32bpp, 1);
  Paint32(back, 0, 0, 64, 64, kRasterBlue);
  doc.Add(kLayer32bpp, 2, 3)->visible = false;
  // A Difference-mode folder whose only child is hidden must not alter the blue beneath.
  doc.Folder(3, -1, kModeDifference);
  const CImage32 out = doc.Composite(CRasterizeOption());
  EXPECT_TRUE(out.IsFlat(kRasterBlue));
  EXPECT_FALSE(doc.E().LayerAt(2)->FirstFolder(0));  // the child started the buffer
}

TEST(CompositeFolders, FolderFilterOnAHiddenFolderGivesNothing) {
  RasterDoc doc(64, 64);
  Paint32(doc.Add(kLayer32bpp, 1, 2), 0, 0, 64, 64, kRasterRed);
  doc.Folder(2, -1, kModeNormal)->visible = false;
  Paint32(doc.Add(kLayer32bpp, 3), 0, 0, 64, 64, kRasterBlue);
  CRasterizeOption option;
  // Filtering on a hidden folder yields a clear page, and layer 3 outside the folder is never
  // included.
  option.folderId = 2;
  EXPECT_TRUE(doc.Composite(option).IsFlat(kClear));
  doc.E().LayerAt(1)->visible = true;
  // Once LayerAt(1) is made visible, the filtered composite shows only the folder's red, not the
  // blue layer outside it.
  EXPECT_TRUE(doc.Composite(option).IsFlat(kRasterRed));
}

TEST(CompositeGroups, HiddenBaseHidesItsWholeGroup) {
  RasterDoc doc(64, 64);
  CMangaLayer* base = doc.Add(kLayer32bpp, 1);
  Paint32(base, 0, 0, 32, 64, kRasterRed);
  CMangaLayer* clip = doc.Add(kLayer32bpp, 2);
  // The clipping layer covers the whole page but its base only the left half, so the right half
  // stays clear.
  Paint32(clip, 0, 0, 64, 64, kRasterBlue);
  clip->clipping = true;
  const CImage32 shown = doc.Composite(CRasterizeOption());
  EXPECT_EQ(shown.PixelGet(5, 5), kRasterBlue);
  EXPECT_EQ(shown.PixelGet(40, 5), kClear);  // clipped to the base's pixels
  base->visible = false;
  // Hiding the base removes the clipping layer above it as well.
  EXPECT_TRUE(doc.Composite(CRasterizeOption()).IsFlat(kClear));
}

TEST(CompositeGroups, ClippingLayerWithoutBaseIsLeftOut) {
  RasterDoc doc(64, 64);
  // Layer 1 is the bottom child of folder 3, so its clipping flag has no base and the layer is
  // dropped rather than drawn unclipped.
  CMangaLayer* clip = doc.Add(kLayer32bpp, 1, 3);
  Paint32(clip, 0, 0, 64, 64, kRasterBlue);
  clip->clipping = true;
  Paint32(doc.Add(kLayer32bpp, 2, 3), 0, 0, 16, 16, kRasterRed);
  doc.Folder(3);
  const CImage32 out = doc.Composite(CRasterizeOption());
  EXPECT_EQ(out.PixelGet(5, 5), kRasterRed);
  EXPECT_EQ(out.PixelGet(40, 40), kClear);
}

TEST(CompositeGroups, InverseMaskKeepsTheBaseOnlyWhereTheMaskHasInk) {
  RasterDoc doc(64, 64);
  Paint32(doc.Add(kLayer32bpp, 1), 0, 0, 64, 64, kRasterRed);
  CMangaLayer* mask = doc.Add(kLayer8bpp, 2);
  Paint8(mask, 0, 0, 20, 64, 255);
  mask->masking = true;
  // Inverse mask: the base survives at column 5 under the mask's ink and vanishes at column 30
  // outside it.
  mask->maskingType = 1;
  const CImage32 out = doc.Composite(CRasterizeOption());
  EXPECT_EQ(out.PixelGet(5, 5), kRasterRed);
  EXPECT_EQ(out.PixelGet(30, 5).a, 0);
  // Switching to type 0 flips both results: erased under the ink, kept elsewhere.
  mask->maskingType = 0;
  const CImage32 erased = doc.Composite(CRasterizeOption());
  EXPECT_EQ(erased.PixelGet(5, 5).a, 0);
  EXPECT_EQ(erased.PixelGet(30, 5), kRasterRed);
}

TEST(CompositeLayers, ColourOptionsForceInkOfCoverageLayers) {
  RasterDoc doc(32, 32);
  CMangaLayer* ink = doc.Add(kLayer8bpp, 1);
  ink->color = TBpp32(0xFFC0C0C0u);  // light grey
  Paint8(ink, 0, 0, 32, 32, 255);
  CRasterizeOption option;
  EXPECT_EQ(doc.Composite(option).PixelGet(3, 3), TBpp32(0xFFC0C0C0u));
  // forceMono turns the light grey ink white; forceBlack on top of it turns it black.
  option.forceMono = true;
  EXPECT_EQ(doc.Composite(option).PixelGet(3, 3), kWhite);
  option.forceBlack = true;
  EXPECT_EQ(doc.Composite(option).PixelGet(3, 3), TBpp32(0xFF000000u));
}

TEST(CompositeLayers, TextLayersAtTheirTextOffsetUnlessLeftOut) {
  RasterDoc doc(64, 64);
  CMangaLayer* text = doc.Add(kLayerText, 1);
  Paint32(text, 0, 0, 4, 4, kRasterRed);
  // The text offset moves the painted pixel (1, 1) to document (11, 21).
  text->tofsx = 10;
  text->tofsy = 20;
  CRasterizeOption option;
  EXPECT_EQ(doc.Composite(option).PixelGet(11, 21), kRasterRed);
  EXPECT_EQ(doc.Composite(option).PixelGet(1, 1), kClear);
  // withoutText drops text layers entirely, leaving a clear page.
  option.withoutText = true;
  EXPECT_TRUE(doc.Composite(option).IsFlat(kClear));
}

TEST(CompositeLayers, VectorObjectsRenderedAtTheSliceAndLevel) {
  RasterDoc doc(300, 300);
  CMangaLayer* back = doc.Add(kLayer32bpp, 1);
  Paint32(back, 0, 0, 300, 300, kWhite);
  back->OnUpdate();
  CMangaLayer* shapes = doc.Add(kLayerVector, 2, -1, kModeMultiply);
  CMangaVector* rect = shapes->vectors.add(nullptr);
  rect->parent = doc.engine.get();
  rect->prop.type = kVectorRect;
  rect->prop.color = kRasterBlue;
  // The rectangle spans x 140 to 179 and y 150 to 169, so 139 and 180 lie just outside it.
  rect->rect = NRECT(140, 150, 40, 20);
  CMangaVector* hidden = shapes->vectors.add(nullptr);
  hidden->parent = doc.engine.get();
  hidden->prop.type = kVectorRect;
  hidden->prop.color = kRasterRed;
  // A hidden full-page red rectangle must not draw, or every pixel would be tinted.
  hidden->prop.visible = false;
  hidden->rect = NRECT(0, 0, 300, 300);
  const CImage32 out = doc.Composite(CRasterizeOption());
  EXPECT_EQ(out.PixelGet(150, 160), kRasterBlue);  // multiplied onto white
  EXPECT_EQ(out.PixelGet(139, 160), kWhite);
  EXPECT_EQ(out.PixelGet(180, 160), kWhite);
  // A tile of the slice grid and a reduced level place the object the same way.
  CImage32 tile(128, 128);
  doc.E().raster->RasterizeTile(&tile, nullptr, 1, 1);
  // Document (150, 160) falls at (22, 32) in tile (1, 1).
  EXPECT_EQ(tile.PixelGet(150 - 128, 160 - 128), kRasterBlue);
  CImage32 half(150, 150);
  doc.E().raster->RasterizeLevel(&half, nullptr, 0, 0, 1);
  // At level 1 coordinates halve: (150, 160) becomes (75, 80); the rectangle covers x 70 to 89, so
  // 69 and 90 are outside.
  EXPECT_EQ(half.PixelGet(75, 80), kRasterBlue);
  EXPECT_EQ(half.PixelGet(69, 80), kWhite);
  EXPECT_EQ(half.PixelGet(90, 80), kWhite);
}

// ---- drivers

int g_steps = 0;
// Every progress value reported, so the test can check where reporting began.
std::vector<int> g_stepValues;
// Progress callback that counts calls and records each report's cur value.
bool CountSteps(CProgressCallbackInfo info) {
  ++g_steps;
  g_stepValues.push_back(info.cur);
  return false;  // a cancel is not heeded
}

TEST(CompositeDrivers, FlatImageInBandsUnderTheLock) {
  RasterDoc doc(200, 512);
  Paint32(doc.Add(kLayer32bpp, 1), 0, 0, 200, 512, kRasterRed);
  CImage32 out(200, 512);
  out.Fill(kRasterBlue);
  SetEventLocked(true);
  // While events are locked, Rasterize refuses, returns false and leaves the blue fill untouched.
  EXPECT_FALSE(doc.E().raster->Rasterize(&out, nullptr, nullptr));
  EXPECT_TRUE(out.IsFlat(kRasterBlue));
  SetEventLocked(false);
  g_steps = 0;
  g_stepValues.clear();
  // Resets the throttle's last tick so the first band's report is not suppressed.
  SetLastProgressTick(0);
  EXPECT_TRUE(doc.E().raster->Rasterize(&out, nullptr, CountSteps));
  // The call must release the lock it takes, leaving events unlocked after it returns.
  EXPECT_FALSE(EventLocked());
  EXPECT_TRUE(out.IsFlat(kRasterRed));
  // Bands 0, 1 and 2 were stepped through (reports are throttled to one per 100 ms).
  ASSERT_GE(g_steps, 1);
  // The first report must start at band 0.
  EXPECT_EQ(g_stepValues.front(), 0);
}

TEST(CompositeDrivers, TiledBandsTouchOnlyTheRowsAsked) {
  RasterDoc doc(300, 700);
  CMangaLayer* l = doc.Add(kLayer32bpp, 1);
  Paint32(l, 0, 0, 300, 700, kRasterRed);
  CImageTile32 tile;
  tile.Resize(300, 700);
  // Asking for rows 300 to 309 fills the whole 256-row band holding them, rows 256 to 511, and
  // nothing outside it.
  EXPECT_TRUE(doc.E().raster->Rasterize(&tile, nullptr, 300, 10, nullptr));
  EXPECT_EQ(tile.PixelGet(5, 255), kClear);
  EXPECT_EQ(tile.PixelGet(5, 256), kRasterRed);
  EXPECT_EQ(tile.PixelGet(5, 511), kRasterRed);
  EXPECT_EQ(tile.PixelGet(5, 512), kClear);
  // A band composited again takes the new composite instead of merging with the old.
  Paint32(l, 0, 0, 300, 700, TBpp32(0x80000000u));
  EXPECT_TRUE(doc.E().raster->Rasterize(&tile, nullptr, 300, 10, nullptr));
  // Row 300 shows the new half-transparent black alone; blending over the earlier red would give a
  // different value.
  EXPECT_EQ(tile.PixelGet(5, 300), TBpp32(0x80000000u));
  SetEventLocked(true);
  // Both the 32-bit and 8-bit tiled forms refuse while events are locked.
  EXPECT_FALSE(doc.E().raster->Rasterize(&tile, nullptr, 0, 700, nullptr));
  CImageTile8 ink;
  ink.Resize(300, 700);
  EXPECT_FALSE(doc.E().raster->Rasterize(&ink, nullptr, 0, 700, nullptr));
  SetEventLocked(false);
  EXPECT_TRUE(doc.E().raster->Rasterize(&ink, nullptr, 0, 700, nullptr));
  // An 8-bit target receives coverage: the black layer at alpha 128 gives value 128.
  EXPECT_EQ(ink.PixelGet(3, 650).v, 128);  // black at alpha 128
}

TEST(CompositeDrivers, WholeTiledImageDropsEmptyTiles) {
  RasterDoc doc(300, 700);
  Paint32(doc.Add(kLayer32bpp, 1), 0, 0, 100, 100, kRasterRed);
  CImageTile32 tile;
  tile.Resize(300, 700);
  SetEventLocked(true);  // this form ignores the lock
  doc.E().raster->Rasterize(&tile, nullptr);
  SetEventLocked(false);
  EXPECT_EQ(tile.PixelGet(99, 99), kRasterRed);
  // Only tile (0, 0) holds painted pixels; tiles with nothing drawn stay unallocated.
  EXPECT_NE(tile.TileGet(0, 0), nullptr);
  EXPECT_EQ(tile.TileGet(1, 0), nullptr);
  EXPECT_EQ(tile.TileGet(2, 5), nullptr);
}

TEST(CompositeDrivers, PrintBandsReportWhetherTheyStartInsideTheDocument) {
  RasterDoc doc(100, 700);
  Paint32(doc.Add(kLayer32bpp, 1), 0, 0, 100, 700, kRasterRed);
  CImageTile32 band;
  // Band 2 of 256 rows starts at row 512, inside the 700-row page, so the call returns true and
  // the band is the page's width.
  EXPECT_TRUE(doc.E().raster->RasterizePrint(&band, 2, nullptr));
  EXPECT_EQ(band.Width(), 100);
  EXPECT_EQ(band.Height(), 256);
  // Band row 187 is document row 512 + 187 = 699, the last row; row 188 would be row 700, past the
  // page.
  EXPECT_EQ(band.PixelGet(0, 187), kRasterRed);    // document row 699
  EXPECT_EQ(band.PixelGet(0, 188), kClear);  // below the document
  // Band 3 would start at row 768, below the page, so it returns false and allocates no tile.
  EXPECT_FALSE(doc.E().raster->RasterizePrint(&band, 3, nullptr));
  EXPECT_EQ(band.TileGet(0, 0), nullptr);
}

TEST(CompositeDrivers, SingleLayersAsBlackInkAtTheirOffset) {
  RasterDoc doc(300, 300);
  // Offset -128 places the layer's pixel (128, 128) at document (0, 0); colour, alpha 10 and
  // hidden state should not affect this single-layer output.
  CMangaLayer* red8 = doc.Add(kLayer8bpp, 1, -1, kModeNormal, -128);
  red8->color = kRasterRed;
  red8->alpha = 10;
  red8->visible = false;
  Paint8(red8, 128, 128, 10, 10, 255);
  Paint8(red8, 148, 128, 10, 10, 100);
  CImageTile32 out;
  // Output is black ink with the layer's coverage as alpha: value 255 at (0, 0), value 100 (0x64)
  // at (20, 0) from the patch at layer x 148.
  doc.E().raster->RasterizeFolder(&out, red8);
  EXPECT_EQ(out.Width(), 300);
  EXPECT_EQ(out.PixelGet(0, 0), TBpp32(0xFF000000u));
  EXPECT_EQ(out.PixelGet(20, 0), TBpp32(0x64000000u));
  EXPECT_EQ(out.PixelGet(40, 40), kClear);

  CMangaLayer* bits = doc.Add(kLayer1bpp, 2);
  bits->color = kRasterBlue;
  Paint1(bits, 5, 5, 2, 2);
  // A 1-bit layer is also rendered as opaque black ink, regardless of its blue colour.
  doc.E().raster->RasterizeFolder(&out, bits);
  EXPECT_EQ(out.PixelGet(6, 6), TBpp32(0xFF000000u));
  EXPECT_EQ(out.PixelGet(8, 6), kClear);

  CMangaLayer* vector = doc.Add(kLayerVector, 3);
  // A vector layer with no objects gives no allocated tile.
  doc.E().raster->RasterizeFolder(&out, vector);
  EXPECT_EQ(out.TileGet(0, 0), nullptr);
}

TEST(CompositeDrivers, FolderCompositeWithItsOwnModeAndForTransform) {
  RasterDoc doc(64, 64);
  CMangaLayer* child = doc.Add(kLayer32bpp, 1, 3);
  Paint32(child, 0, 0, 64, 64, kRasterRed);
  CMangaLayer* draft = doc.Add(kLayer8bpp, 2, 3);
  draft->draft = true;
  Paint8(draft, 0, 0, 8, 8, 255);
  CMangaLayer* folder = doc.Folder(3, -1, kModeNormal);
  folder->alpha = 51;
  CImageTile32 out;
  doc.E().raster->RasterizeFolder(&out, folder);
  // Drafts are excluded from the folder composite, and folder alpha 51 appears as alpha 0x33 on
  // the red.
  EXPECT_EQ(out.PixelGet(3, 3), TBpp32(0x33FF0000u));  // drafts left out, folder at 51

  CImageTile32 transform;
  doc.E().raster->RasterizeFolderForTransform(&transform, folder);
  // The transform form includes drafts, so the draft's ink covers the red at (3, 3) and removes
  // its red channel.
  EXPECT_EQ(transform.PixelGet(3, 3).r, 0);  // the draft is drawn for a transform
  EXPECT_EQ(transform.PixelGet(30, 30), TBpp32(0x33FF0000u));
  CImageTile32 notFolder;
  doc.E().raster->RasterizeFolderForTransform(&notFolder, child);
  // Passing a non-folder layer leaves the target unsized.
  EXPECT_EQ(notFolder.Width(), 0);
}

// The composite over a rectangle is that rectangle of the page's composite, over
// several bands of rows, and empty where the rectangle leaves the page.
TEST(CompositeDrivers, FolderCompositeOverARectangleIsThatPartOfThePage) {
  RasterDoc doc(300, 700);
  RandomPixels(doc.Add(kLayer32bpp, 1, 4));
  RandomPixels(doc.Add(kLayer8bpp, 2, 4, kModeMultiply));
  RandomPixels(doc.Add(kLayer1bpp, 3, 4));
  CMangaLayer* folder = doc.Folder(4, -1, kModeNormal);
  folder->alpha = 180;
  CImageTile32 page;
  // The whole-page composite serves as the reference for each rectangle below.
  doc.E().raster->RasterizeFolderForTransform(&page, folder);
  // Rectangles that cover the page, sit inside it, overhang the top-left, and overhang the
  // bottom-right.
  for (const NRECT& r : {NRECT(0, 0, 300, 700), NRECT(17, 200, 250, 300), NRECT(-40, -30, 150, 560),
                         NRECT(260, 650, 90, 80)}) {
    SCOPED_TRACE(r.x);
    CImageTile32 part;
    ASSERT_TRUE(part.Resize(r.width, r.height));
    ASSERT_TRUE(doc.E().raster->RasterizeFolderForTransform(&part, folder, r));
    int differ = 0;
    for (int y = 0; y < r.height; ++y)
      for (int x = 0; x < r.width; ++x) {
        const int px = r.x + x, py = r.y + y;
        // Pixels of the rectangle beyond the page must be fully clear.
        const bool on = px >= 0 && py >= 0 && px < 300 && py < 700;
        differ += part.PixelGet(x, y) != (on ? page.PixelGet(px, py) : TBpp32());
      }
    EXPECT_EQ(differ, 0);
  }
  // With a mask, each pixel keeps the part of its alpha the mask selects, as the mask
  // blitted onto the composite leaves it.
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(300, 700));
  for (int y = 100; y < 650; ++y)
    for (int x = 30 + y % 7; x < 280; x += 1 + y % 3) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x + y)));
  const NRECT r(20, 90, 270, 580);
  CImageTile32 kept;
  ASSERT_TRUE(kept.Resize(r.width, r.height));
  ASSERT_TRUE(doc.E().raster->RasterizeFolderForTransform(&kept, folder, r, &mask));
  CImageTile32 expected;
  ASSERT_TRUE(expected.Resize(r.width, r.height));
  ASSERT_TRUE(doc.E().raster->RasterizeFolderForTransform(&expected, folder, r));
  CBltInfo<TBpp32> keep;
  // kBltInvErase with the mask keeps each pixel's alpha in the proportion the mask selects; this
  // builds the expected masked result from the unmasked one.
  keep.type = kBltInvErase;
  keep.opacity = 255;
  // The mask is in page coordinates, so offsetting by -r.x, -r.y aligns it with the rectangle's
  // origin.
  BltTT(&keep, expected, -r.x, -r.y, mask, 0, 0, mask.Width(), mask.Height());
  int differ = 0;
  for (int y = 0; y < r.height; ++y)
    for (int x = 0; x < r.width; ++x) {
      // (A pixel masked away entirely may keep its colour or not: it shows nothing.)
      const TBpp32 a = kept.PixelGet(x, y), b = expected.PixelGet(x, y);
      // Pixels fully transparent in both images count as equal whatever their colour channels
      // hold.
      differ += a != b && !(a.a == 0 && b.a == 0);
    }
  EXPECT_EQ(differ, 0);
}

}  // namespace
}  // namespace sarn
