/*
 * Tests FitScrollBar, which sizes a TScrollBarState either from rows of a given height or from
 * total pixels. It also tests ForceSetScrollBar and ForceScrollBar, which keep the position
 * between 0 and max - page. A bar whose content fits the view is disabled and its position reset
 * to 0.
 */
#include "engine/util/scroll_bar_fit.h"

#include <gtest/gtest.h>

#include <climits>

namespace sarn {
namespace {

TEST(FitScrollBar, RowsOfAStep) {
  TScrollBarState bar;
  bar.position = 40;
  // 10 rows of 20 pixels give a max of 200. Since that exceeds the 150-pixel view, the bar is
  // enabled and keeps position 40.
  FitScrollBar(&bar, 10, 20, 150);
  EXPECT_EQ(bar.max, 200);
  EXPECT_EQ(bar.smallChange, 6);
  EXPECT_EQ(bar.largeChange, 20);
  EXPECT_EQ(bar.page, 151);
  EXPECT_EQ(ScrollBarNPage(&bar), 151);
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.position, 40);
  // 7 rows of 20 make 140, which fits in 150, so the bar is disabled and the position returns to
  // 0.
  FitScrollBar(&bar, 7, 20, 150);
  EXPECT_EQ(bar.position, 0);
  EXPECT_FALSE(bar.enabled);
  // A list longer than the int range does not wrap to a negative size.
  FitScrollBar(&bar, INT_MAX, 64, 100);
  EXPECT_TRUE(bar.enabled);
  EXPECT_EQ(bar.max, INT_MAX);
}

TEST(FitScrollBar, TotalPixels) {
  TScrollBarState bar;
  bar.position = 12;
  // The view is given first, then the total. A total of 200 in a 300 view fits, so the bar is
  // disabled.
  FitScrollBar(&bar, 300, 200);
  EXPECT_EQ(bar.position, 0);
  EXPECT_FALSE(bar.enabled);
  FitScrollBar(&bar, 200, 300);
  EXPECT_EQ(bar.max, 300);
  EXPECT_EQ(bar.smallChange, 16);
  EXPECT_EQ(bar.largeChange, 32);
  EXPECT_EQ(bar.page, 200);
  EXPECT_TRUE(bar.enabled);
}

TEST(ForceScrollBar, ClampsEnabledBarsOnly) {
  struct Case {
    bool enabled;
    int start, request;
    int afterForceSet, afterForce;
  };
  // max 300, page 200: positions beyond 100 come back to 100.
  const Case cases[] = {{true, 0, 250, 100, 100},
                        {true, 0, 60, 60, 60},
                        {true, 0, -5, 0, 0},
                        {false, 7, 250, 7, 7}};
  for (const Case& c : cases) {
    TScrollBarState bar;
    bar.max = 300;
    bar.page = 200;
    bar.enabled = c.enabled;
    bar.position = c.start;
    ForceSetScrollBar(&bar, c.request);
    EXPECT_EQ(bar.position, c.afterForceSet) << c.request;
    ForceScrollBar(&bar);
    EXPECT_EQ(bar.position, c.afterForce) << c.request;
  }
  TScrollBarState bar;
  bar.max = 300;
  bar.page = 200;
  bar.position = 280;
  // 280 is past max - page = 100, so ForceScrollBar pulls the position back to 100.
  ForceScrollBar(&bar);
  EXPECT_EQ(bar.position, 100);
}

}  // namespace
}  // namespace sarn
