/*
 * Tests the masked fills of CMangaAfter on 32-, 8- and 1-bit layers. Each test builds a COpsDoc,
 * paints a coverage mask with Cover, calls Fill32_, Fill8_, Fill1_ or Fill1HT_, and checks the
 * pixels, the returned record rectangle, the undo step count and the label. The record comes back
 * tile-aligned in layer coordinates. LayerEdit turns that record into a view dirty rectangle and
 * refreshes the document's baseline copy. The last test runs each fill twice, once forced onto the
 * plain path and once onto the banded worker path through SetMaskedFillBandLimit, and requires
 * identical bytes, tiles, records and undo results.
 */
#include "engine/ops/manga_after.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>

#include "engine/ops/region_grow.h"
#include "platform/random.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::Snapshot;

// A coverage mask of the document's size covering one rectangle at a value.
void Cover(CImageTile8& mask, int w, int h, NRECT r, int v) {
  // The mask is sized to the whole document so fill coordinates match document coordinates; only
  // the rectangle r is written, each pixel to v.
  mask.Resize(w, h);
  for (int y = r.y; y < r.y + r.height; ++y)
    for (int x = r.x; x < r.x + r.width; ++x) mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
}

TEST(MaskedFill, EightBitDensityIsTheColourMeanNotTheLuma) {
  COpsDoc d(200, 100, kLayer8bpp);
  CImageTile8 mask;
  Cover(mask, 200, 100, {10, 10, 5, 5}, 255);
  // The 5x5 rectangle lies inside the first 128-pixel tile, so the record returned is that whole
  // tile, (0,0,128,128), not the rectangle itself.
  const NRECT r = CMangaAfter::Fill8_(Bpp32(0xFFFF0000), mask, &d.doc, &d.undo, "Fill (Rect)");
  EXPECT_EQ(d.Layer()->img8.PixelGet(12, 12).v, 170);
  // x = 9 is one pixel left of the covered rectangle, so it must stay untouched.
  EXPECT_EQ(d.Layer()->img8.PixelGet(9, 12).v, 0);
  EXPECT_EQ(r, NRECT(0, 0, 128, 128));
  EXPECT_EQ(d.undo.steps, 1);
  EXPECT_EQ(d.LastLabel(), "Fill (Rect)");
}

TEST(MaskedFill, OneBitSetsAtLuma127AndClearsAt128) {
  struct TCase {
    uint32_t color;
    int initial;
    int expected;
  };
  // Greys whose luma is 127 and 128; the all-zero colour clears.
  const TCase cases[] = {{0xFF7F7F7F, 0, 1}, {0xFF808080, 1, 0}, {0x00000000, 1, 0}, {0xFF000000, 0, 1}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.color);
    // A fresh document per case, so the pixel at (20,20) starts set or clear only as the case's
    // initial field says.
    COpsDoc d(200, 100, kLayer1bpp);
    if (c.initial) d.Layer()->img1.PixelSet(20, 20, TBpp1(1));
    CImageTile8 mask;
    Cover(mask, 200, 100, {15, 15, 10, 10}, 255);
    CMangaAfter::Fill1_(Bpp32(c.color), mask, &d.doc, &d.undo, "x");
    EXPECT_EQ(d.Layer()->img1.PixelGet(20, 20).Bit(), c.expected);
  }
  // These two checks tie the cases above to ARGB2Y: the grey giving luma 127 sets the bit and the
  // grey giving 128 clears it.
  EXPECT_EQ(ARGB2Y(Bpp32(0xFF7F7F7F)), 127);
  EXPECT_EQ(ARGB2Y(Bpp32(0xFF808080)), 128);
}

