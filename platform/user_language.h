#pragma once
// The user's default language as a Windows language id (LANGID), made from the
// POSIX locale of the process: the automatic language choice compares these ids.

#include <cstdint>
#include <string>

namespace sarn {

constexpr uint16_t kLangIdChineseTaiwan = 0x0404;
constexpr uint16_t kLangIdChinesePrc = 0x0804;
constexpr uint16_t kLangIdChineseHongKong = 0x0C04;
constexpr uint16_t kLangIdChineseSingapore = 0x1004;
constexpr uint16_t kLangIdChineseMacao = 0x1404;
constexpr uint16_t kLangIdJapanese = 0x0411;
constexpr uint16_t kLangIdEnglishUs = 0x0409;

// The id of a locale name such as "ja_JP.UTF-8" or "zh_TW@variant": the Chinese
// regions TW, CN, HK, SG and MO and Japanese have their own ids; every other name
// (empty, "C", "POSIX", other languages) is US English.
uint16_t LangIdOfLocaleName(const std::string& name);

// The locale name that decides the language of messages: the first non-empty of
// LC_ALL, LC_MESSAGES and LANG; empty when none is set.
std::string UserLocaleName();

// The user's default language id: by default the id of UserLocaleName().
uint16_t UserDefaultLangID();

// Replaces where UserDefaultLangID() comes from (tests); null restores the default.
using TLangIdSource = uint16_t (*)();
void SetUserLangIdSource(TLangIdSource source);

}  // namespace sarn
