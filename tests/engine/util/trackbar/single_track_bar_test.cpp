/*
 * Tests CSingleTrackBar, a one-thumb slider. It maps the thumb's pixel position to a value through
 * the position-value pairs added by AddPosValue, and with no pairs position and value are equal.
 * SetValue holds the value at the minimum set by SetMinValue, but mouse input does not. Drawing
 * paints a ramped track up to the thumb, in the thumb colour only when the thumb is inside the
 * slider.
 */
#include "engine/util/trackbar/single_track_bar.h"

#include <gtest/gtest.h>

#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {
namespace {

// Pairs are in fractions of the slider width: half the width is 25, the full width 100 and twice
// the width 2000, so values above 100 put the thumb beyond the right edge.
void AddBrushSizeMapping(CSingleTrackBar* bar) {
  const double pos[] = {0, 0.5, 0.75, 1, 1.5, 2};
  const double val[] = {0, 25, 50, 100, 500, 2000};
  for (int i = 0; i < 6; ++i) bar->AddPosValue(pos[i], val[i]);
}

TEST(SingleTrackBar, SetValueBeforeSetMinValueGivesTheHighDefault) {
  CSingleTrackBar bar;
  EXPECT_EQ(bar.rect, NRECT(0, 0, 100, 10));
  // The minimum before SetMinValue is 999999, so the requested 5 is raised to it.
  bar.SetValue(5);
  EXPECT_EQ(bar.GetValue(), 999999.0);
}

TEST(SingleTrackBar, WithoutMappingPositionAndValueAgree) {
  CSingleTrackBar bar;
  bar.InitPos(0, 0, 100, 10);
  bar.SetMinValue(10);
  bar.SetValue(42);
  EXPECT_EQ(bar.position, 42.0);
  bar.SetValue(3);
  EXPECT_EQ(bar.GetValue(), 10.0);
  // The mouse is not held to the minimum.
  bar.OnMouseDown(2, 5);
  EXPECT_TRUE(bar.dragging);
  EXPECT_EQ(bar.position, 2.0);
  EXPECT_EQ(bar.GetValue(), 2.0);
}

TEST(SingleTrackBar, BrushSizeDragFollowsTheMapping) {
  CSingleTrackBar bar;
  bar.InitPos(20, 30, 120, 10);
  AddBrushSizeMapping(&bar);
  bar.OnMouseDown(20 + 150, 35);  // outside: no drag
  EXPECT_FALSE(bar.dragging);
  // x 60 of 120 is half the width, value 25.
  bar.OnMouseDown(20 + 60, 35);
  EXPECT_EQ(bar.GetValue(), 25.0);
  struct Case {
    int x;
    double position, value;
  };
  // Position follows the pointer and is clamped at 0 below but not above, so 400 is kept while the
  // value stops at 2000; 180 is 1.5 widths, value 500.
  const Case cases[] = {{180, 180, 500}, {240, 240, 2000}, {400, 400, 2000}, {-10, 0, 0}, {90, 90, 50}};
  for (const Case& c : cases) {
    bar.OnMouseMove(20 + c.x, 0);
    EXPECT_EQ(bar.position, c.position) << c.x;
    EXPECT_DOUBLE_EQ(bar.GetValue(), c.value) << c.x;
  }
  bar.OnMouseUp(0, 0);
  bar.OnMouseMove(20 + 180, 35);
  // After release the move is ignored and the last value, 50, remains.
  EXPECT_DOUBLE_EQ(bar.GetValue(), 50.0);
}

TEST(SingleTrackBar, ThumbBeyondTheEdgePaintsTheWholeTrack) {
  CSingleTrackBar bar;
  bar.InitPos(0, 0, 120, 10);
  AddBrushSizeMapping(&bar);
  bar.SetMinValue(1);
  // 300 lies halfway from 100 at one width to 500 at 1.5 widths, so the position is 1.25 * 120 =
  // 150, past the 120-pixel slider.
  bar.SetValue(300);
  EXPECT_DOUBLE_EQ(bar.position, 150.0);
  bar.UpdateView();
  TBpp32 ramp = UIColorHighlight2();
  const TBpp32 h = UIColorHighlight();
  PixelSet(&ramp, &h, 250);  // floor(255 * 118 / 120)
  EXPECT_EQ(bar.PixelGet(118, 5).Word(), ramp.Word());
  EXPECT_EQ(bar.PixelGet(119, 5).Word(), 0xFF606060u);  // the frame
  // With the thumb past the edge, no column shows the thumb colour; the ramp runs to the last
  // column inside the frame.
  for (int x = 1; x < 119; ++x) ASSERT_NE(bar.PixelGet(x, 5).Word(), 0xFF3399FFu) << x;
  // Inside the slider the thumb is the strong highlight.
  bar.SetValue(50);
  bar.UpdateView();
  // Value 50 maps to 0.75 * 120 = 90.
  EXPECT_EQ(bar.PixelGet(90, 5).Word(), 0xFF3399FFu);
  EXPECT_EQ(bar.PixelGet(91, 5).Word(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sarn
