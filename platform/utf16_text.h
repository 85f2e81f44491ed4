#pragma once
// UTF-8 and UTF-16 conversions for the names fontconfig hands out and takes.

#include <string>

namespace sarn {

// Invalid sequences become U+FFFD.
std::u16string Utf8ToUtf16(const char* s);
// Unpaired surrogates become U+FFFD.
std::string Utf16ToUtf8(const std::u16string& s);

}  // namespace sarn
