/*
 * Tests CTilePacker, which packs a rectangle of an image's tiles into a stream of little-endian
 * words (Inflate) and writes it back into an image (Deflate). The stream is a slot count, then for
 * each tile in row-major order its column, its row and a kind: absent, flat with one pixel value,
 * a zero-padded snappy block, or the raw tile bytes. The tests compare exact layouts with a
 * reference built slot by slot. They check that Assign of the same bytes gives the same capacity,
 * that 32-, 8- and 1-bit images survive a round trip, and that damaged streams are refused with
 * the target image left untouched.
 */
#include "engine/document/tile_packer.h"

#include <gtest/gtest.h>
#include <snappy.h>

#include <cstring>
#include <string>
#include <vector>

#include "layer_fixture.h"

namespace sarn {
namespace {

// The top byte is widened to uint32_t before its shift, so it cannot land in the sign bit of a
// promoted int.
uint32_t Word(const uint8_t* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }

std::vector<uint8_t> Bytes(const CTilePacker32& p) { return {p.Data(), p.Data() + p.Length()}; }

template <class T>
bool SameTiles(const T& a, const T& b) {
  // Equal only when the grids match and each tile is absent in both or present in both with equal
  // bytes, so an allocated all-zero tile differs from a missing one.
  if (a.Cols() != b.Cols() || a.Rows() != b.Rows()) return false;
  for (int r = 0; r < a.Rows(); ++r) {
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* x = a.TileBits(c, r);
      const unsigned char* y = b.TileBits(c, r);
      if ((x == nullptr) != (y == nullptr)) return false;
      if (x && std::memcmp(x, y, T::kTileBytes) != 0) return false;
    }
  }
  return true;
}

// A 32-bit image with noise in tile (0, 0), a flat colour in (1, 0) and nothing
// elsewhere.
void Paint(CImageTile32& img) {
  img.Resize(400, 300);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x)
      img.PixelSet(x, y, TBpp32(uint32_t(x * 2654435761u ^ y * 40503u) | 0xFF000000u));
  // Tile (1, 0) spans x 128 to 255, so this fill makes it one colour throughout; the 400 x 300
  // image has 4 x 3 tiles and the others stay unallocated.
  FillRect(img, 128, 0, 128, 128, TBpp32(0x80112233u));
}

TEST(TilePacker, EmptyRectangleGivesCountZeroInOneBlock) {
  CImageTile32 img;
  img.Resize(300, 300);
  CTilePacker32 p;
  NRECT none = img.AllocatedRect();  // no tiles: null
  ASSERT_TRUE(p.Inflate(img, &none));
  // Only the count word is written, yet the capacity is already a full 1024.
  ASSERT_EQ(p.Length(), 4u);
  EXPECT_EQ(Word(p.Data()), 0u);
  EXPECT_EQ(p.Size(), 1024);
  FillRect(img, 0, 0, 10, 10, TBpp32(0xFF0000FFu));
  EXPECT_TRUE(p.Deflate(img));
  EXPECT_EQ(img.PixelGet(5, 5).Word(), 0xFF0000FFu);  // nothing touched
}

TEST(TilePacker, RectangleInsideOneTilePacksOneSlot) {
  CImageTile32 img;
  Paint(img);
  CTilePacker32 p;
  // Pixels 130 to 139 lie in tile column 1, so the aligned rectangle is the single slot (1, 0):
  // count, column, row, kind and 4 pixel bytes, 20 bytes in all.
  NRECT r(130, 5, 10, 10);
  ASSERT_TRUE(p.Inflate(img, &r));
  const uint8_t* d = p.Data();
  EXPECT_EQ(Word(d), 1u);
  EXPECT_EQ(Word(d + 4), 1u);  // column
  EXPECT_EQ(Word(d + 8), 0u);  // row
  EXPECT_EQ(Word(d + 12), kPackFlat);
  EXPECT_EQ(d[16], 0x33);  // B G R A
  EXPECT_EQ(d[17], 0x22);
  EXPECT_EQ(d[18], 0x11);
  EXPECT_EQ(d[19], 0x80);
  EXPECT_EQ(p.Length(), 20u);
}

