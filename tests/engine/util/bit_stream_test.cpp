/*
 * Tests CBitStream, a growable byte buffer with a byte and bit position. It is read and written as
 * whole little-endian values, as raw blocks, or as bit fields packed from the low bit of each byte
 * up. Writes and forward seeks grow the capacity by the step given to the constructor and zero the
 * new bytes. Reads past the capacity give zero or false and keep the position, and backward seeks
 * stop at the start. SetLimit caps the capacity, and OverLimit tells a refusal by that cap from
 * one for lack of memory.
 */
#include "engine/util/bit_stream.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace sarn {
namespace {

// The caller must keep n within the capacity, since the copy is taken straight from Data().
std::vector<uint8_t> Bytes(const CBitStream& s, int n) {
  return std::vector<uint8_t>(s.Data(), s.Data() + n);
}

TEST(BitStream, NewStreamIsEmpty) {
  CBitStream s(1024);
  EXPECT_EQ(s.InitStep(), 1024);
  EXPECT_EQ(s.Step(), 1024);
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_EQ(s.Data(), nullptr);
  // An empty stream has no buffer: reads give 0 or false and leave dst untouched.
  EXPECT_EQ(s.ReadDWORD(), 0u);
  EXPECT_EQ(s.ReadBit(1), 0u);
  uint8_t dst[2] = {7, 7};
  EXPECT_FALSE(s.ReadBufferByte(dst, 1));
  EXPECT_FALSE(s.ReadBufferBit(dst, 1));
  EXPECT_EQ(dst[0], 7);
}

TEST(BitStream, AlignedValuesAreLittleEndian) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteDWORD(258));
  EXPECT_EQ(s.Capacity(), 1024);
  EXPECT_EQ(s.BytePos(), 4);
  // 258 is 0x0102, stored low byte first as 02 01 00 00.
  EXPECT_EQ(Bytes(s, 4), (std::vector<uint8_t>{0x02, 0x01, 0x00, 0x00}));
  ASSERT_TRUE(s.WriteWORD(0xA1B2));
  ASSERT_TRUE(s.WriteBYTE(0xC3));
  const uint8_t block[3] = {9, 8, 7};
  ASSERT_TRUE(s.WriteBufferByte(block, 3));
  EXPECT_EQ(Bytes(s, 10), (std::vector<uint8_t>{2, 1, 0, 0, 0xB2, 0xA1, 0xC3, 9, 8, 7}));

  ASSERT_TRUE(s.SeekSet());
  EXPECT_EQ(s.ReadDWORD(), 258u);
  EXPECT_EQ(s.ReadWORD(), 0xA1B2);
  EXPECT_EQ(s.ReadBYTE(), 0xC3);
  uint8_t back[3] = {};
  ASSERT_TRUE(s.ReadBufferByte(back, 3));
  EXPECT_EQ(back[0], 9);
  EXPECT_EQ(back[2], 7);
  EXPECT_EQ(s.BytePos(), 10);
}

TEST(BitStream, BitsFillEachByteFromTheLowBitUp) {
  CBitStream s(1024);
  // 5 is binary 101, placed in bits 0..2; the five zero bits then complete byte 0 as 0x05.
  ASSERT_TRUE(s.WriteBit(5, 3));  // bits 1, 0, 1
  ASSERT_TRUE(s.WriteBit(0, 5));
  EXPECT_EQ(s.Data()[0], 0x05);
  EXPECT_EQ(s.BytePos(), 1);
  EXPECT_EQ(s.BitPos(), 0);
  ASSERT_TRUE(s.SeekSet());
  EXPECT_EQ(s.ReadBit(3), 5u);
  EXPECT_EQ(s.BytePos(), 0);
  EXPECT_EQ(s.BitPos(), 3);
}

TEST(BitStream, FieldsAcrossByteBoundaries) {
  struct Field {
    uint32_t value;
    int count;
  };
  const Field fields[] = {{1, 1}, {0x2D, 6}, {0x3FF, 10}, {0, 3}, {0xDEADBEEF, 32},
                          {0x7, 3}, {0x12345, 17}, {0xFFFFFFFF, 32}, {1, 2}};
  CBitStream s(16);  // a small step so the stream grows several times
  for (const Field& f : fields) ASSERT_TRUE(s.WriteBit(f.value, f.count));
  ASSERT_TRUE(s.SeekSet());
  for (const Field& f : fields) EXPECT_EQ(s.ReadBit(f.count), f.value) << f.count;
}

