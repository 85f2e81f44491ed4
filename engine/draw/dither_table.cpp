#include "engine/draw/dither_table.h"

#include "engine/util/tick.h"
#include "platform/random.h"

namespace sarn {
namespace {

constexpr int kMask = kDitherTableSize - 1;

// Static storage rather than a heap image: the table can never fail to exist, so
// every read stays inside its 512 x 512 bytes.
struct TDitherTable {
  uint8_t bytes[kDitherTableSize * kDitherTableSize];

  TDitherTable() {
    // Random bytes from the start, from a generator of the same form as the shared
    // one but of its own, so that a first read does not disturb anyone's sequence.
    uint32_t state = 0x2545F491u;
    for (int i = 0; i < kDitherTableSize * kDitherTableSize; ++i) {
      state = state * 22695477u + 1u;
      bytes[i] = static_cast<uint8_t>((state >> 16) & 0xFF);
    }
  }
};

TDitherTable& Table() {
  static TDitherTable table;
  return table;
}

}  // namespace

void DitherTableUpdate() {
  TDitherTable& t = Table();
  SRand(static_cast<uint32_t>(NTick()));
  for (int i = 0; i < kDitherTableSize * kDitherTableSize; ++i) {
    t.bytes[i] = static_cast<uint8_t>(Rand() & 0xFF);
  }
}

int DitherTableGet(int x, int y) { return Table().bytes[(y & kMask) * kDitherTableSize + (x & kMask)]; }

const uint8_t* DitherTableRow(int y) { return Table().bytes + (y & kMask) * kDitherTableSize; }

}  // namespace sarn
