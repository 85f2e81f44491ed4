/*
 * Tests for committing moves and transforms of layers, objects and selected pixels. A whole-layer
 * drag is set on the layer with SetMoving and committed by EventLayerMove. A part move, a copy, or
 * an affine or free transform is prepared on a CMangaViewFloating bound to the document and
 * committed by EventLayerMovePart or EventLayerTransform. Each commit is checked for the landed
 * pixels, the selection mask, the undo label, and exact undo and redo of layout and tiles; a
 * commit that records nothing puts the pixels back. The last tests call the free texture
 * transform's helpers directly: level choice by zoom, convexity, refusal of a concave quad by the
 * perspective mesh, and perspective midpoints.
 */
#include "engine/ops/event_layer_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <vector>

#include "engine/draw/free_texture_transform.h"
#include "engine/vector/manga_vector.h"
#include "engine/view/manga_view_floating.h"
#include "tests/engine/ops/layer_stack_fixture.h"

namespace sarn::testing {
namespace {

constexpr uint32_t kRed = 0xFFFF0000u;

// A layer drag: distances become whole pixels as floor(d + 0.5); Shift keeps the
// longer axis.
TEST(LayerMoveTest, DragDistancesRoundAndLock) {
  const struct {
    double dx, dy;
    bool shift;
    int ex, ey;
  } cases[] = {{3.4, -0.6, false, 3, -1}, {5, 2, true, 5, 0}, {0.5, 0, false, 1, 0}, {2, 2, true, 2, 2}};
  // (3.4, -0.6) rounds to (3, -1) as floor(3.9) and floor(-0.1), and 0.5 rounds up to 1. With
  // Shift, (5, 2) keeps only x, and the tie (2, 2) keeps both.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.dx);
    CStackDoc d({P0()}, 0);
    CImageTile32& img = d.Layer()->img32;
    img.PixelSet(10, 10, TBpp32(kRed));
    const auto before = Snapshot(img);
    d.doc.shiftDown = c.shift;
    d.Layer()->SetMoving(c.dx, c.dy);
    // A recorded move returns 0x123; the short drag below returns 0.
    EXPECT_EQ(EventLayerMove(&d.hub, true), 0x123);
    EXPECT_EQ(d.LastLabel(), "Move Layer");
    CMangaLayer* l = d.Layer();
    // The red pixel is looked up at its moved document position, converted back through the
    // layer's new offset.
    EXPECT_EQ(l->img32.PixelGet(10 + c.ex - l->ofsx, 10 + c.ey - l->ofsy).Word(), kRed);
    // The commit clears the pending drag.
    EXPECT_EQ(d.Layer()->MovingX(), 0.0);
    d.Undo();
    EXPECT_EQ(Snapshot(d.Layer()->img32), before);
    EXPECT_EQ(d.Layer()->ofsx, 0);
  }
}

TEST(LayerMoveTest, ShortDragRecordsNothing) {
  CStackDoc d({P0()}, 0);
  // Both components round to 0, as floor(0.9) and floor(0.1), so nothing is moved or recorded.
  d.Layer()->SetMoving(0.4, -0.4);
  EXPECT_EQ(EventLayerMove(&d.hub, true), 0);
  EXPECT_EQ(d.undo.steps, 0);
}

// Objects dropped by the move tool land on the document's snaps (whole centimetres
// here: 236.22 pixels at 600 dpi); without snapping they move by the drag. Undo puts
// a snapped object back where it was, not the drag distance away from where it
// landed.
TEST(LayerMoveTest, MovedObjectsLandOnTheSnapsAndUndoExactly) {
  for (const bool snap : {true, false}) {
    SCOPED_TRACE(snap);
    COpsDoc d(600, 600, kLayerVector);
    CMangaVector* v = d.doc.AddVector(d.Layer(), 1);
    v->prop.type = kVectorRect;
    v->rect = NRECT(100, 100, 20, 20);
    d.Layer()->vectors.current = 0;
    d.Layer()->vectors.SetSelected(0, true);
    d.align.shape = kAlignShapeCm;
    // The 30-pixel drag takes the object from x 100 to 130. With snapping, 130 is past half of
    // 236.22 and goes to 236, while y = 100 is short of it and goes to 0.
    d.Layer()->SetMoving(30, 0);
    EXPECT_EQ(EventLayerMove(&d.hub, snap), 0x123);
    EXPECT_EQ(d.LastLabel(), "Move Vector");
    CMangaVector* moved = d.Layer()->vectors.At(0);
    EXPECT_EQ(moved->rect.x, snap ? 236 : 130);
    EXPECT_EQ(moved->rect.y, snap ? 0 : 100);
    d.Undo();
    EXPECT_EQ(d.Layer()->vectors.At(0)->rect, NRECT(100, 100, 20, 20));
    int kind = 0;
    // Redo through UndoRedoAct(1, ...) must put the object back where the commit landed it.
    UndoRedoAct(1, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
    EXPECT_EQ(d.Layer()->vectors.At(0)->rect.x, snap ? 236 : 130);
    EXPECT_EQ(d.Layer()->vectors.At(0)->rect.y, snap ? 0 : 100);
  }
}

// A layer's layout and every tile's bytes.
struct TLayerTiles {
  int ofsx = 0, ofsy = 0, width = 0, height = 0;
  std::vector<std::vector<unsigned char>> tiles;
  // The defaulted equality compares the layout and every tile's bytes at once.
  bool operator==(const TLayerTiles&) const = default;
};

// Only the image of the layer's own depth is captured; any other type leaves the tile list empty.
TLayerTiles TilesOf(const CMangaLayer& l) {
  TLayerTiles t{l.ofsx, l.ofsy, l.Width(), l.Height(), {}};
  if (l.type == kLayer32bpp) t.tiles = Snapshot(l.img32);
  if (l.type == kLayer8bpp) t.tiles = Snapshot(l.img8);
  if (l.type == kLayer1bpp) t.tiles = Snapshot(l.img1);
  return t;
}

// Drags of a layer of each depth, off the canvas and back, taken back one by one and
// made again: each step gives back exactly the layout and the tiles it had.
TEST(LayerMoveTest, DragsUndoAndRedoExactly) {
  for (const TLayerType type : {kLayer1bpp, kLayer8bpp, kLayer32bpp}) {
    SCOPED_TRACE(type);
    COpsDoc d(300, 200, type);
    CMangaLayer* l = d.Layer();
    // A sparse pattern, every third row and every fifth pixel with the start column shifted per
    // row. Values depend on position, so a misplaced tile shows.
    for (int y = 0; y < 200; y += 3) {
      for (int x = (y * 7) % 11; x < 300; x += 5) {
        const uint32_t v = 0xFF000000u | static_cast<uint32_t>(x * 131 + y * 17);
        // Every ninth row drops the alpha byte, so colour under zero alpha must also survive the
        // round trip. The 8-bit values are odd and so never zero.
        if (type == kLayer32bpp) l->img32.PixelSet(x, y, TBpp32(y % 9 == 0 ? v & 0x00FFFFFFu : v));
        if (type == kLayer8bpp) l->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v | 1)));
        if (type == kLayer1bpp) l->img1.PixelSet(x, y, TBpp1(1));
      }
    }
    d.doc.UpdateCopy();
    // Includes drags beyond the 300 x 200 canvas on both axes and drags that bring the layer back.
    const std::pair<int, int> drags[] = {{37, -23}, {-301, -157}, {290, 171}, {-3, 130}};
    std::vector<TLayerTiles> states{TilesOf(*l)};
    for (const auto& [dx, dy] : drags) {
      l->SetMoving(dx, dy);
      ASSERT_EQ(EventLayerMove(&d.hub, false), 0x123);
      EXPECT_EQ(d.LastLabel(), "Move Layer");
      states.push_back(TilesOf(*l));
    }
    // Undoes from the last state to the first, comparing each result with the state recorded
    // before it.
    for (size_t k = states.size() - 1; k > 0; --k) {
      d.Undo();
      EXPECT_EQ(TilesOf(*d.Layer()), states[k - 1]) << "undo to " << k - 1;
    }
    for (size_t k = 1; k < states.size(); ++k) {
      int kind = 0;
      UndoRedoAct(1, nullptr, &d.doc, &d.undoView, &d.undo, &kind);
      EXPECT_EQ(TilesOf(*d.Layer()), states[k]) << "redo to " << k;
    }
  }
}