TEST(BitStream, ValueBitsGoOutInStreamOrder) {
  // 4 bits 0xA at 0:0, then 0x1234 as 16 bits at 0:4: the word straddles three bytes.
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteBit(0xA, 4));
  ASSERT_TRUE(s.WriteWORD(0x1234));
  EXPECT_EQ(s.BytePos(), 2);
  EXPECT_EQ(s.BitPos(), 4);
  // 0xA fills the low nibble of byte 0 and the low nibble 4 of 0x1234 fills its high nibble,
  // giving 0x4A. The next eight bits, 0x23, make byte 1, and the top nibble 1 lands in the low
  // half of byte 2.
  EXPECT_EQ(s.Data()[0], 0x4A);
  EXPECT_EQ(s.Data()[1], 0x23);
  EXPECT_EQ(s.Data()[2] & 0x0F, 0x01);
  ASSERT_TRUE(s.SeekSet());
  ASSERT_TRUE(s.SeekBit(4));
  EXPECT_EQ(s.ReadWORD(), 0x1234);
}

TEST(BitStream, ReadBitSSignExtends) {
  struct Case {
    uint32_t bits;
    int count;
    int32_t expected;
  };
  // The top bit of the count is the sign: 14 in 4 bits is 1110, read as -2; 8 in 4 bits is -8; 1
  // in 1 bit is -1.
  const Case cases[] = {{14, 4, -2}, {6, 4, 6}, {8, 4, -8}, {1, 1, -1}, {0, 1, 0},
                        {0x7FFF, 16, 32767}, {0x8000, 16, -32768}, {0xFFFFFFFF, 32, -1}};
  for (const Case& c : cases) {
    CBitStream s(1024);
    ASSERT_TRUE(s.WriteBit(c.bits, c.count));
    s.SeekSet();
    EXPECT_EQ(s.ReadBitS(c.count), c.expected) << c.bits << "/" << c.count;
  }
}

TEST(BitStream, WriteBitKeepsNeighbouringBits) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteDWORD(0xFFFFFFFF));
  s.SeekSet();
  ASSERT_TRUE(s.SeekBit(3));
  ASSERT_TRUE(s.WriteBit(0, 4));  // clears bits 3..6 of byte 0 only
  // Clearing bits 3..6 of 0xFF leaves bits 0..2 and 7: 0x80 + 0x07 = 0x87.
  EXPECT_EQ(s.Data()[0], 0x87);
  EXPECT_EQ(s.Data()[1], 0xFF);
}

TEST(BitStream, AlignWrites) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteBit(0, 3));  // position 0:3
  ASSERT_TRUE(s.WriteAlignBYTE(true));
  // Aligning with true fills bits 3..7 with ones above the three zeros, giving 0xF8.
  EXPECT_EQ(s.Data()[0], 0xF8);
  EXPECT_EQ(s.BytePos(), 1);
  EXPECT_EQ(s.BitPos(), 0);
  // With false, the padding up to byte 4 is zero bytes.
  ASSERT_TRUE(s.WriteAlignDWORD(false));
  EXPECT_EQ(s.BytePos(), 4);
  EXPECT_EQ(s.BitPos(), 0);
  EXPECT_EQ(Bytes(s, 4), (std::vector<uint8_t>{0xF8, 0, 0, 0}));
  // Already aligned: nothing moves.
  ASSERT_TRUE(s.WriteAlignDWORD(true));
  ASSERT_TRUE(s.WriteAlignWORD(true));
  ASSERT_TRUE(s.WriteAlignBYTE(true));
  EXPECT_EQ(s.BytePos(), 4);

  ASSERT_TRUE(s.WriteBit(1, 1));  // 4:1
  ASSERT_TRUE(s.WriteAlignWORD(true));
  EXPECT_EQ(s.BytePos(), 6);
  EXPECT_EQ(s.Data()[4], 0xFF);
  EXPECT_EQ(s.Data()[5], 0xFF);
  ASSERT_TRUE(s.WriteBit(0, 2));  // 6:2
  ASSERT_TRUE(s.WriteAlignWORD(false));  // completes byte 6, then pads the odd 7 to 8
  EXPECT_EQ(s.BytePos(), 8);
  EXPECT_EQ(s.Data()[6], 0x00);
  EXPECT_EQ(s.Data()[7], 0x00);
}

