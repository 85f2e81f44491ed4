#pragma once
// Small tests on files and folders by path, and the temporary folder. Paths are
// UTF-16 with '/' as the separator.

#include <cstdint>
#include <string>

namespace sarn {

// Size in bytes of an existing regular file; 0 when it cannot be opened (as for an
// empty file). Sizes of 4 GiB and more saturate at 0xFFFFFFFF.
uint32_t GetFileSize(const std::u16string& path);
// True when a directory search for path finds an entry (file or folder). '*' and
// '?' in the last name match as in a directory search. A path ending in '/' finds
// nothing.
bool IsFileExists(const std::u16string& path);
// Whether path (no wildcards) names a regular file, through symbolic links: what a
// document must be. A folder, a named pipe or a device is none.
bool IsRegularFile(const std::u16string& path);
// The same search, and the entry found is a folder.
bool IsFolderExists(const std::u16string& path);
// Deletes the file (never a folder); true on success.
bool NRemoveFile(const std::u16string& path);
// The user's temporary folder ($TMPDIR, else /tmp), ending in '/'.
std::u16string NTempPath();

}  // namespace sarn
