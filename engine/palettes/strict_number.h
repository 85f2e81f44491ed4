#pragma once
// Numbers read from the palettes' list files: the whole text must be one decimal
// number in the C locale, without spaces or trailing text; "nan" and "inf" are not
// numbers here, since no width, ratio or size can take them.

#include <cstdint>
#include <string>

namespace sarn {

bool StrictInt(const std::string& text, int32_t* value);
bool StrictDouble(const std::string& text, double* value);
// Empty text gives 0.
bool StrictDoubleOrEmpty(const std::string& text, double* value);

}  // namespace sarn
