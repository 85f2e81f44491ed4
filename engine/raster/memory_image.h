#pragma once
// Pixels of a device-independent bitmap held elsewhere (a clipboard block, a .bmp
// file) and their copy into engine images. The sources (CDIB, CHBitmap) fill the
// fields; this class only reads through them.

#include <cstddef>
#include <cstdint>
#include <functional>

#include "engine/util/dib_header.h"

namespace sarn {

class CImage1;
class CImage8;
class CImage32;

class CMemoryImage {
 public:
  // 256 grey palette entries, 5-6-5 for 16-bit pixels, no pixels.
  CMemoryImage();
  virtual ~CMemoryImage() = default;
  CMemoryImage(const CMemoryImage&) = delete;
  CMemoryImage& operator=(const CMemoryImage&) = delete;

  // Copy into an image the caller sized to the bitmap; only the part both cover is
  // written. Each does nothing unless the depth matches (1; 8; 16, 24 or 32).
  // 1 bit: bitmap bit 0 becomes a set pixel (the palette is not consulted).
  void Blt(CImage1* img) const;
  // 8 bits (also run-length coded): the ink amount 255 - luma of the palette colour.
  void Blt(CImage8* img) const;
  // 16 and 24 bits give opaque colour; 32 bits keep the fourth byte as alpha.
  void Blt(CImage32* img) const;
  // Every depth as the colours it shows: 1, 4 and 8 bits (also run-length coded)
  // through the palette, opaque, with indices past the table's entries black; the
  // rest as Blt above. False when there are no pixels.
  bool BltColor(CImage32* img) const;

  int width = 0;
  int height = 0;
  int bpp = 0;
  bool is565 = true;
  int numPals = 256;
  TRgbQuad palette[256];
  // Row 0 is the bottom row unless topDown is set; rows are DibRowBytes long.
  const uint8_t* bits = nullptr;
  bool topDown = false;
  // kBiRgb, kBiBitfields, or run-length coded (kBiRle8, kBiRle4: bitsSize bytes of
  // codes, expanded by rows).
  uint32_t compression = 0;
  size_t bitsSize = 0;

 protected:
  // Resets every field to the defaults above.
  void SetDefaults();

 private:
  // The bitmap row that shows as image row y.
  const uint8_t* Row(int y) const;
  // Hands the palette indices of every row of a 1-, 4- or 8-bit bitmap (width of
  // them, one byte each) to fn with the image row they show as. False for other depths.
  bool IndexRows(const std::function<void(int y, const uint8_t* indices)>& fn) const;
};

}  // namespace sarn
