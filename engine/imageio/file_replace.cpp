#include "engine/imageio/file_replace.h"

#include <algorithm>

#include "engine/util/atomic_file.h"

namespace sarn {

namespace {
constexpr size_t kWritePiece = 1 << 16;
}  // namespace

bool WriteFileAtomic(const std::u16string& path, const uint8_t* bytes, size_t size) {
  if (!bytes && size) return false;
  CAtomicFile file;
  if (!file.Open(path)) return false;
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
