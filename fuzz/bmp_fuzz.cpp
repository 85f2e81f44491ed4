// Feeds arbitrary bytes to the program's own bitmap readers, each depth into a flat
// and a tiled image, and along the pattern palette's road: the header check that
// picks a pattern's depth, then the reader of that depth. The readers check every size against the input's length before
// allocating, so the images stay in proportion to the input.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/bmp_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::CByteSource src;
  src.OpenMem(data, size);
  int dpi = 0;
  sarn::CImage32 flat32;
  sarn::CImageTile32 tiled32;
  sarn::OpenBitmap24(flat32, src, &dpi, nullptr);
  sarn::OpenBitmap24(tiled32, src, &dpi, nullptr);
  sarn::OpenBitmap8Color(flat32, src, &dpi, nullptr);
  sarn::OpenBitmap8Color(tiled32, src, &dpi, nullptr);
  sarn::CImage8 flat8;
  sarn::CImageTile8 tiled8;
  sarn::OpenBitmap8(flat8, src, &dpi, nullptr);
  sarn::OpenBitmap8(tiled8, src, &dpi, nullptr);
  sarn::CImage1 flat1;
  sarn::CImageTile1 tiled1;
  sarn::OpenBitmap1(flat1, src, &dpi, nullptr);
  sarn::OpenBitmap1(tiled1, src, &dpi, nullptr);
  int bits = 0;
  bool compressed = false;
  bool colour = false;
  if (sarn::CheckBitmapHeader(src, &bits, &compressed, &colour)) {
    if (bits == 1) sarn::OpenBitmap1(flat1, src, &dpi, nullptr);
    if (bits == 8 && !colour) sarn::OpenBitmap8(flat8, src, &dpi, nullptr);
  }
  return 0;
}
