#pragma once
// The text style dialog's alignment names in the user-interface languages: 0 left,
// 1 centre, 2 right.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string ObjectTextStr(int id);

}  // namespace sarn