TEST(BitStream, SeekAlign) {
  struct Case {
    int byte, bit, n;
    int toByte, toBit;
  };
  // SeekAlign(n) moves up to the next multiple of n bytes, and a partial byte counts as a whole
  // one: 5:2 with 4 goes to 8:0, and 3:7 with 2 goes to 4:0. An n of 0 or below leaves the
  // position alone.
  const Case cases[] = {
      {5, 2, 4, 8, 0}, {8, 0, 4, 8, 0}, {5, 2, 1, 6, 0}, {5, 0, 1, 5, 0},
      {5, 2, 0, 5, 2}, {5, 2, -4, 5, 2}, {3, 7, 2, 4, 0}, {9, 0, 8, 16, 0},
  };
  for (const Case& c : cases) {
    CBitStream s(1024);
    ASSERT_TRUE(s.SeekByte(c.byte));
    ASSERT_TRUE(s.SeekBit(c.bit));
    ASSERT_TRUE(s.SeekAlign(c.n));
    EXPECT_EQ(s.BytePos(), c.toByte) << c.byte << ":" << c.bit << " align " << c.n;
    EXPECT_EQ(s.BitPos(), c.toBit) << c.byte << ":" << c.bit << " align " << c.n;
  }
}

TEST(BitStream, BackwardSeeksStopAtTheStart) {
  struct Case {
    int byte, bit;
    bool bits;  // SeekBit rather than SeekByte
    int n;
    int toByte, toBit;
  };
  // SeekByte keeps the bit offset, so 4:3 less 2 bytes is 2:3. SeekBit counts bits, so 4:3 is bit
  // 35 and less 12 gives bit 23, which is 2:7. Seeking past the start lands on 0:0, even from
  // INT_MIN.
  const Case cases[] = {
      {4, 0, false, -10, 0, 0}, {4, 3, false, -2, 2, 3}, {4, 3, false, -4, 0, 3},
      {4, 3, true, -5, 3, 6},   {4, 3, true, -11, 3, 0}, {4, 3, true, -12, 2, 7}, {4, 3, true, -35, 0, 0},
      {4, 3, true, -36, 0, 0},  {0, 0, true, INT_MIN, 0, 0}, {0, 5, false, INT_MIN, 0, 0},
  };
  for (const Case& c : cases) {
    CBitStream s(1024);
    ASSERT_TRUE(s.SeekByte(c.byte));
    ASSERT_TRUE(s.SeekBit(c.bit));
    EXPECT_TRUE(c.bits ? s.SeekBit(c.n) : s.SeekByte(c.n));
    EXPECT_EQ(s.BytePos(), c.toByte) << c.n;
    EXPECT_EQ(s.BitPos(), c.toBit) << c.n;
  }
}

TEST(BitStream, GrowthFollowsTheStep) {
  struct Case {
    int step;
    int first;  // bytes written with WriteBufferByte, then
    int second;
    int capacity1, capacity2;
  };
  // The table pins the capacity after each of two block writes. With a step of 16, for example, 15
  // bytes fit in 16, while 17 bytes in all need 32.
  const Case cases[] = {
      {1024, 1, 1, 1024, 1024},
      {1024, 1024, 1, 1024 * 2, 1024 * 2},  // 1024 is not below the step: 1024 * 2
      {1024, 1000, 100, 1024, 2048},
      {16, 40, 5, 48, 48},
      {16, 16, 1, 32, 32},
      {16, 15, 2, 16, 32},
      {1, 3, 1, 4, 4}, {1, 3, 2, 4, 7},  // a step of 1: always the next multiple past the length
  };
  for (const Case& c : cases) {
    CBitStream s(c.step);
    std::vector<uint8_t> data(static_cast<size_t>(c.first + c.second), 0x5A);
    ASSERT_TRUE(s.WriteBufferByte(data.data(), c.first));
    EXPECT_EQ(s.Capacity(), c.capacity1) << c.step << " " << c.first;
    ASSERT_TRUE(s.WriteBufferByte(data.data(), c.second));
    EXPECT_EQ(s.Capacity(), c.capacity2) << c.step << " " << c.first << "+" << c.second;
    EXPECT_EQ(s.BytePos(), c.first + c.second);
  }
}

