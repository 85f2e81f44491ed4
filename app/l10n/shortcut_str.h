#pragma once
// The key-binding editor's question in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string ShortcutStr(int id);

}  // namespace sarn
