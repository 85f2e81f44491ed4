/*
 * Fills fixed crossing buffers for sample rows. Gather scans the edge list for one row, Gather4
 * shares one edge pass among four rows behind a cheap band test, and Sort orders a row by x for
 * the span walks. Each gather resets its counts first, so one buffer can be reused row after row.
 */
#include "engine/draw/poly_crossings.h"

#include <algorithm>

namespace sarn {

bool CPolyCrossings::Gather(const CPolySides& sides, double base) {
  count_ = 0;
  const double s = base + kPolySampleOffset;
  for (const CPolySides::TPolySide& side : sides.Sides()) {
    double x;
    if (!CPolySides::Crossing(side, s, &x)) continue;
    // The check comes before the store, so 255 crossings fit, and finding another returns false
    // with count_ left at 255.
    if (count_ == kMaxCount) return false;
    x_[static_cast<size_t>(count_)] = x;
    down_[static_cast<size_t>(count_)] = side.downward ? 1 : 0;
    ++count_;
  }
  return true;
}

bool CPolyCrossings::Gather4(CPolyCrossings (&rows)[4], const CPolySides& sides, const double (&bases)[4]) {
  double s[4];
  for (int k = 0; k < 4; ++k) {
    rows[k].count_ = 0;
    s[k] = bases[k] + kPolySampleOffset;
  }
  // lo .. hi covers all four sample heights, so an edge outside it can cross none of them; bases
  // 10.125 .. 10.875 reject an edge spanning rows 12 to 20.
  const double lo = std::min(std::min(s[0], s[1]), std::min(s[2], s[3]));
  const double hi = std::max(std::max(s[0], s[1]), std::max(s[2], s[3]));
  for (const CPolySides::TPolySide& side : sides.Sides()) {
    // Most edges miss all four heights; one test sends them on. NaN ends fail it too.
    if (side.flat || !(side.bottom >= lo && side.top <= hi)) continue;
    for (int k = 0; k < 4; ++k) {
      double x;
      if (!CPolySides::Crossing(side, s[k], &x)) continue;
      CPolyCrossings& row = rows[k];
      if (row.count_ == kMaxCount) return false;
      row.x_[static_cast<size_t>(row.count_)] = x;
      row.down_[static_cast<size_t>(row.count_)] = side.downward ? 1 : 0;
      ++row.count_;
    }
  }
  return true;
}

void CPolyCrossings::Sort() {
  // Insertion sort: stable, and quick for the short rows that polygons usually have.
  for (int i = 1; i < count_; ++i) {
    const double x = x_[static_cast<size_t>(i)];
    const uint8_t d = down_[static_cast<size_t>(i)];
    int j = i;
    // Strict > stops at an equal x, so equal crossings keep their gathered order.
    while (j > 0 && x_[static_cast<size_t>(j - 1)] > x) {
      x_[static_cast<size_t>(j)] = x_[static_cast<size_t>(j - 1)];
      down_[static_cast<size_t>(j)] = down_[static_cast<size_t>(j - 1)];
      --j;
    }
    x_[static_cast<size_t>(j)] = x;
    down_[static_cast<size_t>(j)] = d;
  }
}

}  // namespace sarn
