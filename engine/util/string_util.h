#pragma once
// Numbers, flags and hex digits as text, case mapping and splitting. Every number
// is formatted in the C locale whatever the user's locale is.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

// "%d".
std::string IntToString(int value);
// "%g": six significant digits, trailing zeros dropped, exponent form when the
// decimal exponent is below -4 or at least 6.
std::string DoubleToString(double value);
// The shortest fixed form with at most `digits` decimals: 2.5 (3) -> "2.5",
// 2.0 (2) -> "2", 1/3 (2) -> "0.33", 2.7 (0) -> "3".
std::string DoubleToString(double value, int digits);
std::u16string IntToStringN(int value);
// "%.17g", wide.
std::u16string DoubleToStringN(double value);
std::u16string DoubleToStringN(double value, int digits);

std::string BoolToString(bool value);
// True only for exactly "true".
bool ToBool(const std::string& text);
// True for exactly "true", false for exactly "false", otherwise the default.
bool ToBool(const std::string& text, bool defaultValue);

// Two lower-case hex digits, high nibble first.
std::string IntToHexStr(unsigned char value);
// The lower-case digit pairs of `count` bytes in memory order; empty for count <= 0.
std::string IntToHexStr(const void* bytes, int count);
// True when every byte is a hex digit (true for an empty text).
bool IsHexStr(const std::string& text);
// The value of the hex text in unsigned 32-bit arithmetic, so only the last eight
// digits count; a byte that is not a hex digit counts as 0.
uint32_t HexStrToNum(const std::string& text);
// Upper-case hex digits, left-padded with '0' to `digits` (clamped to 0..32); the
// value is never cut.
std::string NumToHexStr(uint32_t value, int digits);

// In place, unit by unit; only ASCII letters change.
void ToLower(std::u16string& text);
void ToHigher(std::u16string& text);

// Pieces between delimiters; a trailing delimiter adds no empty last piece. An empty
// delimiter gives the whole text as one piece.
std::vector<std::string> Split(const std::string& text, const std::string& delimiter);

}  // namespace sarn
