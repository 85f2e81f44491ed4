#pragma once
// Display names of Windows virtual-key codes, the same in every interface language.

#include <cstdint>
#include <string>

namespace sarn {

// The name of a key code; the empty string for a code without a name.
std::u16string VKString(uint16_t virtualKey);

}  // namespace sarn
