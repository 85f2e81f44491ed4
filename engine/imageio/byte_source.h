#pragma once
// The bytes of an image file, read at absolute offsets: a file on disk or a block
// in memory. The length is known before anything is read, so readers check every
// offset and size against it first and never read past the end.

#include <cstddef>
#include <cstdint>
#include <string>

namespace sarn {

class CByteSource {
 public:
  CByteSource() = default;
  ~CByteSource();
  CByteSource(const CByteSource&) = delete;
  CByteSource& operator=(const CByteSource&) = delete;

  // A regular file; false when it is missing or cannot be opened.
  bool OpenFile(const std::u16string& path);
  // Bytes in memory, not copied: they must outlive the reads.
  void OpenMem(const uint8_t* data, size_t size);

  uint64_t Size() const { return size_; }
  // Exactly n bytes from offset, or false when they do not all lie in the source or
  // the read failed.
  bool ReadAt(uint64_t offset, void* buffer, size_t n) const;

 private:
  void Close();

  int fd_ = -1;
  const uint8_t* mem_ = nullptr;
  uint64_t size_ = 0;
};

}  // namespace sarn
