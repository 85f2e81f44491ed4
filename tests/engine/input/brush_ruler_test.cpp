// Brush strokes on the 3D ruler follow the perspective guide their direction picks,
// and strokes on an 8-bit layer keep its halftone in step while they are drawn.

#include <gtest/gtest.h>

#include <cmath>

#include "engine/draw/halftone_data.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/perspective_guide.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

using testing::GestureTest;

TEST(PerspectiveGuide, ChoiceAndSnapArithmetic) {
  TPerspectiveGuide far;
  far.rect = NRECT(1000, 1000, 10, 10);
  TPerspectiveGuide near;
  near.rect = NRECT(0, 0, 100, 100);
  near.vanishPoints = {{0, 50}, {50, -1000}};
  near.angles = {0.0};
  EXPECT_EQ(ChooseGuide({far, near}, 50, 50), 1);    // contains the centre
  EXPECT_EQ(ChooseGuide({far, near}, 900, 900), 0);  // else the nearest centre
  EXPECT_EQ(ChooseGuide({}, 0, 0), -1);
  int point, angle;
  // A stroke heading down from (50, 60) lines up with the far vanishing point above.
  ASSERT_TRUE(ChooseGuideLine(near, 50, 60, 0, 1, &point, &angle));
  EXPECT_EQ(point, 1);
  EXPECT_EQ(angle, -1);
  // A horizontal stroke far from both points takes the direction angle 0 (exactly
  // parallel beats the nearly parallel ray from (0, 50)).
  ASSERT_TRUE(ChooseGuideLine(near, 90, 60, 1, 0, &point, &angle));
  EXPECT_EQ(angle, 0);
  EXPECT_EQ(point, -1);
  double x, y;
  // Onto the ray from (0, 50) through the press (10, 50), at the point's distance.
  SnapGuidePoint(near, 0, -1, 10, 50, 30, 90, &x, &y);
  EXPECT_NEAR(x, std::sqrt(30.0 * 30 + 40 * 40), 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);
  // Along angle 0 through the press, on the side of the point.
  SnapGuidePoint(near, -1, 0, 10, 50, 4, 58, &x, &y);
  EXPECT_NEAR(x, 0, 1e-9);
  EXPECT_NEAR(y, 50, 1e-9);
}

TEST_F(GestureTest, StrokeOnThe3DRulerFollowsTheChosenVanishingPoint) {
  align.brush = kAlignBrush3D;
  tool.SetBrushNormal();
  hub.brush->perspectiveGuides = [] {
    TPerspectiveGuide g;
    g.layer = 0;
    g.object = 2;
    g.rect = NRECT(0, 0, 400, 300);
    g.vanishPoints = {{0, 100}};
    return std::vector<TPerspectiveGuide>{g};
  };
  Down(100, 100);
  for (int i = 1; i <= 10; ++i) Move(100 + 10 * i, 100 + 0.8 * i);
  EXPECT_EQ(align.guide3DFound, 0);
  EXPECT_EQ(align.guide3DPoint, 0);
  EXPECT_EQ(align.guide3DObject, 2);
  Up(200, 108);
  const CMangaLayer* layer = doc.ActiveLayer();
  // Bent onto y = 100: nothing near the unbent end.
  EXPECT_GT(layer->img32.PixelGet(190, 100).a, 0);
  EXPECT_EQ(layer->img32.PixelGet(190, 112).a, 0);
}

TEST_F(GestureTest, StrokeOnThe3DRulerWithoutGuidesStaysAsDrawn) {
  align.brush = kAlignBrush3D;
  tool.SetBrushNormal();
  Down(100, 100);
  for (int i = 1; i <= 10; ++i) Move(100 + 10 * i, 100 + 2 * i);
  Up(200, 120);
  EXPECT_EQ(align.guide3DFound, -1);
  EXPECT_GT(doc.ActiveLayer()->img32.PixelGet(200, 120).a, 0);
}

TEST_F(GestureTest, HalftoneOfAn8BitLayerFollowsTheStroke) {
  int index = -1;
  CMangaLayer* layer = doc.AddLayer8(&index, false);
  ASSERT_NE(layer, nullptr);
  doc.SetActive(index);
  doc.UpdateCopy();
  layer->SetHalftone(kHalftoneCircle, 60, true);
  tool.SetBrushNormal();
  control.normalInfo.width = 30.0;
  Down(100, 100);
  Move(140, 100);
  Move(180, 100);
  // While drawing, the dots are already there.
  EXPECT_FALSE(layer->img1.AllocatedRect().IsNull());
  Up(180, 100);
  EXPECT_FALSE(layer->img1.AllocatedRect().IsNull());
}

}  // namespace
}  // namespace sarn
