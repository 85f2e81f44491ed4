#include "engine/files/packer_encode.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

#include "engine/files/packer_header.h"
#include "engine/files/zlib_codec.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/file_probe.h"
#include "engine/util/file_read.h"
#include "engine/util/memory_shortage.h"

namespace sarn {
namespace {

std::atomic<int64_t> g_writeLimit{0};

}  // namespace

int64_t PackerWriteLimit() {
  const int64_t set = g_writeLimit.load(std::memory_order_relaxed);
  return set > 0 && set < kPackerSizeLimit ? set : kPackerSizeLimit;
}

void SetPackerWriteLimitForTest(int64_t bytes) { g_writeLimit.store(bytes, std::memory_order_relaxed); }

int64_t CPackerEncode::Room() const {
  return std::max<int64_t>(0, PackerWriteLimit() - 1 - written_ - kPackerHeaderSize);
}

bool CPackerEncode::Open(const std::u16string& path) {
  written_ = 0;
  failed_ = false;
  tooLarge_ = false;
  memory_ = false;
  mem_.clear();
  opened_ = file_.OpenWrite(path);
  return opened_;
}

bool CPackerEncode::OpenMem() {
  file_.Close();
  written_ = 0;
  failed_ = false;
  tooLarge_ = false;
  memory_ = true;
  mem_.clear();
  opened_ = true;
  return true;
}

bool CPackerEncode::Emit(const void* data, int length) {
  if (!memory_) return file_.Write(data, length);
  try {
    const auto* p = static_cast<const uint8_t*>(data);
    mem_.insert(mem_.end(), p, p + length);
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage(mem_.size() + static_cast<size_t>(length));
    failed_ = true;
    return false;
  }
  return true;
}

bool CPackerEncode::WriteRecord(const void* payload, int storedSize, int unpackedSize, std::string_view name,
                                unsigned method) {
  if (written_ + kPackerHeaderSize + storedSize >= PackerWriteLimit()) {
    tooLarge_ = true;
    failed_ = true;
    return false;
  }
  TPackerHeader header;
  std::memcpy(header.magic, "PAC ", 4);
  header.recordSize = static_cast<uint32_t>(kPackerHeaderSize + storedSize);
  header.method = method;
  header.storedSize = static_cast<uint32_t>(storedSize);
  header.unpackedSize = static_cast<uint32_t>(unpackedSize);
  std::memcpy(header.name, name.data(), name.size());
  uint8_t bytes[kPackerHeaderSize];
  StorePackerHeader(header, bytes);
  Emit(bytes, kPackerHeaderSize);
  if (storedSize > 0) Emit(payload, storedSize);
  written_ += kPackerHeaderSize + storedSize;
  return true;
}

bool CPackerEncode::AddData(const void* data, int size, std::string_view name, unsigned method) {
  if (!IsPackerName(name, kPackerMaxName)) return false;
  if (method != kPackerMethodStored && method != kPackerMethodZlib) return false;
  if (size < 0 || (size > 0 && !data) || !opened_) return false;
  if (method == kPackerMethodStored) return WriteRecord(data, size, size, name, method);

  // Sized for the worst case, so compression can only fail for want of memory.
  const int capacity = ZlibBound(size);
  if (capacity < 0) {
    // Data this close to 2 GiB cannot have a work buffer of the format's sizes.
    tooLarge_ = true;
    failed_ = true;
    return false;
  }
  // The pixel allocator measures a large buffer first and notes a refusal.
  std::unique_ptr<uint8_t, CImageFreeDeleter> work(
      static_cast<uint8_t*>(NImageMalloc(static_cast<size_t>(capacity))));
  int packed = 0;
  if (!work || !ZlibEncode(data, size, work.get(), &packed, capacity)) {
    // A record that cannot be unpacked must not pass for a saved one.
    failed_ = true;
    return false;
  }
  return WriteRecord(work.get(), packed, size, name, method);
}

bool CPackerEncode::AddFile(const std::u16string& path, std::string_view name, unsigned method) {
  if (!IsPackerName(name, kPackerMaxName - 1)) return false;
  if (!IsFileExists(path)) return false;
  CFileRead content;
  if (content.Open(path)) {
    if (content.size >= static_cast<uint64_t>(INT_MAX)) return false;
    return AddData(content.buffer.data(), static_cast<int>(content.size), name, method);
  }
  // The whole-file reader refuses empty files; an empty file that opens is an empty
  // record, anything else could not be read.
  CFileSeek probe;
  if (!probe.OpenRead(path) || std::fgetc(probe.file) != EOF || std::ferror(probe.file)) return false;
  return AddData(nullptr, 0, name, method);
}

bool CPackerEncode::Save() {
  if (!opened_) return false;
  opened_ = false;
  if (memory_) {
    if (failed_) mem_.clear();
    return !failed_;
  }
  // Data still in the stream's buffer can fail to reach the disk (disk full) only
  // now; the error must count.
  bool ok = !file_.writeError && !failed_;
  if (!file_.file || std::fflush(file_.file) != 0 || std::ferror(file_.file)) ok = false;
  if (file_.file && std::fclose(file_.file) != 0) ok = false;
  file_.file = nullptr;
  file_.Close();
  return ok;
}

}  // namespace sarn
