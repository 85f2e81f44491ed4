/*
 * Checks each of the three highlight colours by channel and as a packed word. Each is opaque, and
 * the word holds alpha, red, green and blue from the top byte down, as in 0xFF80C4F7 for 128, 196,
 * 247.
 */
#include "engine/util/ui_color.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(UIColor, HighlightValues) {
  struct Case {
    TBpp32 c;
    int r, g, b;
    uint32_t word;
  };
  const Case cases[] = {
      {UIColorHighlight(), 128, 196, 247, 0xFF80C4F7},
      {UIColorHighlight2(), 200, 227, 243, 0xFFC8E3F3},
      {UIColorHighlight3(), 51, 153, 255, 0xFF3399FF},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.c.r, c.r);
    EXPECT_EQ(c.c.g, c.g);
    EXPECT_EQ(c.c.b, c.b);
    EXPECT_EQ(c.c.a, 255);
    EXPECT_EQ(c.c.Word(), c.word);
  }
}

}  // namespace
}  // namespace sarn
