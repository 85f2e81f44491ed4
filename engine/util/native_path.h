#pragma once
// Wide engine paths to the bytes the operating system takes (UTF-8).

#include <string>

namespace sarn {

// The UTF-8 form of the path. False for an empty path or one holding a NUL unit,
// which the system calls would silently cut short.
bool ToNativePath(const std::u16string& path, std::string& native);

}  // namespace sarn
