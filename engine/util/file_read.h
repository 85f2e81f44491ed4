#pragma once
// A whole file (or a block of memory) copied into one buffer, so that parsers can
// work from memory.

#include <cstdint>
#include <string>
#include <vector>

namespace sarn {

class CFileRead {
 public:
  // Reads the whole regular file. False, keeping the previous content, when the
  // file is missing, not a regular file, empty, cannot be opened or read whole, or
  // does not fit in memory.
  bool Open(const std::u16string& path);
  // Copies `length` bytes from data (nothing for a length of 0). False, keeping the
  // previous content, when data is null with a non-zero length or the copy does not
  // fit in memory.
  bool OpenMem(const void* data, uint64_t length);

  // The content; size always equals buffer.size().
  std::vector<uint8_t> buffer;
  uint64_t size = 0;
};

}  // namespace sarn
