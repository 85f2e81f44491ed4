/*
 * Keeps one byte per cell in a row-major array over the pixel area. Cells() points either at that
 * array or at the single spare_ cell of the fallback grid. The marked_ flag lets SetNull and
 * IsNull skip their scans while nothing has been marked since the last clear. Resize sets the grid
 * up; Free leaves it with no cells until the next Resize.
 */
#include "engine/raster/dirty_rect.h"

#include <algorithm>
#include <new>
#include <stdexcept>

namespace sarn {
namespace {

// 64-bit, so a sum near the int limit cannot overflow. For example 300 pixels in cells of 128
// gives (300 + 127) / 128 = 3 cells, and a size of 0 or less gives 0.
int CeilDiv(int v, int d) {
  if (v <= 0) return 0;
  return static_cast<int>((static_cast<int64_t>(v) + d - 1) / d);
}

}  // namespace

CDirtyRect::CDirtyRect() { Resize(128, 128, 128); }

// The fallback ignores the size asked for: one 128-pixel cell at spare_, reached through Cells().
void CDirtyRect::FallBack() {
  cells_.clear();
  cells_.shrink_to_fit();
  width_ = 128;
  height_ = 128;
  cell_ = 128;
  columns_ = 1;
  rows_ = 1;
  spare_ = 0;
  useSpare_ = true;
  marked_ = false;
}

void CDirtyRect::Resize(int width, int height, int cell) {
  // The old grid is kept as it was.
  if (cell <= 0) return;
  Free();
  width_ = width;
  height_ = height;
  cell_ = cell;
  // A negative size gives an empty grid rather than a negative cell count.
  columns_ = CeilDiv(width, cell);
  rows_ = CeilDiv(height, cell);
  try {
    // A huge cell count throws bad_alloc or length_error, and both lead to the fallback.
    cells_.assign(CellCount(), 0);
    marked_ = false;
  } catch (const std::bad_alloc&) {
    FallBack();
  } catch (const std::length_error&) {
    FallBack();
  }
}

void CDirtyRect::Free() {
  cells_.clear();
  cells_.shrink_to_fit();
  // With useSpare_ off and no cells, CellCount() is 0 and every access is skipped.
  useSpare_ = false;
  spare_ = 0;
  columns_ = 0;
  rows_ = 0;
  marked_ = false;
}

void CDirtyRect::SetNull() {
  // The brush clears its large grid once per input event; a grid nothing marked
  // since the last clear is already clean.
  if (!marked_) return;
  std::fill_n(Cells(), CellCount(), static_cast<unsigned char>(0));
  marked_ = false;
}

void CDirtyRect::Set(int column, int row, bool dirty) {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return;
  Cells()[static_cast<size_t>(row) * columns_ + column] = dirty ? 1 : 0;
  // Clearing a cell never lowers marked_, so marked_ can be true with no dirty cell; IsNull then
  // scans.
  marked_ |= dirty;
}

bool CDirtyRect::Get(int column, int row) const {
  if (column < 0 || row < 0 || column >= columns_ || row >= rows_) return false;
  return Cells()[static_cast<size_t>(row) * columns_ + column] != 0;
}

void CDirtyRect::Add(const NRECT* r) {
  if (r->IsNull() || CellCount() == 0) return;
  NRECT a = *r;
  a.Align(cell_, cell_);
  a.Div(cell_);
  // The aligned range in cells, kept inside the grid.
  const int64_t c0 = std::max<int64_t>(a.x, 0);
  const int64_t r0 = std::max<int64_t>(a.y, 0);
  const int64_t c1 = std::min<int64_t>(a.Right(), columns_);
  const int64_t r1 = std::min<int64_t>(a.Bottom(), rows_);
  unsigned char* cells = Cells();
  // marked_ is raised only when the clamped range holds at least one cell.
  if (c0 < c1 && r0 < r1) marked_ = true;
  for (int64_t row = r0; row < r1; ++row) {
    for (int64_t col = c0; col < c1; ++col) cells[row * columns_ + col] = 1;
  }
}

void CDirtyRect::Add(int x, int y, int w, int h) {
  NRECT r(x, y, w, h);
  Add(&r);
}

void CDirtyRect::GetRect(NRECT* out) const {
  out->SetNull();
  const unsigned char* cells = Cells();
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < columns_; ++col) {
      if (cells[static_cast<size_t>(row) * columns_ + col]) {
        // Dirty cells (0, 0) and (2, 1) with cells of 128 give the union (0, 0, 384, 256).
        NRECT sq(col * cell_, row * cell_, cell_, cell_);
        out->Add(&sq);
      }
    }
  }
}

void CDirtyRect::GetRects(std::vector<NRECT>& out) const {
  out.clear();
  const unsigned char* cells = Cells();
  for (int row = 0; row < rows_; ++row) {
    for (int col = 0; col < columns_; ++col) {
      if (cells[static_cast<size_t>(row) * columns_ + col]) {
        out.emplace_back(col * cell_, row * cell_, cell_, cell_);
      }
    }
  }
}

bool CDirtyRect::IsNull() const {
  // A grid not marked since its last clear is clean without a scan.
  if (!marked_) return true;
  const unsigned char* cells = Cells();
  return std::none_of(cells, cells + CellCount(), [](unsigned char c) { return c != 0; });
}

}  // namespace sarn
