#include "engine/imageio/image_file_writer.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace sarn {
namespace {
// Large enough that the file layer sees few calls, small beside any image.
constexpr size_t kBlockBytes = size_t(1) << 20;
}  // namespace

bool CImageFileWriter::Open(const std::u16string& path) {
  block_.clear();
  block_.reserve(kBlockBytes);
  ok_ = file_.Open(path);
  return ok_;
}

bool CImageFileWriter::Flush() {
  size_t done = 0;
  while (ok_ && done < block_.size()) {
    const size_t n = std::min<size_t>(block_.size() - done, std::numeric_limits<int>::max());
    ok_ = file_.seek.Write(block_.data() + done, static_cast<int>(n));
    done += n;
  }
  block_.clear();
  return ok_;
}

uint8_t* CImageFileWriter::Reserve(size_t n) {
  if (block_.size() + n > kBlockBytes && !block_.empty()) Flush();
  const size_t at = block_.size();
  block_.resize(at + n);
  return block_.data() + at;
}

bool CImageFileWriter::Put(const void* data, size_t n) {
  if (n) std::memcpy(Reserve(n), data, n);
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
