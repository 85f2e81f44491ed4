/*
 * Reads a device-independent bitmap that other code has filled in, and copies it into engine
 * images. Row maps an image row to a stored row according to topDown. IndexRows is the shared path
 * for palette depths: it hands over one index byte per pixel, decoding run-length data with
 * DibRleDecode or unpacking 1- and 4-bit rows. The 8-bit Blt and BltColor go through IndexRows,
 * while the direct-colour Blt reads rows itself. Every copy is clipped to the smaller of the two
 * sizes.
 */
#include "engine/raster/memory_image.h"

#include <algorithm>
#include <vector>

#include "engine/raster/bit_row.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/dib_rle.h"

namespace sarn {

namespace {

// 5- and 6-bit samples widened with their top bits repeated below, so that full
// scale stays full scale (31 -> 255, 63 -> 255) and 0 stays 0.
uint8_t Expand5Bits(unsigned v) { return static_cast<uint8_t>((v << 3) | (v >> 2)); }
// For example, Expand5Bits(16) = 128 | 4 = 132 and Expand6Bits(32) = 128 | 2 = 130.
uint8_t Expand6Bits(unsigned v) { return static_cast<uint8_t>((v << 2) | (v >> 4)); }

}  // namespace

CMemoryImage::CMemoryImage() { SetDefaults(); }

void CMemoryImage::SetDefaults() {
  width = height = bpp = 0;
  is565 = true;
  numPals = 256;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    // A grey ramp: entry i has blue, green and red all equal to i.
    palette[i] = TRgbQuad{v, v, v, 0};
  }
  bits = nullptr;
  topDown = false;
  compression = 0;
  bitsSize = 0;
}

const uint8_t* CMemoryImage::Row(int y) const {
  // For example, bottom-up with height 10 maps image row 0 to stored row 9.
  const size_t row = static_cast<size_t>(topDown ? y : height - 1 - y);
  return bits + row * static_cast<size_t>(DibRowBytes(width, bpp));
}

bool CMemoryImage::IndexRows(const std::function<void(int y, const uint8_t* indices)>& fn) const {
  if (!bits || (bpp != 1 && bpp != 4 && bpp != 8)) return false;
  if (compression == kBiRle8 || compression == kBiRle4) {
    // Run-length data has no fixed row stride, so it is decoded before Row would be used.
    return DibRleDecode(bits, bitsSize, width, height, compression == kBiRle4,
                        [&](int fileRow, const uint8_t* indices) { fn(height - 1 - fileRow, indices); });
  }
  // One scratch row is reused for every row; 8-bit rows are passed to fn directly, without
  // copying.
  std::vector<uint8_t> indices(static_cast<size_t>(width));
  for (int y = 0; y < height; ++y) {
    const uint8_t* row = Row(y);
    if (bpp == 8) {
      fn(y, row);
      continue;
    }
    for (int x = 0; x < width; ++x) {
      // 4 bits: an even x takes the high nibble, so x = 3 is the low nibble of byte 1. 1 bit: most
      // significant bit first, so x = 10 is bit 5 of byte 1.
      indices[static_cast<size_t>(x)] = bpp == 4 ? static_cast<uint8_t>((row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15)
                                                 : static_cast<uint8_t>((row[x >> 3] >> (7 - (x & 7))) & 1);
    }
    fn(y, indices.data());
  }
  return true;
}

void CMemoryImage::Blt(CImage1* img) const {
  if (!img || !bits || bpp != 1) return;
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Row(y);
    for (int x = 0; x < w; x += 8) {
      unsigned char b = row[x >> 3];
      BitUpsideDown8(&b);
      // Inverted, so a 0 bit in the bitmap becomes a set pixel.
      img->PixelSet8(x, y, static_cast<uint8_t>(~b));
    }
  }
}

void CMemoryImage::Blt(CImage8* img) const {
  if (!img || !bits || bpp != 8) return;
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  uint8_t ink[256];
  // Ink is 255 minus RGBQUADValue of the entry: a value of 255 gives 0 and a value of 0 gives 255.
  for (int i = 0; i < 256; ++i) ink[i] = static_cast<uint8_t>(255 - RGBQUADValue(&palette[i]));
  IndexRows([&](int y, const uint8_t* row) {
    // IndexRows visits every bitmap row, so rows below the clip height are skipped here.
    if (y >= h) return;
    for (int x = 0; x < w; ++x) img->PixelSet(x, y, TBpp8(ink[row[x]]));
  });
}

bool CMemoryImage::BltColor(CImage32* img) const {
  if (!img || !bits) return false;
  if (bpp == 16 || bpp == 24 || bpp == 32) {
    // The direct-colour depths need no palette, so they go to Blt.
    Blt(img);
    return true;
  }
  TBpp32 colour[256];
  for (int i = 0; i < 256; ++i) {
    const TRgbQuad& q = palette[i];
    // Entries at or past numPals are black: with numPals = 16, index 20 shows black.
    colour[i] = i < numPals ? TBpp32(q.rgbBlue, q.rgbGreen, q.rgbRed, 255) : TBpp32(0, 0, 0, 255);
  }
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  // False for depths that are neither palette nor direct colour, such as 2 bits.
  return IndexRows([&](int y, const uint8_t* row) {
    if (y >= h) return;
    TBpp32* d = img->PixelAddress(0, y);
    for (int x = 0; x < w; ++x) d[x] = colour[row[x]];
  });
}

void CMemoryImage::Blt(CImage32* img) const {
  if (!img || !bits || (bpp != 16 && bpp != 24 && bpp != 32)) return;
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Row(y);
    if (bpp == 24) {
      // The common case of bitmap files, a row at a time.
      TBpp32* d = img->PixelAddress(0, y);
      for (int x = 0; x < w; ++x, row += 3) d[x] = TBpp32(row[0], row[1], row[2], 255);
      continue;
    }
    for (int x = 0; x < w; ++x) {
      TBpp32 c;
      if (bpp == 16) {
        // A little-endian 16-bit word: blue is in bits 0 to 4.
        const unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
        const uint8_t b = Expand5Bits(v & 0x1F);
        uint8_t g, r;
        // In 5-6-5 green takes six bits and red starts at bit 11; otherwise each takes five bits
        // and the top bit is ignored. 0xFFFF gives white in both cases.
        if (is565) {
          g = Expand6Bits((v >> 5) & 0x3F);
          r = Expand5Bits((v >> 11) & 0x1F);
        } else {
          g = Expand5Bits((v >> 5) & 0x1F);
          r = Expand5Bits((v >> 10) & 0x1F);
        }
        c = TBpp32(b, g, r, 255);
      } else if (bpp == 24) {
        const uint8_t* p = row + x * 3;
        c = TBpp32(p[0], p[1], p[2], 255);
      } else {
        const uint8_t* p = row + x * 4;
        // Only 32-bit pixels keep their fourth byte as alpha.
        c = TBpp32(p[0], p[1], p[2], p[3]);
      }
      img->PixelSet(x, y, c);
    }
  }
}

}  // namespace sarn
