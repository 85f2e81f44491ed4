#pragma once
// The border drawing dialog's position list in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string SelectBorderStr(int id);

}  // namespace sarn
