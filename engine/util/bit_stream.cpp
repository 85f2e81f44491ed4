/*
 * Implements CBitStream over a malloc'd buffer that grows in steps. Each write first asks Grow for
 * the byte it needs; Grow reallocates, zeroes the new bytes and stops at the limit, and Advance
 * then moves the byte:bit position. Reads never grow: they check against the capacity and fail
 * past it. Whole values go through StoreLE and LoadLE, so they are little-endian whatever the host
 * order. Aligned byte blocks are copied with memcpy; unaligned ones fall back to the bit loop.
 */
#include "engine/util/bit_stream.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "engine/util/memory_shortage.h"
#include "engine/util/refused_allocations.h"

namespace sarn {
namespace {

// Byte i of dst gets bits 8i..8i+7 of value, so 0x1234 with size 2 is stored as 34 12.
void StoreLE(uint8_t* dst, uint32_t value, int size) {
  for (int i = 0; i < size; ++i) dst[i] = static_cast<uint8_t>(value >> (8 * i));
}

uint32_t LoadLE(const uint8_t* src, int size) {
  uint32_t value = 0;
  for (int i = 0; i < size; ++i) value |= static_cast<uint32_t>(src[i]) << (8 * i);
  return value;
}

}  // namespace

// limit_ starts at INT_MAX so that the int capacity_ is never asked to hold more.
CBitStream::CBitStream(int step) : initStep_(step < 1 ? 1 : step), step_(initStep_), limit_(INT_MAX) {}

// A negative limit clamps to 0, after which every growth fails.
void CBitStream::SetLimit(int64_t bytes) { limit_ = std::clamp<int64_t>(bytes, 0, INT_MAX); }

void CBitStream::Free() {
  data_.reset();
  capacity_ = 0;
  bytePos_ = 0;
  bitPos_ = 0;
  step_ = initStep_;
}

bool CBitStream::Grow(int64_t need, int64_t room, int64_t dividend) {
  return Grow(need, room, dividend, 0, 0);
}

// The capacity - length trailing bytes are zeroed, which matches what Grow would have left there.
bool CBitStream::Adopt(uint8_t* data, int capacity, int length) {
  if (data == nullptr || length < 0 || length > capacity) return false;
  data_.reset(data);
  std::memset(data + length, 0, static_cast<size_t>(capacity - length));
  capacity_ = capacity;
  bytePos_ = length;
  bitPos_ = 0;
  step_ = initStep_;
  return true;
}

bool CBitStream::Grow(int64_t need, int64_t room, int64_t dividend, int64_t keepFrom, int64_t keepTo) {
  if (need <= capacity_) return true;
  // A request smaller than a step grows by one step. A larger one grows by the next multiple of
  // the step above dividend: with step 1024 and room and dividend 3000, growth is 1024 * (2 + 1) =
  // 3072.
  const int64_t growth = room < step_ ? step_ : static_cast<int64_t>(step_) * (dividend / step_ + 1);
  int64_t newCapacity = capacity_ + growth;
  // Sizes are 32-bit counts; a request past that range (or the stream's limit)
  // fails instead of wrapping. A step that would pass it stops at it.
  if (need > limit_) {
    overLimit_ = true;
    return false;
  }
  newCapacity = std::min(newCapacity, limit_);
  if (newCapacity < need) return false;
  void* grown = RefusableRealloc(data_.get(), static_cast<size_t>(newCapacity));
  if (grown == nullptr) {
    // The old block and its content stay valid; the command learns of the shortage.
    NoteMemoryShortage(static_cast<uint64_t>(newCapacity));
    return false;
  }
  // The pointer is released before the reset so that the deleter does not free the old block,
  // which realloc has already taken over.
  data_.release();
  data_.reset(static_cast<uint8_t*>(grown));
  // Clear the new bytes so that gaps left by forward seeks never carry stale heap
  // content into packed records and files.
  // Bytes the caller is about to write are skipped.
  const int64_t from = std::clamp<int64_t>(keepFrom, capacity_, newCapacity);
  const int64_t to = std::clamp<int64_t>(keepTo, from, newCapacity);
  std::memset(data_.get() + capacity_, 0, static_cast<size_t>(from - capacity_));
  std::memset(data_.get() + to, 0, static_cast<size_t>(newCapacity - to));
  capacity_ = static_cast<int>(newCapacity);
  return true;
}

void CBitStream::Advance(int64_t bits) {
  // Bits carry into the byte: position 2:6 plus 5 bits gives byte 2, bit 11, normalized to 3:3.
  int64_t byte = bytePos_ + bits / 8;
  int bit = bitPos_ + static_cast<int>(bits % 8);
  if (bit >= 8) {
    bit -= 8;
    ++byte;
  }
  bytePos_ = static_cast<int>(byte);
  bitPos_ = bit;
}

bool CBitStream::Touch(int n) {
  // A partly used byte counts as taken, so the n bytes start after it.
  return Grow(static_cast<int64_t>(bytePos_) + n + PartialByte(), static_cast<int64_t>(n) + PartialByte(), n);
}

bool CBitStream::SeekSet() {
  bytePos_ = 0;
  bitPos_ = 0;
  return true;
}

bool CBitStream::SeekByte(int n) {
  // A backward seek never resizes the buffer; going before the start clamps the position to 0:0.
  if (n < 0) {
    const int64_t byte = static_cast<int64_t>(bytePos_) + n;
    if (byte < 0) {
      bytePos_ = 0;
      bitPos_ = 0;
    } else {
      bytePos_ = static_cast<int>(byte);
    }
    return true;
  }
  // A forward seek grows the buffer so that the skipped bytes exist and are zeroed.
  if (!Touch(n)) return false;
  bytePos_ += n;
  return true;
}

bool CBitStream::SeekBit(int n) {
  if (n < 0) {
    const int64_t back = -static_cast<int64_t>(n);
    int64_t byte = bytePos_ - back / 8;
    // Bits borrow from the byte: going back 5 bits from 3:2 gives bit -3, which becomes 2:5.
    int bit = bitPos_ - static_cast<int>(back % 8);
    if (bit < 0) {
      bit += 8;
      --byte;
    }
    if (byte < 0) {
      bytePos_ = 0;
      bitPos_ = 0;
    } else {
      bytePos_ = static_cast<int>(byte);
      bitPos_ = bit;
    }
    return true;
  }
  // Two extra bytes cover a start inside a byte and the remainder of n / 8.
  const int64_t room = static_cast<int64_t>(n) / 8 + 2;
  if (!Grow(bytePos_ + room + PartialByte(), room + PartialByte(), room)) return false;
  Advance(n);
  return true;
}

bool CBitStream::SeekAlign(int n) {
  if (n <= 0) return true;
  // The partial byte is skipped, not filled, so its remaining bits keep whatever they held.
  if (bitPos_ != 0 && !SeekBit(8 - bitPos_)) return false;
  // At 5:0 with n 4, this skips 3 bytes to reach 8:0.
  if (n != 1 && bytePos_ % n != 0) return SeekByte(n - bytePos_ % n);
  return true;
}

bool CBitStream::WriteBits(const uint8_t* src, int64_t count) {
  if (count <= 0 || src == nullptr) return false;
  const int64_t room = count / 8 + 2;
  if (!Grow(bytePos_ + room + PartialByte(), room + PartialByte(), room)) return false;
  uint8_t* out = data_.get() + bytePos_;
  int bit = bitPos_;
  for (int64_t i = 0; i < count; ++i) {
    // Source bit i is bit i % 8 of byte i / 8. Each one is set or cleared at the destination's
    // current bit, so earlier contents are overwritten.
    const uint8_t mask = static_cast<uint8_t>(1u << bit);
    if ((src[i >> 3] >> (i & 7)) & 1) {
      *out |= mask;
    } else {
      *out &= static_cast<uint8_t>(~mask);
    }
    if (++bit == 8) {
      bit = 0;
      ++out;
    }
  }
  Advance(count);
  return true;
}

bool CBitStream::ReadBits(uint8_t* dst, int64_t count) {
  if (count <= 0 || dst == nullptr || !data_) return false;
  // This is the byte holding the last bit to read: at 4:6, reading 5 bits ends at byte 4 + 10 / 8
  // = 5.
  const int64_t lastByte = bytePos_ + (bitPos_ + count - 1) / 8;
  if (lastByte >= capacity_) return false;
  const uint8_t* in = data_.get() + bytePos_;
  int bit = bitPos_;
  for (int64_t i = 0; i < count; ++i) {
    // dst is filled from bit 0 of its first byte, whatever the stream's bit offset.
    const uint8_t mask = static_cast<uint8_t>(1u << (i & 7));
    uint8_t& d = dst[i >> 3];
    if ((*in >> bit) & 1) {
      d |= mask;
    } else {
      d &= static_cast<uint8_t>(~mask);
    }
    if (++bit == 8) {
      bit = 0;
      ++in;
    }
  }
  Advance(count);
  return true;
}

bool CBitStream::WriteBufferBit(const void* src, int count) {
  return WriteBits(static_cast<const uint8_t*>(src), count);
}

bool CBitStream::WriteBit(uint32_t value, int count) {
  if (count < 1 || count > 32) return false;
  uint8_t bytes[4];
  // Going through little-endian bytes means the value's low bits are written first on any host.
  StoreLE(bytes, value, 4);
  return WriteBits(bytes, count);
}

// Whole values take the same path as a byte block: aligned copy, or bit by bit
// inside a byte, little-endian either way.
bool CBitStream::WriteBYTE(uint8_t value) { return WriteBufferByte(&value, 1); }

bool CBitStream::WriteWORD(uint16_t value) {
  uint8_t bytes[2];
  StoreLE(bytes, value, 2);
  return WriteBufferByte(bytes, 2);
}

bool CBitStream::WriteDWORD(uint32_t value) {
  uint8_t bytes[4];
  StoreLE(bytes, value, 4);
  return WriteBufferByte(bytes, 4);
}

bool CBitStream::WriteBufferByte(const void* src, int length) {
  if (length <= 0) return true;
  if (src == nullptr) return false;
  // An unaligned block goes bit by bit, with each byte landing across two buffer bytes.
  if (bitPos_ != 0) return WriteBits(static_cast<const uint8_t*>(src), static_cast<int64_t>(length) * 8);
  // The bytes about to be copied are left out of the clearing, since memcpy fills them right
  // after.
  if (!Grow(static_cast<int64_t>(bytePos_) + length, length, length, bytePos_,
            static_cast<int64_t>(bytePos_) + length)) {
    return false;
  }
  std::memcpy(data_.get() + bytePos_, src, static_cast<size_t>(length));
  bytePos_ += length;
  return true;
}

bool CBitStream::WriteAlignBYTE(bool fill) {
  if (bitPos_ == 0) return true;
  if (!Grow(static_cast<int64_t>(bytePos_) + 2, 2, 1)) return false;
  // The mask covers bits bitPos_..7; at bitPos_ 3 it is 0xF8, which leaves the three written bits
  // untouched.
  const uint8_t mask = static_cast<uint8_t>(0xFFu << bitPos_);
  uint8_t& b = data_.get()[bytePos_];
  if (fill) {
    b |= mask;
  } else {
    b &= static_cast<uint8_t>(~mask);
  }
  ++bytePos_;
  bitPos_ = 0;
  return true;
}

bool CBitStream::WriteAlignWORD(bool fill) {
  if (bitPos_ != 0 && !WriteAlignBYTE(fill)) return false;
  // Once the byte is complete, at most one pad byte reaches a 2-byte boundary.
  if (bytePos_ % 2 != 0) return WriteBYTE(fill ? 0xFF : 0x00);
  return true;
}

bool CBitStream::WriteAlignDWORD(bool fill) {
  if (bitPos_ != 0 && !WriteAlignBYTE(fill)) return false;
  if (bytePos_ % 4 != 0) {
    const uint8_t pad[4] = {fill ? uint8_t{0xFF} : uint8_t{0}, fill ? uint8_t{0xFF} : uint8_t{0},
                            fill ? uint8_t{0xFF} : uint8_t{0}, fill ? uint8_t{0xFF} : uint8_t{0}};
    // At byte 6 this writes 2 pad bytes to reach 8.
    return WriteBufferByte(pad, 4 - bytePos_ % 4);
  }
  return true;
}

bool CBitStream::ReadBufferBit(void* dst, int count) {
  return ReadBits(static_cast<uint8_t*>(dst), count);
}

uint32_t CBitStream::ReadBit(int count) {
  if (count < 1 || count > 32) return 0;
  uint8_t bytes[4] = {0, 0, 0, 0};
  // ReadBits sets only count bits; the rest stay zero from the initializer, so the result is
  // zero-extended.
  if (!ReadBits(bytes, count)) return 0;
  return LoadLE(bytes, 4);
}

int32_t CBitStream::ReadBitS(int count) {
  uint32_t value = ReadBit(count);
  // The value is sign-extended: for count 4 and bits 1010 (10), bit 3 is set, the upper 28 bits
  // fill with 1s, and the result is -6. A count of 32 needs no extension.
  if (count >= 1 && count < 32 && ((value >> (count - 1)) & 1) != 0) value |= ~0u << count;
  return static_cast<int32_t>(value);
}

uint8_t CBitStream::ReadBYTE() {
  uint8_t bytes[1] = {0};
  return ReadBufferByte(bytes, 1) ? bytes[0] : 0;
}

uint16_t CBitStream::ReadWORD() {
  uint8_t bytes[2] = {0, 0};
  return ReadBufferByte(bytes, 2) ? static_cast<uint16_t>(LoadLE(bytes, 2)) : 0;
}

uint32_t CBitStream::ReadDWORD() {
  uint8_t bytes[4] = {0, 0, 0, 0};
  return ReadBufferByte(bytes, 4) ? LoadLE(bytes, 4) : 0;
}

bool CBitStream::ReadBufferByte(void* dst, int length) {
  if (length <= 0 || dst == nullptr || !data_) return false;
  // Reads are bounded by the capacity, not by the furthest written byte.
  if (static_cast<int64_t>(bytePos_) + length > capacity_) return false;
  if (bitPos_ != 0) return ReadBits(static_cast<uint8_t*>(dst), static_cast<int64_t>(length) * 8);
  std::memcpy(dst, data_.get() + bytePos_, static_cast<size_t>(length));
  bytePos_ += length;
  return true;
}

}  // namespace sarn
