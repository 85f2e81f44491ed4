/*
 * Tests CPrintOutInfo::GetInfo, which turns printer caps given in device pixels into printable
 * size and inch and centimetre measures. A zero or negative resolution fails and leaves every
 * field at 0.
 */
#include "engine/util/print_out_info.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(PrintOutInfo, A4At600Dpi) {
  CPrintOutInfo info;
  // A4 at 600 dpi with 100- and 50-pixel margins.
  ASSERT_TRUE(info.GetInfo(TPrinterCaps{600, 600, 4960, 7016, 100, 50}));
  // The printable width is the paper width less both margins: 4960 - 2 × 100 = 4760. Likewise the
  // height is 7016 - 2 × 50 = 6916.
  EXPECT_EQ(info.printWidth, 4760);
  EXPECT_EQ(info.printHeight, 6916);
  EXPECT_DOUBLE_EQ(info.paperWidthInch, 4960.0 / 600);
  EXPECT_DOUBLE_EQ(info.paperHeightCm, 7016.0 / 600 * 2.54);
  EXPECT_DOUBLE_EQ(info.offsetXInch, 100.0 / 600);
  EXPECT_DOUBLE_EQ(info.offsetYCm, 50.0 / 600 * 2.54);
  EXPECT_DOUBLE_EQ(info.printWidthInch, 4960.0 / 600 - 2 * (100.0 / 600));
  EXPECT_DOUBLE_EQ(info.printHeightCm, 7016.0 / 600 * 2.54 - 2 * (50.0 / 600 * 2.54));
}

TEST(PrintOutInfo, NoResolutionLeavesTheTable) {
  CPrintOutInfo info;
  EXPECT_EQ(info.dpiX, 0);
  // Either resolution being 0 or negative fails, and nothing is filled in.
  EXPECT_FALSE(info.GetInfo(TPrinterCaps{0, 600, 4960, 7016, 100, 50}));
  EXPECT_FALSE(info.GetInfo(TPrinterCaps{600, -1, 4960, 7016, 100, 50}));
  EXPECT_EQ(info.paperWidth, 0);
  EXPECT_EQ(info.paperWidthInch, 0.0);
}

}  // namespace
}  // namespace sarn
