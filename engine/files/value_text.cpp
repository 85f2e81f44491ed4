/*
 * Converts numbers and colours to and from their text forms. ParseWhole wraps from_chars so that a
 * leading '+' is accepted and the whole text must be consumed.
 */
#include "engine/files/value_text.h"

#include <charconv>
#include <cmath>

#include "engine/util/string_util.h"

namespace sarn {
namespace {

// from_chars takes a leading '-' but not a '+'; the stream conversion our files were
// always read with takes both.
template <class T, class... TFormat>
bool ParseWhole(const std::string& text, T* value, TFormat... format) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    // "+-5" is refused here, because from_chars would otherwise read the rest as -5.
    if (first != last && *first == '-') return false;
  }
  if (first == last) return false;
  T parsed{};
  const auto r = std::from_chars(first, last, parsed, format...);
  // A trailing character, as in "12px", leaves ptr short of last and refuses the text.
  if (r.ec != std::errc() || r.ptr != last) return false;
  *value = parsed;
  return true;
}

}  // namespace

std::string ToString(double value) {
  // 3.0 leaves no fraction and takes the integer path as "3". 1e10 is whole but outside int range,
  // so fixed notation with no decimals keeps its digits.
  if (value - std::trunc(value) == 0.0) {
    if (value >= -2147483648.0 && value < 2147483648.0) return IntToString(static_cast<int>(value));
    // Truncating to 32 bits would write a different number.
    char buf[400];
    const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, 0);
    return std::string(buf, r.ptr);
  }
  return DoubleToString(value, 3);
}

std::string ColorToString(TBpp32 colour) { return NumToHexStr(colour.Word() & 0xFFFFFFu, 6); }

TBpp32 StringToColor(const std::string& text) { return TBpp32(HexStrToNum(text) | 0xFF000000u); }

bool StringToDouble(const std::string& text, double* value) {
  return value && ParseWhole(text, value, std::chars_format::general);
}

bool StringToInt(const std::string& text, int* value) { return value && ParseWhole(text, value); }

}  // namespace sarn
