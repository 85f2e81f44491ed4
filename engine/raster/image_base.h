#pragma once
// The geometry shared by the flat images of 1, 8 and 32 bits per pixel.

namespace sarn {

class CImageBase {
 public:
  int width = 1;              // pixels per row, at least 1
  int height = 1;             // rows, at least 1
  int stride = 0;             // bytes per row, no padding beyond the last pixel
  bool squarePower2 = false;  // width == height and a power of two
  int wrapMask = 0;           // width - 1 for a square image, else 0

  // Stores the five fields for a width x height image of bytesPerPixel bytes a
  // pixel (0.125 for 1 bit): the stride is rounded up to whole bytes.
  void SetWidthHeight(int w, int h, double bytesPerPixel);

  // Whether the rectangle (x, y, w, h) touches the image at all.
  bool FillTest(int x, int y, int w, int h) const;

  // True when 0 <= x < width and 0 <= y < height.
  bool Inside(int x, int y) const {
    return static_cast<unsigned>(x) < static_cast<unsigned>(width) &&
           static_cast<unsigned>(y) < static_cast<unsigned>(height);
  }
};

}  // namespace sarn
