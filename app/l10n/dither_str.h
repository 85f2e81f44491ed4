#pragma once
// The binarisation dialog's style list in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string DitherStr(int id);

}  // namespace sarn
