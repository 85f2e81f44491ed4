#pragma once
// A growable byte buffer that is always zero-terminated: the bytes after the content,
// up to the end of the block, are all zero.

#include <cstdint>
#include <vector>

namespace sarn {

class CStringMerge {
 public:
  CStringMerge();

  // Frees the block and starts over with 16 zero bytes.
  void Clear();

  // Appends n bytes. The block doubles until the content plus a terminator fits.
  // False, with nothing appended and the content kept, when the block cannot grow.
  bool Add(const void* p, uint64_t n);
  // Appends a C string without its terminator.
  bool Add(const char* s);
  // Little-endian values.
  bool AddBYTE(uint8_t value);
  bool AddWORD(uint16_t value);
  bool AddDWORD(uint32_t value);
  // Appends 13, 10.
  bool AddCRLF();
  // n = 2 or 4 only: pads with zero bytes to a multiple of n; any other n does nothing.
  bool Align(uint64_t n);
  // Doubles the capacity; the new part is zero.
  bool Extend();

  uint64_t Length() const { return length_; }
  uint64_t Capacity() const { return buffer_.size(); }
  // Valid until the next append.
  const char* Buffer() const;
  const char* c_str() const { return Buffer(); }

 private:
  std::vector<char> buffer_;  // its size is the capacity
  uint64_t length_ = 0;
};

}  // namespace sarn
