#pragma once
// One typed setting of a settings store. Only the field that matches `type` is
// meaningful; the setters leave the others as they were.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

class CConfigValue {
 public:
  static constexpr int32_t TypeNone = 0;
  static constexpr int32_t TypeBool = 1;
  static constexpr int32_t TypeStr = 2;
  static constexpr int32_t TypeReal = 3;
  static constexpr int32_t TypeNum = 4;
  static constexpr int32_t TypeBin = 5;

  CConfigValue() = default;
  CConfigValue(const CConfigValue&) = default;
  CConfigValue& operator=(const CConfigValue&) = default;
  void Copy(const CConfigValue& other) { *this = other; }

  void SetBool(const std::string& valueName, bool value);
  void SetNum(const std::string& valueName, int value);
  void SetReal(const std::string& valueName, double value);
  // UTF-8 text.
  void SetStr(const std::string& valueName, const std::string& value);
  void SetBin(const std::string& valueName, const std::vector<uint8_t>& value);
  // Code-page 932 text, stored as UTF-8.
  void SetStrSJIS(const std::string& valueName, const std::string& value);
  void SetStrW(const std::string& valueName, const std::u16string& value);

  std::string name;
  int32_t type = TypeNone;
  bool flag = false;
  std::string text;
  double real = 0.0;
  int32_t number = 0;
  std::vector<uint8_t> bytes;
};

}  // namespace sarn
