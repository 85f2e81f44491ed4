/*
 * Tests for moving images through the clipboard as device-independent bitmaps. The byte tests call
 * the GetGlobalHandle writers directly and read the little-endian header and pixel fields back.
 * The fixture tests install an in-memory clipboard through SetClipboardService. They then put an
 * image on it, either with SetClipboard or as another program's bitmap with PutForeign, and read
 * it back with GetClipImage. GetClipImage fills the target that matches the depth it reports.
 * Failed calls must leave both the target and the clipboard as they were.
 */
#include "engine/raster/clipboard_image.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/util/clipboard.h"
#include "platform/clipboard.h"

namespace sarn {
namespace {

// Assembles four bytes at the offset, lowest first. The caller keeps at + 3 inside b.
uint32_t Le32(const std::vector<uint8_t>& b, size_t at) {
  return uint32_t(b[at]) | (uint32_t(b[at + 1]) << 8) | (uint32_t(b[at + 2]) << 16) |
         (uint32_t(b[at + 3]) << 24);
}
uint16_t Le16(const std::vector<uint8_t>& b, size_t at) {
  return static_cast<uint16_t>(b[at] | (b[at + 1] << 8));
}

// SetUp installs clip_ before each test and TearDown removes it, so every call made through the
// service reaches this fixture's clipboard.
class ClipboardImageTest : public ::testing::Test {
 protected:
  void SetUp() override { SetClipboardService(&clip_); }
  void TearDown() override { SetClipboardService(nullptr); }

  // Another program's copy: the clipboard emptied, then its bitmap.
  void PutForeign(const std::vector<uint8_t>& dib) {
    ASSERT_TRUE(clip_.Open());
    // Emptying first removes what this program wrote, which is why IsLocalClippedBitmap reads
    // false in the foreign-bitmap test.
    clip_.Empty();
    clip_.SetData(TClipFormat::Dib, dib);
    clip_.Close();
  }

  CMemoryClipboard clip_;
};

// Header fields every written bitmap shares.
void ExpectHeader(const std::vector<uint8_t>& b, int w, int h, int bits, uint32_t image, uint32_t colours) {
  // The offsets follow the 40-byte info header: size, width, height, planes, bit count,
  // compression 0, image size, two resolutions left at 0, colours used and colours important.
  ASSERT_GE(b.size(), 40u);
  EXPECT_EQ(Le32(b, 0), 40u);
  EXPECT_EQ(Le32(b, 4), static_cast<uint32_t>(w));
  EXPECT_EQ(Le32(b, 8), static_cast<uint32_t>(h));
  EXPECT_EQ(Le16(b, 12), 1);
  EXPECT_EQ(Le16(b, 14), bits);
  EXPECT_EQ(Le32(b, 16), 0u);
  EXPECT_EQ(Le32(b, 20), image);
  EXPECT_EQ(Le32(b, 24), 0u);
  EXPECT_EQ(Le32(b, 28), 0u);
  EXPECT_EQ(Le32(b, 32), colours);
  EXPECT_EQ(Le32(b, 36), colours);
}

// The 1072 bytes are the 40-byte header, 256 four-byte palette entries and two rows of 4 bytes,
// because a 3-pixel row is padded to 4. Palette entry k holds grey 255 - k, while the pixel bytes
// keep their values. Rows are stored bottom-up, so {40, 50, 0} comes first.
TEST(ClipboardImageBytes, EightBitBlockWithInvertedGreyTable) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(3, 2));
  const uint8_t values[2][3] = {{10, 20, 30}, {40, 50, 0}};
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 3; ++x) img.PixelSet(x, y, TBpp8(values[y][x]));
  const auto b = GetGlobalHandle8(&img);
  ASSERT_EQ(b.size(), 1072u);
  ExpectHeader(b, 3, 2, 8, 8, 256);
  for (int k = 0; k < 256; ++k) {
    const uint8_t g = static_cast<uint8_t>(255 - k);
    ASSERT_EQ(std::vector<uint8_t>(b.begin() + 40 + k * 4, b.begin() + 44 + k * 4),
              (std::vector<uint8_t>{g, g, g, 0}))
        << k;
  }
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 1064, b.end()),
            (std::vector<uint8_t>{40, 50, 0, 0, 10, 20, 30, 0}));
}

