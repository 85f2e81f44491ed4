#pragma once
// The command categories of the key-binding editor in the user-interface languages.

#include <string>

namespace sarn {

// The category name of index 0-9 (File, Edit, Select, Filter, View, Snap, Color,
// Tool, Layer, Brush) in the current UI language (SLocale); empty for any other id.
std::u16string ShortcutMenuStr(int id);

}  // namespace sarn
