/*
 * Tests the DIB helpers: DibNumPals counts palette entries, RGBQUADValue gives a grey level, and
 * DibParse checks a bitmap block and fills TDibLayout. DibBits returns a pointer to the pixel
 * data, or null for a block DibParse refuses. Info builds a little-endian 40-byte header followed
 * by zeroed bytes for masks, palette and pixels. The tests check computed offsets and row sizes,
 * and refuse headers whose fields do not fit the block.
 */
#include "engine/util/dib_header.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace sarn {
namespace {

// Little-endian: the low byte first.
void Put16(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  b[at] = static_cast<uint8_t>(v);
  b[at + 1] = static_cast<uint8_t>(v >> 8);
}
void Put32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  Put16(b, at, v);
  Put16(b, at + 2, v >> 16);
}

// A 40-byte header followed by extra bytes (masks, table, pixels) of the given size.
std::vector<uint8_t> Info(int32_t w, int32_t h, int bits, uint32_t compression, uint32_t used,
                          size_t extra) {
  // Fields go at the standard 40-byte header offsets: size at 0, width at 4, height at 8, planes
  // at 12, bit count at 14, compression at 16, colours used at 32. Everything else stays zero.
  std::vector<uint8_t> b(40 + extra, 0);
  Put32(b, 0, 40);
  Put32(b, 4, static_cast<uint32_t>(w));
  Put32(b, 8, static_cast<uint32_t>(h));
  Put16(b, 12, 1);
  Put16(b, 14, static_cast<uint32_t>(bits));
  Put32(b, 16, compression);
  Put32(b, 32, used);
  return b;
}

TEST(DibHeader, NumPals) {
  struct Case {
    uint32_t size;
    int bits;
    uint32_t used;
    int expected;
  };
  // With colours-used 0, bit counts up to 8 give 2 to the power of the bits and higher counts give
  // 0. A nonzero colours-used wins, as 8 bits with 17 gives 17, unless it exceeds what 8 bits
  // allow (257 gives 0). A 12-byte header ignores colours-used (99 still gives 2).
  const Case cases[] = {
      {40, 1, 0, 2},    {40, 4, 0, 16},   {40, 8, 0, 256}, {40, 8, 17, 17}, {40, 16, 0, 0},
      {40, 24, 0, 0},   {40, 24, 5, 5},   {40, 32, 0, 0},  {40, 8, 257, 0}, {124, 8, 0, 256},
      {12, 1, 99, 2},   {12, 8, 0, 256},  {12, 24, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << "/" << c.bits << "/" << c.used);
    TBitmapInfoHeader h;
    h.biSize = c.size;
    h.biBitCount = static_cast<uint16_t>(c.bits);
    h.biClrUsed = c.used;
    if (c.size == 12) {
      // Core header: width, height (16 bits each), planes, bit count.
      auto* raw = reinterpret_cast<uint8_t*>(&h);
      raw[8] = 1;
      raw[9] = 0;
      raw[10] = static_cast<uint8_t>(c.bits);
      raw[11] = 0;
    }
    EXPECT_EQ(DibNumPals(&h), c.expected);
  }
}

TEST(DibHeader, RGBQUADValueIsLuma) {
  // The fourth byte does not count: black with 9 there still gives 0.
  const TRgbQuad white{255, 255, 255, 0}, black{0, 0, 0, 9}, red{0, 0, 255, 0}, blue{255, 0, 0, 0};
  EXPECT_EQ(RGBQUADValue(&white), 255);
  EXPECT_EQ(RGBQUADValue(&black), 0);
  // A full single channel gives that channel's weight times 255 divided by 65535.
  EXPECT_EQ(RGBQUADValue(&red), 19595 * 255 / 65535);
  EXPECT_EQ(RGBQUADValue(&blue), 7471 * 255 / 65535);
}

TEST(DibHeader, LayoutOfWellFormedBitmaps) {
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
    int bits;
    bool topDown;
    int palette;
    size_t bitsOffset;
    size_t rowBytes;
  };
  // Rows are padded to 4 bytes: 3 pixels of 8 bits is 3 bytes, giving 4. A 256-entry palette of 4
  // bytes each puts the pixels at 40 + 1024 = 1064. For 1 bit by 10, the 2 entries put the pixels
  // at 48 and the 2 row bytes pad to 4. Bit fields add 12 bytes of masks, giving 52. With 300
  // colours the count reports 256, but the pixels start at 40 + 1200 = 1240.
  std::vector<Case> cases = {
      {"8-bit 3x2", Info(3, 2, 8, 0, 0, 1024 + 8), 8, false, 256, 1064, 4},
      {"1-bit 10x1", Info(10, 1, 1, 0, 2, 8 + 4), 1, false, 2, 48, 4},
      {"24-bit top-down", Info(2, -2, 24, 0, 0, 16), 24, true, 0, 40, 8},
      {"32-bit bit fields", Info(1, 1, 32, 3, 0, 12 + 4), 32, false, 0, 52, 4},
      {"8-bit 300 colours", Info(1, 1, 8, 0, 300, 1200 + 4), 8, false, 256, 1240, 4},
      {"4-bit", Info(5, 1, 4, 0, 0, 64 + 4), 4, false, 16, 104, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibLayout l;
    ASSERT_TRUE(DibParse(c.block.data(), c.block.size(), &l));
    EXPECT_EQ(l.bitCount, c.bits);
    EXPECT_EQ(l.topDown, c.topDown);
    // A negative height marks a top-down bitmap and is reported as positive.
    EXPECT_GT(l.height, 0);
    EXPECT_EQ(l.paletteCount, c.palette);
    EXPECT_EQ(l.bitsOffset, c.bitsOffset);
    EXPECT_EQ(l.rowBytes, c.rowBytes);
    // Without a flag pointer, DibBits returns the block start plus bitsOffset.
    EXPECT_EQ(DibBits(c.block.data(), c.block.size(), nullptr), c.block.data() + c.bitsOffset);
  }
}