// The 52 bytes are the header, two palette entries (black, then white) and one 10-pixel row padded
// from 2 to 4 bytes. Pixel 0 holds 1 and is stored as a 0 in the top bit, giving 0x7F. The other
// bits of the first two bytes are 1.
TEST(ClipboardImageBytes, OneBitRowIsMsbFirstAndInverted) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(10, 1));
  img.PixelSet(0, 0, TBpp1(1));
  const auto b = GetGlobalHandle1(&img);
  ASSERT_EQ(b.size(), 52u);
  ExpectHeader(b, 10, 1, 1, 4, 2);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 40, b.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 255, 255, 255, 0, 0x7F, 0xFF, 0x00, 0x00}));
}

// A 32-bit bitmap says that its fourth byte is alpha: a version 5 header with bit
// fields naming B, G, R, A, in sRGB; readers of a plain 32-bit bitmap drop that byte
// and showed our ink, black on transparent, as a black box.
void ExpectAlphaHeader(const std::vector<uint8_t>& b, int w, int h, uint32_t image) {
  ASSERT_GE(b.size(), 124u);
  EXPECT_EQ(Le32(b, 0), 124u);
  EXPECT_EQ(Le32(b, 4), static_cast<uint32_t>(w));
  EXPECT_EQ(Le32(b, 8), static_cast<uint32_t>(h));
  EXPECT_EQ(Le16(b, 12), 1);
  EXPECT_EQ(Le16(b, 14), 32);
  EXPECT_EQ(Le32(b, 16), 3u);  // bit fields
  EXPECT_EQ(Le32(b, 20), image);
  for (size_t at : {24u, 28u, 32u, 36u}) EXPECT_EQ(Le32(b, at), 0u) << at;
  EXPECT_EQ(Le32(b, 40), 0x00FF0000u);  // red
  EXPECT_EQ(Le32(b, 44), 0x0000FF00u);  // green
  EXPECT_EQ(Le32(b, 48), 0x000000FFu);  // blue
  EXPECT_EQ(Le32(b, 52), 0xFF000000u);  // alpha
  EXPECT_EQ(Le32(b, 56), 0x73524742u);  // 'sRGB'
  for (size_t at = 60; at < 108; at += 4) EXPECT_EQ(Le32(b, at), 0u) << at;
  EXPECT_EQ(Le32(b, 108), 4u);  // images
  for (size_t at : {112u, 116u, 120u}) EXPECT_EQ(Le32(b, at), 0u) << at;
}

// There are two 8-byte rows, stored bottom-up: row 1 holds the unset pixel and then (5, 6, 7, 0);
// row 0 holds (1, 2, 3, 4) and then the unset pixel. A null image still gives the full header,
// with size 0 x 0 and image size 0.
TEST(ClipboardImageBytes, ThirtyTwoBitRowsKeepTheirBytes) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(2, 2));
  img.PixelSet(0, 0, TBpp32(1, 2, 3, 4));
  img.PixelSet(1, 1, TBpp32(5, 6, 7, 0));  // colour under zero alpha stays
  const auto b = GetGlobalHandle32(&img);
  ASSERT_EQ(b.size(), 124u + 16u);
  ExpectAlphaHeader(b, 2, 2, 16);
  EXPECT_EQ(std::vector<uint8_t>(b.begin() + 124, b.end()),
            (std::vector<uint8_t>{0, 0, 0, 0, 5, 6, 7, 0, 1, 2, 3, 4, 0, 0, 0, 0}));
  const auto empty = GetGlobalHandle32(nullptr);
  ASSERT_EQ(empty.size(), 124u);
  ExpectAlphaHeader(empty, 0, 0, 0);
}

