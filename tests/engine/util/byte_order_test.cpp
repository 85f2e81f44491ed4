/*
 * Tests the byte-swap helpers and tag packers. BSWAP reverses a raw block by byte count or a typed
 * value in place, and ESWAP swaps only when its flag is true. Char2WORD and Char2DWORD pack
 * characters lowest byte first.
 */
#include "engine/util/byte_order.h"

#include <gtest/gtest.h>

#include <cstring>

namespace sarn {
namespace {

TEST(ByteOrder, BswapOfABlockBySize) {
  struct Case {
    int bytes;
    uint8_t expected[4];
  };
  // Only counts 4 and 2 change anything. With 2, only the first pair flips. Counts of 0, 1, 3, 8
  // and negatives leave the block untouched.
  const Case cases[] = {
      {4, {4, 3, 2, 1}}, {2, {2, 1, 3, 4}}, {3, {1, 2, 3, 4}},
      {1, {1, 2, 3, 4}}, {0, {1, 2, 3, 4}}, {8, {1, 2, 3, 4}}, {-4, {1, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    uint8_t b[4] = {1, 2, 3, 4};
    BSWAP(b, c.bytes);
    EXPECT_EQ(std::memcmp(b, c.expected, 4), 0) << c.bytes;
  }
}

TEST(ByteOrder, TypedSwaps) {
  uint16_t w = 0x1234;
  BSWAP(&w);
  EXPECT_EQ(w, 0x3412);
  uint32_t d = 0x11223344;
  BSWAP(&d);
  EXPECT_EQ(d, 0x44332211u);
  int32_t i = 1;
  BSWAP(&i);
  EXPECT_EQ(i, 0x01000000);
  int32_t n = -2;  // FF FF FF FE
  BSWAP(&n);
  // Compared as unsigned, so the reversed bit pattern of -2 is checked rather than its signed
  // value.
  EXPECT_EQ(static_cast<uint32_t>(n), 0xFEFFFFFFu);
}

TEST(ByteOrder, EswapOnlyWhenAsked) {
  uint16_t w = 0x1234;
  uint32_t d = 0x11223344;
  int32_t i = 0x01020304;
  ESWAP(&w, false);
  ESWAP(&d, false);
  ESWAP(&i, false);
  EXPECT_EQ(w, 0x1234);
  EXPECT_EQ(d, 0x11223344u);
  EXPECT_EQ(i, 0x01020304);
  ESWAP(&w, true);
  ESWAP(&d, true);
  ESWAP(&i, true);
  EXPECT_EQ(w, 0x3412);
  EXPECT_EQ(d, 0x44332211u);
  EXPECT_EQ(i, 0x04030201);
}

TEST(ByteOrder, TagsReadAsTheirCharacters) {
  EXPECT_EQ(Char2WORD('B', 'M'), 0x4D42);
  EXPECT_EQ(Char2DWORD('8', 'B', 'P', 'S'), 0x53504238u);
  // Bytes above 127 are taken unsigned, without spilling into the higher bytes.
  EXPECT_EQ(Char2WORD('\xFF', 'A'), 0x41FF);
  EXPECT_EQ(Char2DWORD('\x80', '\0', '\xFE', 'a'), 0x61FE0080u);
  // Writing the tag out low byte first spells the characters back in order, so a packed tag
  // matches its text.
  const uint32_t tag = Char2DWORD('R', 'I', 'F', 'F');
  char text[4];
  for (int k = 0; k < 4; ++k) text[k] = static_cast<char>(tag >> (8 * k));
  EXPECT_EQ(std::memcmp(text, "RIFF", 4), 0);
}

}  // namespace
}  // namespace sarn
