/*
 * Checks DabClipBox on a 100 by 100 image, where each case gives a centre and radius, whether a
 * box comes back, and for accepted cases the clipped x, y, w and h.
 */
#include "engine/draw/dab_box.h"

#include <cmath>

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(DabBox, BoxAndClip) {
  struct Case {
    double cx, cy, r;
    bool ok;
    TClipFillInfo box;
  };
  // The first case, centre (10.5, 20.5) with r 3, expects x = int(10.5 - 3) = 7 and w = int(2 * 3
  // + 2) = 8, the same box the reference dab computes.
  const Case cases[] = {
      {10.5, 20.5, 3.0, true, {7, 17, 8, 8}},
      {-0.5, 5.0, 1.0, true, {0, 4, 3, 4}},   // int(-1.5) = -1 truncates toward zero
      {99.0, 99.0, 0.2, true, {98, 98, 2, 2}},
      {5.0, 5.0, 2000.0, true, {0, 0, 100, 100}},
      {-20.0, 5.0, 2.0, false, {}},
      {5.0, 5.0, 0.0, false, {}},
      {5.0, 5.0, 2000.5, false, {}},
      {2.0e8, 5.0, 2.0, false, {}},
  };
  for (const Case& c : cases) {
    TClipFillInfo box;
    ASSERT_EQ(DabClipBox(100, 100, c.cx, c.cy, c.r, &box), c.ok) << c.cx << "," << c.cy << " r " << c.r;
    if (!c.ok) continue;
    EXPECT_EQ(box.x, c.box.x);
    EXPECT_EQ(box.y, c.box.y);
    EXPECT_EQ(box.w, c.box.w);
    EXPECT_EQ(box.h, c.box.h);
  }
}

}  // namespace
}  // namespace sarn
