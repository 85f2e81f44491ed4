#include "engine/raster/memory_image.h"

#include <algorithm>

#include "engine/raster/bit_row.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

CMemoryImage::CMemoryImage() { SetDefaults(); }

void CMemoryImage::SetDefaults() {
  width = height = bpp = 0;
  is565 = true;
  numPals = 256;
  for (int i = 0; i < 256; ++i) {
    const auto v = static_cast<uint8_t>(i);
    palette[i] = TRgbQuad{v, v, v, 0};
  }
  bits = nullptr;
  topDown = false;
}

const uint8_t* CMemoryImage::Row(int y) const {
  const size_t row = static_cast<size_t>(topDown ? y : height - 1 - y);
  return bits + row * static_cast<size_t>(DibRowBytes(width, bpp));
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
      img->PixelSet8(x, y, static_cast<uint8_t>(~b));
    }
  }
}

void CMemoryImage::Blt(CImage8* img) const {
  if (!img || !bits || bpp != 8) return;
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Row(y);
    for (int x = 0; x < w; ++x) {
      img->PixelSet(x, y, TBpp8(static_cast<uint8_t>(255 - RGBQUADValue(&palette[row[x]]))));
    }
  }
}

void CMemoryImage::Blt(CImage32* img) const {
  if (!img || !bits || (bpp != 16 && bpp != 24 && bpp != 32)) return;
  const int w = std::min(img->width, width);
  const int h = std::min(img->height, height);
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = Row(y);
    for (int x = 0; x < w; ++x) {
      TBpp32 c;
      if (bpp == 16) {
        const unsigned v = row[x * 2] | (row[x * 2 + 1] << 8);
        const auto b = static_cast<uint8_t>((v & 0x1F) << 3);
        uint8_t g, r;
        if (is565) {
          g = static_cast<uint8_t>(((v >> 5) & 0x3F) << 2);
          r = static_cast<uint8_t>(((v >> 11) & 0x1F) << 3);
        } else {
          g = static_cast<uint8_t>(((v >> 5) & 0x1F) << 3);
          r = static_cast<uint8_t>(((v >> 10) & 0x1F) << 3);
        }
        c = TBpp32(b, g, r, 255);
      } else if (bpp == 24) {
        const uint8_t* p = row + x * 3;
        c = TBpp32(p[0], p[1], p[2], 255);
      } else {
        const uint8_t* p = row + x * 4;
        c = TBpp32(p[0], p[1], p[2], p[3]);
      }
      img->PixelSet(x, y, c);
    }
  }
}

}  // namespace sarn
