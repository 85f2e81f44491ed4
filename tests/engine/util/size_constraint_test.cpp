/*
 * Tests three size helpers. ForceResolution clamps a width and height, FixAspect gives two doubles
 * the same magnitude, and ShiftSnap and NoShiftSnap lock a drag to one axis depending on whether a
 * key is held. The snap tests install ShiftKey as the UI services through the SnapTest fixture, so
 * the key state is set by the test itself.
 */
#include "engine/util/size_constraint.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

#include "platform/ui_services.h"

namespace sarn {
namespace {

// Minimal UI services for the snap tests: the cursor and message calls do nothing, and key code
// 0x10 reads as held, only while down is true.
class ShiftKey : public IUiServices {
 public:
  CursorHandle BeginWaitCursor() override { return nullptr; }
  void EndWaitCursor(CursorHandle) override {}
  void ProcessMessages() override {}
  bool IsKeyDown(uint16_t vk) override { return down && vk == 0x10; }
  bool down = false;
};

// Installs the fake key state for one test and restores the default after it.
class SnapTest : public ::testing::Test {
 protected:
  void SetUp() override { SetUiServices(&keys); }
  void TearDown() override { SetUiServices(nullptr); }
  ShiftKey keys;
};

TEST(SizeConstraint, ForceResolution) {
  struct Case {
    int w, h, ew, eh;
  };
  // Each dimension is clamped on its own to 1..32760: zero, negatives and INT_MIN go to 1, and
  // 32761, 32767 and INT_MAX go to 32760.
  const Case cases[] = {
      {0, 40000, 1, 32760},         {-5, 32760, 1, 32760}, {32761, 1, 32760, 1},
      {32767, 32767, 32760, 32760}, {640, 480, 640, 480},  {INT_MIN, INT_MAX, 1, 32760},
  };
  for (const auto& c : cases) {
    int w = c.w, h = c.h;
    ForceResolution(w, h);
    EXPECT_EQ(w, c.ew) << c.w;
    EXPECT_EQ(h, c.eh) << c.h;
  }
}

TEST(SizeConstraint, FixAspect) {
  struct Case {
    double a, b, ea, eb;
  };
  // Both values take the larger magnitude and keep their own sign, and a zero counts as negative:
  // 3, -5 gives 5, -5, and 4, 0 gives 4, -4.
  const Case cases[] = {
      {3, -5, 5, -5}, {-7, 2, -7, 7}, {4, 0, 4, -4},      {0, 4, -4, 4},    {0, 0, -0.0, 0},
      {5, 5, 5, 5},   {-5, 5, -5, 5}, {2.5, 1, 2.5, 2.5}, {-1, -3, -3, -3},
  };
  for (const auto& c : cases) {
    double a = c.a, b = c.b;
    FixAspect(a, b);
    EXPECT_EQ(a, c.ea) << c.a << ", " << c.b;
    EXPECT_EQ(b, c.eb) << c.a << ", " << c.b;
  }
  double a = std::numeric_limits<double>::quiet_NaN(), b = 6;
  FixAspect(a, b);
  EXPECT_EQ(a, -6);  // NaN takes the negative sign
  EXPECT_EQ(b, 6);
}

TEST_F(SnapTest, ShiftSnapAndNoShiftSnap) {
  struct Case {
    int x, y;
    int ex, ey;  // after a snap
  };
  // A snap keeps the axis farther from the start point and sets the other back to it. On a tie, as
  // with 5, 5, y is kept and x returns to the start.
  const Case cases[] = {
      {10, 3, 10, 0},   {3, 10, 0, 10}, {5, 5, 0, 5},
      {-10, 3, -10, 0}, {2, -9, 0, -9}, {INT_MIN, 5, INT_MIN, 0},  // the difference needs more than 32 bits
  };
  // NoShiftSnap snaps only while the key is up, the mirror of ShiftSnap, so every case is checked
  // with the key down and up.
  for (bool shift : {true, false}) {
    keys.down = shift;
    for (const auto& c : cases) {
      int x = c.x, y = c.y;
      ShiftSnap(0, 0, x, y);
      EXPECT_EQ(x, shift ? c.ex : c.x) << c.x << "," << c.y << " shift " << shift;
      EXPECT_EQ(y, shift ? c.ey : c.y) << c.x << "," << c.y << " shift " << shift;
      x = c.x, y = c.y;
      NoShiftSnap(0, 0, x, y);
      EXPECT_EQ(x, shift ? c.x : c.ex) << c.x << "," << c.y << " shift " << shift;
      EXPECT_EQ(y, shift ? c.y : c.ey) << c.x << "," << c.y << " shift " << shift;
    }
  }
  keys.down = true;
  // The distances from 100, 50 are 7 and 2, so y goes back to 50.
  int x = 107, y = 52;
  ShiftSnap(100, 50, x, y);  // relative to the start point
  EXPECT_EQ(x, 107);
  EXPECT_EQ(y, 50);
}

}  // namespace
}  // namespace sarn
