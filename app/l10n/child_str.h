#pragma once
// The canvas window's message table in the user-interface languages: its questions
// about saving and closing, a status-bar suffix, its context-menu captions and the
// texts of its transform bar.

#include <string>

namespace sarn {

constexpr int kChildStrCount = 38;

// The text of the id in the current UI language (SLocale); empty for an id without
// text in that language and for any other language index.
std::u16string ChildStr(int id);
// The English text of the id; empty when there is none.
std::u16string ChildStrEnglish(int id);

}  // namespace sarn
