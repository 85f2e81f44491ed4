/*
 * Tests the row blob format, in which each record is a little-endian 32-bit row index followed by
 * that row's pixels, padded out to a multiple of 64 pixels. GetPackedTile writes records only for
 * rows that lie in tile rows holding an allocated tile. ExtractPackedTile reads records back into
 * an image that is already sized, skips rows outside it and frees tiles that end up empty.
 * RowBlobRowBytes gives the size of one row's pixels, and RowBlobLimit gives the largest blob that
 * a reader accepts.
 */
#include "engine/files/row_blob.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "engine/files/le_word.h"

namespace sarn {
namespace {

using Bytes = std::vector<uint8_t>;

// Copies only the BytePos bytes that have been written, not all of the stream's storage.
Bytes StreamBytes(const CBitStream& s) { return Bytes(s.Data(), s.Data() + s.BytePos()); }

TEST(RowBlob, RowBytesFollowTheWidthIn64PixelSteps) {
  struct TCase {
    int width;
    int bytes32, bytes8, bytes1;
  };
  // Width 100 rounds up to 128 pixels, giving 128 * 4 = 512 bytes, 128 bytes at 8 bits, or 128 / 8
  // = 16 at 1 bit. Width 65 also rounds up to 128. Width 1 rounds up to 64 pixels, and width 0
  // gives no bytes at all.
  const TCase cases[] = {{100, 512, 128, 16}, {64, 256, 64, 8}, {65, 512, 128, 16}, {1, 256, 64, 8}, {0, 0, 0, 0}};
  for (const TCase& c : cases) {
    EXPECT_EQ(RowBlobRowBytes<CImageTile32>(c.width), c.bytes32) << c.width;
    EXPECT_EQ(RowBlobRowBytes<CImageTile8>(c.width), c.bytes8) << c.width;
    EXPECT_EQ(RowBlobRowBytes<CImageTile1>(c.width), c.bytes1) << c.width;
  }
}

// What a reader takes of a row blob record at most: every row of the image once,
// which a fully painted image gives exactly.
TEST(RowBlob, TheReadersLimitIsTheBlobOfAFullImage) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(100, 200));
  // Rows 3 and 199 fall in the first and last 128-row tile rows, so every tile row holds a tile
  // and the writer emits all 200 rows.
  img.PixelSet(5, 3, TBpp32(1, 2, 3, 4));
  img.PixelSet(5, 199, TBpp32(1, 2, 3, 4));
  CBitStream stream(1024);
  ASSERT_TRUE(GetPackedTile(img, &stream));
  EXPECT_EQ(int64_t(stream.BytePos()), RowBlobLimit<CImageTile32>(100, 200));
  // Each of the 200 rows costs a 4-byte y plus its row bytes: 512 at 32 bits, 128 at 8 bits and 16
  // at 1 bit.
  EXPECT_EQ(RowBlobLimit<CImageTile32>(100, 200), 200 * (4 + 512));
  EXPECT_EQ(RowBlobLimit<CImageTile8>(100, 200), 200 * (4 + 128));
  EXPECT_EQ(RowBlobLimit<CImageTile1>(100, 200), 200 * (4 + 16));
  // A zero width or a zero height gives a limit of zero.
  EXPECT_EQ(RowBlobLimit<CImageTile32>(0, 200), 0);
  EXPECT_EQ(RowBlobLimit<CImageTile32>(100, 0), 0);
}

TEST(RowBlob, OnlyRowsOfAllocatedTileRowsAreWritten) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(100, 200));
  // Row 130 lies in the second tile row, so only rows 128 to 199 are written and the empty first
  // tile row is left out.
  img.PixelSet(5, 130, TBpp32(1, 2, 3, 4));
  CBitStream stream(1024);
  ASSERT_TRUE(GetPackedTile(img, &stream));
  const Bytes blob = StreamBytes(stream);
  // Rows 128 to 199, each a y and 512 bytes.
  ASSERT_EQ(blob.size(), 72u * (4 + 512));
  // Records lie 516 bytes apart, and their y words count up from 128 in order.
  for (int i = 0; i < 72; ++i) EXPECT_EQ(LoadLE32(&blob[i * 516]), 128u + i);
  // Row 130 is the third record. Its pixels start after the 4-byte y, so x = 5 sits at byte 20.
  const uint8_t* row130 = &blob[2 * 516 + 4];
  EXPECT_EQ(row130[5 * 4 + 0], 1);
  EXPECT_EQ(row130[5 * 4 + 3], 4);

  // An image without tiles writes nothing at all.
  CImageTile32 empty;
  ASSERT_TRUE(empty.Resize(100, 200));
  CBitStream none(1024);
  ASSERT_TRUE(GetPackedTile(empty, &none));
  EXPECT_EQ(none.BytePos(), 0);
}

// These overloads reduce each pixel type to one integer, so the round trip can compare all three
// depths with the same line.
uint32_t Value(TBpp32 p) { return p.Word(); }
uint32_t Value(TBpp8 p) { return p.v; }
uint32_t Value(TBpp1 p) { return static_cast<uint32_t>(p.Bit()); }

