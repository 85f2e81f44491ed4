/*
 * Writes PSD output through a CAtomicFile: Put appends, PutAt patches bytes below pos_ and returns
 * to the end, and Extend lengthens the file. Any failure clears ok_, which stops later writes and
 * makes Commit discard the file instead of committing it.
 */
#include "engine/imageio/psd_file_out.h"

#include <climits>
#include <cstdio>

#include <unistd.h>

namespace sarn {

bool CPSDFileOut::Open(const std::u16string& path) {
  ok_ = file_.Open(path);
  if (ok_ && file_.Stream()) setvbuf(file_.Stream(), nullptr, _IOFBF, 1 << 20);
  pos_ = 0;
  return ok_;
}

void CPSDFileOut::Put(const void* data, size_t n) {
  const auto* p = static_cast<const uint8_t*>(data);
  while (ok_ && n > 0) {
    // The count is passed as an int, so large buffers go in pieces of at most INT_MAX / 2 bytes.
    const int chunk = static_cast<int>(std::min<size_t>(n, INT_MAX / 2));
    if (!file_.seek.Write(p, chunk)) ok_ = false;
    p += chunk;
    n -= static_cast<size_t>(chunk);
    pos_ += static_cast<uint64_t>(chunk);
  }
}

void CPSDFileOut::PutAt(uint64_t offset, const void* data, size_t n) {
  if (n == 0) return;
  FILE* f = file_.Stream();
  // Only bytes already written may be patched: with pos_ at 100, four bytes at offset 97 fail.
  if (!ok_ || !f || offset + n > pos_) {
    ok_ = false;
    return;
  }
  if (fseeko(f, static_cast<off_t>(offset), SEEK_SET) != 0 || fwrite(data, n, 1, f) != 1 ||
      fseeko(f, 0, SEEK_END) != 0) {
    ok_ = false;
  }
}

void CPSDFileOut::PutAt32(uint64_t offset, uint32_t v) {
  const uint8_t b[4] = {uint8_t(v >> 24), uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)};
  PutAt(offset, b, 4);
}

void CPSDFileOut::Extend(uint64_t n) {
  FILE* f = file_.Stream();
  // The stream is flushed first so that ftruncate sees every buffered byte.
  if (!ok_ || !f || fflush(f) != 0 || ftruncate(fileno(f), static_cast<off_t>(pos_ + n)) != 0 ||
      fseeko(f, 0, SEEK_END) != 0) {
    ok_ = false;
    return;
  }
  pos_ += n;
}

bool CPSDFileOut::Commit() {
  if (!ok_) {
    file_.Discard();
    return false;
  }
  return file_.Commit();
}

}  // namespace sarn
