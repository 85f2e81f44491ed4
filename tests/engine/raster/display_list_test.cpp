/*
 * Checks CDisplayList against a stub display service: ListUpDisplay fills the list from the
 * installed service's screens, and IsInsideDisplay tests a point against those rectangles,
 * treating an empty list as covering every point.
 */
#include "engine/raster/display_list.h"

#include <gtest/gtest.h>

#include "platform/display_services.h"

namespace sarn {
namespace {

// Stub that returns whatever screens the test stores in it.
class FakeDisplays final : public IDisplayServices {
 public:
  std::vector<TScreenRect> screens;
  std::vector<TScreenRect> Screens() override { return screens; }
};

TEST(DisplayList, InsideTestsHalfOpenRectangles) {
  FakeDisplays fake;
  fake.screens = {{0, 0, 1920, 1080}, {1920, -200, 1280, 1024}};
  SetDisplayServices(&fake);
  CDisplayList list;
  list.AddDisplay(NRECT(5, 5, 5, 5), nullptr);
  // ListUpDisplay replaces the display added above with the two listed screens, each with a null
  // device.
  list.ListUpDisplay();
  // The stub is uninstalled before it goes out of scope.
  SetDisplayServices(nullptr);
  ASSERT_EQ(list.Num(), 2);
  EXPECT_EQ(list.Rect(1)->x, 1920);
  EXPECT_EQ(list.Rect(1)->y, -200);
  EXPECT_EQ(*list.Device(0), nullptr);

  struct Case {
    int x, y;
    bool inside;
  };
  // Edges are half-open: the second screen spans y from -200 to 823, so 824 is outside, and x 3200
  // = 1920 + 1280 is outside.
  const Case cases[] = {
      {960, 540, true},    {2500, 0, true},     {2500, -200, true}, {-1, 10, false},
      {1919, 1079, true},  {1919, 1080, false}, {3200, 10, false},  {2500, 824, false},
      {2500, 823, true},   {100, -1, false},
  };
  for (const Case& c : cases) EXPECT_EQ(list.IsInsideDisplay(c.x, c.y), c.inside) << c.x << "," << c.y;
}

TEST(DisplayList, NoMonitorMeansEverywhere) {
  CDisplayList list;
  list.ListUpDisplay();  // the headless default knows none
  EXPECT_EQ(list.Num(), 0);
  EXPECT_TRUE(list.IsInsideDisplay(-100000, 100000));
}

}  // namespace
}  // namespace sarn