TEST(BitStream, ForwardSeekGrowsAndLeavesZeroGaps) {
  CBitStream s(8);
  ASSERT_TRUE(s.WriteBYTE(0x11));
  // The seek is relative: 1 + 20 puts the position at byte 21, and the bytes passed over are zero.
  ASSERT_TRUE(s.SeekByte(20));
  EXPECT_EQ(s.BytePos(), 21);
  EXPECT_GE(s.Capacity(), 21);
  ASSERT_TRUE(s.WriteBYTE(0x22));
  for (int i = 1; i < 21; ++i) EXPECT_EQ(s.Data()[i], 0) << i;
  // Touch makes room for 100 bytes past position 22 without moving.
  EXPECT_TRUE(s.Touch(100));
  EXPECT_GE(s.Capacity(), 22 + 100);
}

// Growth for a block write clears only what the block does not cover: the spare
// bytes up to the capacity are zero, the block's bytes are the block.
TEST(BitStream, BlockWritesLeaveZeroSpareBytes) {
  CBitStream s(1024);
  std::vector<uint8_t> block(3000);
  for (size_t i = 0; i < block.size(); ++i) block[i] = static_cast<uint8_t>(i * 7 + 1);
  ASSERT_TRUE(s.WriteBYTE(0x55));
  ASSERT_TRUE(s.WriteBufferByte(block.data(), static_cast<int>(block.size())));
  ASSERT_TRUE(s.WriteBufferByte(block.data(), 1500));
  ASSERT_EQ(s.BytePos(), 4501);
  EXPECT_EQ(s.Data()[0], 0x55);
  for (size_t i = 0; i < block.size(); ++i) ASSERT_EQ(s.Data()[1 + i], block[i]) << i;
  for (size_t i = 0; i < 1500; ++i) ASSERT_EQ(s.Data()[3001 + i], block[i]) << i;
  // The bytes past the data, up to the capacity, read as zero.
  for (int i = 4501; i < s.Capacity(); ++i) ASSERT_EQ(s.Data()[i], 0) << i;
}

// An adopted block reads as written, its spare bytes cleared; bad sizes leave the
// stream and the block alone.
TEST(BitStream, AdoptTakesAWrittenBlock) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteDWORD(0x11223344u));
  auto* block = static_cast<uint8_t*>(std::malloc(2048));
  ASSERT_NE(block, nullptr);
  std::memset(block, 0xAB, 2048);
  block[0] = 7;
  block[1] = 9;
  // Adopt takes the block, its capacity and the length used. A used length past the capacity, or a
  // null block, is refused, and the old content stays. The test does not free the block once it is
  // adopted.
  EXPECT_FALSE(s.Adopt(block, 2048, 2049));
  EXPECT_FALSE(s.Adopt(nullptr, 2048, 10));
  EXPECT_EQ(s.BytePos(), 4);
  ASSERT_TRUE(s.Adopt(block, 2048, 2));
  EXPECT_EQ(s.Capacity(), 2048);
  EXPECT_EQ(s.BytePos(), 2);
  // Bytes past the used length are cleared, so the 0xAB fill is gone.
  for (int i = 2; i < 2048; ++i) ASSERT_EQ(s.Data()[i], 0) << i;
  ASSERT_TRUE(s.WriteBYTE(5));
  ASSERT_TRUE(s.SeekSet());
  EXPECT_EQ(s.ReadBYTE(), 7);
  EXPECT_EQ(s.ReadBYTE(), 9);
  EXPECT_EQ(s.ReadBYTE(), 5);
}

