#pragma once
// The piecewise-linear relation between a slider's pixel position and its value.
// A position is a fraction of the slider's width (0 the left edge, 1 the right
// edge, above 1 beyond it); pairs are added in increasing order of both.

#include <vector>

namespace sarn {

class CSliderMapper {
 public:
  std::vector<double> positions;
  std::vector<double> values;

  void ClearPosValue();
  void AddPosValue(double pos, double value);

  // The pixel of value on a slider length pixels wide (value itself without pairs).
  double GetValuePos(double value, int length) const;
  // The value at pixel px of a slider length pixels wide (px itself without pairs).
  double GetPosValue(double px, int length) const;
};

}  // namespace sarn
