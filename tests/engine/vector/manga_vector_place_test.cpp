/*
 * Checks how CMangaVector objects are placed. SetOffset moves only rectangle-like kinds, and
 * SnapOffset snaps them through a CVectorSnap. MoveCenter brings an object to the document centre,
 * and flips and quarter turns change its rotation. CGridSnap adds 0.75 to every snapped value,
 * which shows where results are truncated to integers and where they stay exact. It also counts
 * its calls, so a test can show that strokes never reach it. Objects are parented to a 1000 x 800
 * fake document.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"

namespace sarn {
namespace {

using V = CVector2<double>;

// Snaps to a 10-pixel grid and counts its calls.
class CGridSnap : public CVectorSnap {
 public:
  mutable int calls = 0;
  void SnapImage(double x, double y, double* ox, double* oy) const override {
    // Example: x 14 gives round(1.4) * 10 + 0.75 = 10.75; y 26 gives 30.75.
    ++calls;
    *ox = std::round(x / 10.0) * 10.0 + 0.75;
    *oy = std::round(y / 10.0) * 10.0 + 0.75;
  }
};

class MangaVectorPlaceTest : public ::testing::Test {
 protected:
  CFakeVectorDocument doc;
  CMangaVector v;
  void SetUp() override { v.SetParent(&doc); }
};

TEST_F(MangaVectorPlaceTest, SetOffsetMovesOnlyRectangleLikeKinds) {
  v.SetRect(10, 20, 30, 40);
  v.SetOffset(-5, 7);
  EXPECT_EQ(v.rect, NRECT(-5, 7, 30, 40));
  v.SetPolygon({{1, 2}, {3, 4}}, false, 1.0);
  v.SetOffset(100, 100);
  // The polygon's points ignore SetOffset, and the rect left from the earlier SetRect is not moved
  // either.
  EXPECT_EQ(v.points, (std::vector<V>{{1, 2}, {3, 4}}));
  EXPECT_EQ(v.rect, NRECT(-5, 7, 30, 40));
}

TEST_F(MangaVectorPlaceTest, SnapOffsetTruncatesRectOriginsAndKeepsPointsExact) {
  CGridSnap snap;
  v.SetEllipse(14, 26, 5, 5);
  v.SnapOffset(snap);
  // The ellipse origin (14, 26) snaps to (10.75, 30.75), and the rect keeps only the truncated
  // (10, 30).
  EXPECT_EQ(v.rect, NRECT(10, 30, 5, 5));
  v.SetLine({{14, 26}, {31, 2}}, false, 1.0, 2);
  v.SnapOffset(snap);
  // Line points keep the 0.75, so (31, 2) becomes (30.75, 0.75).
  EXPECT_EQ(v.points, (std::vector<V>{{10.75, 30.75}, {30.75, 0.75}}));
  const int before = snap.calls;
  v.SetStroke({{14, 26, 1.0}}, 2, 0, true);
  v.SnapOffset(snap);
  // No call reached the snap, so the stroke point stays at x 14.
  EXPECT_EQ(snap.calls, before);
  EXPECT_EQ(v.strokePoints[0].x, 14.0);
}

TEST_F(MangaVectorPlaceTest, MoveCenterByKind) {
  v.SetRect(3, 4, 101, 51);
  ASSERT_TRUE(v.CanMoveCenter());
  v.MoveCenter();
  // A 101 x 51 rectangle goes to 500 - 101 / 2 = 450 and 400 - 51 / 2 = 375 using integer halves
  // of the width, height and document size.
  EXPECT_EQ(v.rect, NRECT(450, 375, 101, 51));

  v.SetStroke({{0, 0, 0.2}, {10, 0, 0.4}, {20, 30, 0.6}}, 4, 0, true);
  v.MoveCenter();
  // The mean of the stroke points, (10, 10), is moved to the document centre (500, 400): (0, 0)
  // becomes (490, 390) and (20, 30) becomes (510, 420), with pressures unchanged.
  EXPECT_DOUBLE_EQ(v.strokePoints[0].x, 490.0);
  EXPECT_DOUBLE_EQ(v.strokePoints[0].y, 390.0);
  EXPECT_DOUBLE_EQ(v.strokePoints[2].x, 510.0);
  EXPECT_DOUBLE_EQ(v.strokePoints[2].y, 420.0);
  EXPECT_EQ(v.strokePoints[1].pressure, 0.4);

  v.SetFrame({{0, 0}, {100, 0}, {100, 100}, {0, 100}}, 2);
  v.MoveCenter();
  // The mean of the four corners, (50, 50), goes to (500, 400), so corner (0, 0) lands at (450,
  // 350).
  EXPECT_EQ(v.points[0], V(450, 350));

  // An empty polygon stays empty instead of dividing by zero.
  v.SetPolygon({}, false, 1.0);
  v.MoveCenter();
  EXPECT_TRUE(v.points.empty());

  CMangaVector guide;
  guide.SetParent(&doc);
  guide.SetComic(u"g");
  // A comic guide reports that it cannot be centred.
  EXPECT_FALSE(guide.CanMoveCenter());
}

TEST_F(MangaVectorPlaceTest, FlipsTurnATiltedShapeTheOtherWayAndQuarterTurnsKeepTheTilt) {
  struct TCase {
    void (CMangaVector::*turn)();
    double rotation;
  };
  const TCase cases[] = {{&CMangaVector::Mirror, -0.3},  {&CMangaVector::UpsideDown, -0.3},
                         {&CMangaVector::RotRight, 0.3}, {&CMangaVector::RotLeft, 0.3},
                         {&CMangaVector::Rot180, 0.3}};
  for (const TCase& c : cases) {
    v.SetEllipse(10, 20, 100, 50);
    v.rotation = 0.3;
    (v.*c.turn)();
    // Both flips negate the rotation 0.3; the quarter turns and the half turn leave it at 0.3.
    EXPECT_EQ(v.rotation, c.rotation);
  }
}

}  // namespace
}  // namespace sarn
