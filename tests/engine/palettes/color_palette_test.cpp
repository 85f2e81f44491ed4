// The colour picker: its two layouts, the square's colours, moving to a colour,
// the slots, and paint boxes too small for a square.

#include <gtest/gtest.h>

#include "engine/palettes/color_palette.h"

namespace sarn {
namespace {

constexpr TBpp32 kBlack = Bpp32(0xFF000000);
constexpr TBpp32 kWhite = Bpp32(0xFFFFFFFF);

struct Picker {
  CColorPalette p;
  Picker(int type, int w, int h) {
    p.SetType(type);
    p.Initialize();
    p.OnResize(w, h);
  }
};

TEST(ColorPicker, LayoutsOfThePaintBox) {
  struct Case {
    int type, w, h;
    NRECT area;
    int ringWidth;
  } cases[] = {
      {1, 100, 100, NRECT(50 - 22, 50 - 22, 44, 44), 18},
      {1, 300, 200, NRECT(100 - 55, 100 - 55, 111, 111), 20},
      {0, 135, 151, NRECT(0, 0, 111, 151), 18},
      {0, 25, 40, NRECT(0, 0, 1, 40), 18},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << ": " << c.w << " x " << c.h);
    Picker k(c.type, c.w, c.h);
    EXPECT_EQ(k.p.areaRect.x, c.area.x);
    EXPECT_EQ(k.p.areaRect.y, c.area.y);
    EXPECT_EQ(k.p.areaRect.width, c.area.width);
    EXPECT_EQ(k.p.areaRect.height, c.area.height);
    EXPECT_EQ(k.p.grad.width, c.area.width);
    EXPECT_EQ(k.p.grad.height, c.area.height);
    EXPECT_EQ(k.p.view.width, c.w);
    EXPECT_EQ(k.p.view.height, c.h);
    if (c.type == 1) {
      EXPECT_EQ(k.p.CHW(), c.ringWidth);
      EXPECT_EQ(k.p.ring.width, std::min(c.w, c.h));
    } else {
      EXPECT_EQ(k.p.hueRect.x, c.w - 20);
      EXPECT_EQ(k.p.hueBar.height, c.h);
    }
    // Until touched, the foreground sits on black, the background on white.
    EXPECT_EQ(k.p.GetColor(), kBlack);
    k.p.SwapColor();
    EXPECT_EQ(k.p.GetColor(), kWhite);
  }
}

TEST(ColorPicker, RingIsHollowAndHueBarStartsRed) {
  Picker ring(1, 100, 100);
  EXPECT_EQ(ring.p.ringMask.PixelAddress(50, 50)->v, 0);   // the centre
  EXPECT_EQ(ring.p.ringMask.PixelAddress(95, 50)->v, 255);  // inside the ring
  EXPECT_EQ(ring.p.ringMask.PixelAddress(0, 0)->v, 0);      // the corner
  // The ring at angle 0 (right of the centre) is red, at pi/2 (below) yellow-green.
  EXPECT_EQ(ring.p.ring.PixelGet(95, 50).Word() & 0xFFFFFF, 0xFF0000u);
  Picker bar(0, 135, 151);
  EXPECT_EQ(bar.p.hueBar.PixelGet(0, 0), Bpp32(0xFFFF0000));
}

// Paint boxes whose square would be empty or lower than 2 pixels keep the layout
// they had: nothing of size 0, no division by zero.
TEST(ColorPicker, TooSmallBoxesKeepTheLayout) {
  struct Case {
    int type, w, h;
  } cases[] = {{1, 25, 25}, {1, 39, 39}, {1, 300, 30}, {0, 200, 1}, {0, 24, 100}, {1, 10, 10}, {0, 0, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.type << ": " << c.w << " x " << c.h);
    Picker k(c.type, 100, 100);
    const TBpp32 before = k.p.GetColor();
    const int gw = k.p.grad.width, gh = k.p.grad.height;
    k.p.OnResize(c.w, c.h);
    EXPECT_EQ(k.p.grad.width, gw);
    EXPECT_EQ(k.p.grad.height, gh);
    EXPECT_EQ(k.p.GetColor(), before);
    k.p.UpdateView(kWhite);
    k.p.OnMouseDown(1, 1, kButtonLeft);
    k.p.OnMouseUp(1, 1, kButtonLeft);
    k.p.OnSpoit(Bpp32(0xFF336699));
  }
  // The smallest ring with a square: 40 pixels, a 2 x 2 square.
  Picker k(1, 40, 40);
  EXPECT_EQ(k.p.grad.width, 2);
}

TEST(ColorPicker, DrawGradCorners) {
  CImage32 img(50, 40);
  CColorPalette::DrawGrad(Bpp32(0xFF00FF00), img);
  EXPECT_EQ(img.PixelGet(0, 0), kWhite);
  EXPECT_EQ(img.PixelGet(49, 0), Bpp32(0xFF00FF00));
  EXPECT_EQ(img.PixelGet(0, 39), kBlack);
  EXPECT_EQ(img.PixelGet(49, 39), kBlack);
  // One row and one column still draw.
  CImage32 row(7, 1), column(1, 7);
  CColorPalette::DrawGrad(Bpp32(0xFF0000FF), row);
  CColorPalette::DrawGrad(Bpp32(0xFF0000FF), column);
  EXPECT_EQ(column.PixelGet(0, 0), kWhite);
  EXPECT_EQ(column.PixelGet(0, 6), kBlack);
}

TEST(ColorPicker, OnSpoitFindsTheColour) {
  for (int type : {0, 1}) {
    SCOPED_TRACE(type);
    Picker k(type, 135, 151);
    const int bottom = k.p.grad.height - 1;
    k.p.OnSpoit(kWhite);
    EXPECT_EQ(k.p.areaX[0], 0);
    EXPECT_EQ(k.p.areaY[0], 0);
    EXPECT_EQ(k.p.GetColor(), kWhite);
    k.p.OnSpoit(kBlack);
    EXPECT_EQ(k.p.areaX[0], 0);
    EXPECT_EQ(k.p.areaY[0], bottom);
    // A pure red is the square's top-right corner.
    k.p.OnSpoit(Bpp32(0xFFFF0000));
    EXPECT_EQ(k.p.GetColor(), Bpp32(0xFFFF0000));
    // GetColor is opaque whatever the colour given.
    k.p.OnSpoit(Bpp32(0x10808080));
    EXPECT_EQ(k.p.GetColor().a, 0xFF);
  }
}

TEST(ColorPicker, TwoSwapsRestoreSlotAndMarkers) {
  Picker k(0, 135, 151);
  k.p.OnMouseDown(30, 40, kButtonLeft);
  k.p.OnMouseUp(30, 40, kButtonLeft);
  const TBpp32 fore = k.p.GetColor();
  k.p.SwapColor();
  EXPECT_EQ(k.p.slot, 1);
  EXPECT_EQ(k.p.GetColor(), kWhite);
  k.p.SwapColor();
  EXPECT_EQ(k.p.slot, 0);
  EXPECT_EQ(k.p.areaX[0], 30);
  EXPECT_EQ(k.p.areaY[0], 40);
  EXPECT_EQ(k.p.GetColor(), fore);
}

TEST(ColorPicker, PressesAndDrags) {
  Picker k(0, 135, 151);
  // The 4-pixel gap between square and hue bar starts no drag.
  k.p.OnMouseDown(112, 10, kButtonLeft);
  EXPECT_FALSE(k.p.areaDrag);
  EXPECT_FALSE(k.p.hueDrag);
  k.p.OnMouseUp(112, 10, kButtonLeft);
  // A drag leaving the square keeps the marker on its edge.
  k.p.OnMouseDown(10, 10, kButtonLeft);
  k.p.OnMouseMove(500, -50, kButtonLeft);
  EXPECT_EQ(k.p.areaX[0], 110);
  EXPECT_EQ(k.p.areaY[0], 0);
  k.p.OnMouseUp(500, -50, kButtonLeft);
  // The hue bar's lower part: the square's top-right is then no longer red.
  k.p.OnMouseDown(125, 75, kButtonLeft);
  EXPECT_TRUE(k.p.hueDrag);
  k.p.OnMouseUp(125, 75, kButtonLeft);
  EXPECT_EQ(k.p.huePos[0], 75);
  EXPECT_NE(k.p.GetColor(), Bpp32(0xFFFF0000));
  // Touched: a resize keeps the marker (clamped).
  k.p.OnResize(60, 50);
  EXPECT_EQ(k.p.areaX[0], 35);
  EXPECT_EQ(k.p.areaY[0], 0);
}

TEST(ColorPicker, RingDragTurnsTheHue) {
  Picker k(1, 100, 100);
  // Below the centre, in the ring: angle pi/2.
  k.p.OnMouseDown(50, 95, kButtonLeft);
  EXPECT_TRUE(k.p.hueDrag);
  EXPECT_NEAR(k.p.hueAngle[0], 1.5707963, 1e-6);
  k.p.OnMouseUp(50, 95, kButtonLeft);
  k.p.UpdateView(kWhite);
  // The square's top-right takes the hue of the ring pixel the angle points at.
  EXPECT_EQ(k.p.grad.PixelGet(k.p.grad.width - 1, 0), k.p.HueRadToHue(k.p.hueAngle[0]));
}

TEST(ColorPicker, SwatchPairAndTransparentMarker) {
  CImage32 v(35, 35);
  v.Fill(kWhite);
  CColorPalette::DrawForeBG(&v, Bpp32(0xFF123456), Bpp32(0xFF654321), 35, 25, true);
  EXPECT_EQ(v.PixelGet(0, 0), Bpp32(0xFFFF0000));
  EXPECT_EQ(v.PixelGet(5, 5), Bpp32(0xFF123456));
  EXPECT_EQ(v.PixelGet(30, 30), Bpp32(0xFF654321));
  CImage32 t(35, 25);
  t.Fill(kWhite);
  CColorPalette::DrawToumei(&t, 2, true);
  EXPECT_EQ(t.PixelGet(0, 0), Bpp32(0xFFFF0000));
  EXPECT_EQ(t.PixelGet(2, 2), Bpp32(0xFF808080));
}

}  // namespace
}  // namespace sarn
