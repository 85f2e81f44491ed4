/*
 * Keeps the key-binding table as a vector of patterns searched one by one by id, and moves it to
 * and from an XML file of Action elements. The constructor builds the list and then applies the
 * defaults. Open unbinds every entry before it takes bindings from the file, so entries the file
 * does not name end up unbound rather than at their defaults. Lookups by id touch only the first
 * entry with that id, while Delete unbinds all of them. Save writes only entries that have a key.
 */
#include "app/settings/tavrik_shortcut.h"

#include <tinyxml2.h>

#include <unordered_map>

#include "engine/util/file_probe.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_util.h"

namespace sarn {

namespace {

// Ids and key texts are ASCII: they are kept as 8-bit text in the file.
std::string Narrow(const std::u16string& text) {
  std::string out;
  out.reserve(text.size());
  // Each UTF-16 unit becomes one char, so an ASCII text passes through unchanged.
  for (char16_t c : text) out.push_back(static_cast<char>(c));
  return out;
}

std::u16string Widen(const std::string& text) {
  std::u16string out;
  out.reserve(text.size());
  // The cast through unsigned char keeps bytes 0x80 to 0xFF as units 128 to 255 instead of
  // sign-extending them to large char16_t values.
  for (char c : text) out.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return out;
}

// The entry takes the key and modifiers; its id, name and category stay.
void TakeBinding(CShortcutPattern& entry, const CShortcutPattern& pattern) {
  entry.Key = pattern.Key;
  entry.Ctrl = pattern.Ctrl;
  entry.Shift = pattern.Shift;
  entry.Alt = pattern.Alt;
}

void Unbind(CShortcutPattern& pattern) {
  pattern.Key.clear();
  // Modifiers are cleared as well as the key, so Text() of an unbound entry is the empty string.
  pattern.Ctrl = pattern.Shift = pattern.Alt = false;
}

}  // namespace

std::u16string CShortcutPattern::Text() const {
  // An entry with modifiers but no key still gives text, for example "Ctrl+". Only a fully cleared
  // entry yields empty.
  if (Key.empty() && !Ctrl && !Shift && !Alt) return {};
  std::u16string text;
  if (Ctrl) text += u"Ctrl+";
  if (Shift) text += u"Shift+";
  if (Alt) text += u"Alt+";
  return text + Key;
}

CTavrikShortcut::CTavrikShortcut() {
  // The list must exist first, because SetDefault binds entries of it.
  PrepareList();
  SetDefault();
}

CShortcutPattern* CTavrikShortcut::Find(const std::u16string& id) {
  for (CShortcutPattern& pattern : Patterns) {
    // The first match wins, so a later entry with the same id is never returned.
    if (pattern.Id == id) return &pattern;
  }
  return nullptr;
}

const CShortcutPattern* CTavrikShortcut::Find(const std::u16string& id) const {
  for (const CShortcutPattern& pattern : Patterns) {
    if (pattern.Id == id) return &pattern;
  }
  return nullptr;
}

void CTavrikShortcut::ClearKey() {
  for (CShortcutPattern& pattern : Patterns) Unbind(pattern);
}

void CTavrikShortcut::Overwrite(const CShortcutPattern* pattern) {
  // An id that is not in the table is ignored. The entry's name and category stay as they are.
  if (CShortcutPattern* entry = Find(pattern->Id)) TakeBinding(*entry, *pattern);
}

void CTavrikShortcut::Delete(const CShortcutPattern& pattern) {
  for (CShortcutPattern& entry : Patterns) {
    // There is no break here: every entry sharing the id is unbound, while Overwrite changes only
    // the first.
    if (entry.Id == pattern.Id) Unbind(entry);
  }
}

void CTavrikShortcut::Translate(const std::u16string& id, const std::u16string& name,
                                const std::u16string& category) {
  CShortcutPattern* entry = Find(id);
  if (!entry) return;
  entry->Name = name;
  entry->Category = category;
}

void CTavrikShortcut::AddString(std::u16string& text, const std::u16string& part) {
  // A "+" is added only after the first part: "" then "Ctrl" then "N" gives "Ctrl" and then
  // "Ctrl+N".
  text = text.empty() ? part : text + u"+" + part;
}

std::u16string CTavrikShortcut::GetShortcut(const std::u16string& id) const {
  const CShortcutPattern* entry = Find(id);
  if (!entry) return {};
  std::u16string text;
  if (entry->Ctrl) AddString(text, u"Ctrl");
  if (entry->Shift) AddString(text, u"Shift");
  if (entry->Alt) AddString(text, u"Alt");
  // The key always comes last. Ctrl and Shift with key "N" build "Ctrl", then "Ctrl+Shift", then
  // "Ctrl+Shift+N".
  AddString(text, entry->Key);
  return text;
}

void CTavrikShortcut::GetCategory(std::vector<CShortcutPattern>& out, const std::u16string& prefix) const {
  // An empty prefix returns nothing, even though it would match every id.
  if (prefix.empty()) return;
  for (const CShortcutPattern& entry : Patterns) {
    // compare(0, n, prefix) takes at most the id's first n units, so an id shorter than the prefix
    // never matches.
    if (entry.Id.compare(0, prefix.size(), prefix) == 0) out.push_back(entry);
  }
}

bool CTavrikShortcut::IsDuplicate(const CShortcutPattern& pattern, CShortcutPattern& found) const {
  for (const CShortcutPattern& entry : Patterns) {
    // All four parts must agree, and the pattern's own entry takes part, so an unchanged binding
    // finds itself.
    if (entry.Key == pattern.Key && entry.Ctrl == pattern.Ctrl && entry.Shift == pattern.Shift &&
        entry.Alt == pattern.Alt) {
      found = entry;
      return true;
    }
  }
  return false;
}

bool CTavrikShortcut::Save(const std::u16string& path) const {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement("Shortcut");
  doc.InsertEndChild(root);
  for (const CShortcutPattern& entry : Patterns) {
    // Unbound entries are left out. They come back unbound because Open clears every key before
    // reading.
    if (entry.Key.empty()) continue;
    tinyxml2::XMLElement* action = doc.NewElement("Action");
    action->SetAttribute("id", Narrow(entry.Id).c_str());
    action->SetAttribute("key", Narrow(entry.Key).c_str());
    // The flags are written as "true" or "false", and Open compares against "true" exactly.
    action->SetAttribute("ctrl", BoolStr(entry.Ctrl));
    action->SetAttribute("shift", BoolStr(entry.Shift));
    action->SetAttribute("alt", BoolStr(entry.Alt));
    root->InsertEndChild(action);
  }
  return XmlSaveFile(doc, path);
}

TSettingsFileState CTavrikShortcut::Open(const std::u16string& path) {
  // Each early return comes before ClearKey, so a missing, unreadable or foreign file leaves the
  // bindings as they were.
  if (!IsFileExists(path)) return TSettingsFileState::Absent;
  tinyxml2::XMLDocument doc;
  if (!LoadXmlFile(path, &doc)) return TSettingsFileState::Damaged;
  tinyxml2::XMLElement* root = doc.FirstChildElement("Shortcut");
  if (!root) return TSettingsFileState::Foreign;

  // From here on the old bindings are gone; any entry the file does not mention stays unbound.
  ClearKey();
  // A file may hold far more bindings than the table has entries (merged or edited
  // by hand): each takes its entry from an index of the first entry of every id,
  // built once, and the children are walked once.
  std::unordered_map<std::u16string, CShortcutPattern*> firstOfId;
  firstOfId.reserve(Patterns.size());
  // emplace never replaces an existing key, so with repeated ids the map keeps the first entry, as
  // Find does.
  for (CShortcutPattern& entry : Patterns) firstOfId.emplace(entry.Id, &entry);
  for (const tinyxml2::XMLElement* action : TiChildren(root, "Action")) {
    const std::u16string id = Widen(Attribute(action, "id"));
    // Actions with an empty id, or with an id the table does not hold, are skipped.
    if (id.empty()) continue;
    const auto found = firstOfId.find(id);
    if (found == firstOfId.end()) continue;
    // Any value other than exactly "true" counts as false, so "True" or "1" leave the modifier
    // off.
    const CShortcutPattern pattern(id, Attribute(action, "ctrl") == "true", Attribute(action, "shift") == "true",
                                   Attribute(action, "alt") == "true", Widen(Attribute(action, "key")));
    // When the file names an id twice, the later Action wins, since both overwrite the same entry.
    TakeBinding(*found->second, pattern);
  }
  return TSettingsFileState::Read;
}

}  // namespace sarn
