// Feeds arbitrary bytes to the layered PSD reader, plain, as ink from grey, and
// with the layer kinds narrowed. The reader checks the header's sizes, every
// section, record and channel against the input before it allocates, so the
// document stays in proportion to the input.

#include <cstddef>
#include <cstdint>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  sarn::CByteSource src;
  src.OpenMem(data, size);
  for (int pass = 0; pass < 2; ++pass) {
    sarn::CMangaEngine engine(nullptr, nullptr);
    sarn::OpenPSD(src, &engine, pass == 1, pass == 1, nullptr);
  }
  return 0;
}
