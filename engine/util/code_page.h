#pragma once
// Conversions between the string kinds of the engine: UTF-8 narrow strings, UTF-16
// wide strings, and narrow strings in the "ANSI" code page (932, Shift-JIS) or the
// OEM code page (437). Text that a code page cannot hold becomes '?'; malformed
// input (bad UTF-8, unpaired surrogates, invalid code-page bytes) becomes U+FFFD on
// the way to UTF-16 and '?' on the way to a code page. Nothing here fails or throws.

#include <string>

namespace sarn {

// Narrow inputs are read up to their first NUL byte and wide inputs up to their
// first NUL unit, except by unicode_to_utf8 and ConvertStr, which take the whole string.
std::string sjis_to_utf8(std::string text);
std::string utf8_to_sjis(std::string text);
std::u16string sjis_to_unicode(std::string text);
std::string unicode_to_sjis(std::u16string text);
std::string unicode_to_utf8(std::u16string text);
std::u16string utf8_to_unicode(std::string text);
// The windows' string type is UTF-16 as well; this is utf8_to_unicode under the
// name the window code uses.
std::u16string ToUnicodeString(std::string text);
std::string utf16_to_mbs(std::u16string text);
std::u16string mbs_to_utf16(std::string text);
// Text taken from the windows on its way into the engine; returned unchanged.
std::u16string ConvertStr(std::u16string text);

// True when the byte is not the lead byte of a double-byte character of code page 932.
bool IsSingleChar(char c);
// True when any byte before the terminating NUL is such a lead byte (false for null).
bool IncludeMultiByte(const char* text);

}  // namespace sarn
