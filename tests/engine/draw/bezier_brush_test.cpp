#include "engine/draw/bezier_brush.h"

#include <cmath>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;
using Points = std::vector<V>;

TEST(BezierBrushTest, ConstructionAndCapJoin) {
  CBezierBrush b(3, 4);
  EXPECT_EQ(b.currentX, 3);
  EXPECT_EQ(b.currentY, 4);
  EXPECT_EQ(b.SegmentCount(), 0);
  EXPECT_EQ(b.startCap, 0);
  EXPECT_EQ(b.endCap, 0);
  EXPECT_EQ(b.join, 0);
  b.SetCapJoin(TBrushCap(1), TBrushCap(2), TBrushJoin(3));
  EXPECT_EQ(b.startCap, 1);
  EXPECT_EQ(b.endCap, 2);
  EXPECT_EQ(b.join, 3);
}

TEST(BezierBrushTest, PressureFunctions) {
  struct Case {
    const char* name;
    double got;
    double expect;
  };
  const Case cases[] = {
      {"Pressure start", CBezierBrush::Pressure(0, 0, 1, 0.2, 0.8), 0.8},
      {"Pressure end", CBezierBrush::Pressure(0, 1, 1, 0.2, 0.8), 0.2},
      {"Pressure second of four", CBezierBrush::Pressure(1, 0, 4, 1, 0), 0.25},
      {"Pressure clamped high", CBezierBrush::Pressure(0, 0.5, 1, 3, 3), 1},
      {"Pressure clamped low", CBezierBrush::Pressure(0, 0.5, 1, -1, -1), 0},
      {"PressureM start", CBezierBrush::PressureM(0, 0, 2, 0, 1, 0), 0},
      {"PressureM quarter", CBezierBrush::PressureM(0, 0.5, 2, 0, 1, 0), 0.5},
      {"PressureM middle", CBezierBrush::PressureM(1, 0, 2, 0, 1, 0), 1},
      {"PressureM middle, end of first", CBezierBrush::PressureM(0, 1, 2, 0, 1, 0), 1},
      {"PressureM three quarters", CBezierBrush::PressureM(1, 0.5, 2, 0, 1, 0), 0.5},
      {"PressureM end", CBezierBrush::PressureM(1, 1, 2, 0, 1, 0), 0},
      {"PressureM a b c", CBezierBrush::PressureM(0, 0, 1, 0.1, 0.5, 0.9), 0.1},
      {"PressureM clamped", CBezierBrush::PressureM(0, 1, 1, 0, 0, 4), 1},
      {"Pressure2", CBezierBrush::Pressure2(0.25, 0, 1), 0.25},
      {"Pressure2 clamped", CBezierBrush::Pressure2(0.5, 2, 2), 1},
      {"BrushWidth", CBezierBrush::BrushWidth(10, 0.2, 0.5), 6},
      {"BrushWidth min 1", CBezierBrush::BrushWidth(10, 1, 0), 10},
      {"BrushWidth min 0", CBezierBrush::BrushWidth(10, 0, 0), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_NEAR(c.got, c.expect, 1e-12);
  }
}

// One straight segment (0, 0) -> (100, 0): 10 steps per side.
class StraightBrushTest : public ::testing::Test {
 protected:
  void SetUp() override { brush.AddL(100, 0); }

  // Out along y = -half, back along y = +half, x running 0 -> 100 -> 0.
  static void ExpectStraightOutline(const Points& out, double half) {
    ASSERT_EQ(out.size(), 22u);
    for (size_t i = 0; i < out.size(); ++i) {
      SCOPED_TRACE(i);
      const bool goingOut = i < 11;
      EXPECT_NEAR(out[i].y, goingOut ? -half : half, 1e-9);
      if (i > 0 && i != 11) {
        if (goingOut) {
          EXPECT_GT(out[i].x, out[i - 1].x);
        } else {
          EXPECT_LT(out[i].x, out[i - 1].x);
        }
      }
    }
    EXPECT_NEAR(out[0].x, 0, 1e-9);
    EXPECT_NEAR(out[10].x, 100, 1e-9);
    EXPECT_NEAR(out[11].x, 100, 1e-9);
    EXPECT_NEAR(out[21].x, 0, 1e-9);
  }

  CBezierBrush brush;
};

TEST_F(StraightBrushTest, ConstantPressureGivesBothSidesAndBothEnds) {
  Points out = {{7, 7}};
  EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 1, 1, 1), 22);
  ExpectStraightOutline(out, 5);
}

