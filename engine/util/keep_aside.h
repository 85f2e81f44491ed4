#pragma once
// Keeping a settings file that cannot be read as ours before it is written over:
// the bytes go to a new file beside it, so that nothing the user had is lost.

#include <ctime>
#include <string>

namespace sarn {

// Copies the file byte for byte to "<path>.<why>-YYYYMMDD-hhmmss" (local time of
// `now`, or of the call when null), adding "-2", "-3" ... when that name is taken:
// another file is never replaced. The copy is synced to disk before the call
// returns. Gives the new path, or the empty text when no copy could be made (the
// file cannot be read, the folder is not writable).
std::u16string KeepAside(const std::u16string& path, const std::string& why, const std::tm* now = nullptr);

}  // namespace sarn
