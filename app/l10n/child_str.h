#pragma once
// The canvas window's message table in the user-interface languages.

#include <string>

namespace sarn {

constexpr int kChildStrCount = 38;

// The text of the id in the current UI language (SLocale); ids without a text of
// their own in that language give the English text, ids without any text are empty.
std::u16string ChildStr(int id);
// The English text of the id; empty when there is none.
std::u16string ChildStrEnglish(int id);

}  // namespace sarn