TEST(BitStream, ReadsStopAtTheCapacity) {
  CBitStream s(4);
  ASSERT_TRUE(s.WriteWORD(0xBEEF));
  ASSERT_EQ(s.Capacity(), 4);
  s.SeekSet();
  ASSERT_TRUE(s.SeekByte(2));
  // A DWORD at byte 2 needs bytes 2..5 of a capacity of 4, so it reads 0 and the position stays.
  EXPECT_EQ(s.ReadDWORD(), 0u);  // 2 + 4 > 4
  EXPECT_EQ(s.BytePos(), 2);
  EXPECT_EQ(s.ReadWORD(), 0u);  // the two unwritten bytes read as zero
  EXPECT_EQ(s.BytePos(), 4);
  EXPECT_EQ(s.ReadBYTE(), 0u);
  EXPECT_EQ(s.BytePos(), 4);
  uint8_t dst[4] = {};
  EXPECT_FALSE(s.ReadBufferByte(dst, 1));
  // At the capacity, a zero-length block read is refused too.
  EXPECT_FALSE(s.ReadBufferByte(dst, 0));
  EXPECT_FALSE(s.ReadBufferBit(dst, 1));
  // Inside a byte, the last byte the bits touch must lie below the capacity.
  s.SeekSet();
  ASSERT_TRUE(s.SeekBit(1));
  EXPECT_EQ(s.ReadDWORD(), 0u);  // 1 + 4 > 4
  // From 0:1, 31 bits end inside byte 3, below the capacity, so the read succeeds and lands on
  // 4:0.
  EXPECT_TRUE(s.ReadBufferBit(dst, 31));
  EXPECT_EQ(s.BytePos(), 4);
  EXPECT_EQ(s.BitPos(), 0);
}

TEST(BitStream, ReadsInsideAByteAdvanceByBits) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteBit(1, 1));
  ASSERT_TRUE(s.WriteDWORD(0xCAFEF00D));
  ASSERT_TRUE(s.WriteWORD(0x0102));
  s.SeekSet();
  EXPECT_EQ(s.ReadBit(1), 1u);
  // The DWORD read at bit offset 1 takes the 32 bits after the first and keeps the offset 1, as do
  // the block reads after it.
  EXPECT_EQ(s.ReadDWORD(), 0xCAFEF00Du);
  EXPECT_EQ(s.BytePos(), 4);
  EXPECT_EQ(s.BitPos(), 1);
  uint8_t two[2] = {};
  ASSERT_TRUE(s.ReadBufferByte(two, 2));
  EXPECT_EQ(s.BytePos(), 6);
  EXPECT_EQ(s.BitPos(), 1);
  EXPECT_EQ(two[0], 0x02);
  EXPECT_EQ(two[1], 0x01);
}

TEST(BitStream, ReadBufferBitKeepsTheRestOfTheLastByte) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteBit(0x5, 3));
  s.SeekSet();
  uint8_t dst = 0xF0;
  ASSERT_TRUE(s.ReadBufferBit(&dst, 3));
  // Only the low 3 bits of the destination change: 0xF0 becomes 0xF5.
  EXPECT_EQ(dst, 0xF5);
}

TEST(BitStream, BadCountsAndEmptyBlocks) {
  CBitStream s(1024);
  const uint8_t src[8] = {};
  // WriteBufferBit refuses a count of 0 or below, and WriteBit refuses counts outside 1..32. An
  // empty block write succeeds without allocating.
  EXPECT_FALSE(s.WriteBufferBit(src, 0));
  EXPECT_FALSE(s.WriteBufferBit(src, -3));
  EXPECT_FALSE(s.WriteBit(1, 0));
  EXPECT_FALSE(s.WriteBit(1, 33));
  EXPECT_TRUE(s.WriteBufferByte(src, 0));
  EXPECT_TRUE(s.WriteBufferByte(nullptr, 0));
  EXPECT_EQ(s.Capacity(), 0);
  ASSERT_TRUE(s.WriteDWORD(0xFFFFFFFF));
  s.SeekSet();
  // Read counts outside 1..32 give 0 and leave the position alone.
  EXPECT_EQ(s.ReadBit(0), 0u);
  EXPECT_EQ(s.ReadBit(33), 0u);
  EXPECT_EQ(s.BytePos(), 0);
  EXPECT_EQ(s.BitPos(), 0);
}

