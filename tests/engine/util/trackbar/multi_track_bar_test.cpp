/*
 * Tests CMultiTrackBar, a slider with any number of thumbs on one track. Thumb values are clamped
 * to the limits and, when keepOrder is set, kept apart from their neighbours by minGap. They map
 * to pixels through viewMin..viewMax over the slider width. A press picks the nearest thumb and a
 * drag moves it. UpdateView paints the bar's own pixels, which PixelGet reads, and Blt copies them
 * to the bar's place in a destination image.
 */
#include "engine/util/trackbar/multi_track_bar.h"

#include <gtest/gtest.h>

#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {
namespace {

// Colours the drawing tests expect: the background, the outer frame, and the fill of a disabled
// bar.
constexpr uint32_t kWhite = 0xFFFFFFFF;
constexpr uint32_t kFrame = 0xFF606060;
constexpr uint32_t kGrey = 0xFFC0C0C0;

// A bar at the origin, 100 by 10, so with the default view range pixel x equals value x.
struct Slider : CMultiTrackBar {
  Slider() { InitPos(0, 0, 100, 10); }
};

TEST(MultiTrackBar, StartsWithTheDocumentedFields) {
  CMultiTrackBar bar;
  // A fresh bar has no active thumb, an enabled 100 by 10 rect at the origin, and a back buffer
  // one pixel wide.
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.rect, NRECT(0, 0, 100, 10));
  EXPECT_EQ(bar.viewMin, 0.0);
  EXPECT_EQ(bar.viewMax, 100.0);
  EXPECT_EQ(bar.upperLimit, 100.0);
  EXPECT_EQ(bar.lowerLimit, 0.0);
  EXPECT_EQ(bar.active, -1);
  EXPECT_TRUE(bar.keepOrder);
  EXPECT_EQ(bar.minGap, 1.0);
  EXPECT_FALSE(bar.dragging);
  EXPECT_EQ(bar.backBuffer.width, 1);
}

TEST(MultiTrackBar, SetPosKeepsOrderThenLimits) {
  struct Case {
    std::vector<double> thumbs;
    bool keepOrder;
    int index;
    double v;
    double expected;
  };
  // SetPos applies the order before the limits, and it checks the upper neighbour after the lower
  // one. So when both bind, as with neighbours 10 and 11, the upper one wins and the thumbs end up
  // touching.
  const Case cases[] = {
      {{10, 20}, true, 1, 5, 11},       // collides with the lower neighbour
      {{10, 20}, true, 0, 25, 19},      // collides with the upper neighbour
      {{10, 20}, false, 1, 5, 5},       // no ordering: taken as it comes
      {{10, 20}, false, 0, 25, 25},
      {{10, 20}, true, 1, 10, 11},      // equality counts as a collision
      {{10, 15, 11}, true, 1, 10, 10},  // 11 after step 1, then 10 after step 2
      {{10, 20}, true, 1, 150, 100},    // the upper limit after the order
      {{10, 20}, false, 0, -3, 0},      // the lower limit
  };
  for (const Case& c : cases) {
    Slider bar;
    bar.keepOrder = c.keepOrder;
    // AddPos clamps only to the limits and does not reorder, so the third case starts with 15
    // between 10 and 11.
    for (double t : c.thumbs) bar.AddPos(t);
    bar.SetPos(c.index, c.v);
    EXPECT_DOUBLE_EQ(bar.Pos(c.index), c.expected) << c.index << " <- " << c.v;
  }
}

TEST(MultiTrackBar, LimitsAndBadIndices) {
  Slider bar;
  bar.AddPos(130);  // put within the limits on the way in
  bar.AddPos(-2);
  EXPECT_EQ(bar.Pos(0), 100.0);
  EXPECT_EQ(bar.Pos(1), 0.0);
  // Crossed limits: the lower one wins.
  bar.upperLimit = 20;
  // After SetMinOp(30) the lower bound lies above the upper limit of 20, and SetPosForce turns 25
  // into 30.
  bar.SetMinOp(30);
  bar.SetPosForce(0, 25);
  EXPECT_EQ(bar.Pos(0), 30.0);
  double v = 10;
  // UpperLimit clamps through the pointer against the upper limit only: 10 is kept and 21 becomes
  // 20.
  bar.UpperLimit(&v);
  EXPECT_EQ(v, 10.0);
  v = 21;
  bar.UpperLimit(&v);
  EXPECT_EQ(v, 20.0);
  // Outside the thumbs: ignored or answered with 0.
  bar.SetPos(2, 50);
  bar.SetPos(-1, 50);
  bar.SetPosForce(5, 50);
  bar.SetMiddle(0);
  bar.SetMiddle(1);
  EXPECT_EQ(bar.Pos(-1), 0.0);
  EXPECT_EQ(bar.Pos(2), 0.0);
  EXPECT_FALSE(bar.ExistsIndex(2));
  EXPECT_EQ(bar.ArrowImg(0), nullptr);
  EXPECT_EQ(bar.ArrowImg(-1), nullptr);
}

