// Feeds arbitrary bytes to the JPEG reader: the header, then the whole decode.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/jpeg_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  int w = 0;
  int h = 0;
  if (!sarn::ReadJpegSize(data, size, &w, &h)) return 0;
  // Images the fuzzer makes large cost time without reaching new code.
  if (static_cast<int64_t>(w) * h > (int64_t(1) << 22)) return 0;
  sarn::CImage32 image;
  sarn::LoadJpegStream(&image, data, size);
  return 0;
}
