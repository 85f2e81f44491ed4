#pragma once
// The snap palette's caption head in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without text.
std::u16string AlignStr(int id);

}  // namespace sarn
