#pragma once
// Packs the tiles of a sparse tiled image that meet a rectangle into one in-memory
// byte stream, and writes such a stream back. The undo history keeps pixels this way.
//
// Naming follows the rest of the system: Inflate packs, Deflate restores.
//
// The stream (32-bit little-endian words, every item 4-byte aligned):
//   count                       number of slots = tile columns x tile rows
//   per slot: column, row, kind
//     kind 128  absent tile     nothing follows
//     kind 255  flat tile       the one pixel (1 byte, or B G R A), zero padded to 4
//     kind 0    raw tile        length n, n pixel bytes, zero padding to 4
//     kind 2    snappy tile     length n, one raw snappy block, zero padding to 4
// Slots run row by row, top to bottom, each row left to right. A slot outside the
// image's tile grid is written as absent.

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/bit_stream.h"

namespace sarn {

// Slot kinds of the packed tile stream.
constexpr uint32_t kPackRaw = 0;
constexpr uint32_t kPackSnappy = 2;
constexpr uint32_t kPackAbsent = 128;
constexpr uint32_t kPackFlat = 255;

// Pack modes: how tiles that are not flat are stored.
constexpr int64_t kPackModeRaw = 0;
constexpr int64_t kPackModeSnappy = 2;

template <class T>
class CTilePacker {
 public:
  static constexpr int kBlockSize = 1024;

  bool packed = false;
  int64_t mode = kPackModeSnappy;
  CBitStream stream{kBlockSize};

  CTilePacker() = default;
  explicit CTilePacker(int64_t packMode) : mode(packMode) {}
  CTilePacker(const CTilePacker&) = delete;
  CTilePacker& operator=(const CTilePacker&) = delete;

  // Packs the tiles of image that meet rect (the whole image when rect is null),
  // replacing what the stream held. False when the stream cannot be built (too many
  // slots or no memory); the packer is then empty and not packed.
  bool Inflate(const T& image, const NRECT* rect);

  // Writes the stream back into image; only the packed slots are touched. The stream
  // is checked first (count, slot kinds, grid positions, lengths against the tile
  // size) and every tile it needs is allocated before any pixel changes, so a
  // damaged stream or a failed allocation returns false with the image as it was.
  // A snappy block whose body does not decompress (only memory damage can cause
  // one) stops the unpack with false and leaves its tile as it was. Nothing happens
  // (true) while nothing was packed.
  bool Deflate(T& image) const;

  // Bytes held: the stream's capacity, a multiple of 1024.
  int64_t Size() const { return stream.Capacity(); }
  // Bytes of packed data in the stream.
  size_t Length() const { return length_; }
  const uint8_t* Data() const { return stream.Data(); }

  // Replaces the stream by the given bytes as if they had been packed (used to
  // restore streams kept elsewhere and by tests of damaged input).
  bool Assign(const uint8_t* data, size_t length);

 private:
  size_t length_ = 0;
};

using CTilePacker32 = CTilePacker<CImageTile32>;
using CTilePacker8 = CTilePacker<CImageTile8>;
using CTilePacker1 = CTilePacker<CImageTile1>;

extern template class CTilePacker<CImageTile32>;
extern template class CTilePacker<CImageTile8>;
extern template class CTilePacker<CImageTile1>;

}  // namespace sarn
