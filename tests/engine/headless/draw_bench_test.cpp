/*
 * Exercises the headless drawing benchmark CDrawBench in two ways. Each line it reports arrives
 * through the callback given to its constructor, and its images can be inspected from the
 * afterTiming hook, which each test sets to run its checks when a labelled timing is reached. The
 * tests check the labels and " ms" endings of the reported lines, the pixels left by the fills,
 * the mipmap level sizes, the circle dabs, and a rotation result against a golden PNG. They also
 * check that an oversized image ends a benchmark with a single "allocation failed" line and a
 * false result.
 */
#include "engine/headless/draw_bench.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "engine/imageio/file_replace.h"
#include "engine/imageio/png_decoder.h"
#include "engine/imageio/png_encoder.h"

namespace sarn {
namespace {

// A bench on small images that keeps its lines.
class DrawBenchTest : public ::testing::Test {
 protected:
  // The lambda captures this and appends to lines_, so lines_ must exist before bench_ can report
  // anything; members are built in declaration order, and lines_ is declared before bench_.
  explicit DrawBenchTest(TDrawBenchSizes sizes = {300, 120, 300})
      : bench_([this](const std::string& line) { lines_.push_back(line); }, sizes) {}

  // The labels of the lines, without their times.
  std::vector<std::string> Labels() const {
    std::vector<std::string> labels;
    for (const std::string& line : lines_) {
      // Keeps the text up to and including ": ", so "Line T: 3.1 ms" gives "Line T: "; a line with
      // no ": " is kept whole.
      const size_t colon = line.find(": ");
      labels.push_back(colon == std::string::npos ? line : line.substr(0, colon + 2));
    }
    return labels;
  }

  std::vector<std::string> lines_;
  CDrawBench bench_;
};

TEST_F(DrawBenchTest, LineGivesItsFourTimings) {
  EXPECT_TRUE(bench_.Line());
  ASSERT_EQ(lines_.size(), 4u);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Line T: ", "Line P: ", "Line T (A): ", "Line P (A): "}));
  // Every timing line, not only the first, must end with " ms".
  for (const std::string& line : lines_) EXPECT_EQ(line.substr(line.size() - 3), " ms") << line;
}

TEST_F(DrawBenchTest, FillSerialLeavesEveryPixelSet) {
  bool seen8 = false;
  // The hook runs after each timing, but it checks only at "Fill Serial: ", so the pixels seen are
  // those the serial fill left; seen8 proves the check ran at all.
  bench_.afterTiming = [&](const std::string& label) {
    if (label != "Fill Serial: ") return;
    seen8 = true;
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) wrong += bench_.tile8.PixelGet(x, y).v != 200;
    EXPECT_EQ(wrong, 0);
  };
  bench_.Fill8();
  EXPECT_TRUE(seen8);
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Fill Once: ", "Fill Pixels: ", "Fill Serial: "}));

  bool seen1 = false;
  bench_.afterTiming = [&](const std::string& label) {
    // After the per-pixel fill, the 1-bit image of 300 x 300 holds 9 tiles.
    if (label == "Fill Pixels: ") EXPECT_EQ(bench_.tile1.TileCount(), 9);
    if (label != "Fill Serial: ") return;
    seen1 = true;
    int wrong = 0;
    for (int y = 0; y < 300; ++y)
      for (int x = 0; x < 300; ++x) wrong += bench_.tile1.PixelGet(x, y).Bit() != 1;
    EXPECT_EQ(wrong, 0);
  };
  bench_.Fill1();
  EXPECT_TRUE(seen1);
}

TEST(DrawBenchMipmap, LevelsHalveWithOddSizesRaised) {
  // The levels of the window's 5000 x 5000 images.
  std::vector<int> full;
  // Level 3 is 626 where a plain half of 1250 would be 625, so LevelSize does not simply halve.
  for (int k = 1; k <= 7; ++k) full.push_back(CMipmapTile32::LevelSize(5000, k));
  EXPECT_EQ(full, (std::vector<int>{2500, 1250, 626, 312, 156, 78, 40}));

  std::vector<std::string> lines;
  // With sizes {300, 10, 10}, the 32-bit mipmap's first level is 150 pixels wide, as the list
  // checked below starts.
  CDrawBench bench([&](const std::string& line) { lines.push_back(line); }, {300, 10, 10});
  std::vector<int> sizes;
  bench.afterTiming = [&](const std::string& label) {
    if (label != "Mipmap 32: ") return;
    for (int k = 1; k <= 7; ++k) {
      // Sizes are read inside the hook, while the "Mipmap 32: " images are in place; each level
      // must also be square.
      sizes.push_back(bench.mip32->Level(k)->Width());
      EXPECT_EQ(bench.mip32->Level(k)->Width(), bench.mip32->Level(k)->Height());
    }
    // The rebuilt top level holds the base's red.
    EXPECT_EQ(bench.mip32->Level(7)->PixelGet(0, 0).Word(), 0xFFFF0000u);
  };
  bench.Mipmap();
  EXPECT_EQ(sizes, (std::vector<int>{150, 76, 38, 18, 10, 4, 2}));
  // rfind with position 0 is a prefix test: the fifth and last line must start with "Mipmap 8
  // (Part): ".
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[4].rfind("Mipmap 8 (Part): ", 0), 0u);
}

