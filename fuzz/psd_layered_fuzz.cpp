// Feeds arbitrary bytes to the layered PSD reader: inputs of even length plain,
// of odd length as ink from grey with the layer kinds narrowed (a byte more or
// less at the end is all it takes the fuzzer to try the other). The reader checks
// the header's sizes, the layer count, every section, record and channel against
// the input before it allocates, but the page itself is made at the header's size
// before the records are read: pages beyond a megapixel are passed over, since all
// they add is the time to clear them. So are records whose layers together pass 16
// megapixels: a few bytes of header can ask for a layer of hundreds of megabytes,
// filled opaque and then copied and reduced, which only measures the machine.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"

namespace {

constexpr uint64_t kPagePixelBudget = uint64_t(1) << 20;
constexpr uint64_t kLayerPixelBudget = uint64_t(1) << 24;

uint32_t PsdHeaderBE32(const uint8_t* p) {
  return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | p[3];
}

// Width times height from the header (height at byte 14, width at 18); 0 when the
// input is too short to have them, in which case the reader refuses it anyway.
uint64_t PsdDeclaredPixels(const uint8_t* data, size_t size) {
  if (size < 22) return 0;
  return uint64_t(PsdHeaderBE32(data + 14)) * PsdHeaderBE32(data + 18);
}

// The pixels of the layer records' rectangles together, as far as the records
// parse (the reader refuses the file where they stop); a rectangle's sides are taken
// as unsigned 32-bit differences, so a malformed one counts as huge.
uint64_t PsdRecordPixels(const uint8_t* data, size_t size) {
  size_t at = 26;
  const auto u32 = [&](uint32_t* v) {
    if (size < 4 || at > size - 4) return false;
    *v = PsdHeaderBE32(data + at);
    at += 4;
    return true;
  };
  uint32_t n = 0;
  for (int block = 0; block < 2; ++block) {  // colour mode data, image resources
    if (!u32(&n) || n > size - at) return 0;
    at += n;
  }
  uint32_t section = 0, info = 0;
  if (!u32(&section) || !u32(&info) || at + 2 > size) return 0;
  const int count = std::abs(static_cast<int16_t>((data[at] << 8) | data[at + 1]));
  at += 2;
  uint64_t total = 0;
  for (int i = 0; i < count && total <= kLayerPixelBudget; ++i) {
    uint32_t top = 0, left = 0, bottom = 0, right = 0;
    if (!u32(&top) || !u32(&left) || !u32(&bottom) || !u32(&right) || at + 2 > size) break;
    total += uint64_t(uint32_t(right - left)) * uint32_t(bottom - top);
    const size_t channels = (size_t(data[at]) << 8) | data[at + 1];
    at += 2;
    if (channels * 6 + 12 > size - at) break;
    at += channels * 6 + 12;
    uint32_t extra = 0;
    if (!u32(&extra) || extra > size - at) break;
    at += extra;
  }
  return total;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (PsdDeclaredPixels(data, size) > kPagePixelBudget) return 0;
  if (PsdRecordPixels(data, size) > kLayerPixelBudget) return 0;
  sarn::CByteSource src;
  src.OpenMem(data, size);
  const bool narrowed = (size & 1) != 0;
  sarn::CMangaEngine engine(nullptr, nullptr);
  sarn::OpenPSD(src, &engine, narrowed, narrowed, nullptr);
  return 0;
}
