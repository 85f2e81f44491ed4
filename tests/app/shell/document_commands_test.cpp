/*
 * Tests the document commands on a COpsDoc: sizes from dialogs, rendering with resize, selection
 * and depth, layer merging, canvas resize, trimming, resampling, quarter and free layer turns, the
 * monochrome and cloud filters, and the position of the first drawn tile. Most tests snapshot the
 * canvas size and every raster layer's pixels with State, then run one command. ExpectOneStep then
 * checks that exactly one undo step with the expected label exists, that undo restores the
 * snapshot, and that redo restores the result. Refused commands are checked to change nothing and
 * to record no step.
 */
#include "app/shell/document_commands.h"
#include "engine/util/units.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/document/event_lock.h"
#include "engine/document/manga_engine_raster.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn {
namespace {

using testing::COpsDoc;
using testing::Pixels;

constexpr TBpp32 kRed(0, 0, 255, 255);
constexpr TBpp32 kBlue(255, 0, 0, 255);

// Redo of the last undone step, through the same driver the canvas uses.
void Redo(COpsDoc& d) {
  // kind receives which kind of step was redone; these tests never read it.
  int kind = 0;
  UndoRedoAct(1, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
}

// Every layer's pixels plus the canvas size: what undo and redo must restore.
struct TState {
  int w, h, layers;
  std::vector<std::vector<uint32_t>> pixels;
  // The defaulted comparison checks width, height, layer count and every pixel vector.
  bool operator==(const TState&) const = default;
};
TState State(COpsDoc& d) {
  TState s{d.doc.width, d.doc.height, d.doc.layers.Count(), {}};
  // Only 32, 8 and 1 bpp layers add pixel vectors. Vector layers show up only in the layer count.
  for (int i = 0; i < d.doc.layers.Count(); ++i) {
    const CMangaLayer* l = d.doc.LayerAt(i);
    if (l->type == kLayer32bpp) s.pixels.push_back(Pixels(l->img32));
    else if (l->type == kLayer8bpp) s.pixels.push_back(Pixels(l->img8));
    else if (l->type == kLayer1bpp) s.pixels.push_back(Pixels(l->img1));
  }
  return s;
}

// One step named `label`, and undo then redo give back the before and after bytes.
void ExpectOneStep(COpsDoc& d, const TState& before, const std::string& label) {
  // The label is checked first; a failed ASSERT returns from this helper before undo is tried.
  ASSERT_EQ(d.LastLabel(), label);
  const TState after = State(d);
  d.Undo();
  EXPECT_TRUE(State(d) == before) << label << " undo";
  // With nothing left after one undo, the command recorded exactly one step.
  EXPECT_FALSE(d.undo.CanUndo()) << label;
  Redo(d);
  EXPECT_TRUE(State(d) == after) << label << " redo";
}

TEST(DocumentCommands, SizesFromDialogsAreRoundedAndClamped) {
  const struct {
    double in;
    int out;
  } cases[] = {{2.5, 3}, {2.4999, 2}, {0.0, 1}, {-2.5, 1}, {40000.0, 32760}, {1e12, 32760}, {-1e12, 1}};
  for (const auto& c : cases) {
    int w = 0, h = 0;
    SizeFromDialog(c.in, 100.0, &w, &h);
    EXPECT_EQ(w, c.out) << c.in;
    EXPECT_EQ(h, 100);
  }
  EXPECT_EQ(RoundHalfAway(-2.5), -3);
  SetSLocale(kLocaleEnglish);
  // The question is asked only when the area grows. 1000 x 800 to 800 x 1000 keeps the area and
  // returns empty text.
  EXPECT_EQ(ExpandQuestion(1000, 1000, 2000, 2000), u"Proceed to expand?\n\n2000 px * 2000 px");
  EXPECT_EQ(ExpandQuestion(1000, 800, 800, 1000), u"");  // equal area asks nothing
}

TEST(DocumentCommands, MergeWithResizeFitsTheBoxAndUndoes) {
  COpsDoc d(1000, 500);
  d.Layer()->img32.PixelSet(0, 0, kRed);
  d.Layer()->img32.PixelSet(999, 499, kRed);
  d.doc.UpdateCopy();
  const TState before = State(d);
  const struct {
    int w, h, outW, outH;
  } cases[] = {{512, 512, 512, 256}, {4000, 4000, 4000, 2000}, {0, 100000, 1, 1}};
  for (const auto& c : cases) {
    TRenderRequest r;
    r.resize = true;
    r.width = c.w;
    r.height = c.h;
    CImageTile32 out32;
    CImageTile8 out8;
    ASSERT_EQ(RenderDocument(&d.doc, r, out32, out8, nullptr), 32);
    EXPECT_EQ(out32.Width(), c.outW) << c.w;
    EXPECT_EQ(out32.Height(), c.outH) << c.w;
  }
  TRenderRequest r;
  r.resize = true;
  // With the request's default box, the merge leaves one layer of 512 x 256.
  ASSERT_TRUE(CombineLayers(&d.doc, &d.undo, r, nullptr));
  EXPECT_EQ(d.doc.width, 512);
  EXPECT_EQ(d.doc.height, 256);
  EXPECT_EQ(d.doc.layers.Count(), 1);
  ExpectOneStep(d, before, "Combine Layers");
}

TEST(DocumentCommands, RenderLimitedToTheSelectionFadesByTheMask) {
  COpsDoc d(400, 300);
  for (int y = 0; y < 300; ++y)
    for (int x = 0; x < 400; ++x) d.Layer()->img32.PixelSet(x, y, kBlue);
  d.SelectRect(100, 50, 200, 100);
  // The selection is x, y, width, height, so the render is 200 x 100. A mask value of 128 at (101,
  // 51) becomes alpha 128 at output (1, 1), while (0, 0) keeps full blue.
  d.Mask().PixelSet(101, 51, TBpp8(128));
  CImageTile32 out32;
  CImageTile8 out8;
  ASSERT_EQ(RenderDocument(&d.doc, TRenderRequest{}, out32, out8, nullptr), 32);
  EXPECT_EQ(out32.Width(), 200);
  EXPECT_EQ(out32.Height(), 100);
  EXPECT_EQ(out32.PixelGet(0, 0).Word(), kBlue.Word());
  EXPECT_EQ(out32.PixelGet(1, 1).a, 128);  // 255 - (255 - 128)
  // Grey depth: the ink density of blue, cut the same way.
  TRenderRequest grey;
  grey.depth = 1;
  // Depth 1 returns 8 and fills the grey tile with 255 minus the luminance. Depth 2 is refused
  // with -1.
  ASSERT_EQ(RenderDocument(&d.doc, grey, out32, out8, nullptr), 8);
  EXPECT_EQ(out8.Width(), 200);
  EXPECT_EQ(out8.PixelGet(0, 0).v, 255 - ARGB2Y(kBlue));
  TRenderRequest bad;
  bad.depth = 2;
  EXPECT_EQ(RenderDocument(&d.doc, bad, out32, out8, nullptr), -1);
}

TEST(DocumentCommands, MergeRefusedWhileTheDocumentIsLockedChangesNothing) {
  COpsDoc d(300, 200);
  d.Layer()->img32.PixelSet(5, 5, kRed);
  const TState before = State(d);
  // While locked, the merge returns false and the render returns -1. The lock is released before
  // the checks, so later tests run unlocked.
  SetEventLocked(true);
  EXPECT_FALSE(CombineLayers(&d.doc, &d.undo, TRenderRequest{}, nullptr));
  CImageTile32 out32;
  CImageTile8 out8;
  EXPECT_EQ(RenderDocument(&d.doc, TRenderRequest{}, out32, out8, nullptr), -1);
  SetEventLocked(false);
  EXPECT_FALSE(d.undo.CanUndo());
  EXPECT_TRUE(State(d) == before);
}

TEST(DocumentCommands, CanvasSizeAnchoredInTheCentreAddsEachSide) {
  COpsDoc d(1000, 800);
  d.Layer()->img32.PixelSet(0, 0, kRed);
  d.doc.UpdateCopy();
  const TState before = State(d);
  EXPECT_FALSE(ExpandQuestion(1000, 800, 1200, 800).empty());
  // Anchor 4 splits the 200 new pixels into 100 on each side. Old (0, 0) moves to document x 100,
  // read through the layer's offset.
  ASSERT_TRUE(ResizeDocument(&d.doc, &d.undo, 1200, 800, 4, nullptr));
  EXPECT_EQ(d.doc.width, 1200);
  const CMangaLayer* l = d.Layer();
  EXPECT_EQ(l->img32.PixelGet(100 - l->ofsx, 0 - l->ofsy).Word(), kRed.Word());
  ExpectOneStep(d, before, "Resize");
  // The same size does nothing and records nothing.
  COpsDoc same(1000, 800);
  // An unchanged size returns false and records no step.
  EXPECT_FALSE(ResizeDocument(&same.doc, &same.undo, 1000, 800, 4, nullptr));
  EXPECT_FALSE(same.undo.CanUndo());
}

TEST(DocumentCommands, CropToTheSelectionAndRefusalOfAnEmptyOne) {
  COpsDoc d(300, 200);
  d.Layer()->img32.PixelSet(5, 7, kRed);
  d.doc.UpdateCopy();
  d.SelectRect(5, 7, 10, 20);
  const TState before = State(d);
  // Cropping to the 10 x 20 box at (5, 7) puts the old pixel (5, 7) at document (0, 0), which is
  // layer pixel (-ofsx, -ofsy).
  ASSERT_TRUE(TrimDocument(&d.hub, nullptr));
  EXPECT_EQ(d.doc.width, 10);
  EXPECT_EQ(d.doc.height, 20);
  const CMangaLayer* l = d.Layer();
  EXPECT_EQ(l->img32.PixelGet(-l->ofsx, -l->ofsy).Word(), kRed.Word());
  ExpectOneStep(d, before, "Trimming");

  // Mask tiles holding only zeros: no bounding rectangle, nothing recorded.
  COpsDoc e(300, 200);
  // Setting a mask pixel and then clearing it leaves a tile of zeros.
  e.Mask().PixelSet(3, 3, TBpp8(255));
  e.Mask().PixelSet(3, 3, TBpp8(0));
  EXPECT_FALSE(TrimDocument(&e.hub, nullptr));
  EXPECT_FALSE(e.undo.CanUndo());
  EXPECT_EQ(e.doc.width, 300);
}

TEST(DocumentCommands, ImageSizeAndResolutionRecords) {
  COpsDoc d(1000, 1000);
  d.doc.dpi = 600;
  const TState before = State(d);
  // A new pixel size returns kResampleSize under the label "Resolution".
  EXPECT_EQ(ResampleDocument(&d.doc, &d.undo, 500, 500, 600, true, false, nullptr), kResampleSize);
  EXPECT_EQ(d.doc.width, 500);
  ExpectOneStep(d, before, "Resolution");

  const struct {
    bool lackFont;
    const char* label;
  } dpiCases[] = {{false, "dpi"}, {true, "dpi*"}};
  for (const auto& c : dpiCases) {
    COpsDoc e(1000, 1000);
    e.doc.dpi = 600;
    // A dpi-only change returns kResampleDpi. The label gains a star when lackFont is true.
    EXPECT_EQ(ResampleDocument(&e.doc, &e.undo, 1000, 1000, 350, true, c.lackFont, nullptr), kResampleDpi);
    EXPECT_EQ(e.doc.dpi, 350);
    EXPECT_EQ(e.LastLabel(), c.label);
  }
  // A declined enlargement still applies the new dpi; no change records nothing but
  // marks the document modified.
  COpsDoc f(1000, 1000);
  f.doc.dpi = 600;
  // With enlargement declined, the larger size is skipped but 300 dpi still applies.
  EXPECT_EQ(ResampleDocument(&f.doc, &f.undo, 2000, 2000, 300, false, false, nullptr), kResampleDpi);
  EXPECT_EQ(f.doc.width, 1000);
  COpsDoc g(100, 100);
  g.doc.modified = false;
  // An unchanged size and dpi return kResampleNothing and record no step, yet set modified.
  EXPECT_EQ(ResampleDocument(&g.doc, &g.undo, 100, 100, g.doc.dpi, true, false, nullptr), kResampleNothing);
  EXPECT_FALSE(g.undo.CanUndo());
  EXPECT_TRUE(g.doc.modified);
}

TEST(DocumentCommands, LayerQuarterTurnTurnsPixelsAndMipLevels) {
  COpsDoc d(200, 300);
  CMangaLayer* l = d.Layer();
  // The layer is 300 x 200 in a 200 x 300 document, and each pixel encodes its own x and y.
  l->InitializeOnMove(300, 200);
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 300; ++x) l->img32.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), 9, 255));
  l->OnUpdate();
  d.doc.UpdateCopy();
  const TState before = State(d);
  // Turn 0 is clockwise: the new (0, 0) holds old (0, 199), and the layer becomes 200 x 300.
  ASSERT_TRUE(RotateLayerQuarter(&d.doc, &d.undo, 0));
  EXPECT_EQ(l->Width(), 200);
  EXPECT_EQ(l->Height(), 300);
  EXPECT_EQ(l->img32.PixelGet(0, 0).Word(), TBpp32(0, 199, 9, 255).Word());  // old (0, 199)
  // The table pins each level's size, and the layer's mip levels must match RotatedMipSize. These
  // are not plain halvings: level 2 is 76 high, not 75.
  const int expect[][2] = {{100, 150}, {50, 76}, {26, 38}, {12, 18}, {6, 10}, {4, 4}, {2, 2}};
  for (int k = 1; k <= 7; ++k) {
    int w = 0, h = 0;
    RotatedMipSize(200, 300, k, &w, &h);
    EXPECT_EQ(w, expect[k - 1][0]) << k;
    EXPECT_EQ(h, expect[k - 1][1]) << k;
    EXPECT_EQ(l->mip32.Level(k)->Width(), w) << k;
    EXPECT_EQ(l->mip32.Level(k)->Height(), h) << k;
  }
  // Level 1 holds the 2 x 2 reduction of the turned pixels.
  EXPECT_NE(l->mip32.Level(1)->PixelGet(0, 0).Word(), 0u);
  ExpectOneStep(d, before, "Layer (Rotate)");
}

