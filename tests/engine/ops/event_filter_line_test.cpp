// The effect lines' final road: the mask is drawn once and painted with the
// foreground colour under one record, by the layer's kind.

#include <gtest/gtest.h>

#include "engine/filters/filter_line.h"
#include "engine/ops/event_filter_line.h"
#include "engine/ops/manga_after.h"
#include "platform/random.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

// Concentration lines of the dialog's defaults, seeded, into the mask.
void DrawLines(CImageTile8& mask, int w, int h) {
  CFilterLine g;
  g.length = 0.5;
  g.width = 8.25;
  g.density = 0.25;
  // The fixed seed makes every call draw the same lines, so the event's result can be compared
  // with a direct fill of a second mask.
  SRand(1234);
  NRECT rect(0, 0, w, h);
  g.Rasterlize(&mask, &rect, 1.0, w / 2, h / 2, TBpp8(255));
}

TEST(EventFilterLineTest, PaintsTheMaskOnceUnderOneRecordAndUndoes) {
  struct TCase {
    TLayerType type;
    int lpi;
  };
  // Each raster depth, with the 1-bit layer run once plain and once with a 70 lpi halftone.
  for (const TCase& c : {TCase{kLayer32bpp, 0}, TCase{kLayer8bpp, 0}, TCase{kLayer1bpp, 0}, TCase{kLayer1bpp, 70}}) {
    SCOPED_TRACE(::testing::Message() << "type " << c.type << " lpi " << c.lpi);
    COpsDoc d(300, 200, c.type);
    // A second document that receives the same mask directly through CMangaAfter and serves as the
    // reference.
    COpsDoc direct(300, 200, c.type);
    const int before = d.undo.steps;
    int draws = 0;
    // The callback must be called once, with a mask the size of the 300 x 200 document.
    ASSERT_TRUE(EventFilterLine(&d.hub, "Filter (Line)", Bpp32(0xFF000000), c.lpi, [&](CImageTile8& mask) {
      ++draws;
      EXPECT_EQ(mask.Width(), 300);
      EXPECT_EQ(mask.Height(), 200);
      DrawLines(mask, 300, 200);
    }));
    EXPECT_EQ(draws, 1);
    EXPECT_EQ(d.undo.steps, before + 1);
    EXPECT_EQ(d.LastLabel(), "Filter (Line)");
    // The same mask through the masked fill of the layer's kind.
    CImageTile8 mask;
    mask.Resize(300, 200);
    DrawLines(mask, 300, 200);
    if (c.type == kLayer32bpp) {
      CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, &direct.doc, &direct.undo, "x");
      EXPECT_EQ(Pixels(d.Layer()->img32), Pixels(direct.Layer()->img32));
      EXPECT_GT(CountNonZero(d.Layer()->img32), 0);
    } else if (c.type == kLayer8bpp) {
      CMangaAfter::Fill8_(Bpp32(0xFF000000), mask, &direct.doc, &direct.undo, "x");
      EXPECT_EQ(Pixels(d.Layer()->img8), Pixels(direct.Layer()->img8));
      EXPECT_GT(CountNonZero(d.Layer()->img8), 0);
    } else {
      // A non-zero lpi selects the halftone fill, which also takes the document's dpi.
      if (c.lpi) {
        CMangaAfter::Fill1HT_(Bpp32(0xFF000000), mask, c.lpi, direct.doc.dpi, &direct.doc, &direct.undo, "x");
      } else {
        CMangaAfter::Fill1_(Bpp32(0xFF000000), mask, &direct.doc, &direct.undo, "x");
      }
      EXPECT_EQ(Pixels(d.Layer()->img1), Pixels(direct.Layer()->img1));
      EXPECT_GT(CountNonZero(d.Layer()->img1), 0);
    }
    d.Undo();
    // After undo the layer is empty. The sum also covers the images of the depths the layer does
    // not use.
    EXPECT_EQ(CountNonZero(d.Layer()->img32) + CountNonZero(d.Layer()->img8) + CountNonZero(d.Layer()->img1), 0);
  }
}

TEST(EventFilterLineTest, LockedOrNonRasterLayersGetNothing) {
  COpsDoc locked(100, 100);
  locked.Layer()->locked = true;
  int draws = 0;
  auto draw = [&](CImageTile8&) { ++draws; };
  // A locked layer makes the event return false without a step.
  EXPECT_FALSE(EventFilterLine(&locked.hub, "Filter (Line)", Bpp32(0xFF000000), 0, draw));
  EXPECT_EQ(locked.undo.steps, 0);

  COpsDoc vector(100, 100);
  int index = 0;
  vector.doc.AddLayerVector(&index, false);
  vector.doc.SetActive(index);
  const int before = vector.undo.steps;
  // A vector layer is not raster, so the event refuses here as well.
  EXPECT_FALSE(EventFilterLine(&vector.hub, "Filter (Line)", Bpp32(0xFF000000), 0, draw));
  EXPECT_EQ(vector.undo.steps, before);
  // The draw callback ran for neither refused call.
  EXPECT_EQ(draws, 0);
}

}  // namespace
}  // namespace sarn::testing