TEST(TilePacker, SlotKindsAndSizes) {
  CImageTile32 img;
  Paint(img);
  ASSERT_NE(img.TileAlloc(0, 1), nullptr);  // a transparent black tile
  CTilePacker32 p;
  NRECT r(0, 0, 384, 256);  // 3 x 2 slots
  ASSERT_TRUE(p.Inflate(img, &r));
  const uint8_t* d = p.Data();
  ASSERT_EQ(Word(d), 6u);
  // Slot (0, 0): snappy block of the noise tile.
  EXPECT_EQ(Word(d + 12), kPackSnappy);
  // n is the compressed block's length; the block starts at byte 20.
  const uint32_t n = Word(d + 16);
  size_t raw = 0;
  ASSERT_TRUE(snappy::GetUncompressedLength(reinterpret_cast<const char*>(d + 20), n, &raw));
  EXPECT_EQ(raw, 65536u);
  // Padding rounds the block up to a multiple of 4, e.g. n = 1001 gives 1004, so the next slot
  // starts at 1024.
  size_t pos = 20 + ((n + 3) & ~3u);
  // (1, 0) flat, 16 bytes.
  EXPECT_EQ(Word(d + pos), 1u);
  EXPECT_EQ(Word(d + pos + 8), kPackFlat);
  pos += 16;
  // (2, 0) absent, 12 bytes.
  EXPECT_EQ(Word(d + pos), 2u);
  EXPECT_EQ(Word(d + pos + 8), kPackAbsent);
  pos += 12;
  // (0, 1): transparent black is flat, kind 255 with 0, 0, 0, 0.
  EXPECT_EQ(Word(d + pos), 0u);
  EXPECT_EQ(Word(d + pos + 4), 1u);
  EXPECT_EQ(Word(d + pos + 8), kPackFlat);
  EXPECT_EQ(Word(d + pos + 12), 0u);
  pos += 16;
  // (1, 1) and (2, 1) absent.
  pos += 24;
  EXPECT_EQ(p.Length(), pos);
  // Capacity is the used length rounded up to a multiple of 1024.
  EXPECT_EQ(p.Size() % 1024, 0);
  EXPECT_GE(p.Size(), static_cast<int64_t>(pos));
  EXPECT_LT(p.Size(), static_cast<int64_t>(pos) + 1024);
}

// The stream built one slot at a time, as the format describes it.
std::vector<uint8_t> ReferenceStream(const CImageTile32& img, const NRECT& tiles) {
  std::vector<uint8_t> out;
  auto word = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  word(static_cast<uint32_t>(tiles.width * tiles.height));
  for (int row = tiles.y; row < tiles.y + tiles.height; ++row) {
    for (int col = tiles.x; col < tiles.x + tiles.width; ++col) {
      word(static_cast<uint32_t>(col));
      word(static_cast<uint32_t>(row));
      const unsigned char* bits = img.TileBits(col, row);
      if (!bits) {
        word(kPackAbsent);
        continue;
      }
      bool flat = true;
      // A tile is flat only if every one of its 16384 four-byte pixels equals the first.
      for (int i = 1; i < 16384 && flat; ++i) flat = std::memcmp(bits, bits + 4 * i, 4) == 0;
      if (flat) {
        word(kPackFlat);
        out.insert(out.end(), bits, bits + 4);
        continue;
      }
      std::string block;
      snappy::Compress(reinterpret_cast<const char*>(bits), 65536, &block);
      word(kPackSnappy);
      word(static_cast<uint32_t>(block.size()));
      // The zero padding that follows keeps the next slot's words on 4-byte boundaries.
      out.insert(out.end(), block.begin(), block.end());
      while (out.size() % 4) out.push_back(0);
    }
  }
  return out;
}

