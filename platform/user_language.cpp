/*
 * Maps a POSIX locale name to a Windows language id by lower-casing it, dropping the codeset and
 * modifier, and splitting the language from the territory; the name comes from the environment
 * unless a test source is installed.
 */
#include "platform/user_language.h"

#include <cstdlib>
#include <cstring>

namespace sarn {

namespace {

TLangIdSource g_source = nullptr;

std::string Lower(std::string s) {
  for (char& c : s) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return s;
}

}  // namespace

uint16_t LangIdOfLocaleName(const std::string& name) {
  // language[_territory][.codeset][@modifier]
  const std::string base = Lower(name.substr(0, name.find_first_of(".@")));
  const size_t sep = base.find_first_of("_-");
  const std::string language = base.substr(0, sep);
  const std::string territory = sep == std::string::npos ? std::string() : base.substr(sep + 1);
  if (language == "ja") return kLangIdJapanese;
  if (language == "zh") {
    if (territory == "tw") return kLangIdChineseTaiwan;
    if (territory == "cn") return kLangIdChinesePrc;
    if (territory == "hk") return kLangIdChineseHongKong;
    if (territory == "sg") return kLangIdChineseSingapore;
    if (territory == "mo") return kLangIdChineseMacao;
  }
  // Chinese with no territory or an unlisted one also ends here.
  return kLangIdEnglishUs;
}

std::string UserLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value && *value) return value;
  }
  return {};
}

uint16_t UserDefaultLangID() { return g_source ? g_source() : LangIdOfLocaleName(UserLocaleName()); }

void SetUserLangIdSource(TLangIdSource source) { g_source = source; }

}  // namespace sarn
