/*
 * Parses and formats numbers with std::from_chars and std::to_chars, which ignore the locale. A
 * parse succeeds only when the whole text, after at most one leading plus sign, is the number.
 */
#include "app/shell/dialog_text.h"

#include <charconv>
#include <cmath>

namespace sarn {

std::optional<int> ParseIntText(const std::string& text) {
  int v = 0;
  const char* b = text.data();
  const char* e = b + text.size();
  // from_chars does not take a plus sign, so one is skipped here. "++5" and "+-5" still fail.
  if (b != e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, v);
  // The check b == e rejects an empty text or a lone "+". The check r.ptr != e rejects trailing
  // text such as "12px", and a value out of int range sets r.ec.
  if (b == e || r.ec != std::errc() || r.ptr != e) return std::nullopt;
  return v;
}

int ParseIntOr(const std::string& text, int fallback) { return ParseIntText(text).value_or(fallback); }

std::optional<double> ParseDoubleText(const std::string& text) {
  double v = 0.0;
  const char* b = text.data();
  const char* e = b + text.size();
  if (b != e && *b == '+') ++b;
  const auto r = std::from_chars(b, e, v);
  // isfinite rejects "inf" and "nan", which from_chars accepts.
  if (b == e || r.ec != std::errc() || r.ptr != e || !std::isfinite(v)) return std::nullopt;
  return v;
}

std::string FixedStr(double v, int decimals) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed, decimals);
  // A value too long for 64 characters, such as 1e300 in fixed notation, gives an empty string.
  return r.ec == std::errc() ? std::string(buf, r.ptr) : std::string();
}

}  // namespace sarn
