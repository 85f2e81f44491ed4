/*
 * Checks the test-side circle fills against the engine's. It covers FillCircle32_Fast's radius
 * limits and exact spans, the single row where FillCircle8Fast_Test parts from the engine's
 * FillCircle8Fast, agreement on all other rows in both modes, and FillCircleAA8_Test leaving the
 * same pixels as FillCircleAA8 over a range of settings. Results are compared pixel by pixel
 * through two small helpers, after one or more fills into the same image.
 */
#include "engine/headless/circle_test_fills.h"

#include <gtest/gtest.h>

#include "engine/draw/fill_circle_tile.h"

namespace sarn {
namespace {

// A freshly resized image reads as zero words, so any non-zero word is ink.
int InkedPixels32(const CImageTile32& image) {
  int n = 0;
  for (int y = 0; y < image.Height(); ++y)
    for (int x = 0; x < image.Width(); ++x) n += image.PixelGet(x, y).Word() != 0;
  return n;
}

// Walks a's size only, so b must be at least as large.
bool SameTiles8(const CImageTile8& a, const CImageTile8& b) {
  for (int y = 0; y < a.Height(); ++y)
    for (int x = 0; x < a.Width(); ++x)
      if (a.PixelGet(x, y).v != b.PixelGet(x, y).v) return false;
  return true;
}

TEST(FillCircle32Fast, RadiusOutsideTheLimitsDrawsNothing) {
  struct TCase {
    double r;
    bool drawn;
  };
  // The radius must be above 0 and at most 2000: 2000.5 is refused while 2000 and 0.5 draw.
  const TCase cases[] = {{0.0, false}, {-3.0, false}, {2000.5, false}, {2000.0, true}, {0.5, true}};
  for (const TCase& c : cases) {
    CImageTile32 image;
    ASSERT_TRUE(image.Resize(64, 64));
    CCircleInfo<TBpp32> info;
    info.colour = Bpp32(0xFF000000);
    EXPECT_EQ(FillCircle32_Fast(&image, 32.0, 32.0, c.r, &info), c.drawn) << c.r;
    EXPECT_EQ(InkedPixels32(image) > 0, c.drawn) << c.r;
  }
}

TEST(FillCircle32Fast, DrawsOpaqueSpansOfTheColourOnly) {
  CImageTile32 image;
  ASSERT_TRUE(image.Resize(64, 64));
  CCircleInfo<TBpp32> info;
  info.colour = Bpp32(0x80FF0000);
  // The pixel gets the colour word as it is, alpha 0x80 included, so opacity plays no part.
  info.opacity = 10;  // not read
  ASSERT_TRUE(FillCircle32_Fast(&image, 32.0, 32.0, 10.0, &info));
  EXPECT_EQ(image.PixelGet(32, 32).Word(), 0x80FF0000u);
  // Row 32: s = 10, span from 22 to 42 inclusive.
  EXPECT_EQ(image.PixelGet(22, 32).Word(), 0x80FF0000u);
  EXPECT_EQ(image.PixelGet(42, 32).Word(), 0x80FF0000u);
  EXPECT_EQ(image.PixelGet(21, 32).Word(), 0u);
  EXPECT_EQ(image.PixelGet(43, 32).Word(), 0u);
  // Row 22 has d = 0 and is skipped.
  EXPECT_EQ(image.PixelGet(32, 22).Word(), 0u);
  // A box wholly outside the image.
  EXPECT_FALSE(FillCircle32_Fast(&image, -100.0, 32.0, 10.0, &info));
}

// A centre whose row 0 ends at -0.5: the test fills skip that row, the engine's
// aliased disc truncates first and fills its column 0.
TEST(FillCircle8FastTest, RowEndingJustLeftOfTheImageIsSkipped) {
  const double r = 5.0;
  const double cy = 0.0;
  // cx = -5.5 and the row's half width is 5, so its right end is -0.5. The test fill drops the row
  // as left of column 0, while the engine truncates -0.5 to 0 and fills column 0.
  const double cx = -0.5 - r;  // row 0: s = r, right end -0.5
  CCircleInfo<TBpp8> info;
  info.colour = TBpp8(255);
  CImageTile8 test;
  CImageTile8 engine;
  ASSERT_TRUE(test.Resize(32, 32));
  ASSERT_TRUE(engine.Resize(32, 32));
  FillCircle8Fast_Test(&test, cx, cy, r, &info);
  FillCircle8Fast(&engine, cx, cy, r, &info);
  EXPECT_EQ(test.PixelGet(0, 0).v, 0);
  EXPECT_EQ(engine.PixelGet(0, 0).v, 255);

  CImageTile32 test32;
  ASSERT_TRUE(test32.Resize(32, 32));
  CCircleInfo<TBpp32> info32;
  info32.colour = Bpp32(0xFF000000);
  // The 32-bit fast fill follows the test fills' rule, leaving column 0 empty.
  FillCircle32_Fast(&test32, cx, cy, r, &info32);
  EXPECT_EQ(test32.PixelGet(0, 0).Word(), 0u);
}

TEST(FillCircle8FastTest, OtherRowsMatchTheEngineInBothModes) {
  for (bool maxMode : {false, true}) {
    CCircleInfo<TBpp8> info;
    info.colour = TBpp8(200);
    info.opacity = 100;
    info.maxMode = maxMode;
    CImageTile8 test;
    CImageTile8 engine;
    ASSERT_TRUE(test.Resize(200, 150));
    ASSERT_TRUE(engine.Resize(200, 150));
    // The circles overlap and one crosses the image's top and right edges, so both images take
    // clipping and repeated fills over existing ink.
    for (auto [cx, cy, r] : {std::tuple{50.3, 60.7, 40.2}, {190.0, 10.0, 30.0}, {100.0, 75.0, 12.5}}) {
      FillCircle8Fast_Test(&test, cx, cy, r, &info);
      FillCircle8Fast(&engine, cx, cy, r, &info);
    }
    EXPECT_TRUE(SameTiles8(test, engine)) << maxMode;
    // (50, 60) lies in the first circle only: 200 x 100 / 255 = 78 in either mode.
    EXPECT_EQ(test.PixelGet(50, 60).v, 78) << maxMode;
  }
}

// The general row path gives what the engine's dab fill gives, whatever shortcut
// the engine takes for the dab.
TEST(FillCircleAA8Test, LeavesWhatTheEnginesFillLeaves) {
  struct TCase {
    double cx, cy, r;
    bool maxMode, softEdge, antialias;
    uint8_t opacity;
  };
  const TCase cases[] = {
      {60.3, 70.6, 40.0, false, false, true, 255},  {60.3, 70.6, 40.0, true, false, true, 32},
      {60.0, 70.0, 2.5, false, false, true, 200},   {100.7, 20.2, 55.5, false, true, true, 255},
      {10.0, 10.0, 30.0, false, false, false, 128}, {250.0, 60.0, 80.0, true, false, true, 255},
  };
  for (const TCase& c : cases) {
    CImageTile8 test;
    CImageTile8 engine;
    ASSERT_TRUE(test.Resize(260, 140));
    ASSERT_TRUE(engine.Resize(260, 140));
    // The second pass is 7.25 pixels to the right, so it overlaps the first and exercises how each
    // mode combines with what is there.
    for (int pass = 0; pass < 2; ++pass) {
      CCircleInfo<TBpp8> info;
      info.colour = TBpp8(255);
      info.subsample = 5;
      info.opacity = c.opacity;
      info.maxMode = c.maxMode;
      info.softEdge = c.softEdge;
      info.antialias = c.antialias;
      const double dx = pass * 7.25;
      EXPECT_TRUE(FillCircleAA8_Test(&test, nullptr, 0, 0, c.cx + dx, c.cy, c.r, &info));
      EXPECT_TRUE(FillCircleAA8(&engine, nullptr, 0, 0, c.cx + dx, c.cy, c.r, &info));
    }
    EXPECT_TRUE(SameTiles8(test, engine)) << c.cx << " " << c.r;
  }
  CImageTile8 image;
  ASSERT_TRUE(image.Resize(20, 20));
  CCircleInfo<TBpp8> info;
  // A zero radius, or a circle wholly outside the 20x20 image, returns false.
  EXPECT_FALSE(FillCircleAA8_Test(&image, nullptr, 0, 0, 10.0, 10.0, 0.0, &info));
  EXPECT_FALSE(FillCircleAA8_Test(&image, nullptr, 0, 0, 100.0, 100.0, 5.0, &info));
}

}  // namespace
}  // namespace sarn