TEST(BitStream, OversizedRequestsFailWithoutLosingTheContent) {
  CBitStream s(1024);
  ASSERT_TRUE(s.WriteDWORD(0x01020304));
  const int capacity = s.Capacity();
  EXPECT_FALSE(s.SeekByte(INT_MAX));
  EXPECT_FALSE(s.Touch(INT_MAX));
  ASSERT_TRUE(s.WriteBit(1, 1));
  static const uint8_t one = 0;
  // At bit offset 1 the block goes the bit path, so INT_MAX bytes would mean INT_MAX * 8 bits. The
  // write must fail without growing or moving the stream.
  EXPECT_FALSE(s.WriteBufferByte(&one, INT_MAX));  // bit path: INT_MAX * 8 bits
  EXPECT_EQ(s.Capacity(), capacity);
  EXPECT_EQ(s.BytePos(), 4);
  EXPECT_EQ(s.BitPos(), 1);
  s.SeekSet();
  EXPECT_EQ(s.ReadDWORD(), 0x01020304u);
}

TEST(BitStream, FreeReturnsToEmpty) {
  CBitStream s(0);  // a step below 1 is taken as 1
  EXPECT_EQ(s.Step(), 1);
  ASSERT_TRUE(s.WriteDWORD(7));
  ASSERT_TRUE(s.WriteBit(1, 3));
  // Free drops the buffer and resets the position, and the stream can be written again afterwards.
  s.Free();
  EXPECT_EQ(s.Capacity(), 0);
  EXPECT_EQ(s.BytePos(), 0);
  EXPECT_EQ(s.BitPos(), 0);
  EXPECT_EQ(s.Data(), nullptr);
  EXPECT_EQ(s.ReadBYTE(), 0);
  ASSERT_TRUE(s.WriteWORD(0x1234));
  s.SeekSet();
  EXPECT_EQ(s.ReadWORD(), 0x1234);
}

// A stream capped for a record of limited size refuses the write that would pass
// the cap, keeps what it has, and says it was the cap (not memory) that refused it.
TEST(BitStream, ALimitRefusesTheWritePastItAndSaysSo) {
  struct Case {
    int step;
    int64_t limit;
    int writes;  // 1000-byte writes
    bool refused;
  };
  // With a limit of 4096, four 1000-byte writes fit and the fifth, needing 5000, is refused. With
  // a 1 MiB step, growth stops at the limit rather than the step, since the capacity may never
  // pass it. A limit of 0 refuses the first write, and with a limit of 10000, 9000 bytes fit.
  const Case cases[] = {
      {1024, 4096, 4, false}, {1024, 4096, 5, true}, {1 << 20, 4096, 4, false}, {1 << 20, 4096, 5, true},
      {1024, 0, 1, true},     {1024, 10000, 9, false},
  };
  const std::vector<uint8_t> block(1000, 0x5A);
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "step " << c.step << ", limit " << c.limit << ", " << c.writes << " writes");
    CBitStream s(c.step);
    s.SetLimit(c.limit);
    bool all = true;
    int written = 0;
    for (int i = 0; i < c.writes && all; ++i) {
      all = s.WriteBufferByte(block.data(), 1000);
      if (all) ++written;
    }
    EXPECT_EQ(!all, c.refused);
    EXPECT_EQ(s.OverLimit(), c.refused);
    EXPECT_LE(s.Capacity(), c.limit);
    // A refused write adds nothing, so the position counts only the writes that succeeded.
    EXPECT_EQ(s.BytePos(), written * 1000);
  }
  // Unlimited, a stream is not over any limit.
  CBitStream open(16);
  EXPECT_TRUE(open.WriteBufferByte(block.data(), 1000));
  EXPECT_FALSE(open.OverLimit());
}

}  // namespace
}  // namespace sarn