TEST(DibHeader, SixteenBitMasksDecideFiveSixFive) {
  struct Case {
    uint32_t compression;
    uint32_t green;
    bool is565;
  };
  // For 16 bits with bit fields, a green mask of 0x07E0 means 5-6-5, while 0x03E0 with a red mask
  // of 0x7C00 does not. Without bit fields, the layout is not 5-6-5.
  for (const Case& c : {Case{3, 0x07E0, true}, Case{3, 0x03E0, false}, Case{0, 0, false}}) {
    SCOPED_TRACE(c.green);
    auto b = Info(2, 1, 16, c.compression, 0, (c.compression == 3 ? 12 : 0) + 4);
    if (c.compression == 3) {
      Put32(b, 40, c.green == 0x07E0 ? 0xF800 : 0x7C00);
      Put32(b, 44, c.green);
      Put32(b, 48, 0x001F);
    }
    TDibLayout l;
    ASSERT_TRUE(DibParse(b.data(), b.size(), &l));
    EXPECT_EQ(l.is565, c.is565);
    // The flag starts opposite to the expected result, so a write is visible.
    bool flag = !c.is565;
    ASSERT_NE(DibBits(b.data(), b.size(), &flag), nullptr);
    // Written only for bit fields.
    EXPECT_EQ(flag, c.compression == 3 ? c.is565 : !c.is565);
  }
  // A longer header holds the masks itself: nothing is skipped after it.
  std::vector<uint8_t> v5(124 + 4, 0);
  Put32(v5, 0, 124);
  Put32(v5, 4, 2);
  Put32(v5, 8, 1);
  Put16(v5, 12, 1);
  Put16(v5, 14, 16);
  Put32(v5, 16, 3);
  Put32(v5, 40, 0xF800);
  Put32(v5, 44, 0x07E0);
  Put32(v5, 48, 0x001F);
  TDibLayout l;
  ASSERT_TRUE(DibParse(v5.data(), v5.size(), &l));
  EXPECT_TRUE(l.is565);
  EXPECT_EQ(l.bitsOffset, 124u);
}

TEST(DibHeader, UntrustedBitmapsAreRefused) {
  // The well-formed 8-bit 3x2 block from the layout test; `with` patches a single 16-bit or 32-bit
  // field of it.
  auto good = Info(3, 2, 8, 0, 0, 1024 + 8);
  auto with = [&](size_t at, uint32_t v, bool wide) {
    auto b = good;
    if (wide) Put32(b, at, v);
    else Put16(b, at, v);
    return b;
  };
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  std::vector<uint8_t> truncated(good.begin(), good.end() - 1);
  std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 40);
  std::vector<uint8_t> tiny(good.begin(), good.begin() + 3);
  // The cases cover blocks too short for the header or the pixels, header sizes under 40 or past
  // the block, and widths or heights of zero, negative width or the lowest int. They also cover a
  // width whose rows cannot fit, planes other than 1, bit counts not supported, and compression
  // other than plain or bit fields on 16 or 32 bits. The rest are a colour count reaching past the
  // end, bit fields missing their masks, and heights larger than the data in either direction.
  const std::vector<Case> cases = {
      {"one byte short", truncated},
      {"header only", headerOnly},
      {"shorter than a size", tiny},
      {"header size 39", with(0, 39, true)},
      {"header size past the block", with(0, 5000, true)},
      {"width 0", with(4, 0, true)},
      {"negative width", with(4, static_cast<uint32_t>(-3), true)},
      {"height 0", with(8, 0, true)},
      {"lowest height", with(8, 0x80000000u, true)},
      {"huge width", with(4, 0x7FFFFFFF, true)},
      {"planes 2", with(12, 2, false)},
      {"bit count 7", with(14, 7, false)},
      {"bit count 0", with(14, 0, false)},
      {"run-length compression", with(16, 1, true)},
      {"bit fields on 8 bits", with(16, 3, true)},
      {"jpeg", with(16, 4, true)},
      {"colour table past the end", with(32, 0xFFFFFFF0u, true)},
      {"bit fields without masks", Info(1, 1, 32, 3, 0, 4)},
      {"tall lie", with(8, 100000, true)},
      {"top-down tall lie", with(8, static_cast<uint32_t>(-100000), true)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    TDibLayout l;
    // The width starts at -7, so a refused parse can be shown to leave the layout untouched.
    l.width = -7;
    EXPECT_FALSE(DibParse(c.block.data(), c.block.size(), &l));
    EXPECT_EQ(l.width, -7);
    EXPECT_EQ(DibBits(c.block.data(), c.block.size(), nullptr), nullptr);
  }
  // A null block is refused even with a nonzero size.
  EXPECT_FALSE(DibParse(nullptr, 100, nullptr));
}

TEST(DibHeader, ExplicitPixelOffsetIsChecked) {
  auto b = Info(1, 1, 24, 0, 0, 8 + 4);
  TDibLayout l;
  // The block is 40 + 12 = 52 bytes, and one 24-bit pixel makes a 4-byte row. Offset 48 is
  // accepted since 48 + 4 = 52 fits, while offset 50 would need 54.
  ASSERT_TRUE(DibParse(b.data(), b.size(), &l, 48));
  EXPECT_EQ(l.bitsOffset, 48u);
  EXPECT_FALSE(DibParse(b.data(), b.size(), &l, 20));  // inside the header
  EXPECT_FALSE(DibParse(b.data(), b.size(), &l, 50));  // the row runs past the end
}

}  // namespace
}  // namespace sarn
