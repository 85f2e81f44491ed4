#pragma once
// The swatch palette's caption while the pointer is over no swatch in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without text.
std::u16string PaletteStr(int id);

}  // namespace sarn