// Many slots of every kind in an irregular pattern, over rectangles inside, across
// and outside the image, give the stream the format describes.
TEST(TilePacker, ManySlotsFollowTheFormat) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(128 * 23, 128 * 11));
  for (int row = 0; row < 11; ++row) {
    for (int col = 0; col < 23; ++col) {
      // The kind cycles with column and row so that neighbours differ. Kind 0 leaves the tile
      // absent and 1 fills it flat. Kinds 2 to 4 write noise on every second, third or fourth row,
      // and the zero rows between them keep the tile from being flat; e.g. column 1, row 0 gives 7
      // % 5 = 2.
      const int kind = (col * 7 + row * 3) % 5;
      if (kind == 0) continue;
      if (kind == 1) {
        FillRect(img, col * 128, row * 128, 128, 128,
                 TBpp32(0x80000000u + static_cast<uint32_t>(col * 977 + row)));
        continue;
      }
      for (int y = 0; y < 128; y += kind) {
        for (int x = 0; x < 128; ++x) {
          img.PixelSet(col * 128 + x, row * 128 + y,
                       TBpp32(uint32_t((x + col) * 2654435761u ^ (y + row) * 40503u) | 0xFF000000u));
        }
      }
    }
  }
  // The whole grid, a rectangle across tile edges, and one starting left of and above the image,
  // whose off-grid slots must match the reference too.
  for (const NRECT& r :
       {NRECT(0, 0, 128 * 23, 128 * 11), NRECT(300, 130, 2000, 1000), NRECT(-200, -200, 900, 500)}) {
    CTilePacker32 p;
    ASSERT_TRUE(p.Inflate(img, &r));
    NRECT tiles = r;
    // Align widens to tile edges and Div turns pixels into tiles: (-200, -200, 900, 500) becomes
    // (-256, -256, 1024, 640), then columns -2 to 5 and rows -2 to 2.
    tiles.Align(128, 128);
    tiles.Div(128);
    EXPECT_EQ(Bytes(p), ReferenceStream(img, tiles)) << r.x << "," << r.y;
  }
}

// A packed stream holds the bytes and the capacity (the size the undo history
// counts) that writing the same bytes into a new stream gives.
TEST(TilePacker, PackedStreamMatchesAnAssignedOne) {
  CImageTile32 img;
  Paint(img);
  for (const NRECT& r : {NRECT(0, 0, 1, 1), NRECT(200, 200, 10, 10), NRECT(0, 0, 400, 300),
                         NRECT(0, 0, 128, 128), NRECT(128, 0, 128, 128)}) {
    // Both the snappy and the raw mode must agree.
    for (int64_t mode : {kPackModeSnappy, kPackModeRaw}) {
      CTilePacker32 p(mode), q(mode);
      ASSERT_TRUE(p.Inflate(img, &r));
      // Assign copies the packed bytes into a fresh packer; its capacity and byte position must
      // equal what Inflate left.
      ASSERT_TRUE(q.Assign(p.Data(), p.Length()));
      EXPECT_EQ(Bytes(p), Bytes(q));
      EXPECT_EQ(p.Size(), q.Size()) << r.x << "," << r.width << " mode " << mode;
      EXPECT_EQ(p.stream.BytePos(), q.stream.BytePos());
      // Bytes between Length and Size must be zero.
      for (int64_t i = static_cast<int64_t>(p.Length()); i < p.Size(); ++i) ASSERT_EQ(p.Data()[i], 0) << i;
    }
  }
}

TEST(TilePacker, RawModeStoresTheTileBytes) {
  CImageTile8 img;
  img.Resize(128, 128);
  // One 128 x 128 tile with one row of differing bytes: not flat, so raw mode stores it whole.
  for (int x = 0; x < 128; ++x) img.PixelSet(x, 3, TBpp8(uint8_t(x)));
  CTilePacker8 p(kPackModeRaw);
  ASSERT_TRUE(p.Inflate(img, nullptr));
  // Count word, 12-byte slot header, length word and the 16384 tile bytes.
  ASSERT_EQ(p.Length(), 4u + 12 + 4 + 16384);
  EXPECT_EQ(Word(p.Data() + 12), kPackRaw);
  EXPECT_EQ(Word(p.Data() + 16), 16384u);
  EXPECT_EQ(std::memcmp(p.Data() + 20, img.TileBits(0, 0), 16384), 0);
  CImageTile8 back;
  back.Resize(128, 128);
  ASSERT_TRUE(p.Deflate(back));
  EXPECT_TRUE(SameTiles(img, back));
}

