#include "engine/util/config_file.h"

#include <sys/stat.h>
#include <unistd.h>

#include <tinyxml.h>

#include <charconv>
#include <cstdio>
#include <memory>

#include "engine/util/code_page.h"
#include "engine/util/file_seek.h"
#include "engine/util/native_path.h"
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

// An upper bound of the element nesting of the text: comments, CDATA, declarations
// and quoted attribute text are stepped over; every other '<' that does not close
// or close itself opens a level.
bool NestingTooDeep(const std::string& text) {
  int depth = 0;
  size_t i = 0;
  const size_t n = text.size();
  auto skipPast = [&](const char* end) {
    const size_t at = text.find(end, i);
    i = at == std::string::npos ? n : at + std::char_traits<char>::length(end);
  };
  while (i < n) {
    if (text[i] != '<') {
      ++i;
      continue;
    }
    if (text.compare(i, 4, "<!--") == 0) {
      skipPast("-->");
    } else if (text.compare(i, 9, "<![CDATA[") == 0) {
      skipPast("]]>");
    } else if (text.compare(i, 2, "<?") == 0) {
      skipPast("?>");
    } else if (text.compare(i, 2, "<!") == 0) {
      skipPast(">");
    } else if (text.compare(i, 2, "</") == 0) {
      if (depth > 0) --depth;
      skipPast(">");
    } else {
      char quote = 0;
      char previous = 0;
      ++i;
      while (i < n && (quote || text[i] != '>')) {
        if (quote) {
          if (text[i] == quote) quote = 0;
        } else if (text[i] == '"' || text[i] == '\'') {
          quote = text[i];
        }
        previous = text[i];
        ++i;
      }
      ++i;
      if (previous != '/' && ++depth > kMaxDepth) return true;
    }
  }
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
bool ReadValue(const TiXmlElement& element, CConfigValue& value) {
  const std::string type = Attribute(&element, "type");
  const std::string text = Attribute(&element, "value");
  const std::string& name = element.ValueStr();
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

const TiXmlElement* LastChildElement(const TiXmlNode* node) {
  const TiXmlElement* last = nullptr;
  for (const TiXmlElement* e = node->FirstChildElement(); e; e = e->NextSiblingElement()) last = e;
  return last;
}

// The parser stops at the damage of a damaged file, keeping the element it was in
// with whatever attributes it had read so far; that value element is not to be
// trusted (a cut-off value would read as empty). Null when there is none.
const TiXmlElement* CutValueElement(const TiXmlDocument& doc, const TiXmlElement* root) {
  if (!doc.Error() || LastChildElement(&doc) != root) return nullptr;
  const TiXmlElement* folder = LastChildElement(root);
  return folder ? LastChildElement(folder) : nullptr;
}

// Reals are written in their shortest form that reads back to the same double.
std::string RealText(double value) {
  char buf[64];
  const auto r = std::to_chars(buf, buf + sizeof buf, value);
  return std::string(buf, r.ptr);
}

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
  std::string text;
  if (!ReadSettingsText(path, text)) return true;
  if (NestingTooDeep(text)) return false;
  TiXmlDocument doc;
  // Of a damaged file, the elements parsed before the damage are used.
  doc.Parse(text.c_str(), nullptr, TIXML_DEFAULT_ENCODING);

  const TiXmlElement* root = doc.FirstChildElement();
  while (root && root->ValueStr() != rootName) root = root->NextSiblingElement();
  if (!root) return true;

  const TiXmlElement* cut = CutValueElement(doc, root);
  bool result = true;
  for (const TiXmlElement* folder = root->FirstChildElement(); folder; folder = folder->NextSiblingElement()) {
    const std::string& folderName = folder->ValueStr();
    SetFolder(folderName);
    for (const TiXmlElement* item = folder->FirstChildElement(); item; item = item->NextSiblingElement()) {
      if (item == cut) {
        result = false;
        continue;
      }
      CConfigValue value;
      if (ReadValue(*item, value)) {
        SetValue(folderName, value);
      } else {
        result = false;
      }
    }
  }
  return result;
}

bool CConfigFile::Save(const std::u16string& path) const {
  TiXmlDocument doc;
  doc.LinkEndChild(new TiXmlDeclaration("1.0", "UTF-8", ""));
  TiXmlElement* root = new TiXmlElement(rootName);
  doc.LinkEndChild(root);
  for (size_t f = 0; f < folders.size(); ++f) {
    if (!IsXmlName(folders[f])) continue;
    TiXmlElement* folder = new TiXmlElement(folders[f]);
    root->LinkEndChild(folder);
    for (const CConfigValue& value : values[f]) {
      if (!IsXmlName(value.name)) continue;
      TiXmlElement* item = new TiXmlElement(value.name);
      folder->LinkEndChild(item);
      const char* word = TypeWord(value.type);
      if (!word) continue;
      item->SetAttribute("type", word);
      switch (value.type) {
        case CConfigValue::TypeBool: item->SetAttribute("value", value.flag ? "true" : "false"); break;
        case CConfigValue::TypeStr: item->SetAttribute(std::string("value"), value.text); break;
        case CConfigValue::TypeReal: item->SetAttribute(std::string("value"), RealText(value.real)); break;
        default: item->SetAttribute("value", value.number); break;
      }
    }
  }

  std::string native;
  if (!ToNativePath(path, native)) return false;
  const std::u16string tempPath = path + u".tmp";
  std::string nativeTemp;
  if (!ToNativePath(tempPath, nativeTemp)) return false;

  CFileSeek file;
  if (!file.OpenWrite(tempPath)) return false;
  bool ok = doc.SaveFile(file.file);
  ok = ok && std::fflush(file.file) == 0 && !std::ferror(file.file) && fsync(fileno(file.file)) == 0;
  // Keep the permissions of the file being replaced.
  struct stat st;
  if (ok && stat(native.c_str(), &st) == 0) fchmod(fileno(file.file), st.st_mode & 07777);
  FILE* stream = file.file;
  file.file = nullptr;
  ok = std::fclose(stream) == 0 && ok;
  ok = ok && std::rename(nativeTemp.c_str(), native.c_str()) == 0;
  if (!ok) std::remove(nativeTemp.c_str());
  return ok;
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
