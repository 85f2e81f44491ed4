/*
 * Holds a device-independent bitmap layout in a zero-filled vector. Create records the size and
 * depth, then allocates DibRowBytes-long rows. Each Paste reads through Row, which flips the order
 * so that image row 0 comes from the last stored row, and does nothing unless the depth matches
 * its target.
 */
#include "engine/raster/image_win.h"

#include <cstdint>
#include <new>

#include "engine/raster/bit_row.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/dib_header.h"

namespace sarn {

void CImageWin::Free() {
  bits_.clear();
  bits_.shrink_to_fit();
}

bool CImageWin::Create(int w, int h, int bpp) {
  Free();
  width_ = w;
  height_ = h;
  bpp_ = bpp;
  // On failure width_, height_ and bpp_ keep the requested values, but rowBytes_ is 0 and Bits()
  // is null.
  rowBytes_ = 0;
  // The same limit a device-independent bitmap has: its size must fit in 31 bits.
  if (w < 1 || h < 1) return false;
  const int64_t row = DibRowBytes(w, bpp);
  // Computed in 64 bits, so the product itself cannot overflow before the check.
  if (row * h > INT32_MAX) return false;
  try {
    bits_.assign(static_cast<size_t>(row * h), 0);
  } catch (const std::bad_alloc&) {
    // bits_ stays empty, so Bits() returns null and every Paste does nothing.
    return false;
  }
  rowBytes_ = static_cast<int>(row);
  return true;
}

void CImageWin::Paste(CImage1* img) const {
  if (!img || bpp_ != 1 || bits_.empty()) return;
  // Only the 1-bit paste resizes its target; the 8- and 32-bit ones write into img as it is.
  if (!img->Resize(width_, height_)) return;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = Row(y);
    // Each stored byte carries eight pixels and goes to PixelSet8 as one byte after
    // BitUpsideDown8.
    for (int x = 0; x < width_; x += 8) {
      unsigned char b = row[x >> 3];
      BitUpsideDown8(&b);
      img->PixelSet8(x, y, b);
    }
  }
}

void CImageWin::Paste(CImage8* img) const {
  if (!img || bpp_ != 8 || bits_.empty()) return;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) img->PixelSet(x, y, TBpp8(row[x]));
  }
}

void CImageWin::Paste(CImage32* img) const {
  if (!img || bpp_ != 24 || bits_.empty()) return;
  for (int y = 0; y < height_; ++y) {
    const uint8_t* row = Row(y);
    for (int x = 0; x < width_; ++x) {
      const uint8_t* p = row + x * 3;
      // The stored order blue, green, red matches TBpp32's first three arguments.
      img->PixelSet(x, y, TBpp32(p[0], p[1], p[2], 255));
    }
  }
}

}  // namespace sarn
