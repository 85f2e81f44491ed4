/*
 * Checks CDirtyRect, a grid of fixed-size cells that records which parts of an area are marked
 * dirty. Add turns a rectangle into the cells it touches, Set and Get address one cell by column
 * and row, and GetRect and GetRects report marked cells as whole cell rectangles. Resize rebuilds
 * the grid cleared, Free drops it, and SetNull clears it.
 */
#include "engine/raster/dirty_rect.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace sarn {
namespace {

TEST(CDirtyRect, StartsAsOneCleanCell) {
  CDirtyRect d;
  EXPECT_EQ(d.Columns(), 1);
  EXPECT_EQ(d.Rows(), 1);
  EXPECT_EQ(d.CellSize(), 128);
  EXPECT_TRUE(d.IsNull());
  d.Add(0, 0, 1, 1);
  EXPECT_FALSE(d.IsNull());
}

TEST(CDirtyRect, ResizeRoundsCellCountsUp) {
  struct Case {
    int w, h, cell, cols, rows;
  };
  // Counts are ceilings: 300 / 128 gives 3 columns and 200 / 128 gives 2 rows, while a width of 0
  // or less gives no columns.
  const Case cases[] = {
      {300, 200, 128, 3, 2}, {256, 128, 128, 2, 1}, {1, 1, 64, 1, 1}, {0, 50, 32, 0, 2}, {-10, 10, 8, 0, 2},
  };
  for (const auto& c : cases) {
    CDirtyRect d;
    d.Resize(c.w, c.h, c.cell);
    EXPECT_EQ(d.Columns(), c.cols) << c.w << "x" << c.h;
    EXPECT_EQ(d.Rows(), c.rows) << c.w << "x" << c.h;
    EXPECT_TRUE(d.IsNull());
  }
  CDirtyRect d;
  d.Resize(300, 200, 128);
  d.Resize(50, 50, 0);  // ignored
  EXPECT_EQ(d.Columns(), 3);
}

TEST(CDirtyRect, AddMarksTouchedCells) {
  struct Case {
    NRECT r;
    std::vector<NRECT> cells;
  };
  // On a 300 x 200 grid of 128-pixel cells the last case is clipped to columns 1 and 2 of row 1;
  // edge cells keep their full 128 size even past the area.
  const Case cases[] = {
      {{130, 10, 1, 1}, {{128, 0, 128, 128}}},
      {{}, {}},
      {{127, 127, 2, 2}, {{0, 0, 128, 128}, {128, 0, 128, 128}, {0, 128, 128, 128}, {128, 128, 128, 128}}},
      {{-500, -500, 10, 10}, {}},
      {{250, 150, 1000, 1000}, {{256, 128, 128, 128}, {128, 128, 128, 128}}},
  };
  for (const auto& c : cases) {
    CDirtyRect d;
    d.Resize(300, 200, 128);
    d.Add(&c.r);
    // got starts with a stray rectangle, so the test also checks that GetRects replaces the
    // vector's contents rather than appending.
    std::vector<NRECT> got{NRECT(9, 9, 9, 9)};
    d.GetRects(got);
    std::vector<NRECT> want = c.cells;
    // Sorting by row, then column, matches the order in which GetRects returns cells.
    std::sort(want.begin(), want.end(), [](const NRECT& p, const NRECT& q) {
      return p.y != q.y ? p.y < q.y : p.x < q.x;
    });
    EXPECT_EQ(got, want) << c.r.x << "," << c.r.y;
    EXPECT_EQ(d.IsNull(), want.empty());
  }
}

TEST(CDirtyRect, GetRectIsUnionAndMayPassTheEdge) {
  CDirtyRect d;
  d.Resize(300, 200, 128);
  NRECT r(1, 1, 1, 1);
  // GetRect overwrites the given rectangle, with a null one when nothing is marked.
  d.GetRect(&r);
  EXPECT_TRUE(r.IsNull());

  d.Add(130, 10, 1, 1);
  d.GetRect(&r);
  EXPECT_EQ(r, NRECT(128, 0, 128, 128));

  d.Add(299, 199, 1, 1);
  d.GetRect(&r);
  // Point (299, 199) marks the cell at 256, 128; its union with the cell at 128, 0 reaches 384 x
  // 256, past the 300 x 200 area.
  EXPECT_EQ(r, NRECT(128, 0, 256, 256));
}

TEST(CDirtyRect, NeighboursAreNotMerged) {
  CDirtyRect d;
  d.Resize(300, 200, 128);
  d.Set(0, 0, true);
  d.Set(1, 0, true);
  d.Set(5, 0, true);   // outside: ignored
  d.Set(-1, 1, true);  // outside: ignored
  std::vector<NRECT> rects;
  d.GetRects(rects);
  // Cells (0, 0) and (1, 0) touch but still come back as two rectangles.
  EXPECT_EQ(rects, (std::vector<NRECT>{{0, 0, 128, 128}, {128, 0, 128, 128}}));

  d.Set(0, 0, false);
  EXPECT_TRUE(d.Get(1, 0));
  EXPECT_FALSE(d.Get(0, 0));
  d.SetNull();
  EXPECT_TRUE(d.IsNull());
}

TEST(CDirtyRect, FreedGridIsHarmlessUntilResized) {
  CDirtyRect d;
  d.Resize(300, 200, 64);
  d.Add(0, 0, 300, 200);
  // After Free every call does nothing and the grid reads as clean until Resize gives it cells
  // again.
  d.Free();
  d.Add(0, 0, 10, 10);
  d.Set(0, 0, true);
  d.SetNull();
  EXPECT_TRUE(d.IsNull());
  NRECT r;
  d.GetRect(&r);
  EXPECT_TRUE(r.IsNull());
  d.Resize(64, 64, 64);
  d.Add(0, 0, 1, 1);
  EXPECT_TRUE(d.Get(0, 0));
}

TEST(CDirtyRect, CopiesAreIndependent) {
  CDirtyRect a;
  a.Resize(256, 256, 128);
  a.Set(1, 1, true);
  // The copy gets its own cells, so clearing it leaves the original marked.
  CDirtyRect b = a;
  b.SetNull();
  EXPECT_TRUE(a.Get(1, 1));
  EXPECT_TRUE(b.IsNull());
}

// Clearing skips grids nothing marked since the last clear: every way of marking
// must still be undone by the next clear.
TEST(CDirtyRect, ClearAfterEveryKindOfMark) {
  CDirtyRect d;
  // 1024 / 128 gives an 8 x 8 grid, so Set(7, 7) marks the last cell.
  d.Resize(1024, 1024, 128);
  d.SetNull();
  EXPECT_TRUE(d.IsNull());
  d.Add(300, 300, 10, 10);
  EXPECT_FALSE(d.IsNull());
  d.SetNull();
  EXPECT_TRUE(d.IsNull());
  EXPECT_FALSE(d.Get(2, 2));
  // Set must count as a mark, or the next clear would skip the grid and leave this cell set.
  d.Set(7, 7, true);
  EXPECT_TRUE(d.Get(7, 7));
  d.SetNull();
  d.SetNull();
  EXPECT_FALSE(d.Get(7, 7));
  EXPECT_TRUE(d.IsNull());
  d.Set(1, 1, true);
  d.Set(1, 1, false);
  EXPECT_TRUE(d.IsNull());
  // A rectangle outside the grid marks nothing.
  d.Add(-500, -500, 10, 10);
  EXPECT_TRUE(d.IsNull());
  CDirtyRect copy;
  d.Add(0, 0, 1, 1);
  // Assignment must carry the marked state over, so that clearing the copy really clears its
  // cells.
  copy = d;
  copy.SetNull();
  EXPECT_TRUE(copy.IsNull());
  EXPECT_TRUE(d.Get(0, 0));
}

}  // namespace
}  // namespace sarn
