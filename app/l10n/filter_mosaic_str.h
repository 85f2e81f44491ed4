#pragma once
// The mosaic dialog's shape names in the user-interface languages: 0 the selection
// first, 1 square cells kept.

#include <string>

namespace sarn {

constexpr int kFilterMosaicStrCount = 2;

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string FilterMosaicStr(int id);

}  // namespace sarn
