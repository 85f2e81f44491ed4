#pragma once
// What the PSD reader and writer share: the header and its checks, PackBits packing
// and unpacking, the blend keys, and big-endian byte helpers. PSD data is
// big-endian throughout.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/manga_layer.h"
#include "engine/imageio/byte_source.h"

namespace sarn {

// The sizes a file may state; anything else is refused before memory is taken.
constexpr int kPSDMaxSide = 30000;
constexpr int kPSDMaxChannels = 56;

// The 26-byte file header, checked.
struct TPSDHeader {
  int channels = 0;
  int height = 0;
  int width = 0;
  int depth = 0;  // bits per channel: 1 or 8
  int mode = 0;   // 0 bitmap, 1 greyscale, 2 indexed, 3 RGB, 4 CMYK, ...
  // 1 for one channel in bitmap mode, 8 for one channel in greyscale mode, else 32.
  int DepthClass() const;
};

class CPSDUtil {
 public:
  // The swap flag of the field readers and writers: PSD is always big-endian.
  static bool SwapEndian() { return true; }
  static bool Check8BIM(const uint8_t* p);
  // Reads and checks the header: "8BPS", version 1, 1 .. 30000 a side, 1 .. 56
  // channels, 1 or 8 bits (1 only in bitmap mode, where it is required).
  static bool ReadHeader(const CByteSource& src, TPSDHeader* header);
  // False when the file does not begin with a sound PSD header; else the depth
  // class (1, 8 or 32).
  static bool CheckPSDHeader(const std::u16string& path, int* bpp);
  // A sound PSD header in greyscale mode.
  static bool CheckPSDGray(const std::u16string& path);

  // Appends the PackBits packing of n bytes (packets of at most 125 bytes).
  static bool PackRLE(const uint8_t* in, size_t n, std::vector<uint8_t>& out);
  static bool PackRLE(const std::vector<uint8_t>& in, std::vector<uint8_t>& out) {
    return PackRLE(in.data(), in.size(), out);
  }
  // Appends the packing of n copies of one byte, in runs of 120.
  static bool PackRLERun(size_t n, uint8_t value, std::vector<uint8_t>& out);
  // Unpacks one row of exactly `count` packed bytes into `width` bytes. False when
  // the packets do not end exactly at the count or do not fill the row; output never
  // passes the row.
  static bool UnPackRLERow(const uint8_t* in, size_t count, uint8_t* row, size_t width);
  // Unpacks a stream of packets into exactly n bytes; *used receives the packed
  // bytes consumed. False when the input ends first or a packet passes n.
  static bool UnPackRLE_Old(const uint8_t* in, size_t size, uint8_t* out, size_t n, size_t* used);
};

// The blend mode of a read key; keys outside the table leave the layer as it is.
void KeyToLayerMode(const uint8_t* key, CMangaLayer* layer);
// The key written for a blend mode ("norm" for modes without one).
const char* LayerModeToKey(TLayerMode mode);

// Big-endian fields.
inline uint16_t GetBE16(const uint8_t* p) { return static_cast<uint16_t>((p[0] << 8) | p[1]); }
inline uint32_t GetBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}
inline void PutBE16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(static_cast<uint8_t>(v >> 8));
  b.push_back(static_cast<uint8_t>(v));
}
inline void PutBE32(std::vector<uint8_t>& b, uint32_t v) {
  PutBE16(b, v >> 16);
  PutBE16(b, v);
}
inline void SetBE32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v >> 24);
  b[at + 1] = static_cast<uint8_t>(v >> 16);
  b[at + 2] = static_cast<uint8_t>(v >> 8);
  b[at + 3] = static_cast<uint8_t>(v);
}
inline void PutBytes(std::vector<uint8_t>& b, const char* s, size_t n) { b.insert(b.end(), s, s + n); }

// A reading position in a byte source, with one sticky failure flag: every read
// past the end fails and leaves zeros.
class CPSDCursor {
 public:
  explicit CPSDCursor(const CByteSource& src, uint64_t pos = 0) : src_(src), pos_(pos) {}
  uint64_t Pos() const { return pos_; }
  bool Ok() const { return ok_; }
  void Fail() { ok_ = false; }
  void SeekTo(uint64_t pos) {
    if (pos > src_.Size()) ok_ = false;
    pos_ = pos;
  }
  void Skip(uint64_t n) { SeekTo(pos_ + n); }
  bool Read(void* buffer, size_t n);
  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int32_t I32() { return static_cast<int32_t>(U32()); }
  int16_t I16() { return static_cast<int16_t>(U16()); }
  uint64_t Left() const { return pos_ < src_.Size() ? src_.Size() - pos_ : 0; }

 private:
  const CByteSource& src_;
  uint64_t pos_;
  bool ok_ = true;
};

}  // namespace sarn