TEST(DocumentCommands, LayerTurnsOfEveryRasterKindUndo) {
  const struct {
    TLayerType kind;
    int n;
    int x, y;  // where the old pixel (3, 5) of a 256 x 256 layer lands
  } cases[] = {{kLayer8bpp, 1, 5, 252}, {kLayer1bpp, 2, 252, 250}, {kLayer32bpp, 2, 252, 250},
               {kLayer8bpp, 0, 250, 3}};
  for (const auto& c : cases) {
    COpsDoc d(256, 256, c.kind);
    CMangaLayer* l = d.Layer();
    if (c.kind == kLayer8bpp) l->img8.PixelSet(3, 5, TBpp8(200));
    else if (c.kind == kLayer1bpp) l->img1.PixelSet(3, 5, TBpp1(1));
    else l->img32.PixelSet(3, 5, kRed);
    l->OnUpdate();
    d.doc.UpdateCopy();
    const TState before = State(d);
    ASSERT_TRUE(RotateLayerQuarter(&d.doc, &d.undo, c.n)) << c.kind;
    if (c.kind == kLayer8bpp) EXPECT_EQ(l->img8.PixelGet(c.x, c.y).v, 200) << c.n;
    else if (c.kind == kLayer1bpp) EXPECT_EQ(l->img1.PixelGet(c.x, c.y).Bit(), 1);
    else EXPECT_EQ(l->img32.PixelGet(c.x, c.y).Word(), kRed.Word());
    ExpectOneStep(d, before, "Layer (Rotate)");
  }
}