TEST(MaskedFill, ThirtyTwoBitZeroColourErasesAndAlphaZeroColourPaints) {
  COpsDoc d(200, 100, kLayer32bpp);
  CImageTile8 mask;
  Cover(mask, 200, 100, {0, 0, 20, 20}, 255);
  // A colour with alpha 0 but colour bytes paints.
  CMangaAfter::Fill32_(Bpp32(0x00FF0000), mask, &d.doc, &d.undo, "a");
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).a, 255);
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).r, 255);
  // The all-zero colour erases by coverage.
  CImageTile8 half;
  // Only the left half (x < 10) of the painted 20x20 block is covered, so (5,5) is erased and
  // (15,5) keeps its paint.
  Cover(half, 200, 100, {0, 0, 10, 20}, 255);
  CMangaAfter::Fill32_(Bpp32(0), half, &d.doc, &d.undo, "b");
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).a, 0);
  EXPECT_EQ(d.Layer()->img32.PixelGet(15, 5).a, 255);
}

TEST(MaskedFill, ProtectAlphaKeepsTransparentPixels) {
  COpsDoc d(200, 100, kLayer32bpp);
  d.Layer()->img32.PixelSet(5, 5, Bpp32(0xFF0000FF));
  d.Layer()->protectAlpha = true;
  CImageTile8 mask;
  Cover(mask, 200, 100, {0, 0, 20, 20}, 255);
  CMangaAfter::Fill32_(Bpp32(0xFFFF0000), mask, &d.doc, &d.undo, "a");
  // The pixel that was opaque before takes the fill colour whole, while its transparent neighbour
  // at (6,5) stays at alpha 0.
  EXPECT_EQ(d.Layer()->img32.PixelGet(5, 5).Word(), 0xFFFF0000u);
  EXPECT_EQ(d.Layer()->img32.PixelGet(6, 5).a, 0);
}

TEST(MaskedFill, EmptyMaskOrNoOverlapWithTheSelectionPushesNothing) {
  COpsDoc d(300, 200, kLayer32bpp);
  CImageTile8 mask;
  mask.Resize(300, 200);
  // A freshly resized mask has no coverage, so the fill returns a null record.
  EXPECT_TRUE(CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, &d.doc, &d.undo, "a").IsNull());
  d.SelectRect(200, 150, 10, 10);
  Cover(mask, 300, 200, {0, 0, 10, 10}, 255);
  // Here the coverage at (0,0)-(10,10) and the selection at (200,150) do not overlap, so again
  // nothing is recorded and the layer stays empty.
  EXPECT_TRUE(CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, &d.doc, &d.undo, "a").IsNull());
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(testing::CountNonZero(d.Layer()->img32), 0);
}

TEST(MaskedFill, SelectionScalesTheCoverageAndNarrowsTheRecord) {
  for (TLayerType type : {kLayer32bpp, kLayer8bpp}) {
    SCOPED_TRACE(type);
    COpsDoc d(300, 200, type);
    // Only row 5, x 0 to 9, is selected, at strength 128; full coverage everywhere is then scaled
    // down to that selection.
    for (int x = 0; x < 10; ++x) d.Mask().PixelSet(x, 5, TBpp8(128));
    // Written into img8 on both layer types; it only matters on the 8-bit pass, where the fill
    // lowers it from 200.
    d.Layer()->img8.PixelSet(3, 5, TBpp8(200));
    CImageTile8 mask;
    Cover(mask, 300, 200, {0, 0, 300, 200}, 255);
    const NRECT r = type == kLayer32bpp ? CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, &d.doc, &d.undo, "a")
                                        : CMangaAfter::Fill8_(Bpp32(0), mask, &d.doc, &d.undo, "a");
    // Full-document coverage still records just the one tile holding the selected row.
    EXPECT_EQ(r, NRECT(0, 0, 128, 128));
    if (type == kLayer32bpp) {
      const int a = d.Layer()->img32.PixelGet(3, 5).a;
      // 255 coverage times 128 selection gives about half alpha; rounding may land one either side
      // of 128.
      EXPECT_NEAR(a, 128, 1);
      EXPECT_EQ(d.Layer()->img32.PixelGet(3, 6).a, 0);
    } else {
      // 200 - 255 * 128 / 255 = 72
      EXPECT_EQ(d.Layer()->img8.PixelGet(3, 5).v, 72);
    }
  }
}

