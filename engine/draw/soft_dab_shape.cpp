#include "engine/draw/soft_dab_shape.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/isqrt.h"

namespace sarn {

void SoftWeights(const uint8_t* fadeBy, int64_t cx8, int64_t py2, int x0, int n, uint8_t* out) {
  // (u - 8)^2 = u^2 - 16 u + 64 in unsigned 32-bit arithmetic: inside the run p is
  // below radius2 (an int), so every value used is below 2^31, and the one past the
  // run that may wrap is never read.
  const int64_t ux = cx8 - (int64_t(8) * x0 + 4);
  uint32_t p = static_cast<uint32_t>(ux * ux + py2);
  uint32_t step = static_cast<uint32_t>(64 - 16 * ux);
  for (int i = 0; i < n; ++i) {
    out[i] = fadeBy[p >> 8];
    p += step;
    step += 128;
  }
}

bool SoftRun(int64_t radius2, int64_t cx8, int64_t py2, int64_t& lo, int64_t& hi) {
  // (8 x + 4 - cx8)^2 < radius2 - py2, that is |8 x + 4 - cx8| <= q = floor(sqrt(
  // radius2 - py2 - 1)); the shift of a negative value floors.
  const int64_t rest = radius2 - py2;
  if (rest <= 0) return false;
  const int64_t q = ISqrt(rest - 1);
  lo = -((q - cx8 + 4) >> 3);
  hi = (cx8 - 4 + q) >> 3;
  return lo <= hi;
}

namespace {

struct TSoftSlot {
  int32_t radius2 = 0;
  int32_t fx8 = -1;  // the centre within its pixel, 0 .. 7 (-1: empty)
  int32_t fy8 = -1;
  std::shared_ptr<const std::vector<uint8_t>> fadeBy;
  TSoftDabShape shape;
};

// A stroke of constant size visits at most 64 placements within a pixel: one slot
// each, so that a stroke of one size never evicts its own.
constexpr size_t kSlots = 64;

// Lays the rows' weights out as the shape's block (see TSoftDabShape).
void BuildSoftBlock(TSoftDabShape& shape) {
  shape.blockWidth = 0;
  shape.blockRows = 0;
  shape.blockSpan = 0;
  shape.block.clear();
  int32_t first = -1, last = -1, left = 0, right = -1;
  for (size_t j = 0; j < shape.rows.size(); ++j) {
    const TSoftDabRow& row = shape.rows[j];
    if (row.lo > row.hi) continue;
    if (first < 0) {
      first = static_cast<int32_t>(j);
      left = row.lo;
      right = row.hi;
    }
    last = static_cast<int32_t>(j);
    left = std::min(left, row.lo);
    right = std::max(right, row.hi);
  }
  if (first < 0) return;
  const int32_t span = right - left + 1;
  if (span > 64) return;
  // Whole 16-byte steps of the rows' vectors.
  const int32_t width = (span + 15) & ~15;
  shape.blockTop = shape.top + first;
  shape.blockLeft = left;
  shape.blockRows = last - first + 1;
  shape.blockSpan = span;
  shape.blockWidth = width;
  shape.block.assign(static_cast<size_t>(shape.blockRows) * static_cast<size_t>(width), 0);
  for (int32_t j = first; j <= last; ++j) {
    const TSoftDabRow& row = shape.rows[static_cast<size_t>(j)];
    if (row.lo > row.hi) continue;
    std::copy_n(shape.weights.data() + row.offset, row.hi - row.lo + 1,
                shape.block.data() + static_cast<size_t>(j - first) * width + (row.lo - left));
  }
}

void Build(TSoftDabShape& shape, int32_t fx8, int32_t fy8, int32_t radius2, const std::vector<uint8_t>& fadeBy) {
  shape.rows.clear();
  shape.weights.clear();
  const auto r8 = static_cast<int32_t>(std::lround(std::sqrt(static_cast<double>(radius2))));
  // Rows whose centre line lies within r of the centre, with a row to spare.
  const int32_t y0 = ((fy8 - r8 - 4) >> 3) - 1;
  const int32_t y1 = ((fy8 + r8) >> 3) + 1;
  shape.top = y0;
  shape.rows.resize(static_cast<size_t>(y1 - y0 + 1));
  for (int32_t y = y0; y <= y1; ++y) {
    TSoftDabRow& row = shape.rows[static_cast<size_t>(y - y0)];
    const int64_t py = int64_t(fy8) - (int64_t(8) * y + 4);
    int64_t lo = 0, hi = -1;
    if (!SoftRun(radius2, fx8, py * py, lo, hi)) continue;
    row.lo = static_cast<int32_t>(lo);
    row.hi = static_cast<int32_t>(hi);
    row.offset = static_cast<int32_t>(shape.weights.size());
    const int n = row.hi - row.lo + 1;
    shape.weights.resize(shape.weights.size() + static_cast<size_t>(n) + 3, 0);
    SoftWeights(fadeBy.data(), fx8, py * py, row.lo, n, shape.weights.data() + row.offset);
  }
  BuildSoftBlock(shape);
}

}  // namespace

const TSoftDabShape* SoftDabShape(int32_t cx8, int32_t cy8, int32_t radius2,
                                  const std::shared_ptr<const std::vector<uint8_t>>& fadeBy) {
  if (radius2 <= 0 || radius2 > kSoftShapeMaxR8 * kSoftShapeMaxR8) return nullptr;
  if (!fadeBy || fadeBy->size() <= static_cast<size_t>(radius2 / 256)) return nullptr;
  thread_local std::vector<TSoftSlot> slots(kSlots);
  const int32_t fx8 = cx8 - 8 * (cx8 >> 3);
  const int32_t fy8 = cy8 - 8 * (cy8 >> 3);
  TSoftSlot& slot = slots[static_cast<size_t>(fy8 * 8 + fx8)];
  // The slot holds its table, so no other live table can have its address.
  if (slot.fx8 != fx8 || slot.fy8 != fy8 || slot.radius2 != radius2 || slot.fadeBy.get() != fadeBy.get()) {
    // Empty while it is rebuilt: a build that runs out of memory part way leaves a
    // slot that no later dab takes for made.
    slot.fx8 = slot.fy8 = -1;
    Build(slot.shape, fx8, fy8, radius2, *fadeBy);
    slot.fx8 = fx8;
    slot.fy8 = fy8;
    slot.radius2 = radius2;
    slot.fadeBy = fadeBy;
  }
  return &slot.shape;
}

}  // namespace sarn
