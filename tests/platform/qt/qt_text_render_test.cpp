/*
 * Renders strings with the Qt text renderer into 32-bit pixel buffers filled with white, then
 * measures the result with InkOf: how many pixels changed and the leftmost and rightmost changed
 * column. The tests cover where and in what colour text is drawn, and that bold marks at least as
 * many pixels as plain. They also check that text placed outside the buffer writes nothing, and
 * that destroying the renderer puts back a default that refuses to draw.
 */
#include "platform/qt/qt_text_render.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

// Pixels of the buffer that are no longer the background, and their bounding box.
struct TInk {
  int count = 0;
  // left starts far right and right starts left of any column, so the first inked pixel sets both
  // bounds. With no ink they keep these values.
  int left = 1 << 30;
  int right = -1;
};

TInk InkOf(const std::vector<uint32_t>& bits, int w, int h, uint32_t background) {
  TInk ink;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      // Pixels are read row by row with a stride of w pixels, matching targets built with a pitch
      // of w * 4 bytes.
      if (bits[static_cast<size_t>(y) * w + x] == background) continue;
      ++ink.count;
      ink.left = std::min(ink.left, x);
      ink.right = std::max(ink.right, x);
    }
  }
  return ink;
}

TEST(QtTextRenderer, DrawsTextAtThePositionInTheColour) {
  QtTestApp();
  CQtTextRenderer text;
  text.Install();
  const int w = 80;
  const int h = 20;
  std::vector<uint32_t> bits(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  // The target is the buffer, its width and height in pixels, and its row pitch in bytes.
  TTextTarget t{reinterpret_cast<uint8_t*>(bits.data()), w, h, w * 4};
  TTextStyle style;
  style.colour = 0xFF000000u;
  ASSERT_TRUE(TextRenderer().DrawString(t, 40, 1, u"10", style));
  const TInk ink = InkOf(bits, w, h, 0xFFFFFFFFu);
  EXPECT_GT(ink.count, 0);
  // The text was drawn at x = 40, so no column left of it may change.
  EXPECT_GE(ink.left, 40);
  // Some pixel reached full ink: the colour itself, opaque.
  bool black = false;
  // Edge pixels blend toward the white background, so only some pixels equal the opaque colour
  // itself.
  for (uint32_t p : bits) black = black || p == 0xFF000000u;
  EXPECT_TRUE(black);
}

TEST(QtTextRenderer, BoldIsHeavierAndOutsideTextIsClipped) {
  QtTestApp();
  CQtTextRenderer text;
  text.Install();
  const int w = 60;
  const int h = 20;
  std::vector<uint32_t> plain(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  std::vector<uint32_t> bold(plain);
  TTextStyle style;
  ASSERT_TRUE(
      text.DrawString(TTextTarget{reinterpret_cast<uint8_t*>(plain.data()), w, h, w * 4}, 2, 1, u"0", style));
  style.bold = true;
  ASSERT_TRUE(
      text.DrawString(TTextTarget{reinterpret_cast<uint8_t*>(bold.data()), w, h, w * 4}, 2, 1, u"0", style));
  // Both draws use the same string, position and colour in fresh buffers; only bold differs.
  EXPECT_GE(InkOf(bold, w, h, 0xFFFFFFFFu).count, InkOf(plain, w, h, 0xFFFFFFFFu).count);
  std::vector<uint32_t> off(static_cast<size_t>(w) * h, 0xFFFFFFFFu);
  // The text is drawn far outside a 60 by 20 buffer. Clipping must keep every write inside,
  // leaving all pixels white.
  text.DrawString(TTextTarget{reinterpret_cast<uint8_t*>(off.data()), w, h, w * 4}, 500, 500, u"123", style);
  EXPECT_EQ(InkOf(off, w, h, 0xFFFFFFFFu).count, 0);
}

TEST(QtTextRenderer, UninstallRestoresTheHeadlessDefault) {
  QtTestApp();
  std::vector<uint32_t> bits(16 * 16, 0xFFFFFFFFu);
  const TTextTarget t{reinterpret_cast<uint8_t*>(bits.data()), 16, 16, 64};
  {
    CQtTextRenderer text;
    text.Install();
    EXPECT_EQ(&TextRenderer(), &text);
  }
  // With the renderer destroyed the default is back, and its DrawString returns false.
  EXPECT_FALSE(TextRenderer().DrawString(t, 0, 0, u"1", TTextStyle{}));
}

}  // namespace
}  // namespace sarn
