#include "engine/util/trackbar/slider_mapper.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace sarn {

void CSliderMapper::ClearPosValue() {
  positions.clear();
  values.clear();
}

void CSliderMapper::AddPosValue(double pos, double value) {
  positions.push_back(pos);
  values.push_back(value);
}

double CSliderMapper::GetValuePos(double value, int length) const {
  const size_t n = std::min(positions.size(), values.size());
  if (n == 0) return value;
  if (value >= values[n - 1]) return length * positions[n - 1];
  // A value that compares with nothing (NaN) is treated as the low end.
  if (value < values[0] || std::isnan(value)) return length * positions[0];
  // From the top, so that pairs out of order still pick the last segment whose
  // start does not exceed the value; that segment never has equal ends.
  for (size_t i = n - 1; i-- > 0;) {
    if (values[i] <= value) {
      return length *
             (positions[i] + (positions[i + 1] - positions[i]) * (value - values[i]) / (values[i + 1] - values[i]));
    }
  }
  return length * positions[0];
}

double CSliderMapper::GetPosValue(double px, int length) const {
  const size_t n = std::min(positions.size(), values.size());
  if (n == 0) return px;
  double f = px / length;
  // 0 / 0 on a slider of no width: the left edge.
  if (std::isnan(f)) f = 0.0;
  if (f >= positions[n - 1]) return values[n - 1];
  if (f < positions[0]) return values[0];
  for (size_t i = n - 1; i-- > 0;) {
    if (positions[i] <= f) {
      return values[i] + (values[i + 1] - values[i]) * (f - positions[i]) / (positions[i + 1] - positions[i]);
    }
  }
  return values[0];
}

}  // namespace sarn
