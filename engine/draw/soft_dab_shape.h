#pragma once
// The pixel weights of a soft-edged dab, kept per thread so that the dabs of a
// stroke that sit alike within their pixels share one computation.
//
// A soft dab weighs the pixels whose centres are closer than r by the fade table
// entry of their squared distance, and every one of those is an integer function of
// the centre in 1/8 pixel (cx8, cy8) and of int(8 r)^2: moving the centre by whole
// pixels moves the rows and runs with it. So the weights, taken relative to the
// dab's whole-pixel origin (cx8 and cy8 floored to pixels), depend only on where the
// centre sits within its pixel, on the radius and on the fade table.

#include <cstdint>
#include <memory>
#include <vector>

namespace sarn {

// One row relative to the origin column: pixels lo .. hi (none when lo > hi) weigh
// weights[offset + x - lo], and three zero weights follow the row's last one.
struct TSoftDabRow {
  int32_t lo = 0;
  int32_t hi = -1;
  int32_t offset = 0;
};

struct TSoftDabShape {
  int32_t top = 0;  // the first row, relative to the origin row
  std::vector<TSoftDabRow> rows;
  std::vector<uint8_t> weights;
  // The same weights laid out as a block that a dab inside one tile reads row after
  // row: blockRows rows of blockWidth (16 to 64, a multiple of 16) weights, the first at row
  // blockTop and column blockLeft relative to the origin, 0 where the dab does not
  // reach; its pixels span blockSpan columns from blockLeft. blockWidth is 0 when
  // they span more than 64 (or nothing).
  int32_t blockTop = 0;
  int32_t blockLeft = 0;
  int32_t blockRows = 0;
  int32_t blockSpan = 0;
  int32_t blockWidth = 0;
  std::vector<uint8_t> block;
};

// Radii in 1/8 pixel up to this have their weights kept.
constexpr int32_t kSoftShapeMaxR8 = 8 * 32;

// The weights of a pixel centre at squared distance p (1/64 px^2) from the centre
// are fadeBy[floor(p / 256)] for p < radius2 (the table covers floor(radius2 /
// 256)). For the dab centred at (cx8, cy8) with radius2 = int(8 r)^2, relative to
// the origin (cx8 >> 3, cy8 >> 3). Null when the dab is too large to keep or the
// table is missing or too short. The pointer stays valid until the next call on
// this thread; the table is held while its weights are kept.
const TSoftDabShape* SoftDabShape(int32_t cx8, int32_t cy8, int32_t radius2,
                                  const std::shared_ptr<const std::vector<uint8_t>>& fadeBy);

// The weights of n pixel centres from x0 on, all closer to the centre than r (see
// SoftDabShape), stepped by differences.
void SoftWeights(const uint8_t* fadeBy, int64_t cx8, int64_t py2, int x0, int n, uint8_t* out);

// The pixel centres of a row that are closer than r to the dab centre at cx8, py2
// being the squared distance of the row's centre line from it (all in 1/8 px): x
// from lo to hi; false when there are none.
bool SoftRun(int64_t radius2, int64_t cx8, int64_t py2, int64_t& lo, int64_t& hi);

}  // namespace sarn
