// Feeds arbitrary bytes to the TIFF reader, into flat and tiled images. The reader
// checks the directory, every strip and the image's size against the input's length
// before allocating, so the images stay in proportion to the input.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/tiff_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::CByteSource src;
  src.OpenMem(data, size);
  int dpi = 0, bpp = 0;
  sarn::CImage32 flat32;
  sarn::CImage8 flat8;
  sarn::CImage1 flat1;
  sarn::OpenTiff(&flat32, &flat8, &flat1, &dpi, &bpp, src, nullptr);
  sarn::CImageTile32 tiled32;
  sarn::CImageTile8 tiled8;
  sarn::CImageTile1 tiled1;
  sarn::OpenTiff(&tiled32, &tiled8, &tiled1, &dpi, &bpp, src, nullptr);
  return 0;
}
