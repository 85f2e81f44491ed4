#pragma once
// The tool options palette's list items in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without text.
std::u16string ControlStr(int id);

}  // namespace sarn
