#include "engine/util/trackbar/trackbar_grad.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/raster/pixel.h"
#include "engine/util/ui_color.h"

namespace sarn {
namespace {

// The pale highlight with the highlight laid over it at op.
TBpp32 Ramp(uint8_t op) {
  TBpp32 c = UIColorHighlight2();
  const TBpp32 h = UIColorHighlight();
  PixelSet(&c, &h, op);
  return c;
}

TEST(DrawTrackbarGrad, RampsOverTheFullWidthAndEndsOnTheStrongHighlight) {
  CImage32 img(10, 2);
  const TBpp32 bg = Bpp32(0xFF112233);
  img.Fill(bg);
  DrawTrackbarGrad(&img, 3);
  struct Case {
    int x;
    TBpp32 expected;
  };
  // Opacity floor(255 * x / 10): 0, 25, 51; column 3 is the thumb; 4 on is untouched.
  const Case cases[] = {{0, UIColorHighlight2()}, {1, Ramp(25)}, {2, Ramp(51)},
                        {3, Bpp32(0xFF3399FF)},    {4, bg},      {9, bg}};
  for (const Case& c : cases) {
    for (int y = 0; y < 2; ++y) EXPECT_EQ(img.PixelGet(c.x, y).Word(), c.expected.Word()) << c.x << "," << y;
  }
  EXPECT_EQ(Ramp(0).Word(), 0xFFC8E3F3u);
}

TEST(DrawTrackbarGrad, EndOutsideTheImage) {
  CImage32 img(4, 1);
  img.Fill(Bpp32(0));
  DrawTrackbarGrad(&img, -1);
  for (int x = 0; x < 4; ++x) EXPECT_EQ(img.PixelGet(x, 0).Word(), 0u);
  // Beyond the right edge: the whole track is ramp, the thumb column is not visible.
  DrawTrackbarGrad(&img, 1000);
  EXPECT_EQ(img.PixelGet(3, 0).Word(), Ramp(191).Word());
  DrawTrackbarGrad(nullptr, 3);
}

TEST(TrackbarTrunc, TruncatesTowardZeroAndHoldsExtremes) {
  struct Case {
    double v;
    int expected;
  };
  const Case cases[] = {{2.9, 2},
                        {-2.9, -2},
                        {1e300, 1 << 30},
                        {-1e300, -(1 << 30)},
                        {std::numeric_limits<double>::infinity(), 1 << 30},
                        {std::nan(""), 0}};
  for (const Case& c : cases) EXPECT_EQ(TrackbarTrunc(c.v), c.expected) << c.v;
}

}  // namespace
}  // namespace sarn