TEST(MultiTrackBar, SetMiddleNeedsBothNeighbours) {
  Slider bar;
  bar.AddPos(10);
  bar.AddPos(50);
  bar.AddPos(30);
  // Thumb 1, at 50, moves halfway between thumbs 0 and 2, at 10 and 30, giving 20; neighbours go
  // by index, not by value.
  bar.SetMiddle(1);
  EXPECT_DOUBLE_EQ(bar.Pos(1), 20.0);
}

TEST(MultiTrackBar, InitRange) {
  Slider bar;
  // A range whose minimum is not below its maximum is ignored and the defaults stay.
  bar.InitRange(5, 5, 8);
  EXPECT_EQ(bar.viewMin, 0.0);
  EXPECT_EQ(bar.viewMax, 100.0);
  EXPECT_EQ(bar.upperLimit, 100.0);
  bar.InitRange(0, 255, 255);
  EXPECT_EQ(bar.viewMin, 0.0);
  EXPECT_EQ(bar.viewMax, 255.0);
  EXPECT_EQ(bar.upperLimit, 255.0);
  EXPECT_EQ(bar.lowerLimit, 0.0);
  double px = 0;
  // Value 127.5 of 0..255 over 100 pixels is pixel 50, and pixel 20 gives 20 * 255 / 100 = 51.
  bar.ValueToView(127.5, &px);
  EXPECT_DOUBLE_EQ(px, 50.0);
  double value = 0;
  bar.ViewToValue(20, &value);
  EXPECT_DOUBLE_EQ(value, 51.0);
}

TEST(MultiTrackBar, NearestThumbTiesGoToTheLowerIndex) {
  Slider bar;
  // With no thumbs there is no nearest one.
  EXPECT_EQ(bar.NearestIndex(15), -1);
  bar.AddPos(10);
  bar.AddPos(20);
  struct Case {
    int px;
    int expected;
  };
  // Pixel 15 is 5 from both thumbs and goes to thumb 0; pixel 16 is nearer thumb 1.
  const Case cases[] = {{15, 0}, {16, 1}, {0, 0}, {99, 1}};
  for (const Case& c : cases) EXPECT_EQ(bar.NearestIndex(c.px), c.expected) << c.px;
}

TEST(MultiTrackBar, DragMovesTheNearestThumbInClientCoordinates) {
  CMultiTrackBar bar;
  // The rect starts at 30, 40, so the rect's corner is taken off the mouse coordinates before they
  // become values.
  bar.InitPos(30, 40, 100, 10);
  bar.AddPos(10);
  bar.AddPos(20);
  // A press equally far from both thumbs drags thumb 0, which jumps to the pointer.
  bar.OnMouseDown(30 + 15, 45);
  EXPECT_TRUE(bar.dragging);
  EXPECT_EQ(bar.active, 0);
  EXPECT_DOUBLE_EQ(bar.Pos(0), 15.0);
  // Moves act anywhere while dragging, under the order rule.
  bar.OnMouseMove(30 + 60, 500);
  // Pixel 60 asks for 60, but thumb 1 at 20 holds thumb 0 at 20 - minGap = 19; the y of 500, far
  // outside the rect, does not matter.
  EXPECT_DOUBLE_EQ(bar.Pos(0), 19.0);
  bar.OnMouseUp(0, 0);
  EXPECT_FALSE(bar.dragging);
  // Releasing keeps the last thumb active, but moves stop acting.
  EXPECT_EQ(bar.active, 0);
  bar.OnMouseMove(30 + 5, 45);
  EXPECT_DOUBLE_EQ(bar.Pos(0), 19.0);
  // Right and bottom edges are outside.
  bar.OnMouseDown(30 + 100, 45);
  bar.OnMouseDown(30 + 5, 40 + 10);
  EXPECT_FALSE(bar.dragging);
}

TEST(MultiTrackBar, PressNeedsEnabledAndAThumb) {
  Slider empty;
  // A press with no thumbs, or on a disabled bar, starts no drag and moves nothing.
  empty.OnMouseDown(5, 5);
  EXPECT_FALSE(empty.dragging);
  Slider off;
  off.AddPos(50);
  off.enabled = false;
  off.OnMouseDown(5, 5);
  EXPECT_FALSE(off.dragging);
  EXPECT_EQ(off.Pos(0), 50.0);
}

TEST(MultiTrackBar, DisabledIsAPlainGreyRectangle) {
  Slider bar;
  bar.AddPos(40);
  bar.enabled = false;
  // A disabled bar draws no thumb, frame or track and fills every pixel grey.
  bar.UpdateView();
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(bar.PixelGet(x, y).Word(), kGrey) << x << "," << y;
}

