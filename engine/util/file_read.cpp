#include "engine/util/file_read.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>

#include "engine/util/file_open.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/native_path.h"

namespace sarn {
namespace {

// Closes a C stream when it goes out of scope.
struct CStreamCloser {
  FILE* file;
  ~CStreamCloser() {
    if (file) std::fclose(file);
  }
};

}  // namespace

bool CFileRead::Open(const std::u16string& path) {
  std::string native;
  if (!ToNativePath(path, native)) return false;
  // Only a regular file opens, and at once: a pipe named in a project never blocks.
  CStreamCloser stream{OpenRegularStream(native)};
  if (!stream.file) return false;
  // Size the block from the open stream, so the file cannot be swapped in between.
  struct stat st;
  if (fstat(fileno(stream.file), &st) != 0 || !S_ISREG(st.st_mode) || st.st_size <= 0) return false;
  const uint64_t length = static_cast<uint64_t>(st.st_size);
  if (length > std::numeric_limits<size_t>::max() / 2 || !BlockFits(length)) return false;
  std::vector<uint8_t> data;
  try {
    data.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(static_cast<uint64_t>(length));
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  // A file that shrank since its size was taken gives a short read: fail rather
  // than hand out a block whose tail is not the file's.
  if (std::fread(data.data(), 1, data.size(), stream.file) != data.size()) return false;
  buffer.swap(data);
  size = length;
  return true;
}

bool CFileRead::OpenMem(const void* data, uint64_t length) {
  if (length > 0 && !data) return false;
  if (length > std::numeric_limits<size_t>::max() / 2) return false;
  std::vector<uint8_t> copy;
  try {
    copy.resize(static_cast<size_t>(length));
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(static_cast<uint64_t>(length));
    return false;
  } catch (const std::length_error&) {
    return false;
  }
  if (length > 0) std::memcpy(copy.data(), data, static_cast<size_t>(length));
  buffer.swap(copy);
  size = length;
  return true;
}

}  // namespace sarn
