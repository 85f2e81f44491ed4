#pragma once
// A bottom-up bitmap of 24, 8 or 1 bits per pixel for a text renderer to draw into
// (text balloons), then copied into engine images. Rows are DibRowBytes long and
// row 0 is the bottom row, as in a device-independent bitmap. 8-bit pixels index the
// grey ramp; 1-bit pixels index black (0) and white (1).

#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn {

class CImage1;
class CImage8;
class CImage32;

class CImageWin {
 public:
  CImageWin() = default;
  ~CImageWin() { Free(); }
  CImageWin(const CImageWin&) = delete;
  CImageWin& operator=(const CImageWin&) = delete;

  void Free();
  // Replace the bitmap by a cleared one of w x h. False (and no bitmap) for sizes
  // below 1 or when the memory cannot be had.
  bool Create24(int w, int h) { return Create(w, h, 24); }
  bool Create8(int w, int h) { return Create(w, h, 8); }
  bool Create1(int w, int h) { return Create(w, h, 1); }

  // Resizes img to the bitmap and copies it: a white pixel becomes a set pixel.
  void Paste(CImage1* img) const;
  // Copy the palette indexes / the colours (alpha 255) into img as far as it reaches.
  void Paste(CImage8* img) const;
  void Paste(CImage32* img) const;

  int Width() const { return width_; }
  int Height() const { return height_; }
  int Bpp() const { return bpp_; }
  int RowBytes() const { return rowBytes_; }
  // The pixels (null without a bitmap).
  uint8_t* Bits() { return bits_.empty() ? nullptr : bits_.data(); }
  const uint8_t* Bits() const { return bits_.empty() ? nullptr : bits_.data(); }

 private:
  bool Create(int w, int h, int bpp);
  // The bitmap row that shows as image row y.
  const uint8_t* Row(int y) const { return bits_.data() + static_cast<size_t>(height_ - 1 - y) * rowBytes_; }

  int width_ = 0;
  int height_ = 0;
  int bpp_ = 0;
  int rowBytes_ = 0;
  std::vector<uint8_t> bits_;
};

}  // namespace sarn