// The pattern leaves tile (2, 0) with no pixel set and tile (1, 0) only partly set, so the round
// trip also covers tiles that were never written. Every pixel read back must equal what PixelGet
// returns on the source.
TEST_F(ClipboardImageTest, ThirtyTwoBitRoundTripKeepsEveryPixel) {
  CImageTile32 src;
  ASSERT_TRUE(src.Resize(300, 131));  // three tile columns, two tile rows
  for (int y = 0; y < 131; ++y)
    for (int x = 0; x < 300; ++x)
      if (x < 128 || y >= 128 || (x * 7 + y) % 5 == 0)  // tile (1, 0) partly, (2, 0) missing
        if (x < 256 || y >= 128)
          src.PixelSet(x, y, TBpp32(static_cast<uint32_t>(x * 2654435761u ^ y * 40503u)));
  ASSERT_TRUE(SetClipboard(&src));
  EXPECT_TRUE(ClipboardIsImage());
  EXPECT_TRUE(IsLocalClippedBitmap());

  CImage32 out;
  int bpp = 0;
  ASSERT_TRUE(GetClipImage(&out, nullptr, nullptr, &bpp));
  EXPECT_EQ(bpp, 32);
  ASSERT_EQ(out.width, 300);
  ASSERT_EQ(out.height, 131);
  for (int y = 0; y < 131; ++y)
    for (int x = 0; x < 300; ++x) ASSERT_EQ(out.PixelGet(x, y), src.PixelGet(x, y)) << x << "," << y;
}

// 133 x 129 crosses one tile edge on each axis, and row 128 of the 8-bit image is left unset.
TEST_F(ClipboardImageTest, EightAndOneBitRoundTripsKeepEveryPixel) {
  CImageTile8 src8;
  ASSERT_TRUE(src8.Resize(133, 129));
  CImageTile1 src1;
  ASSERT_TRUE(src1.Resize(133, 129));
  for (int y = 0; y < 129; ++y)
    for (int x = 0; x < 133; ++x) {
      if (y < 128) src8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x * 3 + y)));
      src1.PixelSet(x, y, TBpp1(static_cast<uint8_t>(((x ^ y) % 3) == 0)));
    }

  ASSERT_TRUE(SetClipboard(&src8));
  EXPECT_TRUE(IsLocalClippedBitmap());
  CImage8 out8;
  int bpp = 0;
  ASSERT_TRUE(GetClipImage(nullptr, &out8, nullptr, &bpp));
  EXPECT_EQ(bpp, 8);
  ASSERT_EQ(out8.width, 133);
  ASSERT_EQ(out8.height, 129);
  for (int y = 0; y < 129; ++y)
    for (int x = 0; x < 133; ++x) ASSERT_EQ(out8.PixelGet(x, y).v, src8.PixelGet(x, y).v) << x << "," << y;

  ASSERT_TRUE(SetClipboard(&src1));
  EXPECT_TRUE(IsLocalClippedBitmap());
  CImage1 out1;
  ASSERT_TRUE(GetClipImage(nullptr, nullptr, &out1, &bpp));
  EXPECT_EQ(bpp, 1);
  ASSERT_EQ(out1.width, 133);
  for (int y = 0; y < 129; ++y)
    for (int x = 0; x < 133; ++x)
      ASSERT_EQ(out1.PixelGet(x, y).Bit(), src1.PixelGet(x, y).Bit()) << x << "," << y;
}

// Each 24-bit row is 6 bytes padded to 8. Every three bytes become one TBpp32 in stored order with
// alpha 255, and the result reports no transparency. An 8-bit target is offered too, yet the
// reported depth is 32.
TEST_F(ClipboardImageTest, ForeignBitmapsDecode) {
  // 24-bit, 2 x 1, bottom-up.
  std::vector<uint8_t> dib24(40, 0);
  dib24[0] = 40, dib24[4] = 2, dib24[8] = 1, dib24[12] = 1, dib24[14] = 24;
  dib24.insert(dib24.end(), {1, 2, 3, 4, 5, 6, 0, 0});
  PutForeign(dib24);
  EXPECT_FALSE(IsLocalClippedBitmap());
  EXPECT_TRUE(ClipboardIsImage());
  CImage32 out;
  CImage8 unused8(1, 1);
  int bpp = 0;
  ASSERT_TRUE(GetClipImage(&out, &unused8, nullptr, &bpp));
  EXPECT_EQ(bpp, 32);
  EXPECT_EQ(out.PixelGet(0, 0), TBpp32(1, 2, 3, 255));
  EXPECT_EQ(out.PixelGet(1, 0), TBpp32(4, 5, 6, 255));
  EXPECT_FALSE(out.IncludeTransparency());

  // Top-down 16-bit 5-6-5 with masks, 1 x 2.
  std::vector<uint8_t> dib16(40, 0);
  // Compression 3 puts three masks after the header: 0xF800, 0x07E0 and 0x001F. The height is the
  // two's complement of 2, and a negative height marks the rows as top-down. So the all-red first
  // row becomes TBpp32(0, 0, 255, 255) at y = 0, and the all-blue second row comes below it.
  dib16[0] = 40, dib16[4] = 1, dib16[12] = 1, dib16[14] = 16, dib16[16] = 3;
  const uint32_t h = static_cast<uint32_t>(-2);
  for (int i = 0; i < 4; ++i) dib16[8 + i] = static_cast<uint8_t>(h >> (8 * i));
  dib16.insert(dib16.end(), {0x00, 0xF8, 0, 0, 0xE0, 0x07, 0, 0, 0x1F, 0, 0, 0});
  dib16.insert(dib16.end(), {0x00, 0xF8, 0, 0, 0x1F, 0x00, 0, 0});
  PutForeign(dib16);
  ASSERT_TRUE(GetClipImage(&out, nullptr, nullptr, &bpp));
  EXPECT_EQ(bpp, 32);
  EXPECT_EQ(out.PixelGet(0, 0), TBpp32(0, 0, 255, 255));  // first row is the top
  EXPECT_EQ(out.PixelGet(0, 1), TBpp32(255, 0, 0, 255));

  // A null target still reports the depth.
  ASSERT_TRUE(GetClipImage(nullptr, nullptr, nullptr, &bpp));
  EXPECT_EQ(bpp, 32);
}

