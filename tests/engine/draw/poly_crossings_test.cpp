/*
 * Checks CPolyCrossings, the per-row list of x values where polygon edges cross a sample row,
 * along with the saturating conversions and pixel rounding it uses. Gather builds a row from a
 * CPolySides whose CalcSideInfo has run. Sort then orders the row by x, and only after that do
 * ForEachEvenOdd and ForEachNonZero hand out spans under the even-odd and non-zero winding rules.
 * VerticalEdges supplies simple rows: every edge spans 0 .. 10, so a gather at row 4 crosses each
 * edge at its x.
 */
#include "engine/draw/poly_crossings.h"

#include <cmath>
#include <limits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;
using Span = std::pair<double, double>;

// Vertical edges at the given x values, each going down (true) or up (false),
// spanning rows 0 .. 10.
struct VerticalEdges {
  std::vector<V> pts;
  CPolySides sides;
  VerticalEdges(const std::vector<std::pair<double, bool>>& edges) {
    // Reserving first stops the vector from reallocating, which matters because the sides store
    // the addresses of these points.
    pts.reserve(edges.size() * 2);
    for (const auto& [x, down] : edges) {
      pts.emplace_back(x, down ? 0.0 : 10.0);
      pts.emplace_back(x, down ? 10.0 : 0.0);
    }
    for (size_t i = 0; i < pts.size(); i += 2) sides.Add(&pts[i], &pts[i + 1]);
    // Fills in the downward flags that the crossings carry through Sort.
    sides.CalcSideInfo();
  }
};

std::vector<Span> EvenOdd(const CPolyCrossings& row) {
  std::vector<Span> out;
  row.ForEachEvenOdd([&](double l, double r) { out.emplace_back(l, r); });
  return out;
}

std::vector<Span> NonZero(const CPolyCrossings& row) {
  std::vector<Span> out;
  row.ForEachNonZero([&](double l, double r) { out.emplace_back(l, r); });
  return out;
}

TEST(PolyCrossingsTest, SpanPixelRounding) {
  struct Case {
    double l, r;
    int x0, x1;
  };
  // A span inside one pixel comes out as one pixel: 2.6 .. 2.9 as pixel 3, and 2.2 .. 2.4 as pixel
  // 2. A right end exactly on a boundary, such as 3.0, leaves out the pixel that begins there.
  const Case cases[] = {
      {2.4, 5.6, 2, 5},   {2.6, 2.9, 3, 3},   {2.2, 2.4, 2, 2},  {1.0, 8.4987, 1, 7},
      {1.0, 8.9987, 1, 8}, {0.5, 0.5, 1, 1},  {-5, -3, -4, -3},  {-0.7, 3.0, 0, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.l << " .. " << c.r);
    const TPolySpanPixels p = PolySpanPixels(c.l, c.r);
    EXPECT_EQ(p.x0, c.x0);
    EXPECT_EQ(p.x1, c.x1);
  }
}

TEST(PolyCrossingsTest, SaturatingConversions) {
  const double inf = std::numeric_limits<double>::infinity();
  EXPECT_EQ(PolyTrunc(-2.7), -2);
  EXPECT_EQ(PolyFloor(-2.2), -3);
  EXPECT_EQ(PolyCeil(2.2), 3);
  EXPECT_EQ(PolyTrunc(1e300), 1 << 30);
  EXPECT_EQ(PolyTrunc(-inf), -(1 << 30));
  // NaN converts to 0 rather than to either limit.
  EXPECT_EQ(PolyTrunc(std::nan("")), 0);
}

TEST(PolyCrossingsTest, SortIsStableAndCarriesDirections) {
  // Equal crossings keep their edge order: the down edge at 5 stays before the up
  // edge at 5, and the directions follow their x values.
  VerticalEdges e({{9, true}, {5, true}, {1, false}, {5, false}, {3, true}});
  CPolyCrossings row;
  ASSERT_TRUE(row.Gather(e.sides, 4));
  ASSERT_EQ(row.Count(), 5);
  row.Sort();
  const double xs[] = {1, 3, 5, 5, 9};
  const bool downs[] = {false, true, true, false, true};
  for (int i = 0; i < 5; ++i) {
    EXPECT_EQ(row.X(i), xs[i]) << i;
    EXPECT_EQ(row.Downward(i), downs[i]) << i;
  }
}

