#pragma once
// Taking wide paths apart. The folder delimiter is '/'.

#include <string>

namespace sarn {

// False for an empty name or one holding any of \ / : * ? < > |.
bool IsGoodFilename(const std::u16string& name);
// The part after the last '/'; the whole path when it holds none.
std::u16string GetFileName(const std::u16string& path);
// The part up to and including the last '/'; empty when it holds none.
std::u16string GetFileFolder(const std::u16string& path);
// From the last '.' of the file name to its end, dot included; empty without a dot.
std::u16string GetFileExt(const std::u16string& path);
// Replaces the extension of the file name (the new one carries its own dot). A path
// whose file name is empty or holds no dot is returned unchanged; a dot in a folder
// name is never taken for the extension's.
std::u16string ChangeFileExt(const std::u16string& path, const std::u16string& extension);
// The path with a '/' appended unless it already ends in one ("" gives "/").
std::u16string AddFolderDelimiter(const std::u16string& path);

}  // namespace sarn
