/*
 * Checks CBezierPath, a list of cubic segments kept as separate x and y CBezier objects plus a
 * per-segment subpath flag list, through its public operations. These are the path operators and
 * the controls they store, index checks, flattening into one or many point lists with step counts
 * set by segment length and quality, stroke and shape building from sample points, positions and
 * normal offsets, transforms, bounding rectangles, copying, clearing and resizing, and flattening
 * clipped to a rectangle. Small helpers compare cubics and point lists within 1e-9. A
 * winding-number helper and a table of clip paths let the clip tests compare clipped and full
 * flattening point by point and by winding over a grid.
 */
#include "engine/draw/bezier_path.h"

#include <cmath>
#include <limits>
#include <numbers>
#include <vector>

#include <gtest/gtest.h>

namespace sarn {
namespace {

using V = CVector2<double>;
using Points = std::vector<V>;

// ASSERT_NE returns from this helper only, so a null cubic stops the comparison of its controls
// while the calling test goes on.
void ExpectCubic(const CBezier* b, double a, double c1, double c2, double d) {
  ASSERT_NE(b, nullptr);
  EXPECT_NEAR(b->a, a, 1e-9);
  EXPECT_NEAR(b->b, c1, 1e-9);
  EXPECT_NEAR(b->c, c2, 1e-9);
  EXPECT_NEAR(b->d, d, 1e-9);
}

void ExpectPoints(const Points& got, const Points& want) {
  // The size is asserted first so the loop never reads past the shorter list; each point is traced
  // by its index.
  ASSERT_EQ(got.size(), want.size());
  for (size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(got[i].x, want[i].x, 1e-9);
    EXPECT_NEAR(got[i].y, want[i].y, 1e-9);
  }
}

// One curved segment along x of 5-step length d: controls at thirds, so x = d * t.
CBezierPath EvenSegment(double d, int quality = 0) {
  // Quality is set on the path before the segment is added; quality 1 gives finer flattening, e.g.
  // 15 steps instead of 5 for length 50.
  CBezierPath p;
  p.SetSubdivQuality(quality);
  // The segment starts at the default current point (0, 0). With controls at d/3 and 2d/3 the x
  // cubic is exactly d * t, e.g. d = 30 at t = 0.5 gives 15, so step positions are easy to
  // predict.
  p.AddC(d / 3, 0, 2 * d / 3, 0, d, 0);
  return p;
}

// The stored controls show how each operator fills a segment from the current point. AddC takes
// all three points. AddV repeats the start as the first control. AddY repeats the end as the
// second control. AddL repeats both ends. AddM stores a point segment with all four controls equal
// and flags it as a subpath start.
TEST(BezierPathTest, OperatorsStoreTheirControls) {
  CBezierPath p(1, 2);
  p.AddC(3, 4, 5, 6, 7, 8);
  p.AddV(9, 10, 11, 12);
  p.AddY(13, 14, 15, 16);
  p.AddL(17, 18);
  p.AddM(20, 21);
  ASSERT_EQ(p.SegmentCount(), 5);
  ExpectCubic(p.X(0), 1, 3, 5, 7);
  ExpectCubic(p.Y(0), 2, 4, 6, 8);
  ExpectCubic(p.X(1), 7, 7, 9, 11);
  ExpectCubic(p.Y(1), 8, 8, 10, 12);
  ExpectCubic(p.X(2), 11, 13, 15, 15);
  ExpectCubic(p.Y(2), 12, 14, 16, 16);
  ExpectCubic(p.X(3), 15, 15, 17, 17);
  ExpectCubic(p.Y(3), 16, 16, 18, 18);
  ExpectCubic(p.X(4), 20, 20, 20, 20);
  ExpectCubic(p.Y(4), 21, 21, 21, 21);
  EXPECT_EQ(p.startsSubpath, (std::vector<bool>{false, false, false, false, true}));
  EXPECT_EQ(p.currentX, 20);
  EXPECT_EQ(p.currentY, 21);

  // SetM moves the current point without adding a segment or a flag, so the next AddL starts at
  // (-1, -2).
  p.SetM(-1, -2);
  EXPECT_EQ(p.SegmentCount(), 5);
  p.AddL(0, 0);
  ExpectCubic(p.X(5), -1, -1, 0, 0);
}

TEST(BezierPathTest, BadIndexesGiveNullZeroOrFalse) {
  CBezierPath p;
  p.AddL(3, 4);
  EXPECT_EQ(p.X(-1), nullptr);
  EXPECT_EQ(p.Y(1), nullptr);
  // The only segment runs from (0, 0) to (3, 4), so index 0 measures 5 while indexes 1 and -1 give
  // 0.
  EXPECT_EQ(p.Length(1, 5), 0.0);
  EXPECT_EQ(p.Length(-1, 5), 0.0);
  EXPECT_NEAR(p.Length(0, 5), 5.0, 1e-12);
  double x = -7, y = -7;
  EXPECT_FALSE(p.GetPos(1, 0.5, &x, &y));
  EXPECT_FALSE(p.Vertical(-1, 0.5, 1, &x, &y));
  EXPECT_FALSE(p.Vertical(0, 1, 0.5, 0.5, &x, &y));
  // The rejected calls leave their outputs alone, so x still holds -7.
  EXPECT_EQ(x, -7);
  // A bad index gives a null rectangle from PathRect and adds nothing through PushVertex.
  EXPECT_TRUE(p.PathRect(1).IsNull());
  Points pts;
  p.PushVertex(3, pts);
  EXPECT_TRUE(pts.empty());
}

TEST(BezierPathTest, ExportVertexOfMoveAndLines) {
  CBezierPath p;
  p.AddM(0, 0);
  p.AddL(10, 0);
  p.AddL(10, 10);

  Points pts;
  // In one list the move's point follows the path's start point, so (0, 0) appears twice; each
  // line then adds its end.
  p.ExportVertex(pts);
  ExpectPoints(pts, {{0, 0}, {0, 0}, {10, 0}, {10, 10}});

  std::vector<Points> lists = {{{9, 9}}};
  // The list form replaces the old contents, so {9, 9} is gone. List 0 holds whatever comes before
  // the first flagged segment, which here is nothing, and the move opens list 1 with its point
  // given only once.
  p.ExportVertex(lists);
  ASSERT_EQ(lists.size(), 2u);
  EXPECT_TRUE(lists[0].empty());
  ExpectPoints(lists[1], {{0, 0}, {10, 0}, {10, 10}});
}

TEST(BezierPathTest, ExportVertexSplitsSubpaths) {
  CBezierPath p;
  p.AddL(5, 0);  // before any move: goes to the first list
  p.AddM(20, 20);
  p.AddL(30, 20);
  p.AddM(40, 40);
  p.AddM(50, 50);
  p.AddL(50, 60);

  std::vector<Points> lists;
  // A move followed directly by another move leaves its list empty, which is list 2 here; the
  // lists are not compacted.
  p.ExportVertex(lists);
  ASSERT_EQ(lists.size(), 4u);
  ExpectPoints(lists[0], {{0, 0}, {5, 0}});
  ExpectPoints(lists[1], {{20, 20}, {30, 20}});
  EXPECT_TRUE(lists[2].empty());
  ExpectPoints(lists[3], {{50, 50}, {50, 60}});
  // ManyParts is true because at least one segment is flagged.
  EXPECT_TRUE(p.ManyParts());
}

// SubdivNum(i) is the step count for flattening a whole segment and SubdivNum(i, 3) the count for
// outlines. The counts do not rise steadily with length (30 gives 6 outline steps, 31 gives 3), so
// each row pins one length exactly.
TEST(BezierPathTest, StepCounts) {
  struct Case {
    double length;
    int quality;
    int whole;    // SubdivNum(i)
    int outline;  // SubdivNum(i, 3)
  };
  const Case cases[] = {
      {3.9, 0, 5, 1},  {10, 0, 5, 3},   {14, 0, 5, 3},   {16, 0, 5, 3}, {29, 0, 5, 5},
      {30, 0, 5, 6},   {31, 0, 5, 3},   {41, 0, 4, 4},   {50, 0, 5, 5}, {120, 0, 12, 12},
      {30, 1, 15, 18}, {50, 1, 15, 15}, {3.9, 1, 15, 3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " quality " << c.quality);
    // EvenSegment makes x equal to length * t, so the counts depend only on length and quality.
    const CBezierPath p = EvenSegment(c.length, c.quality);
    EXPECT_EQ(p.SubdivNum(0), c.whole);
    EXPECT_EQ(p.SubdivNum(0, 3), c.outline);
  }
}

// A curve adds its start only into an empty list and then one point per step, stopping before the
// end. At length 30 and quality 0 this is 5 steps with points at x = 6, 12, 18 and 24.
TEST(BezierPathTest, FlatteningLeavesTheEndPointOut) {
  struct Case {
    double length;
    int quality;
    size_t points;  // after the start point
  };
  const Case cases[] = {
      {30, 0, 4},    // 5 steps
      {50, 0, 4},    // int(50 / 10) = 5 steps
      {50, 1, 15},   // 15 steps; the sum of fifteenths stays just below 1
      {105, 0, 10},  // 10 steps; the sum of tenths stays just below 1
      {120, 0, 11},  // 12 steps
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "length " << c.length << " quality " << c.quality);
    const CBezierPath p = EvenSegment(c.length, c.quality);
    Points pts;
    p.PushVertex(0, pts);
    ASSERT_EQ(pts.size(), c.points + 1);
    EXPECT_EQ(pts[0], V(0, 0));
    // Because x is linear in t, the first point after the start sits length / steps along, e.g. 30
    // / 5 = 6.
    const double step = c.length / p.SubdivNum(0);
    EXPECT_NEAR(pts[1].x, step, 1e-9);
    // No point passes the segment's end.
    EXPECT_LE(pts.back().x, c.length);

    // Only an empty list gets the start point.
    Points more = {{-1, -1}};
    // A list that is not empty keeps its (-1, -1) and gets no start point, so it ends with the
    // same size: one old entry plus the points after the start.
    p.PushVertex(0, more);
    EXPECT_EQ(more.size(), c.points + 1);
    EXPECT_NEAR(more[1].x, step, 1e-9);
  }
}

TEST(BezierPathTest, ExportVertexOfACurveThenALine) {
  CBezierPath p = EvenSegment(30);
  p.AddL(30, 10);
  Points pts;
  p.ExportVertex(pts);
  // The curve's 5 steps give x = 0 to 24 and leave out (30, 0); the line then adds only its end
  // (30, 10).
  ExpectPoints(pts, {{0, 0}, {6, 0}, {12, 0}, {18, 0}, {24, 0}, {30, 10}});
}

TEST(BezierPathTest, CreateStrokeCases) {
  CBezierPath two;
  // Two points give one straight segment whose controls sit on its ends.
  two.CreateStroke({{0, 0}, {10, 5}}, 1.0);
  ASSERT_EQ(two.SegmentCount(), 1);
  ExpectCubic(two.X(0), 0, 0, 10, 10);
  ExpectCubic(two.Y(0), 0, 0, 5, 5);
  EXPECT_TRUE(two.X(0)->IsLinear() && two.Y(0)->IsLinear());

  CBezierPath three;
  three.CreateStroke({{0, 0}, {10, 0}, {20, 0}}, 1.0);
  ASSERT_EQ(three.SegmentCount(), 2);
  // Handles: half the chord times 0.6 along the neighbours' direction; the ends use the
  // extrapolated points (-2.5, 0) and (22.5, 0).
  ExpectCubic(three.X(0), 0, 3, 7, 10);
  ExpectCubic(three.X(1), 10, 13, 17, 20);
  ExpectCubic(three.Y(1), 0, 0, 0, 0);

  CBezierPath half;
  half.CreateStroke({{0, 0}, {10, 0}, {20, 0}}, 0.5);
  // Tension scales each handle, so 0.5 halves the handle of length 3 to 1.5, and the second
  // control moves from 10 - 3 = 7 to 10 - 1.5 = 8.5.
  ExpectCubic(half.X(0), 0, 1.5, 8.5, 10);
}

TEST(BezierPathTest, CreateStrokeWithTooFewPointsChangesNothing) {
  CBezierPath p;
  p.AddL(4, 4);
  // Fewer than two points leave the existing segment as it was.
  p.CreateStroke({{1, 1}}, 1.0);
  p.CreateStroke({}, 1.0);
  ASSERT_EQ(p.SegmentCount(), 1);
  ExpectCubic(p.X(0), 0, 0, 4, 4);
}

TEST(BezierPathTest, CreateShapeClosesTheCurve) {
  CBezierPath p;
  p.AddM(1, 1);
  p.CreateShape({{0, 0}, {10, 0}}, 1.0);  // too few points
  ASSERT_EQ(p.SegmentCount(), 1);
  ExpectCubic(p.X(0), 1, 1, 1, 1);

  // Each square corner gets handles along the direction between its neighbours, e.g. (0, 10) to
  // (10, 0) at (0, 0). The handle length is 0.7 times half the 10-long chord, so each component is
  // h = 3.5 / sqrt(2), about 2.47. Four points give four segments, the last closing back to the
  // first point.
  p.CreateShape({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, 1.0);
  ASSERT_EQ(p.SegmentCount(), 4);
  const double h = 0.7 * 5 / std::sqrt(2.0);
  ExpectCubic(p.X(0), 0, h, 10 - h, 10);
  ExpectCubic(p.Y(0), 0, -h, -h, 0);
  ExpectCubic(p.X(3), 0, -h, -h, 0);  // the closing segment (0, 10) -> (0, 0)
  ExpectCubic(p.Y(3), 10, 10 - h, h, 0);
  // The flags are left as they were.
  EXPECT_EQ(p.startsSubpath, std::vector<bool>{true});
  // Segment 0, from AddM, is flagged, which is enough for ManyParts.
  EXPECT_TRUE(p.ManyParts());
}

TEST(BezierPathTest, CreateShapeWithRepeatedPointHasNoHandles) {
  CBezierPath p;
  // The first segment joins two equal points and gets all its controls on that point, with no
  // handles.
  p.CreateShape({{0, 0}, {0, 0}, {10, 0}}, 1.0);
  ASSERT_EQ(p.SegmentCount(), 3);
  ExpectCubic(p.X(0), 0, 0, 0, 0);
  ExpectCubic(p.Y(0), 0, 0, 0, 0);
}

TEST(BezierPathTest, CreateStroke2KeepsSharpTurns) {
  struct Case {
    const char* name;
    Points pts;
    std::vector<bool> corners;
  };
  const Case cases[] = {
      {"right angle", {{0, 0}, {10, 0}, {10, 10}}, {false, false, false}},
      {"hairpin", {{0, 0}, {10, 0}, {20, 0}, {0, 1}, {-10, 1}}, {false, false, true, false, false}},
      {"straight", {{0, 0}, {10, 0}, {20, 0}}, {false, false, false}},
      {"two points", {{0, 0}, {10, 0}}, {false, false}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBezierPath p;
    std::vector<bool> corners = {true, true, true, true, true, true, true};
    // corners is overwritten with one flag per input point, so the seven-entry list shrinks. Only
    // the hairpin's turn back at (20, 0) is flagged.
    p.CreateStroke2(c.pts, 1.0, corners);
    EXPECT_EQ(corners, c.corners);
    // There is one segment between each pair of neighbouring points.
    EXPECT_EQ(p.SegmentCount(), static_cast<int>(c.pts.size()) - 1);
  }

  // The right angle turns by more than 45 degrees at every point: straight segments.
  CBezierPath p;
  std::vector<bool> corners;
  p.CreateStroke2({{0, 0}, {10, 0}, {10, 10}}, 1.0, corners);
  ExpectCubic(p.X(0), 0, 0, 10, 10);
  ExpectCubic(p.Y(0), 0, 0, 0, 0);
  ExpectCubic(p.X(1), 10, 10, 10, 10);
  ExpectCubic(p.Y(1), 0, 0, 10, 10);

  // A straight run keeps the handles of CreateStroke.
  CBezierPath s, s2;
  s.CreateStroke({{0, 0}, {10, 0}, {20, 0}}, 1.0);
  s2.CreateStroke2({{0, 0}, {10, 0}, {20, 0}}, 1.0, corners);
  ExpectCubic(s2.X(0), s.X(0)->a, s.X(0)->b, s.X(0)->c, s.X(0)->d);
  ExpectCubic(s2.X(1), s.X(1)->a, s.X(1)->b, s.X(1)->c, s.X(1)->d);

  // The hairpin's sharp point gets no handle on either side.
  CBezierPath h;
  h.CreateStroke2({{0, 0}, {10, 0}, {20, 0}, {0, 1}, {-10, 1}}, 1.0, corners);
  // At the hairpin point (20, 0), both the incoming second control and the outgoing first control
  // sit on the point itself.
  EXPECT_EQ(h.X(1)->c, 20);
  EXPECT_EQ(h.X(2)->b, 20);
  EXPECT_EQ(h.Y(2)->b, 0);
}

TEST(BezierPathTest, GetPosAndVertical) {
  CBezierPath p;
  p.AddL(100, 0);
  p.AddL(100, 100);
  double x = 0, y = 0;
  // Segment 0 is the line (0, 0) to (100, 0), so t = 0.5 lands at x = 50.
  ASSERT_TRUE(p.GetPos(0, 0.5, &x, &y));
  EXPECT_DOUBLE_EQ(x, 50);
  EXPECT_DOUBLE_EQ(y, 0);

  struct Case {
    int seg;
    double t;
    double dist;
    V expect;
  };
  // Segment 1 runs down in y, so the normal (-dy, dx) points towards -x, and a distance of 5 gives
  // x = 95.
  const Case cases[] = {
      {0, 0.5, 5, {50, 5}},  // normal (-dy, dx) points down for a rightward curve
      {0, 0.5, -5, {50, -5}}, {0, 0.0, 5, {0, 5}},
      {0, 1.0, 5, {95, 0}},                            // t = 1 moves on to the next segment at t = 0
      {1, 0.5, 5, {95, 50}},  {1, 1.0, 5, {95, 100}},  // the end of the last segment keeps its side
      {1, 1.5, -2, {98, 0}},                           // past the end the cubic runs back to y = 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.seg << " " << c.t);
    ASSERT_TRUE(p.Vertical(c.seg, c.t, c.dist, &x, &y));
    EXPECT_NEAR(x, c.expect.x, 1e-9);
    EXPECT_NEAR(y, c.expect.y, 1e-9);
  }

  CBezierPath dot;
  dot.AddM(3, 4);
  // A point segment has no derivative, so the distance of 10 is not applied.
  ASSERT_TRUE(dot.Vertical(0, 0.5, 10, &x, &y));  // no direction: the point itself
  EXPECT_EQ(x, 3);
  EXPECT_EQ(y, 4);
}

TEST(BezierPathTest, Transforms) {
  CBezierPath p(0, 0);
  p.AddC(2, 0, 4, 2, 6, 2);  // x: 0 2 4 6, y: 0 0 2 2
  // Move shifts every control, which is why x becomes 1 3 5 7.
  p.Move(1, -1);
  ExpectCubic(p.X(0), 1, 3, 5, 7);
  ExpectCubic(p.Y(0), -1, -1, 1, 1);
  EXPECT_EQ(p.currentX, 6);  // the current point is not transformed
  EXPECT_EQ(p.currentY, 2);

  // MoveCenter centres the controls: x spans 1 to 7 with centre 4, giving -3 to 3, and y already
  // spans -1 to 1.
  p.MoveCenter();
  ExpectCubic(p.X(0), -3, -1, 1, 3);
  ExpectCubic(p.Y(0), -1, -1, 1, 1);

  // Mul scales x and y by separate factors, so y -1 -1 1 1 times -3 gives 3 3 -3 -3.
  p.Mul(2, -3);
  ExpectCubic(p.X(0), -6, -2, 2, 6);
  ExpectCubic(p.Y(0), 3, 3, -3, -3);

  p.Rotate(std::numbers::pi / 2);  // (x, y) -> (-y, x)
  ExpectCubic(p.X(0), -3, -3, 3, 3);
  ExpectCubic(p.Y(0), -6, -2, 2, 6);

  // An empty path stays empty.
  CBezierPath empty;
  empty.MoveCenter();
  EXPECT_EQ(empty.SegmentCount(), 0);
}

TEST(BezierPathTest, PathRectTruncatesControlPoints) {
  CBezierPath p(0.5, -1.5);
  EXPECT_TRUE(p.PathRect().IsNull());
  p.AddL(10.7, 3.2);
  // Controls are truncated toward zero, so -1.5 becomes -1 and 10.7 becomes 10. NRECT takes left,
  // top, width and height with the size counted inclusively: x 0 to 10 gives width 11 and y -1 to
  // 3 gives height 5.
  EXPECT_EQ(p.PathRect(), NRECT(0, -1, 11, 5));
  p.AddC(20, -8, 15, 4, 12, 2);
  // The control points, not the curve's own extremes, are bounded: truncated x 10 to 20 gives
  // width 11 and y -8 to 4 gives height 13.
  EXPECT_EQ(p.PathRect(1), NRECT(10, -8, 11, 13));
  EXPECT_EQ(p.PathRect(), NRECT(0, -8, 21, 13));
}

TEST(BezierPathTest, CopyClearAndResize) {
  CBezierPath src(3, 4);
  src.SetSubdivQuality(1);
  src.AddM(1, 1);
  src.AddL(5, 5);
  src.SetViewRect(NRECT(0, 0, 640, 480));

  CBezierPath dst;
  dst.Copy(src);
  EXPECT_EQ(dst.subdivQuality, 0);  // Copy keeps the destination's quality
  EXPECT_EQ(dst.SegmentCount(), 2);
  EXPECT_EQ(dst.startsSubpath, src.startsSubpath);
  EXPECT_EQ(dst.viewRect, NRECT(0, 0, 640, 480));
  EXPECT_EQ(dst.currentX, 5);
  ExpectCubic(dst.X(1), 1, 1, 5, 5);

  const CBezierPath copied(src);
  EXPECT_EQ(copied.subdivQuality, 1);  // a copy flattens like its source
  EXPECT_EQ(copied.SegmentCount(), 2);

  // Clear drops the segments and flags and resets quality to 0, but keeps the current point and
  // the view rect.
  src.Clear();
  EXPECT_EQ(src.SegmentCount(), 0);
  EXPECT_TRUE(src.startsSubpath.empty());
  EXPECT_EQ(src.subdivQuality, 0);
  EXPECT_EQ(src.currentX, 5);
  EXPECT_EQ(src.viewRect, NRECT(0, 0, 640, 480));
  EXPECT_FALSE(src.ManyParts());

  // Resize adds zero cubics and leaves the flag list at its two entries.
  dst.Resize(4);
  EXPECT_EQ(dst.SegmentCount(), 4);
  EXPECT_EQ(dst.startsSubpath.size(), 2u);
  ExpectCubic(dst.X(3), 0, 0, 0, 0);
  std::vector<Points> lists;
  dst.ExportVertex(lists);  // segments past the flags open nothing
  ASSERT_EQ(lists.size(), 2u);
  ExpectPoints(lists[1], {{1, 1}, {5, 5}, {0, 0}, {0, 0}});
  // A negative size leaves no segments.
  dst.Resize(-2);
  EXPECT_EQ(dst.SegmentCount(), 0);
  EXPECT_FALSE(dst.ManyParts());  // stale flags count for nothing

  // Each AddSide adds one segment and appends its flag behind the two flags left over from before
  // the shrink.
  dst.AddSide(true);
  dst.AddSide(false);
  EXPECT_EQ(dst.SegmentCount(), 2);
  EXPECT_EQ(dst.startsSubpath, (std::vector<bool>{true, false, true, false}));
}

TEST(BezierPathTest, ManyParts) {
  CBezierPath p;
  p.AddL(1, 1);
  p.AddC(1, 2, 3, 4, 5, 6);
  // Neither a line nor a curve sets a flag; only AddM does.
  EXPECT_FALSE(p.ManyParts());
  p.AddM(0, 0);
  EXPECT_TRUE(p.ManyParts());
}

TEST(BezierPathTest, HugeOrBrokenCoordinatesStayBounded) {
  const double inf = std::numeric_limits<double>::infinity();
  const double nan = std::numeric_limits<double>::quiet_NaN();
  struct Case {
    const char* name;
    double x1, y1, x;
  };
  const Case cases[] = {
      {"huge", 1e300, -1e300, 1e300},
      {"infinite", inf, 0, -inf},
      {"nan", nan, nan, nan},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CBezierPath p;
    p.AddC(c.x1, c.y1, -c.x1, c.y1, c.x, 5);
    // Huge, infinite and NaN controls keep both step counts at or below 65536.
    EXPECT_LE(p.SubdivNum(0), 65536);
    EXPECT_LE(p.SubdivNum(0, 3), 65536);
    Points pts;
    p.ExportVertex(pts);
    // The flattening stays at or below 65537 points, the start plus the largest step count.
    EXPECT_LE(pts.size(), 65537u);
    // PathRect only has to return for these inputs.
    p.PathRect();
  }
}

// Winding number of the closed polygon around (px, py).
int Winding(const Points& poly, double px, double py) {
  // Crossing-number rule: an edge counts when it crosses the horizontal line through py. It adds 1
  // going up with the point to its left (cross > 0) and subtracts 1 going down with the point to
  // its right. The index (i + 1) % n pairs the last point with the first to close the polygon.
  int w = 0;
  for (size_t i = 0, n = poly.size(); i < n; ++i) {
    const V& a = poly[i];
    const V& b = poly[(i + 1) % n];
    // The comparison is half-open, so an edge with a vertex exactly at py is counted once, not
    // twice.
    if ((a.y <= py) != (b.y <= py)) {
      const double cross = (b.x - a.x) * (py - a.y) - (px - a.x) * (b.y - a.y);
      if (a.y <= py && cross > 0) ++w;
      if (a.y > py && cross < 0) --w;
    }
  }
  return w;
}

size_t PointCount(const std::vector<Points>& lists) {
  size_t n = 0;
  for (const Points& l : lists) n += l.size();
  return n;
}

// A captureless lambda converts to the plain function pointer build, so the table can be a const
// array.
struct TClipCase {
  const char* name;
  void (*build)(CBezierPath& p);
};

// Paths partly, wholly or hugely beyond the area 0..40 x 0..30, and one inside it.
const TClipCase kClipCases[] = {
    {"inside", [](CBezierPath& p) {
       p.AddM(5, 5);
       p.AddC(30, 0, 40, 20, 20, 25);
       p.AddC(10, 28, 0, 20, 5, 5);
     }},
    {"loops out on every side", [](CBezierPath& p) {
       p.AddM(20, 15);
       p.AddC(-200, -50, -180, 80, 10, 28);
       p.AddC(90, 200, 300, 40, 35, 5);
       p.AddC(60, -300, -40, -90, 20, 15);
     }},
    {"wholly beyond the left edge", [](CBezierPath& p) {
       p.AddM(-50, -10);
       p.AddC(-300, 10, -300, 40, -40, 60);
       p.AddL(-60, 0);
     }},
    {"around the area", [](CBezierPath& p) {
       p.AddM(-100, -100);
       p.AddC(100, -200, 300, -50, 200, 50);
       p.AddC(150, 200, -50, 250, -120, 120);
       p.AddL(-100, -100);
     }},
    {"two sub-paths, one a hole", [](CBezierPath& p) {
       p.AddM(-80, -80);
       p.AddC(200, -120, 200, 160, 20, 140);
       p.AddC(-160, 120, -160, -40, -80, -80);
       p.AddM(10, 10);
       p.AddC(30, -40, 60, 30, 25, 20);
       p.AddL(10, 10);
     }},
    {"long curves across the area", [](CBezierPath& p) {
       p.AddM(-5000, 10);
       p.AddC(3000, -4000, -2000, 5000, 6000, 20);
       p.AddC(-700, 900, 800, -1200, -5000, 10);
     }},
    {"huge strand through the area", [](CBezierPath& p) {
       // The value 3 * big, about 6.6e55, stays finite while lying so far outside the area that
       // the full flattening uses the largest step counts.
       const double big = 2.2e55;
       p.AddM(-3 * big, 14);
       p.AddC(big, 13, 2 * big, 16, 3 * big, 15);
       p.AddC(2 * big, 17, big, 18, -3 * big, 17);
       p.AddL(-3 * big, 14);
     }},
};

// The area includes its edges, matching the rectangle given to ExportVertexClipped.
bool Inside(const V& p) { return p.x >= 0 && p.x <= 40 && p.y >= 0 && p.y <= 30; }

// The clipped flattening keeps the winding number of every point of the area, the
// number of lists and, bit for bit, every point inside the area, so that a fill
// clipped to the area draws the same pixels.
TEST(BezierPathTest, ClippedFlatteningKeepsTheWindingInsideTheArea) {
  for (const TClipCase& c : kClipCases) {
    SCOPED_TRACE(c.name);
    CBezierPath path;
    c.build(path);
    path.SetSubdivQuality(1);
    std::vector<Points> full, clipped;
    path.ExportVertex(full);
    path.ExportVertexClipped(clipped, 0, 0, 40, 30);
    // Clipping keeps one list per subpath, including empty ones.
    ASSERT_EQ(clipped.size(), full.size());
    EXPECT_LE(PointCount(clipped), PointCount(full));
    for (size_t i = 0; i < full.size(); ++i) {
      // A list that can enclose area, with three or more points, stays so after clipping, and the
      // reverse holds too.
      EXPECT_EQ(clipped[i].size() >= 3, full[i].size() >= 3) << "list " << i;
      // at only moves forward, so every inside point of the full list must appear in the clipped
      // list in the same order and be exactly equal under ==.
      size_t at = 0;
      for (const V& p : full[i]) {
        if (!Inside(p)) continue;
        while (at < clipped[i].size() && !(clipped[i][at].x == p.x && clipped[i][at].y == p.y)) ++at;
        ASSERT_LT(at, clipped[i].size()) << "list " << i << " lost " << p.x << ", " << p.y;
      }
      // The grid samples 32 columns by 24 rows, starting 0.3 inside the corner.
      for (double y = 0.3; y < 30; y += 1.25) {
        for (double x = 0.3; x < 40; x += 1.25) {
          ASSERT_EQ(Winding(clipped[i], x, y), Winding(full[i], x, y)) << "list " << i << " at " << x << ", " << y;
        }
      }
    }
  }
}

TEST(BezierPathTest, ClippedFlatteningOfAPathInsideIsTheFlattening) {
  CBezierPath path;
  // Case 0 lies wholly inside the area, and the default quality 0 is used here.
  kClipCases[0].build(path);
  std::vector<Points> full, clipped;
  path.ExportVertex(full);
  path.ExportVertexClipped(clipped, 0, 0, 40, 30);
  ASSERT_EQ(clipped.size(), full.size());
  for (size_t i = 0; i < full.size(); ++i) ExpectPoints(clipped[i], full[i]);
}

// A curve of astronomic size flattens into the step cap's points per segment; cut to
// the area, only the few near it are left.
TEST(BezierPathTest, ClippedFlatteningOfAHugePathIsSmall) {
  CBezierPath path;
  kClipCases[6].build(path);
  path.SetSubdivQuality(1);
  std::vector<Points> full, clipped;
  path.ExportVertex(full);
  path.ExportVertexClipped(clipped, 0, 0, 40, 30);
  // Case 6 spans about ±6.6e55, so the full flattening exceeds 100000 points, while at most 16
  // remain after clipping.
  EXPECT_GT(PointCount(full), 100000u);
  EXPECT_LE(PointCount(clipped), 16u);
}

}  // namespace
}  // namespace sarn
