#pragma once
// The new-canvas dialog's message table in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without
// text in that language.
std::u16string NewStr(int id);
// The English text of the id; empty when there is none.
std::u16string NewStrEnglish(int id);

}  // namespace sarn
