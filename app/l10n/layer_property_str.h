#pragma once
// The layer property dialog's texts: its halftone types (ids 0 .. 2) and its layer
// effects (ids 3 .. 5), in the user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without text.
std::u16string LayerPropertyStr(int id);

}  // namespace sarn
