/*
 * Formats numbers with std::to_chars, which ignores the locale, and widens the results unit by
 * unit for the u16string variants. DoubleToString with a digits count first looks for the fewest
 * decimals at which the scaled value is a whole number, and only then falls back to Fixed.
 * HexDigit serves both hex parsers. Split, the case mappers and the flag helpers are plain scans.
 */
#include "engine/util/string_util.h"

#include <charconv>
#include <cmath>
#include <cstdint>

namespace sarn {
namespace {

// The most decimals a double can carry in fixed notation (2^-1074 has 1074);
// asking for more only adds zeros.
constexpr int kMaxFixedDecimals = 1100;

// One UTF-16 unit per byte; the formatters here only produce ASCII.
std::u16string Widen(const std::string& text) { return std::u16string(text.begin(), text.end()); }

// NaN fails both comparisons, and any value that passes truncates to something an int can hold.
bool FitsInt32(double v) { return v >= -2147483648.0 && v < 2147483648.0; }

std::string Fixed(double value, int decimals) {
  if (decimals < 0) decimals = 6;  // as "%.*f" does with a negative precision
  if (decimals > kMaxFixedDecimals) decimals = kMaxFixedDecimals;
  // The 309 integer digits of the largest double, a sign and a point fit in the 320 spare bytes;
  // on any error the result is empty.
  std::string buf(320 + decimals, '\0');
  const auto r = std::to_chars(buf.data(), buf.data() + buf.size(), value, std::chars_format::fixed, decimals);
  buf.resize(r.ec == std::errc() ? size_t(r.ptr - buf.data()) : 0);
  return buf;
}

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

}  // namespace

std::string IntToString(int value) {
  // Sixteen bytes hold "-2147483648", the longest int.
  char buf[16];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

std::string DoubleToString(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 6);
  return std::string(buf, r.ptr);
}

std::string DoubleToString(double value, int digits) {
  if (FitsInt32(value)) {  // false for NaN as well
    const int n = static_cast<int>(value);
    const double f = std::fabs(value - n);
    double e = 1.0;
    if (digits >= 0) {
      // e becomes 10^-(digits+1), and a fractional part below it prints as the integer alone: 2.0
      // with 2 digits gives "2".
      for (int i = 0; i <= digits && e != 0.0; ++i) e *= 0.1;
    }
    if (e > f) return IntToString(n);
    double p = 1.0;
    // Tries 1 to digits-1 decimals. 2.5 with 3 gives the product 25 at k = 1, so "2.5". 1/3 with 2
    // finds none and falls to Fixed(value, 2), "0.33".
    for (int k = 1; k < digits; ++k) {
      p *= 10.0;
      const double product = value * p;
      // The product only grows with k, so once it leaves the 32-bit range no later k
      // can qualify.
      if (!FitsInt32(product)) break;
      if (product - static_cast<int>(product) == 0.0) return Fixed(value, k);
    }
  }
  return Fixed(value, digits);
}

std::u16string IntToStringN(int value) { return Widen(IntToString(value)); }

std::u16string DoubleToStringN(double value) {
  char buf[64];
  // Seventeen significant digits are enough to read any double back to the same value.
  const auto r = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::general, 17);
  return Widen(std::string(buf, r.ptr));
}

std::u16string DoubleToStringN(double value, int digits) { return Widen(DoubleToString(value, digits)); }

std::string BoolToString(bool value) { return value ? "true" : "false"; }

bool ToBool(const std::string& text) { return text == "true"; }

bool ToBool(const std::string& text, bool defaultValue) {
  if (text == "true") return true;
  if (text == "false") return false;
  return defaultValue;
}

std::string IntToHexStr(unsigned char value) {
  static const char kDigits[] = "0123456789abcdef";
  return std::string{kDigits[value >> 4], kDigits[value & 15]};
}

std::string IntToHexStr(const void* bytes, int count) {
  std::string out;
  if (!bytes || count <= 0) return out;
  const unsigned char* p = static_cast<const unsigned char*>(bytes);
  out.reserve(size_t(count) * 2);
  for (int i = 0; i < count; ++i) out += IntToHexStr(p[i]);
  return out;
}

bool IsHexStr(const std::string& text) {
  for (const char c : text) {
    if (HexDigit(c) < 0) return false;
  }
  return true;
}

uint32_t HexStrToNum(const std::string& text) {
  uint32_t value = 0;
  for (const char c : text) {
    const int d = HexDigit(c);
    // Each digit shifts the earlier ones up a nibble, so "123456789" yields 0x23456789.
    value = (value << 4) + uint32_t(d < 0 ? 0 : d);
  }
  return value;
}

std::string NumToHexStr(uint32_t value, int digits) {
  static const char kDigits[] = "0123456789ABCDEF";
  // count is the number of significant digits, at least 1, so 0 prints as "0"; 0x1F with digits 4
  // gives count 2 and "001F".
  int count = 1;
  while (count < 8 && (value >> (4 * count)) != 0) ++count;
  if (digits > 32) digits = 32;
  if (digits < 0) digits = 0;
  const int width = count > digits ? count : digits;
  std::string out(size_t(width), '0');
  for (int i = 0; i < count; ++i) out[size_t(width - 1 - i)] = kDigits[(value >> (4 * i)) & 15];
  return out;
}

void ToLower(std::u16string& text) {
  for (char16_t& c : text) {
    if (c >= u'A' && c <= u'Z') c = char16_t(c + (u'a' - u'A'));
  }
}

void ToHigher(std::u16string& text) {
  for (char16_t& c : text) {
    if (c >= u'a' && c <= u'z') c = char16_t(c - (u'a' - u'A'));
  }
}

std::vector<std::string> Split(const std::string& text, const std::string& delimiter) {
  std::vector<std::string> pieces;
  if (delimiter.empty()) {
    // Searching for nothing would never move on.
    if (!text.empty()) pieces.push_back(text);
    return pieces;
  }
  size_t pos = 0;
  // The loop stops when pos reaches the end, so "a,,b," split on "," gives "a", "", "b", and an
  // empty text gives no pieces.
  while (pos < text.size()) {
    const size_t found = text.find(delimiter, pos);
    if (found == std::string::npos) {
      pieces.push_back(text.substr(pos));
      break;
    }
    pieces.push_back(text.substr(pos, found - pos));
    pos = found + delimiter.size();
  }
  return pieces;
}

}  // namespace sarn
