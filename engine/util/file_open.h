#pragma once
// Opening a file by a name read from somewhere (a project, the settings, a
// document) without ever waiting. For reading only a regular file opens: a named
// pipe, a device, a socket or a folder where a file was expected fails at once, as a
// missing file does, instead of blocking or reading without end. native is a path
// in the file system's own encoding.

#include <cstdio>
#include <string>

namespace sarn {

// A descriptor open for reading (close-on-exec, blocking reads), or -1 when the
// name cannot be opened or is not a regular file.
int OpenRegularFile(const std::string& native);
// The same as a C stream in binary mode, or null.
std::FILE* OpenRegularStream(const std::string& native);

// A binary stream open for writing, the file created or truncated, or null. A
// folder, a named pipe or a socket is refused (a pipe without reader at once); a
// device, such as a full disk's stand-in, is written.
std::FILE* OpenWritableStream(const std::string& native);

}  // namespace sarn
