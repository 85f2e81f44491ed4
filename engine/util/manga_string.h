#pragma once
// The engine's own user-visible texts in three languages, picked by one process-wide
// UI language index, with up to three positional parameters ("%0", "%1", "%2").

#include <string>

namespace sarn {

// Message id 0..111. The ids are known by number: callers write TMangaString(98 + mode)
// and the like, so no enumerator names are given.
enum TMangaString : int {};

constexpr int kMangaStringCount = 112;

// UI language indices.
constexpr int kLocaleJapanese = 0;
constexpr int kLocaleEnglish = 1;
constexpr int kLocaleChinese = 2;

// The message in the current language with the parameters filled in. Any language
// index other than 1 or 2 gives Japanese.
std::u16string S(TMangaString id);

// The raw table text of one language; empty for an id outside 0..111.
std::u16string S_JPN(TMangaString id);
std::u16string S_EN(TMangaString id);
std::u16string S_CH(TMangaString id);

// Sets parameter 0, 1 or 2; any other index is ignored. Parameters keep their value
// until they are set again.
void SParam(int index, const std::u16string& text);

// Replaces the first "%0", the first "%1" and the first "%2" of the text by the
// parameters, in one pass: markers inside a parameter are left as they are.
void SReplace(std::u16string& text);

// The UI language index (0 Japanese, 1 English, 2 Simplified Chinese); not checked.
void SetSLocale(int locale);
int SLocale();

}  // namespace sarn
