/*
 * Checks the flat table from BitFlags and that CBITFLAGS sits on the same storage: entries 0 to 31
 * are four byte masks by bit position, and from 32 on come set-bit counts.
 */
#include "engine/raster/bit_flags.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(BitFlags, MaskParts) {
  const uint32_t* t = BitFlags();
  const uint32_t bit[8] = {1, 2, 4, 8, 16, 32, 64, 128};
  const uint32_t below[8] = {0, 1, 3, 7, 15, 31, 63, 127};
  const uint32_t from[8] = {255, 254, 252, 248, 240, 224, 192, 128};
  const uint32_t upTo[8] = {1, 3, 7, 15, 31, 63, 127, 255};
  for (int i = 0; i < 8; ++i) {
    EXPECT_EQ(t[i], bit[i]) << i;
    EXPECT_EQ(t[8 + i], below[i]) << i;
    EXPECT_EQ(t[16 + i], from[i]) << i;
    EXPECT_EQ(t[24 + i], upTo[i]) << i;
  }
}

TEST(BitFlags, CountParts) {
  const uint32_t* t = BitFlags();
  struct Case {
    int index;
    uint32_t count;
  };
  // Count sections start at 32 (every byte), 288 (every 4-bit value) and 304 (2-bit values); for
  // example, 0x55 has four set bits.
  const Case cases[] = {
      {32 + 0, 0},   {32 + 1, 1},   {32 + 0x55, 4}, {32 + 0xFE, 7}, {32 + 255, 8},
      {288 + 0, 0},  {288 + 7, 3},  {288 + 15, 4},  {304 + 0, 0},   {304 + 1, 1},
      {304 + 2, 1},  {304 + 3, 2},
  };
  for (const auto& c : cases) EXPECT_EQ(t[c.index], c.count) << c.index;
  // The named view agrees with the flat table.
  const CBITFLAGS& f = BitFlagTable();
  EXPECT_EQ(&f.entry[0], t);
  for (int v = 0; v < 256; ++v) ASSERT_EQ(f.Count8(v), static_cast<uint32_t>(__builtin_popcount(v)));
  EXPECT_EQ(f.Count4(9), 2u);
  EXPECT_EQ(f.Count2(3), 2u);
}

}  // namespace
}  // namespace sarn
