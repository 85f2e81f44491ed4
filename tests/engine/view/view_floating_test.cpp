/*
 * Exercises CMangaViewFloating on a 200 x 100 32-bit document: rotation wrapping, cutting a
 * selected rectangle into a floating image and restoring it on cancel, the free-transform zoom
 * read from the four corners, axis locking of move offsets, and folder transforms that cut from
 * each child layer. The fixture attaches the document in SetUp before any call. Select fills the
 * active selection mask with 255 over a rectangle and marks its kind as a shape.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_select.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view_floating.h"

namespace sarn {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

class FloatingTest : public ::testing::Test {
 protected:
  CMangaAlign align;
  CMangaSystem system;
  CMangaEngine doc{&align, &system};
  CMangaViewFloating f{nullptr};

  void SetUp() override {
    doc.Initialize(200, 100, kLayer32bpp);
    f.document = &doc;
  }
  CImageTile8& Mask() { return doc.ActiveSelect()->mask; }
  void Select(int x, int y, int w, int h) {
    for (int j = y; j < y + h; ++j)
      for (int i = x; i < x + w; ++i) Mask().PixelSet(i, j, TBpp8(255));
    doc.ActiveSelect()->kind = kSelectShape;
  }
};

TEST_F(FloatingTest, SetTransformRotCorrectsOnceEachWay) {
  const struct {
    double in, out;
  } cases[] = {{-0.5, kTwoPi - 0.5}, {7.0, 7.0 - kTwoPi}, {0.0, 0.0}, {kTwoPi, 0.0}, {1.0, 1.0}};
  for (const auto& c : cases) {
    f.SetTransformRot(c.in);
    EXPECT_DOUBLE_EQ(f.TransformRot(), c.out) << c.in;
  }
}

TEST_F(FloatingTest, TransformLiftsAnEvenAlignedRectangle) {
  Select(11, 5, 101, 50);
  doc.ActiveLayer()->img32.PixelSet(11, 5, TBpp32(0xFF0000FFu));
  f.BeginTransform();
  // Grown by one pixel on each side: (10, 4) .. (113, 56), then aligned to even.
  EXPECT_EQ(f.floatRect.x, 10);
  EXPECT_EQ(f.floatRect.y, 4);
  // The width 113 - 10 = 103 is rounded up to 104; the height 56 - 4 = 52 is already even.
  EXPECT_EQ(f.floatRect.width, 104);
  EXPECT_EQ(f.floatRect.height, 52);
  // A plain BeginTransform leaves the transform disabled, unlike BeginTransformFree below.
  EXPECT_FALSE(f.TransformEnabled());
  // Cut: the layer lost the pixel, the floating image holds it.
  EXPECT_EQ(doc.ActiveLayer()->img32.PixelGet(11, 5).a, 0);
  // Layer pixel (11, 5) sits at (1, 1) in the floating image, whose origin is (10, 4).
  EXPECT_EQ(f.float32.PixelGet(1, 1).Word(), 0xFF0000FFu);
  f.CancelTransform();
  EXPECT_EQ(doc.ActiveLayer()->img32.PixelGet(11, 5).Word(), 0xFF0000FFu);
  EXPECT_FALSE(f.Pending());
}

TEST_F(FloatingTest, FreeTransformIsEnabledAndItsZoomFollowsTheCorners) {
  Select(20, 20, 40, 30);
  f.BeginTransformFree();
  EXPECT_TRUE(f.TransformEnabled());
  EXPECT_DOUBLE_EQ(f.TransformFreeZoom(), 1.0);
  double cx = 0, cy = 0;
  f.TransformVCenter(&cx, &cy);
  // Each corner is pulled halfway toward the centre, which must halve the reported zoom.
  for (int i = 0; i < 4; ++i) {
    CVector2<double>* v = f.TransformV(i);
    *v = CVector2<double>(cx + (v->x - cx) * 0.5, cy + (v->y - cy) * 0.5);
  }
  EXPECT_DOUBLE_EQ(f.TransformFreeZoom(), 0.5);
  f.CancelTransform();
}

TEST_F(FloatingTest, MoveOffsetLocksToTheDominantAxis) {
  // With (5, 2) the x axis dominates, so the locked y offset is 0 while the unlocked one keeps 2.
  f.AddMovePartOfs(5, 2);
  EXPECT_EQ(f.MovePartOfsX(true), 5);
  EXPECT_EQ(f.MovePartOfsY(true), 0);
  EXPECT_EQ(f.MovePartOfsY(false), 2);
  f.AddMovePartOfs(-3, 0);  // (2, 2): equal, both used
  EXPECT_EQ(f.MovePartOfsX(true), 2);
  EXPECT_EQ(f.MovePartOfsY(true), 2);
}

TEST_F(FloatingTest, CancellingAFolderTransformRestoresEveryLayerWhole) {
  int index = -1;
  CMangaLayer* a = doc.ActiveLayer();
  CMangaLayer* b = doc.AddLayer8(&index, false);
  CMangaLayer* folder = doc.AddLayerFolder(&index, false);
  a->parentId = folder->id;
  b->parentId = folder->id;
  a->img32.PixelSet(30, 30, TBpp32(0xFF112233u));
  b->img8.PixelSet(40, 35, TBpp8(200));
  doc.SetActive(doc.layers.IndexOf(folder));
  f.BeginTransform();
  // The folder itself is not collected, only a and b.
  EXPECT_EQ(f.folderLayers.size(), 2u);  // the two raster layers
  EXPECT_EQ(a->img32.PixelGet(30, 30).a, 0);
  EXPECT_EQ(b->img8.PixelGet(40, 35).v, 0);
  f.CancelTransform();
  EXPECT_EQ(a->img32.PixelGet(30, 30).Word(), 0xFF112233u);
  EXPECT_EQ(b->img8.PixelGet(40, 35).v, 200);
  EXPECT_TRUE(f.folderLayers.empty());
}

}  // namespace
}  // namespace sarn
