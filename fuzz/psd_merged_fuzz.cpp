// Feeds arbitrary bytes to the merged PSD readers: into 32 bits, and into the 8-bit
// or 1-bit image of a one-channel file.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/psd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::CByteSource src;
  src.OpenMem(data, size);
  sarn::CImage32 image32;
  sarn::OpenPSD(src, &image32);
  sarn::CImage8 image8;
  sarn::CImage1 image1;
  sarn::OpenPSD(src, &image8, &image1);
  return 0;
}
