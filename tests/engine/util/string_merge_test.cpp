/*
 * Tests CStringMerge, a growable byte buffer that keeps a zero after its content so c_str reads as
 * text. It starts with a 16-byte block and doubles it whenever an append would leave no room for
 * the terminator. It keeps the unused tail zeroed and writes multi-byte values little-endian.
 * Appends that cannot fit are refused and the content is kept.
 */
#include "engine/util/string_merge.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace sarn {
namespace {

// Every byte from the length to the end of the block is zero.
void ExpectZeroTail(const CStringMerge& m) {
  // ASSERT leaves the helper at the first non-zero byte, so a bad tail is reported once instead of
  // for every byte.
  for (uint64_t i = m.Length(); i < m.Capacity(); ++i) ASSERT_EQ(m.Buffer()[i], 0) << i;
}

TEST(StringMerge, StartsWithSixteenZeroBytes) {
  CStringMerge m;
  EXPECT_EQ(m.Capacity(), 16u);
  EXPECT_EQ(m.Length(), 0u);
  EXPECT_STREQ(m.c_str(), "");
  ExpectZeroTail(m);
}

TEST(StringMerge, DoublesWhenTheTerminatorNoLongerFits) {
  CStringMerge m;
  // Fifteen bytes plus the terminator exactly fill the first block.
  for (int i = 0; i < 15; ++i) ASSERT_TRUE(m.AddBYTE('a'));
  EXPECT_EQ(m.Capacity(), 16u);
  EXPECT_STREQ(m.c_str(), "aaaaaaaaaaaaaaa");
  // A sixteenth byte would leave no room for the zero, so the block doubles to 32.
  ASSERT_TRUE(m.AddBYTE('b'));
  EXPECT_EQ(m.Capacity(), 32u);
  EXPECT_EQ(m.Length(), 16u);
  EXPECT_STREQ(m.c_str(), "aaaaaaaaaaaaaaab");
  ExpectZeroTail(m);
  // One large append doubles as often as needed.
  const std::string big(100, 'x');
  // 116 bytes plus the terminator need 117, so 32 doubles to 64 and then to 128.
  ASSERT_TRUE(m.Add(big.c_str()));
  EXPECT_EQ(m.Capacity(), 128u);
  EXPECT_EQ(m.Length(), 116u);
  EXPECT_EQ(std::strlen(m.c_str()), 116u);
  ExpectZeroTail(m);
}

TEST(StringMerge, ValuesAreLittleEndian) {
  CStringMerge m;
  // 258 is 0x0102, so its low byte 0x02 comes first; AddCRLF then adds the two bytes 0x0D and
  // 0x0A.
  m.AddWORD(258);
  m.AddDWORD(0x11223344);
  m.AddCRLF();
  m.AddBYTE(0x7F);
  const unsigned char expected[] = {0x02, 0x01, 0x44, 0x33, 0x22, 0x11, 0x0D, 0x0A, 0x7F};
  ASSERT_EQ(m.Length(), sizeof expected);
  EXPECT_EQ(std::memcmp(m.Buffer(), expected, sizeof expected), 0);
}

TEST(StringMerge, AlignOnlyToTwoOrFour) {
  struct Case {
    int length;
    uint64_t n;
    uint64_t after;
  };
  // Only n of 2 or 4 pads: 5 bytes go to 8 for 4 and to 6 for 2, and lengths already aligned stay.
  // Any other n, such as 0, 1, 3 or 8, leaves the length as it is and still returns true.
  const Case cases[] = {{5, 4, 8}, {5, 2, 6}, {4, 4, 4}, {6, 2, 6}, {5, 3, 5}, {5, 8, 5},
                        {5, 0, 5}, {5, 1, 5}, {0, 4, 0}, {7, 4, 8}};
  for (const Case& c : cases) {
    CStringMerge m;
    for (int i = 0; i < c.length; ++i) m.AddBYTE(0xEE);
    ASSERT_TRUE(m.Align(c.n));
    EXPECT_EQ(m.Length(), c.after) << c.length << " align " << c.n;
    // Padding bytes are zero.
    for (uint64_t i = static_cast<uint64_t>(c.length); i < c.after; ++i) EXPECT_EQ(m.Buffer()[i], 0);
  }
}

TEST(StringMerge, ClearStartsOver) {
  CStringMerge m;
  m.Add("a fairly long piece of text that grows the block");
  ASSERT_GT(m.Capacity(), 16u);
  m.Clear();
  // Clear drops back to the 16-byte starting block, not only to length zero.
  EXPECT_EQ(m.Capacity(), 16u);
  EXPECT_EQ(m.Length(), 0u);
  EXPECT_STREQ(m.c_str(), "");
  m.Add("ok");
  EXPECT_STREQ(m.c_str(), "ok");
}

TEST(StringMerge, BlocksWithZeroBytesAndEmptyAppends) {
  CStringMerge m;
  const char bytes[3] = {'a', 0, 'b'};
  ASSERT_TRUE(m.Add(bytes, 3));
  EXPECT_EQ(m.Length(), 3u);
  EXPECT_EQ(m.Buffer()[2], 'b');
  // Zero-length and empty-string appends succeed and change nothing.
  EXPECT_TRUE(m.Add(bytes, 0));
  EXPECT_TRUE(m.Add(""));
  EXPECT_EQ(m.Length(), 3u);
  // A null source with a non-zero count is refused.
  EXPECT_FALSE(m.Add(nullptr, 4));
  EXPECT_FALSE(m.Add(bytes, UINT64_MAX));  // cannot fit: refused, content kept
  EXPECT_EQ(m.Length(), 3u);
  EXPECT_EQ(m.Buffer()[0], 'a');
}

TEST(StringMerge, ExtendDoublesWithZeros) {
  CStringMerge m;
  m.Add("abc");
  // Extend doubles the block without adding content, and the new half is zeroed.
  ASSERT_TRUE(m.Extend());
  EXPECT_EQ(m.Capacity(), 32u);
  EXPECT_STREQ(m.c_str(), "abc");
  ExpectZeroTail(m);
}

}  // namespace
}  // namespace sarn
