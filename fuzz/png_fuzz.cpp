// Feeds arbitrary bytes to the PNG reader: the header, then the whole decode into
// 32 bits and, for palette and grey files, into ink density, flat and tiled. Each
// input is tried as it is and once more with the CRC of every whole chunk made
// right, so that mutations reach the decoding behind libpng's checksum test.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "engine/imageio/png_decoder.h"

namespace {

void Decode(const uint8_t* data, size_t size) {
  sarn::CPngDecoder decoder;
  if (!decoder.OpenBuffer(data, size)) return;
  // Images the fuzzer makes large cost time without reaching new code.
  if (static_cast<int64_t>(decoder.Width()) * decoder.Height() > (int64_t(1) << 22)) return;
  sarn::CImage32 image;
  sarn::DecodePng32(decoder, &image, nullptr);
  if (decoder.BitDepth() == 8) {
    sarn::CImage8 density;
    sarn::DecodePng8(decoder, &density, nullptr);
    sarn::CImageTile8 tiles;
    sarn::DecodePng8(decoder, &tiles, nullptr);
  } else {
    sarn::CImageTile32 tiles;
    sarn::DecodePng32(decoder, &tiles, nullptr);
  }
}

uint32_t Load32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  Decode(data, size);
  if (size < 8) return 0;
  std::vector<uint8_t> fixed(data, data + size);
  size_t pos = 8;
  while (fixed.size() - pos >= 12) {
    const uint32_t length = Load32(&fixed[pos]);
    if (length > fixed.size() - pos - 12) break;
    const uLong crc = crc32(0L, &fixed[pos + 4], static_cast<uInt>(length + 4));
    uint8_t* out = &fixed[pos + 8 + length];
    out[0] = static_cast<uint8_t>(crc >> 24);
    out[1] = static_cast<uint8_t>(crc >> 16);
    out[2] = static_cast<uint8_t>(crc >> 8);
    out[3] = static_cast<uint8_t>(crc);
    pos += 12 + length;
  }
  Decode(fixed.data(), fixed.size());
  return 0;
}
