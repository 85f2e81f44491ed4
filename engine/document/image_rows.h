#pragma once
// Rows top .. top + rows - 1 of a 32-bit image seen as an image of their own, without
// a copy: the compositor writes bands and strips of a larger image through it. The
// rows stay the image's; the view never reallocates or frees them. And a block of a
// caller's buffer seen as an image.

#include "engine/raster/image32.h"

namespace sarn {

class CImageRows : public CImage32 {
 public:
  // The caller keeps top and rows inside the image.
  CImageRows(CImage32& image, int top, int rows) : CImage32(nullptr) {
    pixels = image.PixelAddress(0, top);
    SetWidthHeight(image.width, rows, 4.0);
  }
  void Free() override {}
  bool Resize(int w, int h) override { return w == width && h == height; }
};

// A w x h image laid on the first w * h pixels of a caller's buffer, without a copy:
// a scratch area of a varying size that is never reallocated. The buffer stays the
// caller's and must hold w * h pixels.
class CImageBlock : public CImage32 {
 public:
  CImageBlock(TBpp32* buffer, int w, int h) : CImage32(nullptr) {
    pixels = buffer;
    SetWidthHeight(w, h, 4.0);
  }
  void Free() override {}
  bool Resize(int w, int h) override { return w == width && h == height; }
};

}  // namespace sarn
