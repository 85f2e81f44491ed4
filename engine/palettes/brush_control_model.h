#pragma once
// The brush control window's arithmetic: the size slider's scale (linear pieces up
// to twice the bar's width, so dragging past its end reaches the large sizes), the
// parameter kinds, and the status line texts.

#include <string>

#include "engine/brush/brush_info.h"

namespace sarn {

// Width for a pointer at fraction f of the bar (0 .. 2, beyond 2 stays 2000).
double SizeSliderValue(double fraction);
// The fraction of the bar at which a width sits (1 for 100, capped at 2).
double SizeSliderFraction(double width);

// 1 check (range 0..1), 2 steps (range below 11), 0 slider.
int OptionType(const CBrushInfo* brush, int index);

// "Diameter: 12.3 [px]" with "  0.52 [mm]" at dpi when dpi > 0.
std::u16string SizeStatusText(const std::u16string& label, double width, int dpi);
// "<label>: 30 [%]" of a 0..1 value.
std::u16string PercentStatusText(const std::u16string& label, double value);

}  // namespace sarn
