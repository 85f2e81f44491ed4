#pragma once
// The in-memory store of one XML settings file: named folders, each an ordered list
// of named, typed values. Lookups are exact, case-sensitive and linear; order only
// changes by removal.
//
// File layout (UTF-8, no byte-order mark):
//   <?xml version="1.0" encoding="UTF-8" ?>
//   <Config>
//       <Folder>
//           <Name type="num" value="3" />
// with the type words "bool", "str", "real" and "num". Binary values live in memory
// only and are written without attributes.

#include <string>
#include <vector>

#include "engine/util/config_value.h"
#include "engine/util/settings_file_state.h"

namespace sarn {

class CConfigFile {
 public:
  CConfigFile() = default;

  void SetRootStr(const std::string& name) { rootName = name; }

  bool FolderExists(const std::string& folder, int& index) const;
  static bool ValueExists(const std::vector<CConfigValue>& list, const std::string& name, int& index);
  // The folder's index, appending the folder when it is absent.
  int SetFolder(const std::string& folder);
  bool RemoveFolder(const std::string& folder);
  bool RemoveValue(const std::string& folder, const std::string& name);
  // The stored value; the pointer stays valid until the store changes.
  bool GetValue(const std::string& folder, const std::string& name, CConfigValue*& value);
  bool GetValue(const std::string& folder, const std::string& name, const CConfigValue*& value) const;
  // Overwrites a value of the same name in its place and returns false; otherwise
  // appends it (creating the folder at the end) and returns true.
  bool SetValue(const std::string& folder, const CConfigValue& value);

  // Merges the file into the store: values of the file overwrite those of the same
  // name in place, new ones are appended, others are kept. A missing or unreadable
  // file, or one whose root element has another name, changes nothing and gives
  // true. An element of an unknown type or with a malformed number is skipped (its
  // earlier value kept) and makes the result false; reading goes on.
  bool Open(const std::u16string& path);
  // Merges the file as Open does and tells how it was found: Damaged for a file
  // that cannot be read, is not well-formed (what came before the damage is still
  // merged) or had values skipped; Foreign for a well-formed file whose root element
  // has another name (nothing merged).
  TSettingsFileState Load(const std::u16string& path);
  // Writes the whole store through a temporary file in the same folder that then
  // replaces the file, so a failed save leaves the previous file as it was. False
  // when anything could not be written. Folders and values whose names are not
  // XML names are left out, so the rest of the file stays readable.
  bool Save(const std::u16string& path) const;

  std::string rootName = "Config";

 private:
  TSettingsFileState LoadText(const std::u16string& path, bool* unreadable);

 public:
  std::vector<std::string> folders;
  std::vector<std::vector<CConfigValue>> values;
};

void ConfigSetNum(CConfigFile& config, const std::string& folder, const std::string& name, int value);
void ConfigSetReal(CConfigFile& config, const std::string& folder, const std::string& name, double value);
void ConfigSetBool(CConfigFile& config, const std::string& folder, const std::string& name, bool value);
void ConfigSetStr(CConfigFile& config, const std::string& folder, const std::string& name,
                  const std::string& value);
void ConfigSetStrSJIS(CConfigFile& config, const std::string& folder, const std::string& name,
                      const std::string& value);
void ConfigSetStrW(CConfigFile& config, const std::string& folder, const std::string& name,
                   const std::u16string& value);
void ConfigSetStrN(CConfigFile& config, const std::string& folder, const std::string& name,
                   const std::u16string& value);

// Each getter returns false and leaves `value` untouched when the value is missing
// or stored with another type; there is no conversion between types.
bool ConfigGetNum(const CConfigFile& config, const std::string& folder, const std::string& name, int& value);
bool ConfigGetReal(const CConfigFile& config, const std::string& folder, const std::string& name,
                   double& value);
bool ConfigGetBool(const CConfigFile& config, const std::string& folder, const std::string& name,
                   bool& value);
bool ConfigGetStr(const CConfigFile& config, const std::string& folder, const std::string& name,
                  std::string& value);
bool ConfigGetStrSJIS(const CConfigFile& config, const std::string& folder, const std::string& name,
                      std::string& value);
bool ConfigGetStrW(const CConfigFile& config, const std::string& folder, const std::string& name,
                   std::u16string& value);
bool ConfigGetStrN(const CConfigFile& config, const std::string& folder, const std::string& name,
                   std::u16string& value);

bool ConfigRemoveValue(CConfigFile& config, const std::string& folder, const std::string& name);
bool ConfigRemoveFolder(CConfigFile& config, const std::string& folder);

}  // namespace sarn
