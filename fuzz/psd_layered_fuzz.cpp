// Feeds arbitrary bytes to the layered PSD reader: inputs of even length plain,
// of odd length as ink from grey with the layer kinds narrowed (a byte more or
// less at the end is all it takes the fuzzer to try the other). The reader checks
// the header's sizes, the layer count, every section, record and channel against
// the input before it allocates, but the page itself is made at the header's size
// before the records are read: pages beyond a megapixel are passed over, since all
// they add is the time to clear them.

#include <cstddef>
#include <cstdint>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"

namespace {

constexpr uint64_t kPagePixelBudget = uint64_t(1) << 20;

uint32_t PsdHeaderBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Width times height from the header (height at byte 14, width at 18); 0 when the
// input is too short to have them, in which case the reader refuses it anyway.
uint64_t PsdDeclaredPixels(const uint8_t* data, size_t size) {
  if (size < 22) return 0;
  return uint64_t(PsdHeaderBE32(data + 14)) * PsdHeaderBE32(data + 18);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PsdDeclaredPixels(data, size) > kPagePixelBudget) return 0;
  sarn::CByteSource src;
  src.OpenMem(data, size);
  const bool narrowed = (size & 1) != 0;
  sarn::CMangaEngine engine(nullptr, nullptr);
  sarn::OpenPSD(src, &engine, narrowed, narrowed, nullptr);
  return 0;
}
