#pragma once
// What the colour filter dialogs compute from their controls, apart from the windows.

#include <string>

#include "engine/filters/filter_color.h"

namespace sarn {

// The ARGB lists pick A 0, R 1, G 2, B 3: the layer stays as it is.
bool ArgbIsIdentity(int a, int r, int g, int b);

// The colour balance record of the three slider values (each -255 .. 255, truncated
// toward zero): a positive cyan-red value is red, a negative one cyan, and likewise
// magenta-green and yellow-blue; mode is the mode list's index.
TColorBalance BalanceOf(double cyanRed, double magentaGreen, double yellowBlue, int mode);
// A slider's value as its edit shows it: truncated toward zero, in decimal.
std::u16string BalanceText(double value);

}  // namespace sarn
