#include "engine/imageio/image_file_writer.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <limits>

#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {
// Large enough that the file layer sees few calls, small beside any image.
constexpr size_t kBlockBytes = size_t(1) << 20;
}  // namespace

bool CImageFileWriter::Open(const std::u16string& path) {
  used_ = 0;
  capacity_ = kBlockBytes;
  block_.reset(static_cast<uint8_t*>(NImageMalloc(capacity_)));
  ok_ = false;
  if (!block_) return false;
  // A stream record or name that memory refuses leaves errno at ENOMEM: the save
  // then says memory ran out, not that the folder cannot be written.
  errno = 0;
  ok_ = file_.Open(path);
  if (!ok_ && errno == ENOMEM) NoteMemoryShortage();
  return ok_;
}

bool CImageFileWriter::Flush() {
  size_t done = 0;
  while (ok_ && done < used_) {
    const size_t n = std::min<size_t>(used_ - done, std::numeric_limits<int>::max());
    ok_ = file_.seek.Write(block_.get() + done, static_cast<int>(n));
    done += n;
  }
  used_ = 0;
  return ok_;
}

uint8_t* CImageFileWriter::Reserve(size_t n) {
  if (!ok_) return nullptr;
  if (used_ + n > capacity_ && !Flush()) return nullptr;
  if (n > capacity_) {
    block_.reset(static_cast<uint8_t*>(NImageMalloc(n)));
    capacity_ = block_ ? n : 0;
    if (!block_) {
      ok_ = false;
      return nullptr;
    }
  }
  uint8_t* at = block_.get() + used_;
  used_ += n;
  return at;
}

bool CImageFileWriter::Put(const void* data, size_t n) {
  if (n == 0) return ok_;
  uint8_t* at = Reserve(n);
  if (at) std::memcpy(at, data, n);
  return ok_;
}

bool CImageFileWriter::Commit() {
  if (!Flush()) {
    file_.Discard();
    return false;
  }
  return file_.Commit();
}

}  // namespace sarn
