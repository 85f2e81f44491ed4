#include "engine/imageio/file_replace.h"

#include <algorithm>
#include <cerrno>

#include "engine/util/atomic_file.h"
#include "engine/util/memory_shortage.h"

namespace sarn {

namespace {
constexpr size_t kWritePiece = 1 << 16;
}  // namespace

bool WriteFileAtomic(const std::u16string& path, const uint8_t* bytes, size_t size) {
  if (!bytes && size) return false;
  CAtomicFile file;
  // A stream record or name that memory refuses leaves errno at ENOMEM: the save
  // then says memory ran out, not that the folder cannot be written.
  errno = 0;
  if (!file.Open(path)) {
    if (errno == ENOMEM) NoteMemoryShortage();
    return false;
  }
  size_t done = 0;
  while (done < size) {
    const int n = static_cast<int>(std::min(kWritePiece, size - done));
    if (!file.seek.Write(bytes + done, n)) {
      file.Discard();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return file.Commit();
}

bool WriteFileAtomic(const std::u16string& path, const std::vector<uint8_t>& bytes) {
  return WriteFileAtomic(path, bytes.data(), bytes.size());
}

}  // namespace sarn
