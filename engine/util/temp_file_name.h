#pragma once
// Names of the temporary files that saves write beside their targets. Every save
// gets a name of its own, so two saves (of one process or of two) never share one,
// and the name marks the file as ours, so that one left by a killed save can later
// be told apart from anybody else's file and removed.

#include <string>
#include <string_view>

namespace sarn {

// "<folder>.<target name>.<pid>-<counter>-<random>.tavrik-tmp". `folder` ends in '/'
// or is empty for the current folder. A long target name is cut short (at a
// character boundary) so that the whole name stays within the system's limit.
std::string TempFileName(const std::string& folder, std::string_view targetName);

// True when `name` (without a folder) has exactly the form TempFileName gives; then
// *pid is the process that made it.
bool ParseTempFileName(std::string_view name, int* pid);

}  // namespace sarn
