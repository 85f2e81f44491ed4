#pragma once
// What the progress window shows for one report, apart from the window itself: the
// bar position and the one-line text, with the clock that estimates the time left.
// Kept free of widgets so the arithmetic can be checked with a chosen clock.

#include <cstdint>
#include <string>

#include "engine/util/progress.h"

namespace sarn {

class CProgressState {
 public:
  // The start of an operation: the clock starts now and Cancel is forgotten. The
  // last percentage is kept, so a pass that starts lower restarts the clock on its
  // first report.
  void Initialize(uint64_t now);

  // Computes the bar and the text for one report at the tick `now`. The bar is left
  // as it was for an unknown kind; the text is then empty.
  void Report(const CProgressCallbackInfo& info, uint64_t now);

  double lastPercent = 0.0;
  uint64_t startTick = 0;
  int cancel = 0;
  int barPosition = 0;  // not clamped; the bar clamps it to 0..100
  std::u16string text;
};

// The fixed-point text of a double with `digits` decimals, in the C locale.
std::u16string FixedText(double value, int digits);

}  // namespace sarn
