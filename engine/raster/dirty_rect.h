#pragma once
// A coarse grid of dirty cells over an area of pixels: the brush engine marks the
// rectangles a stroke touched and reads them back cell by cell or as one box.

#include <cstdint>
#include <vector>

#include "engine/raster/rect.h"

namespace sarn {

class CDirtyRect {
 public:
  // A 128 x 128 area with cells of 128: one clean cell.
  CDirtyRect();

  // Sizes the grid to width x height pixels in cells of cell pixels, all clean.
  // Does nothing when cell <= 0. When the cells cannot be allocated the grid
  // falls back to one 128-pixel cell held inside the object.
  void Resize(int width, int height, int cell);
  // Releases the cells; the grid is then empty (no cells) until the next Resize.
  void Free();

  // Clears every cell.
  void SetNull();
  // Marks or clears one cell; ignored outside the grid.
  void Set(int column, int row, bool dirty);
  // Marks every cell that the pixel rectangle touches; a null r marks nothing.
  void Add(const NRECT* r);
  void Add(int x, int y, int w, int h);

  // Union of the squares of the dirty cells (not clipped to the pixel size).
  void GetRect(NRECT* out) const;
  // Replaces the array's contents with the square of every dirty cell, row by row.
  void GetRects(std::vector<NRECT>& out) const;
  // True when no cell is dirty.
  bool IsNull() const;

  bool Get(int column, int row) const;
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Columns() const { return columns_; }
  int Rows() const { return rows_; }
  int CellSize() const { return cell_; }

 private:
  unsigned char* Cells() { return useSpare_ ? &spare_ : cells_.data(); }
  const unsigned char* Cells() const { return useSpare_ ? &spare_ : cells_.data(); }
  size_t CellCount() const { return static_cast<size_t>(columns_) * static_cast<size_t>(rows_); }
  void FallBack();

  int width_ = 0;
  int height_ = 0;
  int columns_ = 0;
  int rows_ = 0;
  int cell_ = 0;
  // The single cell of the fallback grid when the array cannot be allocated.
  unsigned char spare_ = 0;
  bool useSpare_ = false;
  // False while every cell is known to be clean (set by clears, raised by marks).
  bool marked_ = false;
  std::vector<unsigned char> cells_;
};

}  // namespace sarn
