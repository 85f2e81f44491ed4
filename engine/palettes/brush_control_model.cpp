/*
 * Maps the brush size slider's position to a width and back, decides which control a brush
 * parameter gets from its range, and formats the size and percent status lines. SizeSliderValue
 * and SizeSliderFraction read the same breakpoint pairs in opposite directions, so each undoes the
 * other inside 0..2 and 0..2000.
 */
#include "engine/palettes/brush_control_model.h"

#include <algorithm>
#include <cmath>

#include "engine/util/code_page.h"
#include "engine/util/string_util.h"

namespace sarn {

namespace {

// Breakpoints paired by index with kW: fraction 1 gives width 100, and fraction 1.5 gives 500.
constexpr double kF[] = {0, 0.5, 0.75, 1, 1.5, 2};
constexpr double kW[] = {0, 25, 50, 100, 500, 2000};
constexpr int kPoints = 6;

// Pads to exactly `digits` decimals: "12" at one digit becomes "12.0".
std::string Fixed(double v, int digits) {
  // DoubleToString drops trailing zeros; the status line keeps them.
  std::string s = DoubleToString(v, digits);
  if (digits > 0) {
    size_t dot = s.find('.');
    if (dot == std::string::npos) {
      s += '.';
      dot = s.size() - 1;
    }
    while (static_cast<int>(s.size() - dot - 1) < digits) s += '0';
  }
  return s;
}

}  // namespace

double SizeSliderValue(double f) {
  // The negated test also sends NaN to 0, not only zero and negatives.
  if (!(f > 0)) return 0;
  if (f >= 2) return 2000;
  for (int i = 1; i < kPoints; ++i) {
    // Example: f = 0.6 falls in the second piece, giving 25 + 25 * 0.1 / 0.25 = 35.
    if (f <= kF[i]) return kW[i - 1] + (kW[i] - kW[i - 1]) * (f - kF[i - 1]) / (kF[i] - kF[i - 1]);
  }
  return 2000;
}

double SizeSliderFraction(double w) {
  if (!(w > 0)) return 0;
  if (w >= 2000) return 2;
  for (int i = 1; i < kPoints; ++i) {
    if (w <= kW[i]) return kF[i - 1] + (kF[i] - kF[i - 1]) * (w - kW[i - 1]) / (kW[i] - kW[i - 1]);
  }
  return 2;
}

int OptionType(const CBrushInfo* brush, int index) {
  if (!brush || index < 0 || index >= CBrushProperty::kMax) return 0;
  const int lo = brush->property.minValue[index];
  const int hi = brush->property.maxValue[index];
  if (lo == 0 && hi == 1) return 1;
  // The difference is taken in long long so extreme limits cannot overflow; a range of 0..10 gives
  // steps and 0..11 gives a slider.
  if (static_cast<long long>(hi) - lo < 11) return 2;
  return 0;
}

std::u16string SizeStatusText(const std::u16string& label, double width, int dpi) {
  // Truncated, not rounded, to a tenth, so 12.37 shows as 12.3; from 100 up the whole number is
  // rounded instead.
  const double s = std::trunc(width * 10) / 10;
  std::string text = s < 100 ? Fixed(s, 1) : IntToString(static_cast<int>(std::floor(s + 0.5)));
  text += " [px]";
  if (dpi > 0) {
    const double mm = s * 25.4 / dpi;
    text += "  " + Fixed(mm, 2) + " [mm]";
  }
  return label + u": " + utf8_to_unicode(text);
}

std::u16string PercentStatusText(const std::u16string& label, double value) {
  return label + u": " + IntToStringN(static_cast<int>(std::floor(value * 100 + 0.5))) + u" [%]";
}

}  // namespace sarn