class MovePartTest : public ::testing::Test {
 protected:
  CStackDoc d{{P0()}, 0};
  CMangaViewFloating f{nullptr};
  // Red at (10, 10) lies inside the selection square 8..12, and green at (40, 40) lies outside it.
  void SetUp() override {
    f.document = &d.doc;
    d.Layer()->img32.PixelSet(10, 10, TBpp32(kRed));
    d.Layer()->img32.PixelSet(40, 40, TBpp32(0xFF00FF00u));
    d.SelectRect(8, 8, 5, 5);
  }
};

TEST_F(MovePartTest, MoveCarriesPixelsAndSelectionAndUndoes) {
  const auto layer0 = Snapshot(d.Layer()->img32);
  const auto mask0 = Snapshot(d.Mask());
  f.BeginMovePart(true);
  // (3.4, -0.6) commits as (3, -1), so the red pixel lands at (13, 9) and the selection moves to
  // 11..15 by 7..11.
  f.AddMovePartOfs(3.4, -0.6);
  EXPECT_EQ(EventLayerMovePart(&d.hub, &f), 0x123);
  EXPECT_FALSE(f.Pending());
  CImageTile32& img = d.Layer()->img32;
  EXPECT_EQ(img.PixelGet(13, 9).Word(), kRed);
  // A move leaves transparency where the pixel was.
  EXPECT_EQ(img.PixelGet(10, 10).a, 0);
  EXPECT_EQ(img.PixelGet(40, 40).Word(), 0xFF00FF00u);
  EXPECT_EQ(d.Mask().PixelGet(11, 7).v, 255);
  EXPECT_EQ(d.Mask().PixelGet(8, 12).v, 0);
  EXPECT_EQ(d.LastLabel(), "Move Selected");
  const auto layer1 = Snapshot(img);
  const auto mask1 = Snapshot(d.Mask());
  d.Undo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer0);
  EXPECT_EQ(Snapshot(d.Mask()), mask0);
  d.Redo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer1);
  EXPECT_EQ(Snapshot(d.Mask()), mask1);
}

