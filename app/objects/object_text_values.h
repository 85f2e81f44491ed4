#pragma once
// The numbers the text style dialog reads from its edit boxes and writes back after
// an arrow click.

#include <optional>
#include <string>

namespace sarn {

// The text as a finite number (C locale, blanks around allowed); none otherwise.
std::optional<double> ParseTextNumber(const std::u16string& text);

// Above this many pixels a character is larger than a text block draws it.
constexpr double kMaxCharPixels = 512.0;

// The size in pixels: points converted at dpi, pixels as they are.
double CharSizePixels(double size, int unitIndex, int dpi);

// An arrow on the size box: 0.5 up or down, never below 0.5, written with exactly
// one decimal. None for a text that is not a number.
std::optional<std::u16string> StepCharSize(const std::u16string& text, bool up);
// An arrow on a margin box: 0.5 up or down, no limit, at most two decimals.
std::optional<std::u16string> StepMargin(const std::u16string& text, bool up);

}  // namespace sarn
