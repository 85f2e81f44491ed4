/*
 * Reads numbers typed into the text dialog and steps them for its arrow buttons. ParseTextNumber
 * is the parser the style values use too. The step helpers parse the text, add or subtract 0.5 and
 * format the result again.
 */
#include "app/objects/object_text_values.h"

#include <charconv>
#include <cmath>

#include "engine/util/string_util.h"

namespace sarn {

std::optional<double> ParseTextNumber(const std::u16string& text) {
  std::string narrow;
  for (char16_t c : text) {
    // Any character above ASCII, such as a full-width digit, rejects the whole text.
    if (c > 0x7F) return std::nullopt;
    narrow.push_back(static_cast<char>(c));
  }
  size_t b = narrow.find_first_not_of(" \t");
  size_t e = narrow.find_last_not_of(" \t");
  if (b == std::string::npos) return std::nullopt;
  const char* first = narrow.data() + b;
  const char* last = narrow.data() + e + 1;
  // from_chars does not take a leading plus, so one is skipped: " +1.5 " gives 1.5. "1,5", "inf"
  // and a blank text give none.
  if (*first == '+') ++first;
  double v = 0.0;
  const auto r = std::from_chars(first, last, v, std::chars_format::general);
  if (r.ec != std::errc() || r.ptr != last || !std::isfinite(v)) return std::nullopt;
  return v;
}

// Unit 1 keeps the size as pixels. Any other unit is points, so 12 pt at 300 dpi gives 50 px.
double CharSizePixels(double size, int unitIndex, int dpi) { return unitIndex == 1 ? size : size / 72.0 * dpi; }

std::optional<std::u16string> StepCharSize(const std::u16string& text, bool up) {
  const std::optional<double> v = ParseTextNumber(text);
  if (!v) return std::nullopt;
  double n = *v + (up ? 0.5 : -0.5);
  // "1" stepped down gives "0.5", and "0.5" stepped down stays "0.5".
  if (n < 0.5) n = 0.5;
  // Whatever the user's locale, the point is a point.
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof(buf), n, std::chars_format::fixed, 1);
  return std::u16string(buf, r.ptr);
}

std::optional<std::u16string> StepMargin(const std::u16string& text, bool up) {
  const std::optional<double> v = ParseTextNumber(text);
  if (!v) return std::nullopt;
  return DoubleToStringN(*v + (up ? 0.5 : -0.5), 2);
}

}  // namespace sarn