TEST(DrawBenchCircle, MaxModeDabsStayAtTheirDensity) {
  std::vector<std::string> lines;
  CDrawBench bench([&](const std::string& line) { lines.push_back(line); }, {1200, 10, 10});
  bool seen = false;
  bench.afterTiming = [&](const std::string& label) {
    // After "Circle 8: ", pixel (1000, 1000) is 255. By "Circle 8 (Abo): ", no pixel of the 1200 x
    // 1200 image is above 32, some are inked, and that same pixel is 32, so the later pass does
    // not keep the earlier 255.
    if (label == "Circle 8: ") EXPECT_EQ(bench.tile8.PixelGet(1000, 1000).v, 255);
    if (label != "Circle 8 (Abo): ") return;
    seen = true;
    int above = 0;
    int inked = 0;
    for (int y = 0; y < 1200; ++y) {
      for (int x = 0; x < 1200; ++x) {
        const int v = bench.tile8.PixelGet(x, y).v;
        above += v > 32;
        inked += v > 0;
      }
    }
    EXPECT_EQ(above, 0);
    EXPECT_GT(inked, 0);
    EXPECT_EQ(bench.tile8.PixelGet(1000, 1000).v, 32);
  };
  bench.Circle();
  EXPECT_TRUE(seen);
  // The circle benchmark reports 17 lines in all.
  EXPECT_EQ(lines.size(), 17u);
}

// The rotation benchmark's picture: the checker turned and magnified 1.5 times
// about the centre (pass 9, 324 degrees, bilinear).
TEST(DrawBenchRot, DestinationShowsTheTurnedChecker) {
  std::vector<std::string> lines;
  CDrawBench bench([&](const std::string& line) { lines.push_back(line); }, {10, 96, 10});
  CImage32 seen;
  bench.afterTiming = [&](const std::string& label) {
    // Only the destination as it stands right after the "Rot: " timing is kept for comparison.
    if (label == "Rot: ") seen.Copy(bench.rotDest);
  };
  bench.Rot();
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[2].rfind("Rot MT: ", 0), 0u);
  const std::string path = std::string(TAVRIK_TEST_DATA) + "/headless/rot_bench.png";
  const std::u16string wide(path.begin(), path.end());
  // With TAVRIK_UPDATE_GOLDEN set, the result is written as the golden PNG and nothing is
  // compared.
  if (std::getenv("TAVRIK_UPDATE_GOLDEN")) {
    std::vector<uint8_t> bytes;
    ASSERT_TRUE(EncodePng32(seen, true, 0, &bytes));
    ASSERT_TRUE(WriteFileAtomic(wide, bytes));
    return;
  }
  CImage32 ref;
  ASSERT_TRUE(LoadPng32(wide, &ref, nullptr));
  ASSERT_EQ(ref.width, seen.width);
  ASSERT_EQ(ref.height, seen.height);
  int differ = 0;
  for (int y = 0; y < seen.height; ++y)
    for (int x = 0; x < seen.width; ++x) differ += seen.PixelGet(x, y) != ref.PixelGet(x, y);
  EXPECT_EQ(differ, 0);
}

TEST(DrawBenchFailure, AnImageTooLargeEndsTheBenchmarkWithALine) {
  std::vector<std::string> lines;
  // A size of 1 << 30 makes allocation fail. Each benchmark then reports one line, its first label
  // followed by "allocation failed", and returns false; lines are cleared between calls so each
  // call's output is checked alone.
  CDrawBench bench([&](const std::string& line) { lines.push_back(line); }, {1 << 30, 10, 10});
  EXPECT_FALSE(bench.Fill8());
  EXPECT_EQ(lines, (std::vector<std::string>{"Fill Once: allocation failed"}));
  lines.clear();
  EXPECT_FALSE(bench.Line());
  EXPECT_EQ(lines, (std::vector<std::string>{"Line T: allocation failed"}));
  lines.clear();
  EXPECT_FALSE(bench.Mipmap());
  EXPECT_EQ(lines, (std::vector<std::string>{"Mipmap 32: allocation failed"}));
}

}  // namespace
}  // namespace sarn