TEST(MaskedFill, LayerOffsetMovesTheRecordAndTheDirtyRectangle) {
  COpsDoc d(300, 200, kLayer32bpp);
  // A negative offset places layer pixel (128,128) at document (0,0), so the layer is enlarged by
  // 128 on each axis to still cover the document.
  d.Layer()->ofsx = -128;
  d.Layer()->ofsy = -128;
  d.Layer()->Initialize(300 + 128, 200 + 128);
  // Refreshes the baseline copy after resizing, so the later comparison with copy32 starts from
  // the enlarged layer.
  d.doc.UpdateCopy();
  CImageTile8 mask;
  Cover(mask, 300, 200, {0, 0, 4, 4}, 255);
  const NRECT r = CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, &d.doc, &d.undo, "a");
  // Coverage at document (0..4, 0..4) lands at layer (128..132), so the record is the layer tile
  // at (128,128).
  EXPECT_EQ(r, NRECT(128, 128, 128, 128));
  EXPECT_EQ(d.Layer()->img32.PixelGet(130, 130).a, 255);
  d.view.dirty.clear();
  CMangaAfter::LayerEdit(&d.hub, d.Layer(), r);
  ASSERT_EQ(d.view.dirty.size(), 1u);
  // LayerEdit converts the layer-space record back through the offset, giving the document tile
  // (0,0,128,128) as the single dirty rectangle.
  EXPECT_EQ(d.view.dirty[0], NRECT(0, 0, 128, 128));
  EXPECT_EQ(Snapshot(d.doc.copy32), Snapshot(d.Layer()->img32));
  d.Undo();
  EXPECT_EQ(testing::CountNonZero(d.Layer()->img32), 0);
}

TEST(MaskedFill, HalftoneTurnsCoverageIntoDots) {
  struct TCase {
    int coverage;
    uint32_t color;
    bool allSet;
    bool noneSet;
  };
  // Full black coverage sets all 1600 pixels of the 40x40 block. Half coverage sets a dot pattern
  // strictly between a quarter and three quarters of them. White over a pre-set block clears every
  // bit. The all-zero colour sets every bit.
  const TCase cases[] = {{255, 0xFF000000, true, false},
                         {128, 0xFF000000, false, false},
                         {255, 0xFFFFFFFF, false, true},
                         {255, 0x00000000, true, false}};
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.coverage);
    COpsDoc d(200, 100, kLayer1bpp);
    // Only the white case needs set pixels beforehand, so that clearing them can be seen.
    if (c.color == 0xFFFFFFFF)
      for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) d.Layer()->img1.PixelSet(x, y, TBpp1(1));
    CImageTile8 mask;
    Cover(mask, 200, 100, {0, 0, 40, 40}, c.coverage);
    CMangaAfter::Fill1HT_(Bpp32(c.color), mask, 70, 600, &d.doc, &d.undo, "Speed Line");
    int set = 0;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 40; ++x) set += d.Layer()->img1.PixelGet(x, y).Bit();
    if (c.allSet) EXPECT_EQ(set, 1600);
    if (c.noneSet) EXPECT_EQ(set, 0);
    if (!c.allSet && !c.noneSet) {
      EXPECT_GT(set, 400);
      EXPECT_LT(set, 1200);
    }
    EXPECT_EQ(d.undo.steps, 1);
    // Undo brings the layer back before the next case, though each case also gets its own
    // document.
    d.Undo();
  }
}

// Passing false leaves copy32 as it was, so the new pixel shows only once the whole-layer true
// form copies the layer into it and marks the document modified.
TEST(LayerEdit, InactiveWholeLayerLeavesTheBaselineCopy) {
  COpsDoc d(200, 100, kLayer32bpp);
  d.Layer()->img32.PixelSet(1, 1, Bpp32(0xFF000000));
  CMangaAfter::LayerEdit(&d.hub, d.Layer(), false);
  EXPECT_EQ(d.doc.copy32.PixelGet(1, 1).a, 0);
  CMangaAfter::LayerEdit(&d.hub, d.Layer(), true);
  EXPECT_EQ(d.doc.copy32.PixelGet(1, 1).a, 255);
  EXPECT_TRUE(d.doc.modified);
}

