#pragma once
// The rasterize option dialog's colour depths in the user-interface languages: 0 colour, 1 grey.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string RasterizeOptionStr(int id);

}  // namespace sarn
