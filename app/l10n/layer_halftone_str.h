#pragma once
// The halftone dialog's texts: its halftone types (ids 0 .. 2), in the
// user-interface languages.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for an id without text.
std::u16string LayerHalftoneStr(int id);

}  // namespace sarn