TEST_F(MovePartTest, CopyKeepsSourceAndSelection) {
  const auto mask0 = Snapshot(d.Mask());
  f.BeginMovePart(false);
  f.AddMovePartOfs(20, 0);
  EventLayerMovePart(&d.hub, &f);
  EXPECT_EQ(d.Layer()->img32.PixelGet(10, 10).Word(), kRed);
  EXPECT_EQ(d.Layer()->img32.PixelGet(30, 10).Word(), kRed);
  EXPECT_EQ(Snapshot(d.Mask()), mask0);
  EXPECT_EQ(d.LastLabel(), "Copy Selected");
}

TEST_F(MovePartTest, RefusedCommitPutsThePixelsBack) {
  f.BeginMovePart(true);
  f.AddMovePartOfs(5, 0);
  // Locking the layer after the move has begun makes the commit refuse.
  d.Layer()->locked = true;
  EXPECT_EQ(EventLayerMovePart(&d.hub, &f), 0x23);  // put back: no step, the palettes redrawn
  EXPECT_FALSE(f.Pending());
  EXPECT_EQ(d.Layer()->img32.PixelGet(10, 10).Word(), kRed);
  EXPECT_EQ(d.undo.steps, 0);
}

TEST_F(MovePartTest, ZeroMoveWritesNothing) {
  const auto layer0 = Snapshot(d.Layer()->img32);
  f.BeginMovePart(true);
  // Both components round to zero.
  f.AddMovePartOfs(0.3, -0.2);
  EventLayerMovePart(&d.hub, &f);
  EXPECT_EQ(d.undo.steps, 0);
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer0);
}

TEST(TransformLevelTest, LevelsFollowTheZoom) {
  const struct {
    double z;
    int level;
  } cases[] = {{1.0, 0}, {0.51, 0}, {0.5, 1}, {0.3, 1}, {0.25, 2}, {0.2, 2}, {0.01, 6}, {0.005, 0}};
  // Each halving of the zoom below 1 raises the level by one, up to 6 at 0.01; the case 0.005
  // expects 0.
  for (const auto& c : cases) EXPECT_EQ(FreeTransformLevel(c.z), c.level) << c.z;
  double scale = 0;
  // At 0.3 one halving is taken, and scale comes back as 0.5, leaving 0.3 / 0.5 = 0.6 to apply.
  EXPECT_EQ(AffineTransformLevel(0.3, 0.3, &scale), 1);
  EXPECT_DOUBLE_EQ(0.3 / scale, 0.6);
}

