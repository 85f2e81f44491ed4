#pragma once
// The comic page guide dialog's preset names in the user-interface languages:
// 0 professional, 1 self-published, 2 and 3 the same as two-page spreads.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string ObjectComicStr(int id);

}  // namespace sarn
