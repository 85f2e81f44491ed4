#include "engine/vector/gutter_guide.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/vector/manga_vector.h"
#include "tests/engine/vector/fake_vector_document.h"

namespace sarn {
namespace {

using V = CVector2<double>;

class GutterGuideTest : public ::testing::Test {
 protected:
  CFakeVectorDocument doc;
  CMangaVector v;
  CImage32 target;
  CRenderVectorInfo info;
  void SetUp() override {
    doc.w = 200;
    doc.h = 100;
    v.SetParent(&doc);
    target.Resize(200, 100);
    target.Fill(TBpp32(0xFFFFFFFFu));
    info.scaleX = info.scaleY = 1.0;
    info.frameGuide = true;
    info.gutterX = 6;
    info.gutterY = 4;
  }
  bool Reddish(int x, int y) const {
    const TBpp32 p = target.PixelGet(x, y);
    return p.r == 255 && p.g < 255 && p.b < 255;
  }
};

TEST_F(GutterGuideTest, RectangularFrameGetsEdgeLinesAndTheGutterBand) {
  v.SetFrameRect(50, 30, 100, 40, 2);
  ASSERT_TRUE(v.RenderObject(&target, &info));
  // Lines across the whole target through the frame's edges.
  EXPECT_TRUE(Reddish(49, 0));
  EXPECT_TRUE(Reddish(149, 99));
  EXPECT_TRUE(Reddish(0, 29));
  EXPECT_TRUE(Reddish(199, 69));
  // The band: 6 pixels beside the frame, 4 above it; nothing beyond.
  EXPECT_TRUE(Reddish(45, 50));
  EXPECT_TRUE(Reddish(100, 27));
  EXPECT_EQ(target.PixelGet(43, 50).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(target.PixelGet(100, 25).Word(), 0xFFFFFFFFu);
  // The frame band itself is drawn over the guide in the object's colour.
  EXPECT_EQ(target.PixelGet(50, 50).Word(), 0xFF000000u);

  // Without the flag nothing red appears.
  target.Fill(TBpp32(0xFFFFFFFFu));
  info.frameGuide = false;
  v.RenderObject(&target, &info);
  EXPECT_EQ(target.PixelGet(49, 0).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(target.PixelGet(45, 50).Word(), 0xFFFFFFFFu);
}

TEST(GutterOutlineTest, EdgesMoveAwayFromTheCentroid) {
  // A slanted quadrilateral: the top edge moves up, the right edge right, and so on.
  const std::vector<V> quad = {{10, 10}, {90, 20}, {100, 90}, {0, 80}};
  std::vector<V> out;
  ASSERT_TRUE(GutterOutline(quad, 5, 3, &out));
  ASSERT_EQ(out.size(), 4u);
  EXPECT_LT(out[0].x, 10);
  EXPECT_LT(out[0].y, 10);
  EXPECT_GT(out[2].x, 100);
  EXPECT_GT(out[2].y, 90);
  // A vertex in the middle of a straight edge stays on the moved edge.
  const std::vector<V> withMid = {{0, 0}, {50, 0}, {100, 0}, {100, 50}, {0, 50}};
  ASSERT_TRUE(GutterOutline(withMid, 5, 3, &out));
  EXPECT_EQ(out[1], V(50, -3));
  EXPECT_FALSE(GutterOutline({{0, 0}, {1, 1}}, 5, 3, &out));
}

TEST_F(GutterGuideTest, SlantedFrameFillsTheMovedOutlineAndMarksTheEditedVertex) {
  v.SetFrame({{40, 20}, {160, 30}, {150, 80}, {50, 70}}, 2);
  info.guideVertex = 1;
  ASSERT_TRUE(v.RenderObject(&target, &info));
  // Lines through vertex 1 at x 160, 161 and y 30, 31.
  EXPECT_TRUE(Reddish(160, 2));
  EXPECT_TRUE(Reddish(161, 98));
  EXPECT_TRUE(Reddish(2, 30));
  // The band outside the left edge.
  EXPECT_TRUE(Reddish(43, 45));
  EXPECT_EQ(target.PixelGet(30, 45).Word(), 0xFFFFFFFFu);
}

}  // namespace
}  // namespace sarn
