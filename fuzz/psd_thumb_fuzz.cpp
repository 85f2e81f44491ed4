// Feeds arbitrary bytes to the PSD thumbnail reader, with the JPEG decoder the open
// dialog's preview gives it, so a JPEG thumbnail is decoded too.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/jpeg_decoder.h"
#include "engine/imageio/psd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::CByteSource src;
  src.OpenMem(data, size);
  sarn::CImage32 image;
  int w = 0, h = 0;
  sarn::OpenPSDThumb(src, &image, &w, &h, [](sarn::CImage32* out, const void* jpeg, size_t n) {
    return sarn::LoadJpegStream(out, jpeg, n);
  });
  return 0;
}