TEST(DocumentCommands, LayerRotationRefusesVectorLayersAndAngleZero) {
  COpsDoc d(100, 100);
  int index = 0;
  d.doc.AddLayerVector(&index, false);
  d.doc.SetActive(index);
  // A vector layer is refused with no step.
  EXPECT_FALSE(RotateLayerQuarter(&d.doc, &d.undo, 0));
  EXPECT_FALSE(d.undo.CanUndo());
  COpsDoc e(100, 100);
  // Angle 0 is refused, while 0.3 rotates under the quarter turns' label.
  EXPECT_FALSE(RotateLayerAngle(&e.doc, &e.undo, 0.0, true, nullptr));
  EXPECT_FALSE(e.undo.CanUndo());
  EXPECT_TRUE(RotateLayerAngle(&e.doc, &e.undo, 0.3, true, nullptr));
  EXPECT_EQ(e.LastLabel(), "Layer (Rotate)");
}

TEST(DocumentCommands, MonochromeOnThe32BitLayerOnly) {
  COpsDoc d(300, 200);
  d.Layer()->img32.PixelSet(10, 10, kRed);
  d.doc.UpdateCopy();
  const TState before = State(d);
  ASSERT_TRUE(MonoLayer(&d.hub, 0, nullptr));
  const int y = ARGB2Y(kRed);
  // The pixel becomes grey at red's luminance in all three channels.
  EXPECT_EQ(d.Layer()->img32.PixelGet(10, 10).Word(), TBpp32(y, y, y, 255).Word());
  ExpectOneStep(d, before, "Filter (Mono/Y)");
  COpsDoc g(300, 200, kLayer8bpp);
  // Kind 1 on an 8 bpp layer is refused and records nothing.
  EXPECT_FALSE(MonoLayer(&g.hub, 1, nullptr));
  EXPECT_FALSE(g.undo.CanUndo());
}

