#pragma once
// The key-capture dialog's duplicate notice in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string ShortcutInputStr(int id);

}  // namespace sarn
