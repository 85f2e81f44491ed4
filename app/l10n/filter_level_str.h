#pragma once
// The Levels dialog's texts: the histogram choices (ids 0 and 1) and the name of the
// gamma read-out (id 2).

#include <string>

namespace sarn {

constexpr int kFilterLevelStrCount = 3;

// The text of the id in the current UI language; empty outside the ids.
std::u16string FilterLevelStr(int id);

}  // namespace sarn
