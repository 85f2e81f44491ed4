#pragma once
// The pattern name dialog's messages in the user-interface languages.

#include <string>

namespace sarn {

// 0 "Invalid file name", 1 "The file name exists"; empty for an id without text.
std::u16string TextureNameStr(int id);

}  // namespace sarn
