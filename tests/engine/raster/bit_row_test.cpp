#include "engine/raster/bit_row.h"

#include <gtest/gtest.h>

#include <vector>

namespace sarn {
namespace {

bool RefRop(bool d, bool s, int rop) {
  switch (rop) {
    case 0: return s;
    case 1: return d && s;
    case 2: return d || s;
    case 3: return d && !s;
    case 4: return d != s;
    default: return d;
  }
}

std::vector<unsigned char> Pattern(size_t n, unsigned seed) {
  std::vector<unsigned char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<unsigned char>((i * 73 + seed * 151 + 29) ^ (i >> 1));
  return v;
}

TEST(BitRow, GetAndPut) {
  unsigned char row[3] = {0, 0, 0};
  BitPut(row, 0, true);
  BitPut(row, 9, true);
  BitPut(row, 23, true);
  EXPECT_EQ(row[0], 0x01);
  EXPECT_EQ(row[1], 0x02);
  EXPECT_EQ(row[2], 0x80);
  EXPECT_TRUE(BitGet(row, 9));
  EXPECT_FALSE(BitGet(row, 8));
  BitPut(row, 9, false);
  EXPECT_EQ(row[1], 0x00);
  BitPut(row, 23, true);  // setting a set bit keeps it
  EXPECT_EQ(row[2], 0x80);
}

TEST(BitRow, UpsideDown8) {
  struct Case {
    unsigned char in, out;
  };
  const Case cases[] = {{0x01, 0x80}, {0x0F, 0xF0}, {0xA5, 0xA5}, {0x00, 0x00}, {0xFF, 0xFF}, {0x12, 0x48}};
  for (const auto& c : cases) {
    unsigned char b = c.in;
    BitUpsideDown8(&b);
    EXPECT_EQ(b, c.out) << int(c.in);
    BitUpsideDown8(&b);
    EXPECT_EQ(b, c.in);
  }
}

TEST(BitRow, CopyExample) {
  // 13 bits from source bit 5 to destination bit 3 with copy: exactly bits 3..15 change.
  unsigned char src[3] = {0xFF, 0xFF, 0xFF};
  unsigned char dst[3] = {0, 0, 0};
  BitCopy(src, 5, 13, dst, 3, ropCopy);
  EXPECT_EQ(dst[0], 0xF8);
  EXPECT_EQ(dst[1], 0xFF);
  EXPECT_EQ(dst[2], 0x00);
}

// Every offset, length and code against a bit-by-bit model; bytes outside the run,
// including guard bytes around the destination, must not change.
TEST(BitRow, CopyMatchesBitModel) {
  const std::vector<unsigned char> src = Pattern(8, 1);
  for (int rop = 0; rop <= 5; ++rop)
    for (int s = 0; s < 16; ++s)
      for (int d = 0; d < 16; ++d)
        for (int count = -1; count <= 40; ++count) {
          std::vector<unsigned char> dst = Pattern(10, 2);
          std::vector<unsigned char> want = dst;
          for (int i = 0; i < count; ++i) {
            const int db = 8 + d + i;  // one guard byte before the row
            BitPut(want.data(), db, RefRop(BitGet(want.data(), db), BitGet(src.data(), s + i), rop));
          }
          BitCopy(src.data(), s, count, dst.data() + 1, d, static_cast<TRop>(rop));
          ASSERT_EQ(dst, want) << "rop " << rop << " src " << s << " dst " << d << " count " << count;
        }
}

TEST(BitRow, FillMatchesBitModel) {
  for (int rop = 0; rop <= 6; ++rop)
    for (int value = 0; value <= 1; ++value)
      for (int d = 0; d < 16; ++d)
        for (int count = -1; count <= 40; ++count) {
          std::vector<unsigned char> dst = Pattern(10, 3);
          std::vector<unsigned char> want = dst;
          for (int i = 0; i < count; ++i) {
            const int db = 8 + d + i;
            BitPut(want.data(), db, RefRop(BitGet(want.data(), db), value != 0, rop));
          }
          BitFill(dst.data() + 1, d, count, value != 0, static_cast<TRop>(rop));
          ASSERT_EQ(dst, want) << "rop " << rop << " value " << value << " dst " << d << " count " << count;
        }
}

TEST(BitRow, FillCodes) {
  struct Case {
    bool value;
    int rop;
    unsigned char want;  // a run of bits 2..5 over 0xFF / over 0x00
    unsigned char wantOnZero;
  };
  const Case cases[] = {
      {true, ropAndNot, 0xC3, 0x00}, {false, ropAnd, 0xC3, 0x00}, {false, ropOr, 0xFF, 0x00},
      {false, ropXor, 0xFF, 0x00},   {true, ropXor, 0xC3, 0x3C},  {true, ropCopy, 0xFF, 0x3C},
      {true, 5, 0xFF, 0x00},         {true, 99, 0xFF, 0x00},
  };
  for (const auto& c : cases) {
    unsigned char ones = 0xFF, zeros = 0x00;
    BitFill(&ones, 2, 4, c.value, static_cast<TRop>(c.rop));
    BitFill(&zeros, 2, 4, c.value, static_cast<TRop>(c.rop));
    EXPECT_EQ(ones, c.want) << "rop " << c.rop << " value " << c.value;
    EXPECT_EQ(zeros, c.wantOnZero) << "rop " << c.rop << " value " << c.value;
  }
}

TEST(BitRow, BaseFunctionsStayWithinOneSourceByte) {
  // Count is cut to the rest of the source byte; the run may spill into dst[1].
  const unsigned char src[2] = {0xFF, 0xFF};
  unsigned char dst[3] = {0, 0, 0};
  BitCopyBase(src, 5, 8, dst, 6, ropCopy);  // 3 bits: dst bits 6, 7 and 8
  EXPECT_EQ(dst[0], 0xC0);
  EXPECT_EQ(dst[1], 0x01);
  EXPECT_EQ(dst[2], 0x00);

  unsigned char one[1] = {0};
  BitCopyBase(src, 0, 2, one, 5, ropCopy);  // no spill: dst[1] is not touched
  EXPECT_EQ(one[0], 0x60);
  BitCopyBase(src, 0, 0, one, 0, ropCopy);
  BitCopyBase(src, 8, 4, one, 0, ropCopy);
  EXPECT_EQ(one[0], 0x60);

  unsigned char f[2] = {0, 0};
  BitFillBase(f, 12, 20, true, ropCopy);  // 8 bits from bit 4 of f[0]
  EXPECT_EQ(f[0], 0xF0);
  EXPECT_EQ(f[1], 0x0F);
}

}  // namespace
}  // namespace sarn
