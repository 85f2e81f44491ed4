/*
 * Parses a whole string as one number with std::from_chars, which uses no locale and takes neither
 * leading spaces nor '+'. Each parse here must also consume every character.
 */
#include "engine/palettes/strict_number.h"

#include <charconv>
#include <cmath>

namespace sarn {

bool StrictInt(const std::string& text, int32_t* value) {
  if (text.empty()) return false;
  int32_t v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v);
  if (ec != std::errc() || p != end) return false;
  *value = v;
  return true;
}

bool StrictDouble(const std::string& text, double* value) {
  if (text.empty()) return false;
  double v = 0;
  const char* end = text.data() + text.size();
  auto [p, ec] = std::from_chars(text.data(), end, v, std::chars_format::general);
  // An out-of-range value fails through ec; "inf" and "nan" parse but are refused by isfinite.
  if (ec != std::errc() || p != end || !std::isfinite(v)) return false;
  *value = v;
  return true;
}

bool StrictDoubleOrEmpty(const std::string& text, double* value) {
  if (text.empty()) {
    *value = 0;
    return true;
  }
  return StrictDouble(text, value);
}

}  // namespace sarn