TEST_F(MovePartTest, AffineTransformMovesTheSelectedPixelsAndUndoesExactly) {
  const auto layer0 = Snapshot(d.Layer()->img32);
  f.BeginTransform();
  EXPECT_EQ(EventLayerTransform(&d.hub, &f, 0), 0x23);  // identity: put back, nothing recorded
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer0);
  EXPECT_EQ(d.undo.steps, 0);

  f.BeginTransform();
  // A 20-pixel shift in x moves the selected red pixel to (30, 10).
  f.transformOfsX = 20;
  EXPECT_EQ(EventLayerTransform(&d.hub, &f, 0), 0x123);
  EXPECT_FALSE(f.Pending());
  CImageTile32& img = d.Layer()->img32;
  EXPECT_EQ(img.PixelGet(30, 10).Word(), kRed);
  EXPECT_EQ(img.PixelGet(10, 10).a, 0);
  EXPECT_EQ(img.PixelGet(40, 40).Word(), 0xFF00FF00u);  // not selected
  EXPECT_EQ(d.LastLabel(), "Layer Transform");
  const auto layer1 = Snapshot(img);
  d.Undo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer0);
  d.Redo();
  EXPECT_EQ(Snapshot(d.Layer()->img32), layer1);
}

TEST(LayerTransformTest, ConcavePerspectiveQuadFallsBackToTheBilinearMesh) {
  // The same concave quad committed with and without the perspective flag.
  std::vector<std::vector<unsigned char>> result[2];
  for (int persp = 0; persp < 2; ++persp) {
    CStackDoc d({P0()}, 0);
    CMangaViewFloating f(nullptr);
    f.document = &d.doc;
    for (int y = 8; y < 40; ++y)
      for (int x = 8; x < 40; ++x) d.Layer()->img32.PixelSet(x, y, TBpp32(kRed));
    d.SelectRect(8, 8, 32, 32);
    f.BeginTransformFree();
    double cx = 0, cy = 0;
    f.TransformVCenter(&cx, &cy);
    *f.TransformV(2) = CVector2<double>(cx - 1, cy - 1);
    f.perspective = persp == 1;
    EXPECT_EQ(EventLayerTransform(&d.hub, &f, 1), 0x123);
    result[persp] = Snapshot(d.Layer()->img32);
    EXPECT_GT(CountNonZero(d.Layer()->img32), 0);
  }
  // For a concave quad the perspective commit must equal the bilinear one.
  EXPECT_EQ(result[0], result[1]);
}

TEST(FreeTextureTransformTest, ConvexityAndPerspectiveRefusal) {
  CImageTile32 src;
  src.Resize(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) src.PixelSet(x, y, TBpp32(kRed));
  auto quad = [](std::initializer_list<std::pair<double, double>> pts) {
    CTexMapVertex q;
    const double uv[4][2] = {{0, 0}, {8, 0}, {8, 8}, {0, 8}};
    int i = 0;
    for (auto [x, y] : pts) {
      q.Add(x, y, uv[i][0], uv[i][1]);
      ++i;
    }
    return q;
  };
  const CTexMapVertex square = quad({{0, 0}, {8, 0}, {8, 8}, {0, 8}});
  // The mirrored quad lists the corners in reverse order and still counts as convex. The concave
  // quad has its third corner pulled in, and the line's corners are collinear.
  const CTexMapVertex mirrored = quad({{8, 0}, {0, 0}, {0, 8}, {8, 8}});
  const CTexMapVertex concave = quad({{0, 0}, {16, 0}, {4, 4}, {0, 16}});
  const CTexMapVertex line = quad({{0, 0}, {1, 1}, {2, 2}, {3, 3}});
  using T2 = CFreeTextureTransform2<CImageTile32, CImageTile32>;
  EXPECT_TRUE(T2::IsConvex(&square));
  EXPECT_TRUE(T2::IsConvex(&mirrored));
  EXPECT_FALSE(T2::IsConvex(&concave));
  EXPECT_FALSE(T2::IsConvex(&line));

  CTexmapInfo info;
  CImageTile32 dst;
  dst.Resize(32, 32);
  T2 p;
  p.levels = 3;
  // The perspective mesh refuses the concave quad and writes nothing, while the bilinear mesh
  // draws it.
  EXPECT_FALSE(p.Blt(&dst, &src, &concave, &info));
  EXPECT_EQ(CountNonZero(dst), 0);
  CFreeTextureTransform<CImageTile32, CImageTile32> b;
  b.Blt(&dst, &src, &concave, &info);
  EXPECT_GT(CountNonZero(dst), 0);

  // The identity target reproduces the source with either mesh.
  for (int mesh = 0; mesh < 2; ++mesh) {
    CImageTile32 out;
    out.Resize(8, 8);
    if (mesh == 0) EXPECT_TRUE(p.Blt(&out, &src, &square, &info));
    else b.Blt(&out, &src, &square, &info);
    EXPECT_EQ(Pixels(out), Pixels(src)) << mesh;
  }
}

