/*
 * Setters of one typed setting: each stores the name, sets the type tag and writes the single
 * field of that type. The code-page 932 and UTF-16 variants convert their text to UTF-8 and then
 * go through SetStr, so text is always held as UTF-8.
 */
#include "engine/util/config_value.h"

#include "engine/util/code_page.h"

namespace sarn {

void CConfigValue::SetBool(const std::string& valueName, bool value) {
  name = valueName;
  type = TypeBool;
  flag = value;
}

void CConfigValue::SetNum(const std::string& valueName, int value) {
  name = valueName;
  type = TypeNum;
  number = value;
}

void CConfigValue::SetReal(const std::string& valueName, double value) {
  name = valueName;
  type = TypeReal;
  real = value;
}

void CConfigValue::SetStr(const std::string& valueName, const std::string& value) {
  name = valueName;
  type = TypeStr;
  text = value;
}

// The vector is copied as given; an empty one gives a binary value of no bytes.
void CConfigValue::SetBin(const std::string& valueName, const std::vector<uint8_t>& value) {
  name = valueName;
  type = TypeBin;
  bytes = value;
}

void CConfigValue::SetStrSJIS(const std::string& valueName, const std::string& value) {
  SetStr(valueName, sjis_to_utf8(value));
}

void CConfigValue::SetStrW(const std::string& valueName, const std::u16string& value) {
  SetStr(valueName, unicode_to_utf8(value));
}

}  // namespace sarn
