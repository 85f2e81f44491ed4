#pragma once
// The pattern name dialog's status texts (ids 0 and 1), shown while it checks the
// typed name: not a valid file name, or a file of that name already exists.

#include <string>

namespace sarn {

// The text of the id in the current UI language; empty for any other id.
std::u16string TextureNameStr(int id);

}  // namespace sarn