// Which tiles exist, beside Snapshot's bytes: the banded fill makes every tile under
// the mask first and must leave exactly the tiles the plain fill leaves.
template <class T>
std::vector<bool> TilesPresent(const T& img) {
  // One flag per tile, row by row; a null TileBits means the tile holds no storage.
  std::vector<bool> out;
  for (int r = 0; r < img.Rows(); ++r)
    for (int c = 0; c < img.Cols(); ++c) out.push_back(img.TileBits(c, r) != nullptr);
  return out;
}

// Random layer pixels and a random coverage mask, painted once in bands on the worker
// threads and once on the calling thread alone: every byte and every tile agree, for
// each depth, for painting, erasing, protected alpha and a layer offset.
TEST(MaskedFill, BandsOnWorkerThreadsMatchThePlainFill) {
  struct TCase {
    TLayerType type;
    uint32_t color;
    bool protect;
    int ofsx, ofsy;
    // Cases with empty set skip the random layer pixels, so every tile the fill touches has to be
    // created by the fill.
    bool empty = false;  // no layer pixels before: every tile under the fill is new
  };
  const TCase cases[] = {
      {kLayer32bpp, 0xFF3060C0, false, 0, 0},       {kLayer32bpp, 0x80FF0000, true, 0, 0},
      {kLayer32bpp, 0xFF3060C0, false, 0, 0, true}, {kLayer32bpp, 0x80FF0000, false, 0, 0, true},
      {kLayer32bpp, 0x80FF0000, true, 0, 0, true},  {kLayer32bpp, 0x00000000, false, 0, 0, true},
      {kLayer32bpp, 0x00000000, false, 128, -256},  {kLayer8bpp, 0xFF404040, false, 0, 0},
      {kLayer8bpp, 0x00000000, false, -128, 0},     {kLayer1bpp, 0xFF000000, false, 0, 128},
      {kLayer1bpp, 0xFFFFFFFF, false, 0, 0},        {kLayer1bpp, 0xFF000000, false, 0, 0},
      {kLayer1bpp, 0xFF000000, false, 0, 0, true},  {kLayer1bpp, 0xFFFFFFFF, false, 0, 0, true}};
  // 700x650 spans six columns and six rows of 128-pixel tiles, with the last column and row only
  // partly inside the image.
  const int w = 700, h = 650;
  // The band limit is global, so its value is saved here and restored after each pair of fills.
  const int64_t saved = MaskedFillBandLimit();
  int seed = 100;
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.type << " " << std::hex << c.color);
    COpsDoc plain(w, h, c.type), banded(w, h, c.type);
    CImageTile8 maskA, maskB;
    maskA.Resize(w, h);
    maskB.Resize(w, h);
    // Each case gets its own seed. The loops below write the same random values into both
    // documents and both masks, so plain and banded start identical.
    SRand(++seed);
    for (COpsDoc* d : {&plain, &banded}) {
      d->Layer()->protectAlpha = c.protect;
      d->Layer()->ofsx = c.ofsx;
      d->Layer()->ofsy = c.ofsy;
    }
    for (int k = 0; k < (c.empty ? 0 : 60); ++k) {
      const int x = Rand() % w, y = Rand() % h, bw = 1 + Rand() % 200, bh = 1 + Rand() % 200;
      // Colours with alpha 0 but colour bytes too.
      const uint32_t hash = static_cast<uint32_t>(Rand()) * 2654435761u;
      // One blob in four drops the top byte entirely, giving alpha-0 colours that still carry
      // colour bytes.
      const uint32_t v = k % 4 == 0 ? hash & 0x00FFFFFFu : hash | 0x01000000u;
      for (int j = y; j < std::min(h, y + bh); ++j)
        for (int i = x; i < std::min(w, x + bw); ++i)
          for (COpsDoc* d : {&plain, &banded}) {
            CMangaLayer* l = d->Layer();
            if (c.type == kLayer32bpp)
              l->img32.PixelSet(i, j, Bpp32(v));
            else if (c.type == kLayer8bpp)
              l->img8.PixelSet(i, j, TBpp8(static_cast<uint8_t>(v >> 8)));
            else
              l->img1.PixelSet(i, j, TBpp1(static_cast<uint8_t>((v >> 9) & 1)));
          }
    }
    // Coverage blobs, whole and partial, leaving rows of tiles without any; two
    // tiles covered whole by one value, as most of a bucket fill's are.
    for (int k = 0; k < 40; ++k) {
      const int x = Rand() % w, y = Rand() % h, bw = 1 + Rand() % 300, bh = 1 + Rand() % 120;
      const int v = k % 3 == 0 ? 255 : 1 + Rand() % 255;
      // Blobs whose top edge falls in tile row 2 are dropped, leaving that row mostly or wholly
      // uncovered.
      if (y / 128 == 2) continue;
      for (int j = y; j < std::min(h, y + bh); ++j)
        for (int i = x; i < std::min(w, x + bw); ++i) {
          maskA.PixelSet(i, j, TBpp8(static_cast<uint8_t>(v)));
          maskB.PixelSet(i, j, TBpp8(static_cast<uint8_t>(v)));
        }
    }
    // Tile (2,0) is covered whole at 255 and tile (3,0) whole at 77.
    for (int j = 0; j < 128; ++j)
      for (int i = 256; i < 512; ++i) {
        maskA.PixelSet(i, j, TBpp8(i < 384 ? 255 : 77));
        maskB.PixelSet(i, j, TBpp8(i < 384 ? 255 : 77));
      }
    auto fill = [&](COpsDoc& d, CImageTile8& mask) {
      if (c.type == kLayer32bpp) return CMangaAfter::Fill32_(Bpp32(c.color), mask, &d.doc, &d.undo, "x");
      if (c.type == kLayer8bpp) return CMangaAfter::Fill8_(Bpp32(c.color), mask, &d.doc, &d.undo, "x");
      return CMangaAfter::Fill1_(Bpp32(c.color), mask, &d.doc, &d.undo, "x");
    };
    // INT64_MAX keeps the plain document on the single-thread path; 0 then forces the banded
    // document onto the worker bands.
    SetMaskedFillBandLimit(INT64_MAX);
    const NRECT ra = fill(plain, maskA);
    SetMaskedFillBandLimit(0);
    const NRECT rb = fill(banded, maskB);
    SetMaskedFillBandLimit(saved);
    EXPECT_EQ(ra, rb);
    const CMangaLayer& a = *plain.Layer();
    const CMangaLayer& b = *banded.Layer();
    if (c.type == kLayer32bpp) {
      EXPECT_EQ(testing::Pixels(a.img32), testing::Pixels(b.img32));
      EXPECT_TRUE(Snapshot(a.img32) == Snapshot(b.img32));
      EXPECT_EQ(TilesPresent(a.img32), TilesPresent(b.img32));
    } else if (c.type == kLayer8bpp) {
      EXPECT_TRUE(Snapshot(a.img8) == Snapshot(b.img8));
      EXPECT_EQ(TilesPresent(a.img8), TilesPresent(b.img8));
    } else {
      EXPECT_TRUE(Snapshot(a.img1) == Snapshot(b.img1));
      EXPECT_EQ(TilesPresent(a.img1), TilesPresent(b.img1));
    }
    // The undo step gives back the same pixels on both.
    int kind = 0;
    // Both documents undo their one fill step; kind is only an output and is shared between the
    // calls.
    UndoRedoAct(0, nullptr, &plain.doc, &plain.undoView, &plain.undo, &kind);
    UndoRedoAct(0, nullptr, &banded.doc, &banded.undoView, &banded.undo, &kind);
    EXPECT_TRUE(Snapshot(a.img32) == Snapshot(b.img32) && Snapshot(a.img8) == Snapshot(b.img8) &&
                Snapshot(a.img1) == Snapshot(b.img1));
  }
}

}  // namespace
}  // namespace sarn
