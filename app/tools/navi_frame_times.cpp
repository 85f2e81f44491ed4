/*
 * Ring of the last eight frame times, shown as the integer mean and the rate it implies.
 */
#include "app/tools/navi_frame_times.h"

#include <cstdint>
#include <string>


namespace sarn {

namespace {

std::u16string Number(int64_t v) {
  const std::string s = std::to_string(v);
  return std::u16string(s.begin(), s.end());
}

}  // namespace

std::u16string CNaviFrameTimes::Add(int ms) {
  index_ = (index_ + 1) % 8;
  ms_[static_cast<size_t>(index_)] = ms;
  int64_t sum = 0;
  for (int v : ms_) sum += v;
  // Empty slots count as 0: a first 40 ms frame gives 5 ms, 200 fps.
  const int64_t mean = sum / 8;
  if (mean == 0) return {};
  return Number(mean) + u" [ms] / " + Number(1000 / mean) + u" [fps] ";
}

}  // namespace sarn
