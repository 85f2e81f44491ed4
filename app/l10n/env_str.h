#pragma once
// The preferences dialog's status-line texts and list items in the user-interface
// languages: 0 bad folder name, 1 and 2 the thumbnail folder option on and off, 3 and
// 4 the pen tail's two uses, 5 and 6 the drag zoom kinds, 7 and 8 its directions.

#include <string>

namespace sarn {

// The text of the id in the current UI language (SLocale); empty for any other id.
std::u16string EnvStr(int id);

}  // namespace sarn
