/*
 * Checks the view's geometry on a 1000 x 500 document in an 800 x 600 client. ViewScaleOf must
 * split a zoom into a pyramid level, a draw scale and a residual factor. Rotation and zoom must be
 * normalised and stepped along the system zoom table. ClientToImage and ImageToClient must map
 * points both ways under rotation, mirroring and panning, and exactly at right-angle turns. The
 * shown rectangle and the view range are checked with worked numbers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"
#include "engine/view/manga_view_info.h"
#include "engine/view/view_scale.h"

namespace sarn {
namespace {

constexpr double kPi = std::numbers::pi;

struct TScaleCase {
  double zoom;
  int level;
  double levelScale;
  double drawScale;
  double residual;
};

TEST(ViewScale, DecomposesZoomIntoLevelDrawAndResidualScale) {
  // Below 1 the level scale is the smallest power of two not below the zoom and the residual is
  // zoom over it, so 0.3 gives 0.5 and 0.6; above 1 the draw scale does the same, so 1.5 gives 2
  // and 0.75; 1/128 is past level 6 and gives level -1 with every factor 1.
  const TScaleCase cases[] = {
      {1.0, 0, 1.0, 1.0, 1.0},
      {0.5, 1, 0.5, 0.5, 1.0},
      {0.5000001, 0, 1.0, 1.0, 0.5000001},
      {0.3, 1, 0.5, 0.5, 0.6},
      {0.25, 2, 0.25, 0.25, 1.0},
      {0.2, 2, 0.25, 0.25, 0.8},
      {1.0 / 64, 6, 1.0 / 64, 1.0 / 64, 1.0},
      {1.0 / 128, -1, 1.0, 1.0, 1.0},
      {1.5, 0, 1.0, 2.0, 0.75},
      {2.0, 0, 1.0, 2.0, 1.0},
      {2.0001, 0, 1.0, 4.0, 2.0001 / 4.0},
      {64.0, 0, 1.0, 64.0, 1.0},
      {100.0, 0, 1.0, 128.0, 100.0 / 128.0},
  };
  for (const auto& c : cases) {
    const TViewScale v = ViewScaleOf(c.zoom);
    EXPECT_EQ(v.level, c.level) << c.zoom;
    EXPECT_DOUBLE_EQ(v.levelScale, c.levelScale) << c.zoom;
    EXPECT_DOUBLE_EQ(v.drawScale, c.drawScale) << c.zoom;
    EXPECT_DOUBLE_EQ(v.residualScale, c.residual) << c.zoom;
  }
  // Just past a power of two the residual stays above one half: 2.0001 / 4 is about 0.500025.
  EXPECT_GT(ViewScaleOf(2.0001).residualScale, 0.5);
}

class ViewGeometry : public ::testing::Test {
 protected:
  void SetUp() override {
    doc.width = 1000;
    doc.height = 500;
    view.Initialize(&doc);
    view.ResizeView(800, 600);
  }
  CMangaSystem system;
  CMangaEngine doc{nullptr, &system};
  CMangaView view;
};

TEST_F(ViewGeometry, SetRotCorrectsOnceEachWay) {
  // Only one full turn is added or removed, so 4.5π ends at 2.5π rather than at 0.5π.
  view.info->SetRot(-0.1);
  EXPECT_DOUBLE_EQ(view.info->rot, 2 * kPi - 0.1);
  view.info->SetRot(2 * kPi);
  EXPECT_DOUBLE_EQ(view.info->rot, 0.0);
  view.info->SetRot(4.5 * kPi);
  EXPECT_DOUBLE_EQ(view.info->rot, 2.5 * kPi);
}

TEST_F(ViewGeometry, ZoomStepsAlongTheTableAndStickAtTheEnds) {
  const auto& t = system.zoomTable;
  ASSERT_GE(t.size(), 3u);
  view.info->zoom = t.back();
  view.info->ZoomIn();
  EXPECT_EQ(view.info->zoom, t.back());
  view.info->zoom = t.front();
  view.info->ZoomOut();
  EXPECT_EQ(view.info->zoom, t.front());
  view.info->zoom = t[3];
  view.info->ZoomIn();
  EXPECT_EQ(view.info->zoom, t[4]);
  view.info->ZoomOut();
  EXPECT_EQ(view.info->zoom, t[3]);
  // Between entries: out snaps down to the entry below, in goes to the one above.
  size_t k = 0;
  while (k + 1 < t.size() && t[k + 1] < 0.3) ++k;
  ASSERT_LT(t[k], 0.3);
  ASSERT_GT(t[k + 1], 0.3);
  view.info->zoom = 0.3;
  view.info->ZoomOut();
  EXPECT_EQ(view.info->zoom, t[k]);
  view.info->zoom = 0.3;
  view.info->ZoomIn();
  EXPECT_EQ(view.info->zoom, t[k + 1]);
  // A zoom beyond the table is clamped to its last entry.
  view.info->SetZoom(1e9);
  EXPECT_EQ(view.info->zoom, t.back());
  int index = -1;
  bool exact = true;
  // ZoomNearest returns the entry below 0.3, with exact false because 0.3 is not in the table.
  EXPECT_EQ(view.info->ZoomNearest(0.3, &index, &exact), t[k]);
  EXPECT_EQ(index, static_cast<int>(k));
  EXPECT_FALSE(exact);
  EXPECT_EQ(view.info->ZoomConstant(-5), t.front());
  EXPECT_EQ(view.info->ZoomConstant(1000), t.back());
}

TEST_F(ViewGeometry, CanvasCentreSitsOnClientCentreAtOffsetZero) {
  double cx = 0, cy = 0;
  // At offset zero the canvas centre (500, 250) lands on the client centre (400, 300).
  view.ImageToClient(500, 250, &cx, &cy);
  EXPECT_DOUBLE_EQ(cx, 400);
  EXPECT_DOUBLE_EQ(cy, 300);
}

TEST_F(ViewGeometry, MirrorMapsRightOfCentreToLeftOfIt) {
  view.info->mirrorX = -1.0;
  double ix = 0, iy = 0;
  view.ClientToImage(400, 300, &ix, &iy);
  EXPECT_DOUBLE_EQ(ix, 500);
  EXPECT_DOUBLE_EQ(iy, 250);
  // Ten client pixels right of centre map to ten image pixels left of 500.
  view.ClientToImage(410, 300, &ix, &iy);
  EXPECT_DOUBLE_EQ(ix, 490);
}

TEST_F(ViewGeometry, ClientAndImageMapsAreInverseForAnyRotationAndMirror) {
  for (double rot : {0.0, 0.3, kPi / 2, 2.0, 5.9}) {
    for (double mirror : {1.0, -1.0}) {
      view.info->SetRot(rot);
      view.info->mirrorX = mirror;
      view.info->zoom = 0.7;
      view.info->SetView(33.5, -12.25);
      double ix = 0, iy = 0, cx = 0, cy = 0;
      view.ClientToImage(123.0, 456.0, &ix, &iy);
      view.ImageToClient(ix, iy, &cx, &cy);
      EXPECT_NEAR(cx, 123.0, 1e-9);
      EXPECT_NEAR(cy, 456.0, 1e-9);
    }
  }
}

// A view turned by a right angle, however the angle was reached, maps whole page points
// to client points and back bit for bit: a gesture lands on the pixel it lands on in
// the upright view.
TEST_F(ViewGeometry, RightAngleTurnsMapWholePagePointsExactly) {
  struct TTurn {
    const char* how;
    double (*angle)();
  };
  const TTurn turns[] = {
      {"90 set", [] { return kPi / 2; }},
      {"180 set", [] { return kPi; }},
      {"270 set", [] { return 3 * kPi / 2; }},
      {"270 in degrees", [] { return 270.0 / 360.0 * 2.0 * kPi; }},
      {"180 by twelve 15-degree steps",
       [] {
         double a = 0.0;
         // Twelve added steps of 15 degrees gather rounding error, yet the turn must still map as
         // an exact 180.
         for (int i = 0; i < 12; ++i) a += 15.0 / 360.0 * 2.0 * kPi;
         return a;
       }},
      {"270 by a free turn and the rest", [] { return 1.234 + (3 * kPi / 2 - 1.234); }},
      {"-90", [] { return -kPi / 2; }},
  };
  const double points[][2] = {{0, 0}, {360, 110}, {110, 80}, {999, 499}, {-7, 512}, {1000, 500}};
  for (const TTurn& t : turns) {
    for (double mirror : {1.0, -1.0}) {
      for (double zoom : {1.0, 2.0, 0.5}) {
        view.info->SetRot(t.angle());
        view.info->mirrorX = mirror;
        view.info->zoom = zoom;
        view.info->SetView(-40.0, 16.0);
        for (const auto& p : points) {
          double cx = 0, cy = 0, ix = 0, iy = 0;
          view.ImageToClient(p[0], p[1], &cx, &cy);
          // Each client coordinate must be a whole or half number.
          EXPECT_EQ(cx, std::round(cx * 2) / 2) << t.how << " " << mirror << " " << zoom;
          view.ClientToImage(cx, cy, &ix, &iy);
          // Exact equality: the round trip may not lose even the last bit.
          EXPECT_EQ(ix, p[0]) << t.how << " mirror " << mirror << " zoom " << zoom;
          EXPECT_EQ(iy, p[1]) << t.how << " mirror " << mirror << " zoom " << zoom;
        }
      }
    }
  }
  // Panning along a turned window moves the view by whole steps too.
  view.info->SetRot(kPi);
  view.info->mirrorX = 1.0;
  view.info->SetView(0.0, 0.0);
  // At rot π the window pan (10, 3) turns into view offsets (-10, -3) exactly.
  view.info->AddViewOnWindow(10, 3);
  EXPECT_EQ(view.info->viewX, -10.0);
  EXPECT_EQ(view.info->viewY, -3.0);
}

TEST_F(ViewGeometry, SetViewAtPutsTheImagePointUnderTheClientPoint) {
  for (double rot : {0.0, 0.5, 3.0}) {
    for (double mirror : {1.0, -1.0}) {
      view.info->SetRot(rot);
      view.info->mirrorX = mirror;
      view.info->zoom = 2.0;
      view.SetViewAt(100.0, 200.0, 30, 40);
      double cx = 0, cy = 0;
      view.ImageToClient(100.0, 200.0, &cx, &cy);
      EXPECT_NEAR(cx, 30.0, 1e-9) << rot << " " << mirror;
      EXPECT_NEAR(cy, 40.0, 1e-9) << rot << " " << mirror;
    }
  }
}

TEST_F(ViewGeometry, ShownClientIsTheVisibleCanvasClipped) {
  view.info->zoom = 1.0;
  // At zoom 1 the 1000 x 500 canvas centred in 800 x 600 shows x 100 to 900 and all 500 rows; at
  // zoom 2 the 400 x 300 image pixels around (500, 250) start at (300, 100).
  EXPECT_EQ(view.ShownClient(), NRECT(100, 0, 800, 500));
  view.info->zoom = 2.0;
  EXPECT_EQ(view.ShownClient(), NRECT(300, 100, 400, 300));
}

TEST_F(ViewGeometry, ViewRangeCoversTheImageRectangle) {
  int ox = 0, oy = 0, ow = 0, oh = 0;
  // At zoom 1 the 10 x 20 rectangle maps to client (400, 300) and grows by one pixel on each side
  // to 399, 299, 12, 22; with rotation allowed it becomes a square of side int(20 × √2 + 2) = 30
  // around the rectangle's centre (405, 310).
  view.ImageToViewRange(500, 250, 10, 20, false, 1.0, &ox, &oy, &ow, &oh);
  EXPECT_EQ(NRECT(ox, oy, ow, oh), NRECT(399, 299, 12, 22));
  view.ImageToViewRange(500, 250, 10, 20, true, 1.0, &ox, &oy, &ow, &oh);
  const int side = static_cast<int>(20 * 1.4142135623730951 + 2.0);
  EXPECT_EQ(NRECT(ox, oy, ow, oh),
            NRECT(static_cast<int>(405.0 - side / 2), static_cast<int>(310.0 - side / 2), side, side));
}

TEST_F(ViewGeometry, AddViewOnWindowPansAlongTheRotatedFrame) {
  // A quarter turn makes a horizontal window pan of 10 move the view along y.
  view.info->SetRot(kPi / 2);
  view.info->AddViewOnWindow(10, 0);
  EXPECT_NEAR(view.info->viewX, 0.0, 1e-12);
  EXPECT_NEAR(view.info->viewY, 10.0, 1e-12);
  view.info->zoom = 0.5;
  view.info->SetView(10.7, -3.4);
  // AlignView brings both offsets to whole numbers toward zero, 10.7 to 10 and -3.4 to -3.
  view.info->AlignView();
  EXPECT_EQ(view.info->viewX, 10.0);
  EXPECT_EQ(view.info->viewY, -3.0);
}

}  // namespace
}  // namespace sarn