TEST_F(StraightBrushTest, PerKnotPressure) {
  Points out;
  EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 0, std::vector<double>{1, 1}), 22);
  ExpectStraightOutline(out, 5);

  // minRatio 1: the half-width is the full width whatever the pressures.
  EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 1, std::vector<double>{0, 0.3}), 22);
  ExpectStraightOutline(out, 5);

  // Pressure rising from 0 to 1: the half-width grows with t.
  EXPECT_EQ(brush.ExportBrushPressure(&out, 10, 0, std::vector<double>{0, 1}), 22);
  EXPECT_NEAR(out[0].y, 0, 1e-9);
  EXPECT_NEAR(out[5].y, -5, 1e-9);
  EXPECT_NEAR(out[10].y, -10, 1e-9);
  EXPECT_NEAR(out[11].y, 10, 1e-9);
  EXPECT_NEAR(out[21].y, 0, 1e-9);

  // Pressures above 1 are clamped before the width is taken.
  EXPECT_EQ(brush.ExportBrushPressure(&out, 4, 0.5, std::vector<double>{9, 9}), 22);
  EXPECT_NEAR(out[3].y, -4, 1e-9);
}

TEST_F(StraightBrushTest, PerKnotPressureOfTheWrongLengthKeepsTheList) {
  const Points before = {{7, 7}, {8, 8}};
  for (const std::vector<double>& pressures :
       {std::vector<double>{1}, std::vector<double>{}, std::vector<double>{1, 1, 1}}) {
    SCOPED_TRACE(pressures.size());
    Points out = before;
    EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 0, pressures), 0);
    EXPECT_EQ(out, before);
  }
}

TEST(BezierBrushTest, EmptyPath) {
  const CBezierBrush brush;
  Points out = {{7, 7}};
  EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 0, std::vector<double>{1}), 0);
  EXPECT_EQ(out.size(), 1u);  // the per-knot form leaves the list untouched
  EXPECT_EQ(brush.ExportBrushPressure(&out, 5, 1, 1, 1), 0);
  EXPECT_TRUE(out.empty());
  std::vector<Points> lists;
  EXPECT_EQ(brush.ExportBrushPath(lists, nullptr, 1, {}), 0);
}

TEST(BezierBrushTest, PressureRisesToTheMiddleAndFallsAgain) {
  CBezierBrush brush;
  brush.AddL(100, 0);
  brush.AddL(200, 0);
  Points out;
  ASSERT_EQ(brush.ExportBrushPressure(&out, 4, 0, 1, 0), 42);  // 10 + 11 per side
  EXPECT_NEAR(out[0].y, 0, 1e-9);
  EXPECT_NEAR(out[10].x, 100, 1e-9);  // segment 1 at t = 0: the middle of the path
  EXPECT_NEAR(out[10].y, -4, 1e-9);
  EXPECT_NEAR(out[20].y, 0, 1e-9);
  EXPECT_NEAR(out[21].y, 0, 1e-9);
  EXPECT_NEAR(out[31].x, 100, 1e-9);
  EXPECT_NEAR(out[31].y, 4, 1e-9);
  EXPECT_NEAR(out[41].y, 0, 1e-9);
}

TEST(BezierBrushTest, SegmentOutsideTheViewTakesOneStep) {
  // (10, 10) down to (10, 100), right to (200, 100), up to (200, 10). With a view of
  // 300 x 50 the middle segment lies wholly below it.
  CBezierBrush brush(10, 10);
  brush.AddL(10, 100);
  brush.AddL(200, 100);
  brush.AddL(200, 10);
  const std::vector<double> pressures = {1, 1, 1, 1};

  Points out;
  EXPECT_EQ(brush.ExportBrushPressure(&out, 2, 1, pressures), 76);  // 9 + 19 + 10 per side

  brush.SetViewRect(NRECT(0, 0, 300, 50));
  ASSERT_EQ(brush.ExportBrushPressure(&out, 2, 1, pressures), 40);  // 9 + 1 + 10 per side
  // Out: the hidden segment gives its start...
  EXPECT_NEAR(out[9].x, 10, 1e-9);
  EXPECT_NEAR(out[9].y, 98, 1e-9);
  EXPECT_NEAR(out[10].x, 198, 1e-9);  // ...and the next segment starts at its end
  EXPECT_NEAR(out[10].y, 100, 1e-9);
  EXPECT_NEAR(out[19].x, 198, 1e-9);  // the path's end
  EXPECT_NEAR(out[19].y, 10, 1e-9);
  // Back: the hidden segment gives its end.
  EXPECT_NEAR(out[29].x, 202, 1e-9);
  EXPECT_NEAR(out[29].y, 100, 1e-9);
  EXPECT_NEAR(out[39].x, 8, 1e-9);  // the path's start
  EXPECT_NEAR(out[39].y, 10, 1e-9);

  // A view that holds every segment changes nothing.
  brush.SetViewRect(NRECT(0, 0, 1000, 1000));
  EXPECT_EQ(brush.ExportBrushPressure(&out, 2, 1, pressures), 76);
}

}  // namespace
}  // namespace sarn
