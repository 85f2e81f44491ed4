#pragma once
// The colour balance dialog's modes in the user-interface languages: 0 mix, 1 add,
// 2 subtract.

#include <string>

namespace sarn {

constexpr int kFilterBalanceStrCount = 3;

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string FilterBalanceStr(int id);

}  // namespace sarn
