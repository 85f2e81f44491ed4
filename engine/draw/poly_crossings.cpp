#include "engine/draw/poly_crossings.h"

namespace sarn {

bool CPolyCrossings::Gather(const CPolySides& sides, double base) {
  count_ = 0;
  const double s = base + kPolySampleOffset;
  for (const CPolySides::TPolySide& side : sides.Sides()) {
    double x;
    if (!CPolySides::Crossing(side, s, &x)) continue;
    if (count_ == kMaxCount) return false;
    x_[static_cast<size_t>(count_)] = x;
    down_[static_cast<size_t>(count_)] = side.downward ? 1 : 0;
    ++count_;
  }
  return true;
}

void CPolyCrossings::Sort() {
  // Insertion sort: stable, and quick for the short rows that polygons usually have.
  for (int i = 1; i < count_; ++i) {
    const double x = x_[static_cast<size_t>(i)];
    const uint8_t d = down_[static_cast<size_t>(i)];
    int j = i;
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
