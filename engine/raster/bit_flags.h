#pragma once
// The global table of bit masks and bit counts behind every 1-bit operation.
// A 1-bit row keeps pixel x in bit (x mod 8) of byte x / 8, bit 0 the lowest.

#include <cstdint>

namespace sarn {

// Offsets of the parts of the table, in their order.
constexpr int kBitFlagsBit = 0;       // 8 entries: 1 << i
constexpr int kBitFlagsBelow = 8;     // 8 entries: (1 << i) - 1, the bits below bit i
constexpr int kBitFlagsFrom = 16;     // 8 entries: (0xFF << i) & 0xFF, bit i and above in a byte
constexpr int kBitFlagsUpTo = 24;     // 8 entries: (1 << (i + 1)) - 1, bits 0 to i
constexpr int kBitFlagsCount8 = 32;   // 256 entries: set bits of the byte value i
constexpr int kBitFlagsCount4 = 288;  // 16 entries: set bits of the 4-bit value i
constexpr int kBitFlagsCount2 = 304;  // 4 entries: set bits of the 2-bit value i
constexpr int kBitFlagsSize = 308;

// The table: one block of 32-bit entries with the parts above.
struct CBITFLAGS {
  uint32_t entry[kBitFlagsSize];

  uint32_t Bit(int i) const { return entry[kBitFlagsBit + i]; }
  uint32_t Below(int i) const { return entry[kBitFlagsBelow + i]; }
  uint32_t From(int i) const { return entry[kBitFlagsFrom + i]; }
  uint32_t UpTo(int i) const { return entry[kBitFlagsUpTo + i]; }
  uint32_t Count8(int v) const { return entry[kBitFlagsCount8 + v]; }
  uint32_t Count4(int v) const { return entry[kBitFlagsCount4 + v]; }
  uint32_t Count2(int v) const { return entry[kBitFlagsCount2 + v]; }
};

// The first entry of the table; it is complete before main runs and never changes.
const uint32_t* BitFlags();

// The same table with its parts named.
const CBITFLAGS& BitFlagTable();

}  // namespace sarn