// GetClipImage must refuse four blocks: a 4-bit bitmap, a 100 x 100 32-bit header with no pixels,
// the same header with only 99 rows of 400 bytes, and an empty block. Each refusal must leave the
// 3 x 3 target still filled with 9.
TEST_F(ClipboardImageTest, UnusableClipboardContentIsRefused) {
  std::vector<uint8_t> dib4(40 + 64 + 4, 0);
  dib4[0] = 40, dib4[4] = 1, dib4[8] = 1, dib4[12] = 1, dib4[14] = 4;
  std::vector<uint8_t> truncated(40, 0);
  truncated[0] = 40, truncated[4] = 100, truncated[8] = 100, truncated[12] = 1, truncated[14] = 32;
  std::vector<uint8_t> lying = truncated;
  lying.resize(40 + 400 * 99);  // one row short
  struct Case {
    const char* name;
    std::vector<uint8_t> block;
  };
  for (const Case& c : {Case{"4 bits", dib4}, Case{"header only", truncated}, Case{"one row short", lying},
                        Case{"empty", {}}}) {
    SCOPED_TRACE(c.name);
    PutForeign(c.block);
    CImage32 out(3, 3);
    out.Fill(TBpp32(9u));
    int bpp = -1;
    EXPECT_FALSE(GetClipImage(&out, nullptr, nullptr, &bpp));
    EXPECT_EQ(out.width, 3);
    EXPECT_TRUE(out.IsFlat(TBpp32(9u)));
  }
  // An emptied clipboard holds no bitmap, so the read fails and ClipboardIsImage is false.
  ASSERT_TRUE(clip_.Open());
  clip_.Empty();
  clip_.Close();
  int bpp = 0;
  CImage32 out;
  EXPECT_FALSE(GetClipImage(&out, nullptr, nullptr, &bpp));
  EXPECT_FALSE(ClipboardIsImage());
}

// A refused format makes SetClipboard fail without leaving an image behind. A busy clipboard makes
// both the write and the read fail. Afterwards the text written earlier must still be there, and
// the clipboard must be closed again.
TEST_F(ClipboardImageTest, RefusedOrHeldClipboardGivesFalse) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(4, 4));
  clip_.SetRefused(TClipFormat::Dib);
  EXPECT_FALSE(SetClipboard(&img));
  EXPECT_FALSE(ClipboardIsImage());
  EXPECT_FALSE(IsLocalClippedBitmap());
  clip_.ClearRefusal();

  ASSERT_TRUE(SetClipboard(std::string("text")));
  clip_.SetBusy(true);
  EXPECT_FALSE(SetClipboard(&img));
  int bpp = 0;
  EXPECT_FALSE(GetClipImage(nullptr, nullptr, nullptr, &bpp));
  clip_.SetBusy(false);
  EXPECT_TRUE(ClipboardIsText());  // left as it was
  EXPECT_FALSE(clip_.IsOpen());
}

}  // namespace
}  // namespace sarn
