// Feeds arbitrary bytes to the PNG reader: the header, then the whole decode.

#include <cstddef>
#include <cstdint>

#include "engine/imageio/png_decoder.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 22)) return 0;
  sarn::CPngDecoder decoder;
  if (!decoder.OpenMem(data, size)) return 0;
  // Images the fuzzer makes large cost time without reaching new code.
  if (static_cast<int64_t>(decoder.Width()) * decoder.Height() > (int64_t(1) << 22)) return 0;
  sarn::CImage32 image;
  sarn::DecodePng32(decoder, &image, nullptr);
  return 0;
}
