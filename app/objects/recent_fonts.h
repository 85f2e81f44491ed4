#pragma once
// The shared list of the ten most recently used font faces, the most recent first.

#include <array>
#include <string>

namespace sarn {

using TRecentFonts = std::array<std::u16string, 10>;

// Moves the face to the top (the entries above its last place move down one), or
// puts it there and drops the tenth when it is not listed. Compared exactly; an
// empty face counts like any other.
void UpdateRecentFont(TRecentFonts* fonts, const std::u16string& face);

}  // namespace sarn
