#pragma once
// The main window's message table in the user-interface languages.

#include <string>

namespace sarn {

constexpr int kMainStrCount = 49;

// The text of the id in the current UI language (SLocale); empty for an id without
// text in that language and for any other language index.
std::u16string MainStr(int id);
// The English text of the id; empty when there is none.
std::u16string MainStrEnglish(int id);

}  // namespace sarn
