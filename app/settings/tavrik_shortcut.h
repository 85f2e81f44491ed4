#pragma once
// The key-binding table: one entry per command of the command catalogue with the key
// and modifiers that trigger it (or none), kept in shortcut.xml in the settings folder.

#include <string>
#include <vector>

#include "engine/util/settings_file_state.h"

namespace sarn {

class CShortcutPattern {
 public:
  CShortcutPattern() = default;
  explicit CShortcutPattern(const std::u16string& id) : Id(id), Name(id) {}
  CShortcutPattern(const std::u16string& id, bool ctrl, bool shift, bool alt, const std::u16string& key)
      : Id(id), Name(id), Ctrl(ctrl), Shift(shift), Alt(alt), Key(key) {}

  // "Ctrl+", "Shift+", "Alt+" for the modifiers held, then the key; empty when
  // the entry is unbound.
  std::u16string Text() const;

  std::u16string Id;
  std::u16string Category;
  std::u16string Name;
  bool Ctrl = false;
  bool Shift = false;
  bool Alt = false;
  std::u16string Key;  // the key's shortcut text ("N", "F1", "Del", ";"); empty: unbound
};

class CTavrikShortcut {
 public:
  // The catalogue's commands with their default keys.
  CTavrikShortcut();

  // One entry per catalogue command, each unbound and named by its id.
  void PrepareList();
  // Unbinds every entry, then gives the catalogue's defaults.
  void SetDefault();

  void Add(const CShortcutPattern* pattern) { Add(*pattern); }
  void Add(const CShortcutPattern& pattern) { Patterns.push_back(pattern); }
  void ClearKey();
  // The first entry with the pattern's id takes its key and modifiers.
  void Overwrite(const CShortcutPattern* pattern);
  // Unbinds every entry with the pattern's id.
  void Delete(const CShortcutPattern& pattern);
  void Translate(const std::u16string& id, const std::u16string& name, const std::u16string& category);
  static void AddString(std::u16string& text, const std::u16string& part);
  // "Ctrl+Shift+Alt+N" for the first entry with the id; empty when it is unbound or
  // not in the table.
  std::u16string GetShortcut(const std::u16string& id) const;
  // Appends every entry whose id begins with the prefix (an empty prefix: none).
  void GetCategory(std::vector<CShortcutPattern>& out, const std::u16string& prefix) const;
  // The first entry with the same key and modifiers (the pattern's own id included).
  bool IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& found) const;
  static const char* BoolStr(bool value) { return value ? "true" : "false"; }

  // Writes the bound entries; false when the file cannot be written (the table is
  // unchanged either way).
  bool Save(const std::u16string& path) const;
  // Reads the bindings and tells how the file was found. A missing, unreadable,
  // malformed or foreign file (another root element) changes nothing; only a file
  // that was read replaces every binding by those it holds.
  TSettingsFileState Open(const std::u16string& path);

  std::vector<CShortcutPattern> Patterns;
  std::vector<CShortcutPattern> Backup;

 private:
  CShortcutPattern* Find(const std::u16string& id);
  const CShortcutPattern* Find(const std::u16string& id) const;
};

}  // namespace sarn