TEST(TilePacker, RoundTripAllDepthsOverTheWholeImage) {
  CImageTile32 a32, b32;
  Paint(a32);
  b32.Resize(400, 300);
  // b32 starts with all 12 tiles allocated and white; after Deflate both its tile allocation and
  // its bytes must match a32.
  FillRect(b32, 0, 0, 400, 300, TBpp32(0xFFFFFFFFu));
  CTilePacker32 p32;
  ASSERT_TRUE(p32.Inflate(a32, nullptr));
  ASSERT_TRUE(p32.Deflate(b32));
  EXPECT_TRUE(SameTiles(a32, b32));  // absent slots deleted the white tiles

  CImageTile8 a8, b8;
  a8.Resize(300, 200);
  // A diagonal across the 8-bit tiles, plus a fill of the visible part of tile (2, 1).
  for (int i = 0; i < 250; ++i) a8.PixelSet(i, i % 200, TBpp8(uint8_t(i)));
  FillRect(a8, 256, 128, 44, 72, 7);
  b8.Resize(300, 200);
  CTilePacker8 p8;
  ASSERT_TRUE(p8.Inflate(a8, nullptr));
  ASSERT_TRUE(p8.Deflate(b8));
  EXPECT_TRUE(SameTiles(a8, b8));

  CImageTile1 a1, b1;
  a1.Resize(300, 200);
  FillRect(a1, 0, 0, 128, 128);  // flat 1: all bytes 0xFF
  FillRect(a1, 130, 10, 3, 50);
  b1.Resize(300, 200);
  CTilePacker1 p1;
  ASSERT_TRUE(p1.Inflate(a1, nullptr));
  EXPECT_EQ(Word(p1.Data() + 12), kPackFlat);
  // A flat 1-bit tile stores the value 1 as its one flat byte.
  EXPECT_EQ(p1.Data()[16], 1);
  ASSERT_TRUE(p1.Deflate(b1));
  EXPECT_TRUE(SameTiles(a1, b1));
}

TEST(TilePacker, AbsentSlotDeletesAndOutsideTilesStay) {
  CImageTile32 img;
  img.Resize(512, 256);
  CTilePacker32 p;
  NRECT r(0, 0, 128, 128);
  // The image is empty, so the only slot, (0, 0), is absent.
  ASSERT_TRUE(p.Inflate(img, &r));  // slot (0, 0) absent
  // The fill spans tiles (0, 0), (1, 0) and (2, 0).
  FillRect(img, 0, 0, 300, 10, TBpp32(0xFF00FF00u));
  ASSERT_TRUE(p.Deflate(img));
  // Deflate deletes tile (0, 0) to match the absent slot.
  EXPECT_EQ(img.TileGet(0, 0), nullptr);
  EXPECT_EQ(img.PixelGet(200, 5).Word(), 0xFF00FF00u);  // outside the packed rectangle
}

TEST(TilePacker, NegativeRectangleSlotsAreAbsentAndSkipped) {
  CImageTile8 img;
  img.Resize(256, 256);
  FillRect(img, 0, 0, 10, 10, 9);
  CTilePacker8 p;
  NRECT r(-10, -10, 20, 20);  // aligned: -128, -128, 256, 256: 2 x 2 slots
  ASSERT_TRUE(p.Inflate(img, &r));
  const uint8_t* d = p.Data();
  ASSERT_EQ(Word(d), 4u);
  // Slot (-1, -1) is off the grid: it is packed absent, with its negative column and row written
  // as two's-complement words.
  EXPECT_EQ(static_cast<int32_t>(Word(d + 4)), -1);
  EXPECT_EQ(static_cast<int32_t>(Word(d + 8)), -1);
  EXPECT_EQ(Word(d + 12), kPackAbsent);
  CImageTile8 back;
  back.Resize(256, 256);
  // Off-grid slots are skipped rather than failing, and tile (0, 0) comes back.
  ASSERT_TRUE(p.Deflate(back));
  EXPECT_EQ(back.PixelGet(3, 3).v, 9);
}

