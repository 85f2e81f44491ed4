/*
 * Reads and writes single XML attributes through the text conversions of value_text.h; the
 * coordinate readers build on the double reader and check kMaxCoordinate before any truncation to
 * int.
 */
#include "engine/files/xml_values.h"

#include <tinyxml2.h>

#include <cmath>

#include "engine/files/value_text.h"
#include "engine/util/string_util.h"
#include "engine/util/xml_util.h"

namespace sarn {

bool ReadIntValue(const tinyxml2::XMLElement* e, const char* name, int fallback, int* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = fallback;
    return true;
  }
  return StringToInt(text, out);
}

bool ReadDoubleValue(const tinyxml2::XMLElement* e, const char* name, double fallback, double* out) {
  const std::string text = Attribute(e, name);
  if (text.empty()) {
    *out = fallback;
    return true;
  }
  double v = 0.0;
  // Infinity and NaN are refused here even when StringToDouble accepts their text.
  if (!StringToDouble(text, &v) || !std::isfinite(v)) return false;
  *out = v;
  return true;
}

bool ReadIntRangeDouble(const tinyxml2::XMLElement* e, const char* name, double* out) {
  double v = 0.0;
  if (!ReadDoubleValue(e, name, 0.0, &v)) return false;
  // The range is tested on the truncated magnitude, so 268435456.9 passes as 268435456 while
  // 268435457.0 fails; the later cast to int then cannot overflow.
  if (std::trunc(std::fabs(v)) > kMaxCoordinate) return false;
  *out = v;
  return true;
}

bool ReadTruncValue(const tinyxml2::XMLElement* e, const char* name, int fallback, int* out) {
  // The emptiness test is needed here because ReadIntRangeDouble would give 0 for an absent
  // attribute instead of this fallback.
  if (Attribute(e, name).empty()) {
    *out = fallback;
    return true;
  }
  double v = 0.0;
  if (!ReadIntRangeDouble(e, name, &v)) return false;
  *out = static_cast<int>(v);
  return true;
}

TBpp32 ReadColorValue(const tinyxml2::XMLElement* e, const char* name) {
  const std::string text = Attribute(e, name);
  return text.empty() ? TBpp32(0xFF000000u) : StringToColor(text);
}

void SetIntValue(tinyxml2::XMLElement* e, const char* name, int value) {
  e->SetAttribute(name, IntToString(value).c_str());
}

void SetDoubleValue(tinyxml2::XMLElement* e, const char* name, double value) {
  e->SetAttribute(name, DoubleToString(value).c_str());
}

void SetCompactValue(tinyxml2::XMLElement* e, const char* name, double value) {
  e->SetAttribute(name, ToString(value).c_str());
}

void SetBoolValue(tinyxml2::XMLElement* e, const char* name, bool value) {
  e->SetAttribute(name, BoolToString(value).c_str());
}

void SetColorValue(tinyxml2::XMLElement* e, const char* name, TBpp32 colour) {
  e->SetAttribute(name, ColorToString(colour).c_str());
}

}  // namespace sarn
