#include "engine/raster/bit_flags.h"

namespace sarn {
namespace {

// Counts by testing each single-bit mask against the value.
constexpr uint32_t CountBits(uint32_t v, int width) {
  uint32_t n = 0;
  for (int i = 0; i < width; ++i) n += (v & (1u << i)) ? 1u : 0u;
  return n;
}

constexpr CBITFLAGS MakeTable() {
  CBITFLAGS t{};
  for (int i = 0; i < 8; ++i) {
    t.entry[kBitFlagsBit + i] = 1u << i;
    t.entry[kBitFlagsBelow + i] = (1u << i) - 1u;
    t.entry[kBitFlagsFrom + i] = (0xFFu << i) & 0xFFu;
    t.entry[kBitFlagsUpTo + i] = (1u << (i + 1)) - 1u;
  }
  for (uint32_t i = 0; i < 256; ++i) t.entry[kBitFlagsCount8 + i] = CountBits(i, 8);
  for (uint32_t i = 0; i < 16; ++i) t.entry[kBitFlagsCount4 + i] = CountBits(i, 4);
  for (uint32_t i = 0; i < 4; ++i) t.entry[kBitFlagsCount2 + i] = CountBits(i, 2);
  return t;
}

// Built at compile time, so it is ready before any static initialiser can use it.
constexpr CBITFLAGS kTable = MakeTable();

}  // namespace

const uint32_t* BitFlags() { return kTable.entry; }

const CBITFLAGS& BitFlagTable() { return kTable; }

}  // namespace sarn