// Gather fails once a row would hold more than 255 crossings; 255 itself still fits.
TEST(PolyCrossingsTest, ARowHoldsAtMost255Crossings) {
  for (int n : {254, 255, 256, 300}) {
    std::vector<std::pair<double, bool>> edges;
    for (int i = 0; i < n; ++i) edges.emplace_back(i, i % 2 == 0);
    VerticalEdges e(edges);
    CPolyCrossings row;
    EXPECT_EQ(row.Gather(e.sides, 4), n <= 255) << n;
  }
}

TEST(PolyCrossingsTest, HorizontalEdgesAndMissedEdgesGiveNoCrossing) {
  const std::vector<V> pts = {{0, 4.5}, {10, 4.5}, {0, 6}, {10, 9}};
  CPolySides sides;
  sides.Add(&pts[0], &pts[1]);
  sides.Add(&pts[2], &pts[3]);
  sides.CalcSideInfo();
  CPolyCrossings row;
  // Gather samples at its row plus kPolySampleOffset, so this call samples exactly at 4.5. The
  // horizontal edge there gives no crossing, and the edge from 6 to 9 lies wholly below.
  ASSERT_TRUE(row.Gather(sides, 4.5 - kPolySampleOffset));
  EXPECT_EQ(row.Count(), 0);
}

TEST(PolyCrossingsTest, EvenOddPairsSkipEqualEndsAndIgnoreAnUnpairedLast) {
  VerticalEdges e({{1, true}, {4, false}, {6, true}, {6, false}, {8, true}});
  CPolyCrossings row;
  ASSERT_TRUE(row.Gather(e.sides, 4));
  row.Sort();
  // The sorted crossings 1, 4, 6, 6, 8 pair as (1, 4), the zero-width (6, 6) and a lone 8. Only
  // (1, 4) comes out.
  EXPECT_EQ(EvenOdd(row), (std::vector<Span>{{1, 4}}));
}

TEST(PolyCrossingsTest, NonZeroSpanCases) {
  struct Case {
    const char* name;
    std::vector<std::pair<double, bool>> edges;
    std::vector<Span> spans;
  };
  // In the overlap case the winding changes at each crossing: one after 2, two after 5.5, one
  // after 8 and zero after 11, which gives three spans. A span that follows straight on from
  // another has its left end truncated, so 5.5 becomes 5. Across a gap, as from 3 to 3.5, the left
  // end stays as it is.
  const Case cases[] = {
      {"simple", {{1, true}, {4, false}}, {{1, 4}}},
      {"opposite contours leave a hole", {{1, true}, {3, false}, {5, true}, {7, false}},
       {{1, 3}, {5, 7}}},
      {"same direction overlap, join truncates the left end",
       {{2, false}, {5.5, false}, {8, true}, {11, true}},
       {{2, 5.5}, {5, 8}, {8, 11}}},
      {"inner contour reversed makes a hole", {{0, false}, {3, true}, {6, false}, {9, true}},
       {{0, 3}, {6, 9}}},
      // Equal crossings: the zero-width pair is skipped but both still count in the
      // winding of the spans right of them.
      {"equal crossings", {{1, true}, {4, true}, {4, true}, {6, false}, {8, false}, {9, false}},
       {{1, 4}, {4, 6}, {6, 8}, {8, 9}}},
      {"no join across a gap", {{1, true}, {3, false}, {3.5, true}, {6, false}}, {{1, 3}, {3.5, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    VerticalEdges e(c.edges);
    CPolyCrossings row;
    ASSERT_TRUE(row.Gather(e.sides, 4));
    row.Sort();
    EXPECT_EQ(NonZero(row), c.spans);
  }
}

TEST(PolyCrossingsTest, UndefinedEndsAreNeverHandedOutAndHugeEndsAreLimited) {
  const double nan = std::nan("");
  VerticalEdges e({{nan, true}, {2, false}, {-1e300, true}, {1e300, false}});
  CPolyCrossings row;
  ASSERT_TRUE(row.Gather(e.sides, 4));
  row.Sort();
  // A NaN crossing must never reach a callback, and the plus or minus 1e300 ends must be limited
  // to kPolySpanLimit.
  for (const Span& s : EvenOdd(row)) {
    EXPECT_TRUE(std::isfinite(s.first) && std::isfinite(s.second));
    EXPECT_GE(s.first, -kPolySpanLimit);
    EXPECT_LE(s.second, kPolySpanLimit);
  }
  for (const Span& s : NonZero(row)) {
    EXPECT_TRUE(std::isfinite(s.first) && std::isfinite(s.second));
    EXPECT_GE(s.first, -kPolySpanLimit);
    EXPECT_LE(s.second, kPolySpanLimit);
  }
}

}  // namespace
}  // namespace sarn
