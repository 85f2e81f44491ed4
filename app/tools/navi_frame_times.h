#pragma once
// The navigator's frame-time readout while the view is moved by hand: a ring of the
// last eight frame times and their mean as "<ms> [ms] / <fps> [fps] ".

#include <array>
#include <string>

namespace sarn {

class CNaviFrameTimes {
 public:
  // Records one frame and answers the text to show; empty while the mean is 0.
  std::u16string Add(int ms);

 private:
  std::array<int, 8> ms_{};
  int index_ = 0;
};

}  // namespace sarn