TEST(DocumentCommands, MonochromeFollowsTheLayerOffsetUnderASelection) {
  COpsDoc d(300, 300);
  CMangaLayer* l = d.Layer();
  // Content moved partly off the canvas: layer pixel (0, 0) sits at document
  // (-128, -128), so layer (150, 150) is document (22, 22).
  l->img32.PixelSet(20, 20, kRed);
  l->img32.PixelSet(170, 170, kRed);
  l->Move(-148, -148);
  // These asserts pin the offset and content shift that the selection check depends on.
  ASSERT_EQ(l->ofsx, -128);
  ASSERT_EQ(l->img32.PixelGet(150, 150).Word(), kRed.Word());
  d.doc.UpdateCopy();
  d.SelectRect(0, 0, 40, 40);
  ASSERT_TRUE(MonoLayer(&d.hub, 1, nullptr));
  // Document (22, 22) lies inside the 40 x 40 selection, so layer (150, 150) turns grey. Layer (0,
  // 0) sits at document (-128, -128), outside it.
  EXPECT_EQ(l->img32.PixelGet(150, 150).Word(), TBpp32(85, 85, 85, 255).Word());
  EXPECT_EQ(l->img32.PixelGet(0, 0).Word(), kRed.Word());  // outside the selection
}

TEST(DocumentCommands, CloudAsksAboveTheThresholdAndUndoesUnderOneName) {
  // The question starts at an area of 2048 x 2048; one row less asks nothing.
  EXPECT_TRUE(CloudNeedsAsk(2048, 2048));
  EXPECT_FALSE(CloudNeedsAsk(2048, 2047));
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(CloudQuestion(2048, 2048), u"Proceed to apply in a large range?\n\n2048 * 2048 pixel");
  COpsDoc big(4000, 4000);
  big.SelectRect(10, 10, 30, 20);
  int w = 0, h = 0;
  // The area is the selection's 30 x 20, not the 4000 x 4000 canvas.
  CloudArea(&big.doc, &w, &h);
  EXPECT_EQ(w, 30);
  EXPECT_EQ(h, 20);

  for (int kind : {0, 1}) {
    COpsDoc d(200, 150);
    const TState before = State(d);
    ASSERT_TRUE(CloudLayer(&d.hub, kind, 42, nullptr));
    // Both kinds fill the layer opaque down to its last pixel, (199, 149).
    EXPECT_EQ(d.Layer()->img32.PixelGet(199, 149).a, 255);
    ExpectOneStep(d, before, "Filter (Cloud)");
  }
  COpsDoc a(64, 64), b(64, 64);
  ASSERT_TRUE(CloudLayer(&a.hub, 0, 1, nullptr));
  ASSERT_TRUE(CloudLayer(&b.hub, 0, 2, nullptr));
  // Seeds 1 and 2 give different pixels.
  EXPECT_NE(Pixels(a.Layer()->img32), Pixels(b.Layer()->img32));

  COpsDoc v(100, 100);
  int index = 0;
  v.doc.AddLayerVector(&index, false);
  v.doc.SetActive(index);
  // A vector layer is refused with no step.
  EXPECT_FALSE(CloudLayer(&v.hub, 0, 1, nullptr));
  EXPECT_FALSE(v.undo.CanUndo());
}

TEST(DocumentCommands, TopLeftPosIsTheFirstDrawnTilesCentre) {
  COpsDoc d(600, 400);
  int x = -1, y = -1;
  GetTopLeftPos(d.Layer(), &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  // The numbers fit 128-pixel tiles. x 300 is in tile 2, whose centre is 2 * 128 + 64 = 320; y 130
  // is in tile 1, centre 192. An empty layer gives (0, 0).
  d.Layer()->img32.PixelSet(300, 130, kRed);  // third tile of the second row
  GetTopLeftPos(d.Layer(), &x, &y);
  EXPECT_EQ(x, 320);
  EXPECT_EQ(y, 192);
}

}  // namespace
}  // namespace sarn
