#pragma once
// Reading and writing one value of an element of the native XML in its text form
// (value_text.h). Readers: an absent or empty attribute gives the fallback; a text
// that is not wholly a finite number, or an integer that does not fit its type, is a
// damaged file and gives false with *out left alone, so that the caller can refuse
// the file instead of reading a guess.

#include <string>

#include "engine/raster/pixel.h"

namespace tinyxml2 {
class XMLElement;
}  // namespace tinyxml2

namespace sarn {

// The largest distance from the page's origin that a coordinate or size of an
// object may have: far beyond any canvas (32760 pixels), and small enough that
// positions, sizes and line widths add up without overflowing an int.
constexpr double kMaxCoordinate = 268435456.0;  // 2^28

bool ReadIntValue(const tinyxml2::XMLElement* e, const char* name, int fallback, int* out);
bool ReadDoubleValue(const tinyxml2::XMLElement* e, const char* name, double fallback, double* out);
// A coordinate or size: a number truncated toward zero, within kMaxCoordinate.
bool ReadTruncValue(const tinyxml2::XMLElement* e, const char* name, int fallback, int* out);
// A coordinate or size within kMaxCoordinate, kept as the double it is (for the
// makers that take doubles and truncate them themselves).
bool ReadIntRangeDouble(const tinyxml2::XMLElement* e, const char* name, double* out);
// The colour text RRGGBB (either case), always opaque; absent or empty: opaque black.
TBpp32 ReadColorValue(const tinyxml2::XMLElement* e, const char* name);

void SetIntValue(tinyxml2::XMLElement* e, const char* name, int value);
// General number text: six significant digits.
void SetDoubleValue(tinyxml2::XMLElement* e, const char* name, double value);
// Compact number text (ToString).
void SetCompactValue(tinyxml2::XMLElement* e, const char* name, double value);
void SetBoolValue(tinyxml2::XMLElement* e, const char* name, bool value);
// RRGGBB without the alpha byte.
void SetColorValue(tinyxml2::XMLElement* e, const char* name, TBpp32 colour);

}  // namespace sarn