TEST(TilePacker, PackingTwiceKeepsTheSecondStream) {
  CImageTile32 img;
  Paint(img);
  CTilePacker32 p;
  ASSERT_TRUE(p.Inflate(img, nullptr));
  NRECT r(130, 5, 10, 10);
  // The second Inflate replaces the first stream, and the capacity drops back to 1024 instead of
  // keeping the whole-image size.
  ASSERT_TRUE(p.Inflate(img, &r));
  EXPECT_EQ(p.Length(), 20u);
  EXPECT_EQ(p.Size(), 1024);
}

TEST(TilePacker, NeverPackedDeflateChangesNothing) {
  CImageTile32 img;
  Paint(img);
  CImageTile32 copy;
  copy.Copy(img);
  CTilePacker32 p;
  // Without any Inflate or Assign, Deflate returns true and writes nothing.
  EXPECT_TRUE(p.Deflate(img));
  EXPECT_TRUE(SameTiles(img, copy));
}

TEST(TilePacker, UnknownModeIsRefused) {
  CImageTile32 img;
  Paint(img);
  // 5 is neither kPackModeSnappy nor kPackModeRaw.
  CTilePacker32 p(5);
  EXPECT_FALSE(p.Inflate(img, nullptr));
  EXPECT_FALSE(p.packed);
}

// Damaged streams: each is refused and the image keeps every pixel.
TEST(TilePacker, DamagedStreamsFailWithoutChange) {
  CImageTile32 src;
  Paint(src);
  CTilePacker32 good;
  ASSERT_TRUE(good.Inflate(src, nullptr));
  // base holds 12 slots over the 4 x 3 grid; slot (0, 0) is the noise tile as a snappy block, with
  // its kind at byte 12, the block length at 16 and the block at 20.
  const std::vector<uint8_t> base = Bytes(good);

  auto put = [](std::vector<uint8_t>& b, size_t at, uint32_t v) {
    b[at] = uint8_t(v);
    b[at + 1] = uint8_t(v >> 8);
    b[at + 2] = uint8_t(v >> 16);
    b[at + 3] = uint8_t(v >> 24);
  };
  std::vector<std::vector<uint8_t>> bad;
  bad.push_back({1, 2});  // shorter than the count
  {
    auto b = base;
    put(b, 0, 1000000);
    bad.push_back(b);
  }  // count beyond the bytes
  {
    auto b = base;
    b.resize(base.size() - 8);
    bad.push_back(b);
  }  // truncated
  {
    auto b = base;
    put(b, 12, 7);
    bad.push_back(b);
  }  // unknown kind
  {
    auto b = base;
    put(b, 16, 0x7FFFFFF0);
    bad.push_back(b);
  }  // block longer than stream
  {
    auto b = base;
    // Marked raw, the slot keeps the snappy block's length, which is not a tile's 65536.
    put(b, 12, kPackRaw);
    bad.push_back(b);
  }  // raw length not a tile
  {
    auto b = base;
    // Bytes 21 and 22 lie inside the snappy block's leading varint, so the uncompressed length it
    // declares no longer matches a tile.
    b[21] ^= 0xFF;
    b[22] ^= 0xFF;
    bad.push_back(b);
  }  // wrong raw length
  {
    auto b = base;
    for (int i = 23; i < 63; ++i) b[i] = 0xFF;
    bad.push_back(b);
  }  // corrupt block body
  {
    auto b = base;
    // The grid has columns 0 to 3; a slot carrying data at column 50 must be refused.
    put(b, 4, 50);
    bad.push_back(b);
  }  // column off the grid

  for (size_t i = 0; i < bad.size(); ++i) {
    CImageTile32 img;
    img.Resize(400, 300);
    // Every tile is allocated and non-zero, so any write or deletion would show in SameTiles.
    FillRect(img, 0, 0, 400, 300, TBpp32(0xFF445566u));
    CImageTile32 before;
    before.Copy(img);
    CTilePacker32 p;
    // Assign accepts any bytes; the checking happens in Deflate.
    ASSERT_TRUE(p.Assign(bad[i].data(), bad[i].size()));
    EXPECT_FALSE(p.Deflate(img)) << "case " << i;
    EXPECT_TRUE(SameTiles(img, before)) << "case " << i;
  }
}

}  // namespace
}  // namespace sarn
