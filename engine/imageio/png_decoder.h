#pragma once
// Reading PNG files into 32-bit and 8-bit images, flat or tiled. Into 32 bits every
// colour type and bit depth libpng can expand (palette, grey, grey with alpha, RGB,
// RGBA; 1 to 16 bits; tRNS) comes out as straight-alpha B, G, R, A. Into 8 bits
// (palette and grey files only) each pixel becomes ink density: 255 minus the grey
// level, or 255 minus the mean brightness of the palette colour. Every opened file
// counts as 600 dpi: the pHYs chunk is not read. Sizes outside 1..32760 a side are
// refused, and a damaged or truncated file fails cleanly.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

constexpr int kPngMaxSide = 32760;
// The resolution of every opened PNG.
constexpr int kPngDpi = 600;

class CPngDecoder {
 public:
  // Reads the file into memory, checks the signature and reads the header. False
  // when it is not a PNG, cannot be read, or its size is outside 1..32760.
  bool OpenFile(const std::u16string& path);
  // The same for bytes in memory (copied).
  bool OpenBuffer(const void* data, size_t size);

  int Width() const { return width_; }
  int Height() const { return height_; }
  // 8 for palette and grey files (the ones DecodePng8 reads), 24 for RGB, 32 for
  // any with alpha.
  int BitDepth() const { return bitDepth_; }
  // The file's colour type (3 = palette).
  int ColorType() const { return colorType_; }
  // 600 once a file is open (0 before): the file's pHYs chunk is not consulted.
  int Dpi() const { return dpi_; }

 private:
  friend bool DecodePng32(const CPngDecoder& decoder, CImage32* image, ProgressCallback progress);
  friend bool DecodePng8(const CPngDecoder& decoder, CImage8* image, ProgressCallback progress);
  bool Ready() const;
  // Checks and reads the header; keeps the bytes by taking *owned when given,
  // else by copying them.
  bool Open(const uint8_t* data, size_t size, std::vector<uint8_t>* owned);
  std::vector<uint8_t> data_;
  uint8_t densityTable_[256] = {};
  int width_ = 0;
  int height_ = 0;
  int bitDepth_ = 0;
  int colorType_ = 0;
  int dpi_ = 0;
};

// Decodes an opened file into image, resized to its size. False, with the image
// unchanged, when the data is damaged or truncated or memory runs out. progress
// may be null; it cannot cancel.
bool DecodePng32(const CPngDecoder& decoder, CImage32* image, ProgressCallback progress);
bool DecodePng32(const CPngDecoder& decoder, CImageTile32* image, ProgressCallback progress);
// The same into ink density; false for files that are not palette or grey
// (BitDepth() != 8). Tiled images get tiles only where some pixel is not zero.
bool DecodePng8(const CPngDecoder& decoder, CImage8* image, ProgressCallback progress);
bool DecodePng8(const CPngDecoder& decoder, CImageTile8* image, ProgressCallback progress);

// Opens and decodes in one call. On success *dpi becomes the decoder's 600; it is
// left alone on failure. dpi may be null.
bool LoadPng32(const std::u16string& path, CImage32* image, int* dpi);

}  // namespace sarn