TEST(MultiTrackBar, OneThumbPaintsTheTrackUpToIt) {
  Slider bar;
  bar.AddPos(40);
  bar.UpdateView();
  // Each track column blends UIColorHighlight2 toward UIColorHighlight with weight 255 * column /
  // width: column 20 of 100 gives 51.
  TBpp32 ramp = UIColorHighlight2();
  const TBpp32 h = UIColorHighlight();
  PixelSet(&ramp, &h, 51);  // column 20 of 100
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // With one thumb at 40, column 40 is the thumb colour from row 1 to row 8. Columns to its left
  // show the ramp, column 41 onward is background, and the outer edge on all four sides is the
  // frame.
  const Case cases[] = {{40, 5, 0xFF3399FF}, {20, 5, ramp.Word()}, {41, 5, kWhite}, {0, 0, kFrame},
                        {99, 0, kFrame},     {50, 9, kFrame},      {0, 5, kFrame},  {99, 5, kFrame},
                        {40, 1, 0xFF3399FF}, {40, 8, 0xFF3399FF}};
  for (const Case& c : cases) EXPECT_EQ(bar.PixelGet(c.x, c.y).Word(), c.expected) << c.x << "," << c.y;
}

TEST(MultiTrackBar, SeveralThumbsAreBlackTrianglesWithoutTrack) {
  Slider bar;
  bar.AddPos(30);
  bar.AddPos(70);
  bar.UpdateView();
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // With two thumbs no track is drawn. Each thumb is black in its own column at rows 3 and 5, but
  // row 8 of the thumb at 30 and column 36 stay background.
  const Case cases[] = {{30, 5, 0xFF000000}, {70, 5, 0xFF000000}, {70, 3, 0xFF000000},
                        {30, 8, kWhite},     {50, 5, kWhite},     {20, 5, kWhite},
                        {36, 5, kWhite},     {0, 0, kFrame}};
  for (const Case& c : cases) EXPECT_EQ(bar.PixelGet(c.x, c.y).Word(), c.expected) << c.x << "," << c.y;
}

TEST(MultiTrackBar, ThumbPicturesUseTheBlueColourKey) {
  Slider bar;
  // A 5 by 3 red picture. The pixel of exactly 0xFF0000FF matches the colour key and is skipped,
  // while the same colour with another alpha is drawn.
  CImage32 arrow(5, 3);
  arrow.Fill(Bpp32(0xFFFF0000));
  arrow.PixelSet(0, 0, Bpp32(0xFF0000FF));  // left out
  arrow.PixelSet(4, 0, Bpp32(0x800000FF));  // not exactly the key: laid
  bar.AddArrow(&arrow, 2);
  // A null picture is not added, so one arrow counts.
  bar.AddArrow(nullptr, 0);
  EXPECT_EQ(bar.ArrowNum(), 1);
  bar.AddPos(50);
  bar.UpdateView();
  // Laid at trunc(50 - 5 / 2) = 48, rows 2 .. 4; no track with a picture.
  EXPECT_EQ(bar.PixelGet(48, 2).Word(), kWhite);
  EXPECT_EQ(bar.PixelGet(49, 2).Word(), 0xFFFF0000u);
  EXPECT_NE(bar.PixelGet(52, 2).Word(), kWhite);
  EXPECT_EQ(bar.PixelGet(52, 4).Word(), 0xFFFF0000u);
  EXPECT_EQ(bar.PixelGet(47, 3).Word(), kWhite);
  EXPECT_EQ(bar.PixelGet(53, 3).Word(), kWhite);
  // With a picture there is neither track nor triangle.
  EXPECT_EQ(bar.PixelGet(20, 5).Word(), kWhite);
  EXPECT_EQ(bar.PixelGet(50, 5).Word(), kWhite);
}

TEST(MultiTrackBar, BackBufferIsTheBackground) {
  Slider bar;
  // The pixel between the two thumbs shows the back buffer's colour instead of white.
  bar.backBuffer.Fill(Bpp32(0xFF102030));
  bar.AddPos(10);
  bar.AddPos(90);
  bar.UpdateView();
  EXPECT_EQ(bar.PixelGet(50, 5).Word(), 0xFF102030u);
}

TEST(MultiTrackBar, BltPutsTheSliderAtItsPlace) {
  CMultiTrackBar bar;
  bar.InitPos(10, 20, 100, 10);
  bar.AddPos(40);
  CImage32 dst(200, 50);
  dst.Fill(Bpp32(0xFF000000));
  // No UpdateView is called first, so Blt draws the current view, with its top-left at the rect's
  // corner 10, 20: pixel 50 is thumb column 40, and 110 lies past the 100-pixel width.
  bar.Blt(&dst);
  EXPECT_EQ(dst.PixelGet(50, 25).Word(), 0xFF3399FFu);
  EXPECT_EQ(dst.PixelGet(10, 20).Word(), kFrame);
  EXPECT_EQ(dst.PixelGet(9, 20).Word(), 0xFF000000u);
  EXPECT_EQ(dst.PixelGet(110, 25).Word(), 0xFF000000u);
  // A null destination is accepted.
  bar.Blt(static_cast<CImage32*>(nullptr));
}

TEST(MultiTrackBar, SliderOfNoWidthStaysFinite) {
  CMultiTrackBar bar;
  bar.InitPos(0, 0, 0, 0);
  bar.AddPos(40);
  double v = -1;
  // With zero width, pixel-to-value gives 0 instead of dividing by zero.
  bar.ViewToValue(5, &v);
  EXPECT_EQ(v, 0.0);
  bar.UpdateView();
  // The drawn image stays at least one pixel wide.
  EXPECT_EQ(bar.width, 1);
}

}  // namespace
}  // namespace sarn
