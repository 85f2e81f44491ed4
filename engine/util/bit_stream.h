#pragma once
// A growable in-memory stream written and read at bit or byte granularity. Each byte
// fills from its least significant bit up; whole values go in little-endian order.
// The packed tile records of the undo history and of the document files are built and
// parsed with it, byte-aligned.

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace sarn {

class CBitStream {
 public:
  // step: the growth step in bytes (1024 for one tile, 1 MiB for whole layers); a
  // step below 1 is taken as 1.
  explicit CBitStream(int step);
  ~CBitStream() = default;
  CBitStream(const CBitStream&) = delete;
  CBitStream& operator=(const CBitStream&) = delete;

  // Frees the buffer and returns to the empty state (position 0:0, capacity 0).
  void Free();

  // Makes room for n more bytes after the position (plus the partly used byte).
  bool Touch(int n);

  // Caps the buffer at `bytes` (at most, and by default, INT_MAX): a write that
  // would need more fails, and OverLimit() tells that it was the cap, not memory,
  // that refused it. For a stream bound for a record of limited size.
  void SetLimit(int64_t bytes);
  bool OverLimit() const { return overLimit_; }
  // Takes over data, a block of capacity bytes from std::malloc whose first length
  // bytes were written, as if they had been written into a new stream that grew to
  // that capacity: the old buffer is freed, the bytes past length are cleared and
  // the position is length:0. False (data not taken, the stream unchanged) when
  // 0 <= length <= capacity does not hold or data is null.
  bool Adopt(uint8_t* data, int capacity, int length);

  bool SeekSet();
  bool SeekByte(int n);
  bool SeekBit(int n);
  // Moves to the next byte boundary, then to the next multiple of n bytes.
  bool SeekAlign(int n);

  bool WriteBufferBit(const void* src, int count);
  bool WriteBit(uint32_t value, int count);  // count 1..32
  bool WriteBYTE(uint8_t value);
  bool WriteWORD(uint16_t value);
  bool WriteDWORD(uint32_t value);
  bool WriteBufferByte(const void* src, int length);
  // Completes the current byte with 1s (fill) or 0s.
  bool WriteAlignBYTE(bool fill);
  // Completes the byte, then pads with 0xFF or 0x00 bytes to a 2- or 4-byte boundary.
  bool WriteAlignWORD(bool fill);
  bool WriteAlignDWORD(bool fill);

  bool ReadBufferBit(void* dst, int count);
  // The next count bits (1..32), zero-extended; 0 when the read fails.
  uint32_t ReadBit(int count);
  // The next count bits as a two's-complement number of count bits.
  int32_t ReadBitS(int count);
  // 0 when the read fails (indistinguishable from a stored 0).
  uint8_t ReadBYTE();
  uint16_t ReadWORD();
  uint32_t ReadDWORD();
  bool ReadBufferByte(void* dst, int length);

  int InitStep() const { return initStep_; }
  int Step() const { return step_; }
  int Capacity() const { return capacity_; }
  int BytePos() const { return bytePos_; }
  int BitPos() const { return bitPos_; }
  // The buffer (null until the first growth); the packed bytes are Data()[0, BytePos()).
  const uint8_t* Data() const { return data_.get(); }
  uint8_t* Data() { return data_.get(); }

 private:
  struct FreeDeleter {
    void operator()(uint8_t* p) const { std::free(p); }
  };

  // Grows once, by the step rule, when need exceeds the capacity. room is what the
  // operation asks for beyond the position, dividend what the step multiple is based on.
  bool Grow(int64_t need, int64_t room, int64_t dividend);
  // As Grow, leaving the new bytes of [keepFrom, keepTo) uncleared: the caller
  // writes them at once.
  bool Grow(int64_t need, int64_t room, int64_t dividend, int64_t keepFrom, int64_t keepTo);
  bool WriteBits(const uint8_t* src, int64_t count);
  bool ReadBits(uint8_t* dst, int64_t count);
  void Advance(int64_t bits);
  int PartialByte() const { return bitPos_ != 0 ? 1 : 0; }

  int initStep_;
  int step_;
  int capacity_ = 0;
  int bytePos_ = 0;
  int bitPos_ = 0;
  int64_t limit_;
  bool overLimit_ = false;
  std::unique_ptr<uint8_t, FreeDeleter> data_;
};

}  // namespace sarn
