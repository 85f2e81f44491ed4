#include "engine/imageio/byte_source.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "engine/util/file_open.h"
#include "engine/util/native_path.h"

namespace sarn {

CByteSource::~CByteSource() { Close(); }

void CByteSource::Close() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  mem_ = nullptr;
  size_ = 0;
}

bool CByteSource::OpenFile(const std::u16string& path) {
  Close();
  std::string native;
  if (!ToNativePath(path, native)) return false;
  // Only a regular file, and never a wait on a pipe's open.
  const int fd = OpenRegularFile(native);
  if (fd < 0) return false;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    close(fd);
    return false;
  }
  fd_ = fd;
  size_ = static_cast<uint64_t>(st.st_size);
  // Readers go through the file front to back.
  posix_fadvise(fd_, 0, 0, POSIX_FADV_SEQUENTIAL);
  return true;
}

void CByteSource::OpenMem(const uint8_t* data, size_t size) {
  Close();
  mem_ = data;
  size_ = data ? size : 0;
}

bool CByteSource::ReadAt(uint64_t offset, void* buffer, size_t n) const {
  if (offset > size_ || n > size_ - offset) return false;
  if (n == 0) return true;
  if (mem_) {
    std::memcpy(buffer, mem_ + offset, n);
    return true;
  }
  if (fd_ < 0) return false;
  auto* out = static_cast<uint8_t*>(buffer);
  while (n > 0) {
    const ssize_t got = pread(fd_, out, n, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    // A file that shrank under us reads short: a failure like any other.
    if (got <= 0) return false;
    out += got;
    offset += static_cast<uint64_t>(got);
    n -= static_cast<size_t>(got);
  }
  return true;
}

}  // namespace sarn
