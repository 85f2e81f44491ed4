/*
 * Tests for selecting vector objects with a band or a single click on a vector layer. The fixture
 * adds three rectangles; Selected lists the indices the layer marks as selected. Selection changes
 * add no undo step.
 */
#include "engine/ops/event_path_rect.h"

#include <gtest/gtest.h>

#include "engine/vector/manga_vector.h"
#include "tests/engine/ops/ops_fixture.h"

namespace sarn::testing {
namespace {

class PathRectTest : public ::testing::Test {
 protected:
  COpsDoc d{400, 400, kLayerVector};
  void SetUp() override {
    Add(10, 10, 20, 20);     // 0
    Add(100, 100, 20, 20);   // 1
    Add(300, 300, 40, 40);   // 2
  }
  void Add(int x, int y, int w, int h) {
    // Each object gets an id one above the current count.
    CMangaVector* v = d.doc.AddVector(d.Layer(), d.Layer()->vectors.Count() + 1);
    v->prop.type = kVectorRect;
    v->rect = NRECT(x, y, w, h);
  }
  std::vector<int> Selected() {
    std::vector<int> out;
    for (int i = 0; i < d.Layer()->vectors.Count(); ++i)
      if (d.Layer()->vectors.IsSelected(i)) out.push_back(i);
    return out;
  }
};

TEST_F(PathRectTest, BandSelectsEveryObjectWithAnAnchorInside) {
  // The band 0..150 holds anchors of objects 0 and 1 only.
  EventPathRect(&d.hub, 0, 0, 150, 150, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  // A band drawn from its other corner (negative size) gives the same.
  EventPathRect(&d.hub, 150, 150, -150, -150, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{0, 1}));
  // Mode 2 toggles: object 1's anchors lie in 90..130, so it is deselected and 0 stays.
  EventPathRect(&d.hub, 90, 90, 40, 40, 2);  // toggle 1 off
  EXPECT_EQ(Selected(), (std::vector<int>{0}));
  EXPECT_EQ(d.undo.steps, 0);
}

TEST_F(PathRectTest, ClickInsideSelectsThatObjectAndOnEmptyCanvasTheNearest) {
  // A zero-size band is a click; (320, 320) lies inside object 2.
  EventPathRect(&d.hub, 320, 320, 0, 0, 0);
  EXPECT_EQ(Selected(), (std::vector<int>{2}));
  // Object 1's corner (120, 100) is about 89 away from (200, 60); object 0's (30, 10) is about 177
  // away and object 2's (300, 300) about 260.
  EventPathRect(&d.hub, 200, 60, 0, 0, 0);  // nearest anchor: object 1's top-right (120, 100)
  EXPECT_EQ(Selected(), (std::vector<int>{1}));
  EXPECT_EQ(d.Layer()->vectors.current, 1);
}

}  // namespace
}  // namespace sarn::testing
