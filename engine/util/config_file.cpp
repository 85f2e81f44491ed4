#include "engine/util/config_file.h"

#include <tinyxml2.h>

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <unordered_map>

#include "engine/util/file_probe.h"
#include "engine/util/file_seek.h"
#include "engine/util/code_page.h"
#include "engine/util/xml_file.h"
#include "engine/util/xml_tag_walker.h"
#include "engine/util/xml_util.h"

namespace sarn {
namespace {

// Settings files are a few kilobytes; anything far larger is not one of ours.
constexpr long long kMaxFileBytes = 64ll << 20;
// Our files nest three deep. The XML parser recurses once per level, so a file
// nested without bound could exhaust the stack.
constexpr int kMaxDepth = 64;

const char* TypeWord(int32_t type) {
  switch (type) {
    case CConfigValue::TypeBool: return "bool";
    case CConfigValue::TypeStr: return "str";
    case CConfigValue::TypeReal: return "real";
    case CConfigValue::TypeNum: return "num";
    default: return nullptr;
  }
}

// The whole text as a number, with an optional leading '+', in the C locale.
template <class T>
bool ParseNumber(const std::string& text, T& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  if (first == last) return false;
  const auto r = std::from_chars(first, last, value);
  return r.ec == std::errc() && r.ptr == last;
}

// A name the XML reader takes back: a letter, '_' or a non-ASCII byte, then also
// digits, '-', '.' and ':'.
bool IsXmlName(const std::string& name) {
  if (name.empty()) return false;
  auto letter = [](unsigned char c) { return c >= 0x80 || c == '_' || (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
  if (!letter(static_cast<unsigned char>(name[0]))) return false;
  for (const char ch : name) {
    const unsigned char c = static_cast<unsigned char>(ch);
    if (!letter(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.' && c != ':') return false;
  }
  return true;
}

bool NestingTooDeep(const std::string& text) {
  CXmlTagWalker walker(text);
  while (walker.Next()) {
    if (walker.open.size() > static_cast<size_t>(kMaxDepth)) return true;
  }
  return false;
}

// The text up to its last complete tag that ends at or before a limit, with the
// elements still open there closed. The tags are walked once, keeping where each
// ends and which elements are open after it, so that each prefix then costs only its
// own length.
class CClosedPrefixes {
 public:
  explicit CClosedPrefixes(const std::string& text) : text_(text) {
    CXmlTagWalker walker(text);
    int top = -1;  // the innermost open element's node
    while (walker.Next()) {
      // No cut past a tag of more attributes than a parse takes can be read: the
      // search for the last good cut stays before it instead of parsing the rest.
      if (walker.Attributes() > kXmlMaxAttributes) break;
      if (walker.open.size() > depth_) {
        open_.push_back({std::string(walker.open.back()), top});
        top = static_cast<int>(open_.size()) - 1;
      } else if (walker.open.size() < depth_) {
        top = open_[static_cast<size_t>(top)].parent;
      }
      depth_ = walker.open.size();
      ends_.push_back(walker.Position());
      tops_.push_back(top);
    }
  }

  std::string At(size_t limit) const {
    const size_t k = static_cast<size_t>(std::upper_bound(ends_.begin(), ends_.end(), limit) - ends_.begin());
    if (k == 0) return std::string();
    std::string prefix = text_.substr(0, ends_[k - 1]);
    for (int node = tops_[k - 1]; node >= 0; node = open_[static_cast<size_t>(node)].parent)
      prefix += "</" + open_[static_cast<size_t>(node)].name + ">";
    return prefix;
  }

 private:
  struct TOpen {
    std::string name;
    int parent;  // the element it is open within; -1 at the top
  };

  const std::string& text_;
  std::vector<TOpen> open_;  // every element opened, in text order
  std::vector<size_t> ends_;  // where each complete tag ends, ascending
  std::vector<int> tops_;     // the innermost element open after it; -1 for none
  size_t depth_ = 0;
};

// Parses the text. A damaged file (cut short by a crash, say, or with a tag of more
// attributes than a parse takes) keeps what came before the damage: the longest run
// of whole tags that parses once its open elements are closed. Returns false when
// the text was damaged.
bool ParseSalvaging(const std::string& text, tinyxml2::XMLDocument& doc) {
  if (LoadXmlText(text.data(), text.size(), &doc)) return true;
  // The parse of a prefix succeeds up to the first damage and fails after it, so a
  // binary search over the cut finds the last good one. A file cut short, the usual
  // damage, is found at once: every cut before its end parses.
  const CClosedPrefixes prefixes(text);
  size_t good = 0;
  size_t bad = text.size();
  if (bad > 1) {
    const std::string all = prefixes.At(bad - 1);
    if (LoadXmlText(all.data(), all.size(), &doc)) return false;
    bad -= 1;
  }
  while (bad - good > 1) {
    const size_t mid = good + (bad - good) / 2;
    const std::string prefix = prefixes.At(mid);
    if (LoadXmlText(prefix.data(), prefix.size(), &doc)) {
      good = mid;
    } else {
      bad = mid;
    }
  }
  const std::string prefix = prefixes.At(good);
  if (!LoadXmlText(prefix.data(), prefix.size(), &doc)) doc.Clear();
  return false;
}

// The file's bytes with line ends made "\n", as the XML loader does for files.
// False when the file cannot be opened or read, or is too large to be ours.
bool ReadSettingsText(const std::u16string& path, std::string& text) {
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  if (fseeko(file.file, 0, SEEK_END) != 0) return false;
  const off_t length = ftello(file.file);
  if (length < 0 || length > kMaxFileBytes || !file.SeekSet()) return false;
  std::string raw(static_cast<size_t>(length), '\0');
  if (length > 0 && !file.Read(raw.data(), static_cast<int>(length))) return false;
  text.clear();
  text.reserve(raw.size());
  for (size_t i = 0; i < raw.size(); ++i) {
    if (raw[i] == '\r') {
      text.push_back('\n');
      if (i + 1 < raw.size() && raw[i + 1] == '\n') ++i;
    } else {
      text.push_back(raw[i]);
    }
  }
  return true;
}

// Reads one value element; false for an unknown type word or a malformed number.
bool ReadValue(const tinyxml2::XMLElement& element, CConfigValue& value) {
  const std::string type = Attribute(&element, "type");
  const std::string text = Attribute(&element, "value");
  const std::string name = element.Name();
  if (type == "bool") {
    value.SetBool(name, text == "true");
  } else if (type == "str") {
    value.SetStr(name, text);
  } else if (type == "real") {
    double real = 0.0;
    if (!text.empty() && !ParseNumber(text, real)) return false;
    value.SetReal(name, real);
  } else if (type == "num") {
    int number = 0;
    if (!text.empty() && !ParseNumber(text, number)) return false;
    value.SetNum(name, number);
  } else {
    return false;
  }
  return true;
}

// Reals are written in their shortest form that reads back to the same double.
std::string RealText(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

// Where each folder and value of the store is, for merging a file into it: the
// same places SetFolder and SetValue find (the first of a name), found in one step
// each, so that a file of many values merges in time proportional to its size. An
// index of a folder's values is made when the file first names that folder.
class CMergeIndex {
 public:
  explicit CMergeIndex(CConfigFile& config) : config_(config) {
    for (size_t f = 0; f < config.folders.size(); ++f) folders_.emplace(config.folders[f], f);
  }

  // The folder's index, appending it when the store has none of that name.
  size_t Folder(const std::string& name) {
    const auto [at, added] = folders_.emplace(name, config_.folders.size());
    if (added) {
      config_.folders.push_back(name);
      config_.values.emplace_back();
    }
    return at->second;
  }

  // As SetValue: replaces the folder's value of that name in its place, or appends it.
  void Set(size_t folder, const CConfigValue& value) {
    std::vector<CConfigValue>& list = config_.values[folder];
    auto [names, made] = values_.try_emplace(folder);
    if (made) {
      for (size_t v = 0; v < list.size(); ++v) names->second.emplace(list[v].name, v);
    }
    const auto [at, added] = names->second.emplace(value.name, list.size());
    if (added) {
      list.push_back(value);
    } else {
      list[at->second] = value;
    }
  }

 private:
  CConfigFile& config_;
  std::unordered_map<std::string, size_t> folders_;
  std::unordered_map<size_t, std::unordered_map<std::string, size_t>> values_;
};

}  // namespace

bool CConfigFile::FolderExists(const std::string& folder, int& index) const {
  for (size_t i = 0; i < folders.size(); ++i) {
    if (folders[i] == folder) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

bool CConfigFile::ValueExists(const std::vector<CConfigValue>& list, const std::string& name, int& index) {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i].name == name) {
      index = static_cast<int>(i);
      return true;
    }
  }
  return false;
}

int CConfigFile::SetFolder(const std::string& folder) {
  int index = 0;
  if (FolderExists(folder, index)) return index;
  folders.push_back(folder);
  values.emplace_back();
  return static_cast<int>(folders.size()) - 1;
}

bool CConfigFile::RemoveFolder(const std::string& folder) {
  int index = 0;
  if (!FolderExists(folder, index)) return false;
  folders.erase(folders.begin() + index);
  values.erase(values.begin() + index);
  return true;
}

bool CConfigFile::RemoveValue(const std::string& folder, const std::string& name) {
  int f = 0, v = 0;
  if (!FolderExists(folder, f)) return false;
  std::vector<CConfigValue>& list = values[static_cast<size_t>(f)];
  if (!ValueExists(list, name, v)) return false;
  list.erase(list.begin() + v);
  return true;
}

bool CConfigFile::GetValue(const std::string& folder, const std::string& name, CConfigValue*& value) {
  const CConfigValue* found = nullptr;
  if (!static_cast<const CConfigFile&>(*this).GetValue(folder, name, found)) return false;
  value = const_cast<CConfigValue*>(found);
  return true;
}

bool CConfigFile::GetValue(const std::string& folder, const std::string& name,
                           const CConfigValue*& value) const {
  int f = 0, v = 0;
  if (!FolderExists(folder, f)) return false;
  const std::vector<CConfigValue>& list = values[static_cast<size_t>(f)];
  if (!ValueExists(list, name, v)) return false;
  value = &list[static_cast<size_t>(v)];
  return true;
}

bool CConfigFile::SetValue(const std::string& folder, const CConfigValue& value) {
  std::vector<CConfigValue>& list = values[static_cast<size_t>(SetFolder(folder))];
  int v = 0;
  if (ValueExists(list, value.name, v)) {
    list[static_cast<size_t>(v)] = value;
    return false;
  }
  list.push_back(value);
  return true;
}

bool CConfigFile::Open(const std::u16string& path) {
  bool unreadable = false;
  // An unreadable or foreign file is left alone without complaint, as a missing one.
  return LoadText(path, &unreadable) != TSettingsFileState::Damaged || unreadable;
}

TSettingsFileState CConfigFile::Load(const std::u16string& path) { return LoadText(path, nullptr); }

TSettingsFileState CConfigFile::LoadText(const std::u16string& path, bool* unreadable) {
  std::string text;
  if (!ReadSettingsText(path, text)) {
    if (!IsFileExists(path)) return TSettingsFileState::Absent;
    if (unreadable) *unreadable = true;
    return TSettingsFileState::Damaged;
  }
  if (NestingTooDeep(text)) return TSettingsFileState::Damaged;
  tinyxml2::XMLDocument doc;
  // An empty file holds nothing to read, as a missing one.
  bool whole = ParseSalvaging(text, doc) || doc.ErrorID() == tinyxml2::XML_ERROR_EMPTY_DOCUMENT;
  if (text.find_first_not_of(" \t\n") == std::string::npos) return TSettingsFileState::Read;

  const tinyxml2::XMLElement* root = doc.FirstChildElement(rootName.c_str());
  if (!root) {
    if (!whole) return TSettingsFileState::Damaged;
    return doc.RootElement() ? TSettingsFileState::Foreign : TSettingsFileState::Damaged;
  }

  CMergeIndex merge(*this);
  for (const tinyxml2::XMLElement* folder = root->FirstChildElement(); folder; folder = folder->NextSiblingElement()) {
    const size_t f = merge.Folder(folder->Name());
    for (const tinyxml2::XMLElement* item = folder->FirstChildElement(); item; item = item->NextSiblingElement()) {
      CConfigValue value;
      if (ReadValue(*item, value)) {
        merge.Set(f, value);
      } else {
        whole = false;
      }
    }
  }
  return whole ? TSettingsFileState::Read : TSettingsFileState::Damaged;
}

bool CConfigFile::Save(const std::u16string& path) const {
  tinyxml2::XMLDocument doc;
  doc.InsertEndChild(doc.NewDeclaration("xml version=\"1.0\" encoding=\"UTF-8\""));
  tinyxml2::XMLElement* root = doc.NewElement(rootName.c_str());
  doc.InsertEndChild(root);
  for (size_t f = 0; f < folders.size(); ++f) {
    if (!IsXmlName(folders[f])) continue;
    tinyxml2::XMLElement* folder = doc.NewElement(folders[f].c_str());
    root->InsertEndChild(folder);
    for (const CConfigValue& value : values[f]) {
      if (!IsXmlName(value.name)) continue;
      tinyxml2::XMLElement* item = doc.NewElement(value.name.c_str());
      folder->InsertEndChild(item);
      const char* word = TypeWord(value.type);
      if (!word) continue;
      item->SetAttribute("type", word);
      switch (value.type) {
        case CConfigValue::TypeBool: item->SetAttribute("value", value.flag ? "true" : "false"); break;
        case CConfigValue::TypeStr: item->SetAttribute("value", value.text.c_str()); break;
        case CConfigValue::TypeReal: item->SetAttribute("value", RealText(value.real).c_str()); break;
        default: item->SetAttribute("value", value.number); break;
      }
    }
  }
  return XmlSaveFile(doc, path);
}

void ConfigSetNum(CConfigFile& config, const std::string& folder, const std::string& name, int value) {
  CConfigValue v;
  v.SetNum(name, value);
  config.SetValue(folder, v);
}

void ConfigSetReal(CConfigFile& config, const std::string& folder, const std::string& name, double value) {
  CConfigValue v;
  v.SetReal(name, value);
  config.SetValue(folder, v);
}

void ConfigSetBool(CConfigFile& config, const std::string& folder, const std::string& name, bool value) {
  CConfigValue v;
  v.SetBool(name, value);
  config.SetValue(folder, v);
}

void ConfigSetStr(CConfigFile& config, const std::string& folder, const std::string& name,
                  const std::string& value) {
  CConfigValue v;
  v.SetStr(name, value);
  config.SetValue(folder, v);
}

void ConfigSetStrSJIS(CConfigFile& config, const std::string& folder, const std::string& name,
                      const std::string& value) {
  CConfigValue v;
  v.SetStrSJIS(name, value);
  config.SetValue(folder, v);
}

void ConfigSetStrW(CConfigFile& config, const std::string& folder, const std::string& name,
                   const std::u16string& value) {
  CConfigValue v;
  v.SetStrW(name, value);
  config.SetValue(folder, v);
}

void ConfigSetStrN(CConfigFile& config, const std::string& folder, const std::string& name,
                   const std::u16string& value) {
  ConfigSetStrW(config, folder, name, value);
}

namespace {

const CConfigValue* Find(const CConfigFile& config, const std::string& folder, const std::string& name,
                         int32_t type) {
  const CConfigValue* value = nullptr;
  if (!config.GetValue(folder, name, value) || value->type != type) return nullptr;
  return value;
}

}  // namespace

bool ConfigGetNum(const CConfigFile& config, const std::string& folder, const std::string& name, int& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeNum);
  if (!v) return false;
  value = v->number;
  return true;
}

bool ConfigGetReal(const CConfigFile& config, const std::string& folder, const std::string& name,
                   double& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeReal);
  if (!v) return false;
  value = v->real;
  return true;
}

bool ConfigGetBool(const CConfigFile& config, const std::string& folder, const std::string& name,
                   bool& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeBool);
  if (!v) return false;
  value = v->flag;
  return true;
}

bool ConfigGetStr(const CConfigFile& config, const std::string& folder, const std::string& name,
                  std::string& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeStr);
  if (!v) return false;
  value = v->text;
  return true;
}

bool ConfigGetStrSJIS(const CConfigFile& config, const std::string& folder, const std::string& name,
                      std::string& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeStr);
  if (!v) return false;
  value = utf8_to_sjis(v->text);
  return true;
}

bool ConfigGetStrW(const CConfigFile& config, const std::string& folder, const std::string& name,
                   std::u16string& value) {
  const CConfigValue* v = Find(config, folder, name, CConfigValue::TypeStr);
  if (!v) return false;
  value = utf8_to_unicode(v->text);
  return true;
}

bool ConfigGetStrN(const CConfigFile& config, const std::string& folder, const std::string& name,
                   std::u16string& value) {
  return ConfigGetStrW(config, folder, name, value);
}

bool ConfigRemoveValue(CConfigFile& config, const std::string& folder, const std::string& name) {
  return config.RemoveValue(folder, name);
}

bool ConfigRemoveFolder(CConfigFile& config, const std::string& folder) { return config.RemoveFolder(folder); }

}  // namespace sarn