template <class TTile>
void RoundTrip() {
  TTile img;
  ASSERT_TRUE(img.Resize(300, 260));
  // Painting every third row, starting at column y % 7 and stepping 5 pixels, touches all three
  // tile rows, so all 260 rows are written.
  for (int y = 0; y < 260; y += 3) {
    for (int x = y % 7; x < 300; x += 5) {
      // An alpha of 200 and x | 1 keep painted pixels nonzero at 32 and 8 bits.
      if constexpr (TTile::kIs32) img.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x), 9, static_cast<uint8_t>(y), 200));
      else if constexpr (TTile::kIs8) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(x | 1)));
      else img.PixelSet(x, y, TBpp1(1));
    }
  }
  CBitStream stream(1024);
  ASSERT_TRUE(GetPackedTile(img, &stream));
  const Bytes blob = StreamBytes(stream);
  // Width 300 rounds up to 320 pixels, so each record is 4 bytes plus 1280, 320 or 40 bytes,
  // depending on the depth.
  EXPECT_EQ(blob.size(), 260u * (4 + RowBlobRowBytes<TTile>(300)));
  TTile back;
  ASSERT_TRUE(back.Resize(300, 260));
  ASSERT_TRUE(ExtractPackedTile(&back, blob.data(), static_cast<int>(blob.size())));
  for (int y = 0; y < 260; ++y) {
    for (int x = 0; x < 300; ++x) {
      ASSERT_EQ(Value(back.PixelGet(x, y)), Value(img.PixelGet(x, y))) << x << "," << y;
    }
  }
}

TEST(RowBlob, RoundTrips) {
  RoundTrip<CImageTile32>();
  RoundTrip<CImageTile8>();
  RoundTrip<CImageTile1>();
}

// Builds a row blob for an 8-bit image by hand.
Bytes Rows(int rowBytes, std::initializer_list<std::pair<uint32_t, uint8_t>> rows) {
  Bytes b;
  // Each record is the row's little-endian y followed by rowBytes copies of v, with no header in
  // front.
  for (auto [y, v] : rows) {
    b.resize(b.size() + 4);
    StoreLE32(&b[b.size() - 4], y);
    b.insert(b.end(), static_cast<size_t>(rowBytes), v);
  }
  return b;
}

TEST(RowBlob, ReadingSkipsRowsOutsideAndDropsEmptyTiles) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(130, 300));  // rows of 192 bytes; the buffer holds 256
  // Junk left in the row buffer beyond the blob's rows must not reach the tiles.
  std::memset(static_cast<void*>(img.SharedBuffer()), 0xEE, 256);
  ASSERT_NE(img.TileAlloc(0, 2), nullptr);  // an empty tile the reader will drop
  // Rows 300, 0x80000000 and 0xFFFFFFFF lie outside the 300-row image; they are skipped without
  // failing the read. Row 140 is all zeros and row 141 is all nines.
  const Bytes blob = Rows(192, {{5, 3}, {300, 4}, {0x80000000u, 5}, {0xFFFFFFFFu, 6}, {140, 0}, {141, 9}});
  ASSERT_TRUE(ExtractPackedTile(&img, blob.data(), static_cast<int>(blob.size())));
  EXPECT_EQ(img.PixelGet(0, 5).v, 3);
  EXPECT_EQ(img.PixelGet(129, 141).v, 9);
  EXPECT_EQ(img.PixelGet(200, 141).v, 0);  // beyond the 64-pixel multiple
  ASSERT_NE(img.TileBits(1, 1), nullptr);
  // Row 141 is row 13 of tile row 1, and offset 127 in that tile's 128-byte row is x = 255, the
  // tile's last pixel. It stays 0 rather than taking the 0xEE junk.
  EXPECT_EQ(img.TileBits(1, 1)[141 % 128 * 128 + 255 - 128], 0);
  // No record lands in rows 256 to 299, so the reader frees tile (0, 2) as empty.
  EXPECT_EQ(img.TileBits(0, 2), nullptr);
}

TEST(RowBlob, CutShortBlobKeepsEmptyTiles) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(100, 100));
  ASSERT_NE(img.TileAlloc(0, 0), nullptr);
  // A 100-wide 8-bit image has 128-byte rows. Dropping one byte leaves the second record
  // incomplete.
  Bytes blob = Rows(128, {{1, 0}, {2, 0}});
  blob.resize(blob.size() - 1);
  EXPECT_FALSE(ExtractPackedTile(&img, blob.data(), static_cast<int>(blob.size())));
  EXPECT_NE(img.TileBits(0, 0), nullptr);  // no tidying after a cut-short blob
  // An empty blob reads successfully and, unlike the failed read, drops the empty tile.
  EXPECT_TRUE(ExtractPackedTile(&img, nullptr, 0));
  EXPECT_EQ(img.TileBits(0, 0), nullptr);
  // An image that was never sized takes no rows, and a negative blob size is refused as well.
  CImageTile8 unsized;
  EXPECT_FALSE(ExtractPackedTile(&unsized, blob.data(), static_cast<int>(blob.size())));
  EXPECT_FALSE(ExtractPackedTile(&img, blob.data(), -4));
}

}  // namespace
}  // namespace sarn