TEST(FreeTextureTransformTest, TrapezoidRowsShrinkTowardsTheShortSide) {
  // Top edge 8 wide, bottom 24: the perspective centre lies above the mid-height.
  using T2 = CFreeTextureTransform2<CImageTile32, CImageTile32>;
  CVector2<double> c, top, bottom, left, right;
  // Corners run top-left, top-right, bottom-left, bottom-right: the top spans 8..16 at y 0 and the
  // bottom 0..24 at y 16. By symmetry the centre lies at x 12.
  ASSERT_TRUE(T2::SubDivMesh({8, 0}, {16, 0}, {0, 16}, {24, 16}, &c, &top, &bottom, &left, &right));
  EXPECT_LT(c.y, 8.0);
  EXPECT_NEAR(c.x, 12.0, 1e-9);
  // A parallelogram's perspective midpoints are the plain ones.
  ASSERT_TRUE(T2::SubDivMesh({0, 0}, {10, 0}, {4, 10}, {14, 10}, &c, &top, &bottom, &left, &right));
  EXPECT_NEAR(c.x, 7.0, 1e-9);
  EXPECT_NEAR(c.y, 5.0, 1e-9);
  EXPECT_NEAR(top.x, 5.0, 1e-6);
  EXPECT_NEAR(left.y, 5.0, 1e-6);
}

}  // namespace
}  // namespace sarn::testing

namespace sarn::testing {
namespace {

TEST(LayerTransformTest, FolderTransformMovesEveryLayerAndUndoesExactly) {
  // The later check expects parents {2, 2, -1}: layers 0 and 1 sit in the folder at index 2, and
  // index 2 is made active.
  CStackDoc d({In(2), In(2), F}, 2);
  CMangaViewFloating f(nullptr);
  f.document = &d.doc;
  CMangaLayer* a = d.doc.LayerAt(0);
  CMangaLayer* b = d.doc.LayerAt(1);
  // Layer 1 becomes an 8-bit layer of the same size, so that one transform covers two depths.
  b->type = kLayer8bpp;
  b->img8.Resize(a->img32.Width(), a->img32.Height());
  a->img32.PixelSet(10, 10, TBpp32(kRed));
  b->img8.PixelSet(20, 12, TBpp8(255));
  const auto a0 = Snapshot(a->img32);
  const auto b0 = Snapshot(b->img8);
  f.BeginTransform();
  f.transformOfsX = 6;
  EXPECT_EQ(EventLayerTransform(&d.hub, &f, 0), 0x123);
  // The layer pointers are fetched again after the commit rather than reused from before it.
  a = d.doc.LayerAt(0);
  b = d.doc.LayerAt(1);
  EXPECT_EQ(a->img32.PixelGet(16, 10).Word(), kRed);
  EXPECT_EQ(b->img8.PixelGet(26, 12).v, 255);
  EXPECT_EQ(b->img8.PixelGet(20, 12).v, 0);
  const auto a1 = Snapshot(a->img32);
  const auto b1 = Snapshot(b->img8);
  d.Undo();
  EXPECT_EQ(Snapshot(d.doc.LayerAt(0)->img32), a0);
  EXPECT_EQ(Snapshot(d.doc.LayerAt(1)->img8), b0);
  // Undo must also leave the folder structure as it was.
  EXPECT_EQ(d.Parents(), (std::vector<int>{2, 2, -1}));
  d.Redo();
  EXPECT_EQ(Snapshot(d.doc.LayerAt(0)->img32), a1);
  EXPECT_EQ(Snapshot(d.doc.LayerAt(1)->img8), b1);
}

}  // namespace
}  // namespace sarn::testing
