#include "engine/files/packer_decode.h"

#include <sys/stat.h>

#include <cstring>
#include <new>

#include "engine/files/zlib_codec.h"
#include "engine/util/file_seek.h"

namespace sarn {
namespace {

// deflate cannot expand a byte of its stream into more than 1032 bytes (a 258-byte
// match in two bits), so a record that claims more is damaged. Refusing it up front
// also keeps a small file from demanding gigabytes.
constexpr int64_t kMaxInflateRatio = 1032;

bool Allocate(std::vector<uint8_t>* payload, uint32_t size) {
  try {
    payload->resize(size);
  } catch (const std::bad_alloc&) {
    return false;
  }
  return true;
}

// Unpacks the stored bytes of a record whose header LoadPackerHeader accepted.
bool Unpack(const TPackerHeader& header, const uint8_t* stored, std::vector<uint8_t>* payload) {
  if (header.method == kPackerMethodStored) {
    if (header.unpackedSize != header.storedSize) return false;
    if (!payload || header.storedSize == 0) return true;
    if (!Allocate(payload, header.storedSize)) return false;
    std::memcpy(payload->data(), stored, header.storedSize);
    return true;
  }
  if (int64_t(header.unpackedSize) > int64_t(header.storedSize) * kMaxInflateRatio) return false;
  std::vector<uint8_t> scratch;
  std::vector<uint8_t>* out = payload ? payload : &scratch;
  if (!Allocate(out, header.unpackedSize)) return false;
  int produced = 0;
  const int capacity = static_cast<int>(header.unpackedSize);
  if (!ZlibDecode(stored, static_cast<int>(header.storedSize), out->data(), &produced, capacity) ||
      produced != capacity) {
    out->clear();
    return false;
  }
  return true;
}

bool NameMatches(const TPackerHeader& header, std::string_view name) {
  return (header.method == kPackerMethodStored || header.method == kPackerMethodZlib) && header.Name() == name;
}

}  // namespace

bool CPackerDecode::Open(const std::u16string& path) {
  file_ = CFileRead();
  CFileRead content;
  if (!content.Open(path) || content.size >= static_cast<uint64_t>(kPackerSizeLimit)) return false;
  file_ = std::move(content);
  return true;
}

bool CPackerDecode::OpenMem(const void* data, int size) {
  file_ = CFileRead();
  if (size < 0 || (size > 0 && !data)) return false;
  return file_.OpenMem(data, static_cast<uint64_t>(size));
}

bool CPackerDecode::Get(std::string_view name, TPackerHeader* header, std::vector<uint8_t>* payload) const {
  if (payload) payload->clear();
  const int64_t length = static_cast<int64_t>(file_.size);
  const uint8_t* buffer = file_.buffer.data();
  int64_t pos = offset_ < 0 ? 0 : offset_;
  while (length - pos >= kPackerHeaderSize) {
    TPackerHeader found;
    if (!LoadPackerHeader(buffer + pos, &found)) return false;
    if (pos + found.recordSize > length) return false;
    if (NameMatches(found, name)) {
      if (header) *header = found;
      return Unpack(found, buffer + pos + kPackerHeaderSize, payload);
    }
    pos += found.recordSize;
  }
  return false;
}

bool CPackerDecode::GetDirect(const std::u16string& path, int start, std::string_view name, TPackerHeader* header,
                              std::vector<uint8_t>* payload) {
  if (payload) payload->clear();
  if (start < 0) return false;
  CFileSeek file;
  if (!file.OpenRead(path)) return false;
  struct stat st;
  if (fstat(fileno(file.file), &st) != 0) return false;
  const int64_t length = static_cast<int64_t>(st.st_size);
  int64_t pos = start;
  if (pos > length || (pos > 0 && !file.Seek(start))) return false;
  while (length - pos >= kPackerHeaderSize) {
    uint8_t bytes[kPackerHeaderSize];
    TPackerHeader found;
    if (!file.Read(bytes, kPackerHeaderSize) || !LoadPackerHeader(bytes, &found)) return false;
    if (pos + found.recordSize > length) return false;
    if (NameMatches(found, name)) {
      if (header) *header = found;
      if (found.method == kPackerMethodStored && payload) {
        // Read straight into the payload: no second copy of a large record.
        if (found.unpackedSize != found.storedSize || !Allocate(payload, found.storedSize)) return false;
        if (found.storedSize > 0 && !file.Read(payload->data(), static_cast<int>(found.storedSize))) {
          payload->clear();
          return false;
        }
        return true;
      }
      std::vector<uint8_t> stored;
      if (!Allocate(&stored, found.storedSize)) return false;
      if (found.storedSize > 0 && !file.Read(stored.data(), static_cast<int>(found.storedSize))) return false;
      return Unpack(found, stored.data(), payload);
    }
    if (found.storedSize > 0 && !file.Seek(static_cast<int>(found.storedSize))) return false;
    pos += found.recordSize;
  }
  return false;
}

}  // namespace sarn
