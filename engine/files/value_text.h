#pragma once
// The text forms of values in the native XML files (document, vector layers, object
// files), all in the C locale whatever the user's locale is:
//   integer text  "%d"                        IntToString (engine/util/string_util.h)
//   general number, six significant digits    DoubleToString(value)
//   boolean text "true" / "false"             BoolToString, ToBool
//   compact number text                       ToString below
//   colour text RRGGBB                        ColorToString / StringToColor below
// Reading takes the whole text or nothing: StringToDouble and StringToInt report a
// malformed number as false, and each reader decides what that means.

#include <string>

#include "engine/raster/pixel.h"

namespace sarn {

// The compact number text: a whole number as its integer text, otherwise at most
// three decimals with a fraction below 0.0001 dropped: 12 -> "12", 2.5 -> "2.5",
// 1.25 -> "1.25", 1/3 -> "0.333", 2.99999 -> "3.000", 7.00003 -> "7". Whole numbers
// beyond the 32-bit range keep their exact digits.
std::string ToString(double value);

// Six upper-case hex digits RRGGBB; the alpha byte is not written.
std::string ColorToString(TBpp32 colour);
// The hex digits of either case as 0xRRGGBB, always opaque (alpha 0xFF).
TBpp32 StringToColor(const std::string& text);

// The whole text as a double: an optional sign, digits with an optional point and
// exponent, or inf / nan. No blanks. False, leaving value alone, otherwise.
bool StringToDouble(const std::string& text, double* value);
// The whole text as a 32-bit int: an optional sign and decimal digits only. False,
// leaving value alone, for anything else or a value out of range.
bool StringToInt(const std::string& text, int* value);

}  // namespace sarn
