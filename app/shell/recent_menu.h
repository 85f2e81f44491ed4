#pragma once
// The captions of the File menu's recent lists: an accelerator prefix before the
// path (1 to 9, 0, q, w, e, r, t, y for files; 1 to 8 for folders) and two spaces.

#include <string>

namespace sarn {

// "&1  " for index 0 ... "&9  ", "&0  ", "&q  ", "&w  ", "&e  ", "&r  ", "&t  ",
// "&y  "; empty outside 0 .. 15.
std::u16string RecentFilePrefix(int index);
// "&1  " ... "&8  "; empty outside 0 .. 7.
std::u16string RecentFolderPrefix(int index);

}  // namespace sarn
