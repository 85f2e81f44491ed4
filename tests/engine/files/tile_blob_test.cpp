/*
 * Tests the tile blob that GetPackedTile2 writes and ExtractPackedTile2 reads. The blob starts
 * with a little-endian tile count, followed by a tile size of 128 when the count is nonzero. Then,
 * for each allocated tile in row-major grid order, it holds the column, the row, the codec (0 for
 * zlib, 1 for snappy), the packed length and the packed bytes, zero-padded to 4 bytes. The helpers
 * rebuild this layout independently: snappy tiles are compared byte for byte, while zlib tiles are
 * compared by what they inflate to. Other tests check round trips at three depths, the size cap
 * given by PackedTile2Limit, damaged blobs, duplicate and trailing entries, and a many-tile read
 * with one spoilt stream or one failed allocation.
 */
#include "engine/files/tile_blob.h"

#include <gtest/gtest.h>
#include <snappy.h>
#include <zlib.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/files/le_word.h"
#include "engine/raster/image_malloc.h"

namespace sarn {
namespace {

using Bytes = std::vector<uint8_t>;

// Keeps only the BytePos bytes that have been written.
Bytes StreamBytesTileBlob(const CBitStream& s) { return Bytes(s.Data(), s.Data() + s.BytePos()); }

Bytes Zlib(const uint8_t* data, size_t size) {
  // compressBound sizes the buffer for the worst case, and compress2 then reports the real length,
  // which trims the result.
  uLongf length = compressBound(size);
  Bytes out(length);
  EXPECT_EQ(compress2(out.data(), &length, data, size, Z_DEFAULT_COMPRESSION), Z_OK);
  out.resize(length);
  return out;
}

// Appends v as a little-endian word, which is how every header field is laid out.
void Put(Bytes& b, uint32_t v) {
  b.resize(b.size() + 4);
  StoreLE32(&b[b.size() - 4], v);
}

// A picture that differs from tile to tile and reaches the image's edges.
template <class TTile>
void Paint(TTile& img, int x0, int y0, int x1, int y1, int seed) {
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      // The value mixes x, y and the seed, so neighbouring tiles and separately painted areas hold
      // different bytes.
      const uint32_t v = static_cast<uint32_t>(x * 31 + y * 17 + seed);
      if constexpr (TTile::kIs32) {
        // Alpha v | 1 is never zero, so no painted 32-bit pixel is blank.
        img.PixelSet(x, y, TBpp32(static_cast<uint8_t>(v), static_cast<uint8_t>(v >> 3), static_cast<uint8_t>(y),
                                  static_cast<uint8_t>(v | 1)));
      } else if constexpr (TTile::kIs8) {
        img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v | 1)));
      } else {
        // Bit 2 of v varies across the area, so 1-bit tiles hold a mix of set and clear pixels.
        img.PixelSet(x, y, TBpp1(static_cast<uint8_t>((v >> 2) & 1)));
      }
    }
  }
}

template <class TTile>
void ExpectSameTiles(const TTile& a, const TTile& b) {
  ASSERT_EQ(a.Cols(), b.Cols());
  ASSERT_EQ(a.Rows(), b.Rows());
  for (int r = 0; r < a.Rows(); ++r) {
    for (int c = 0; c < a.Cols(); ++c) {
      const unsigned char* ta = a.TileBits(c, r);
      const unsigned char* tb = b.TileBits(c, r);
      // Both images must have the same tiles allocated before any contents are compared.
      ASSERT_EQ(ta == nullptr, tb == nullptr) << c << "," << r;
      if (ta) {
        EXPECT_EQ(std::memcmp(ta, tb, TTile::kTileBytes), 0) << c << "," << r;
      }
    }
  }
}

// Checks a blob against the layout a plain sequential writer gives in grid order:
// the words exactly, snappy tiles byte for byte, and zlib tiles by what zlib itself
// inflates from them (any valid stream will do: the bytes need not be zlib's own).
template <class TTile>
void ExpectPlainLayout(const Bytes& blob, const TTile& img, bool zlib) {
  // Lists allocated tiles row by row, left to right, which is the order the writer must emit them
  // in.
  std::vector<std::pair<int, int>> tiles;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      if (img.TileBits(c, r)) tiles.push_back({c, r});
    }
  }
  ASSERT_GE(blob.size(), 4u);
  ASSERT_EQ(LoadLE32(blob.data()), tiles.size());
  // With no tiles, the blob is the count alone, with no tile size word.
  if (tiles.empty()) {
    EXPECT_EQ(blob.size(), 4u);
    return;
  }
  ASSERT_EQ(LoadLE32(blob.data() + 4), 128u);
  size_t pos = 8;
  for (auto [c, r] : tiles) {
    // Each entry opens with four words: column, row, codec and packed length.
    ASSERT_LE(pos + 16, blob.size());
    EXPECT_EQ(LoadLE32(&blob[pos]), static_cast<uint32_t>(c));
    EXPECT_EQ(LoadLE32(&blob[pos + 4]), static_cast<uint32_t>(r));
    EXPECT_EQ(LoadLE32(&blob[pos + 8]), zlib ? 0u : 1u);
    const uint32_t length = LoadLE32(&blob[pos + 12]);
    pos += 16;
    ASSERT_LE(pos + length, blob.size());
    const uint8_t* packed = &blob[pos];
    const uint8_t* raw = img.TileBits(c, r);
    if (zlib) {
      // The one spare byte means that a stream inflating to more than a tile cannot pass as a full
      // tile.
      Bytes back(TTile::kTileBytes + 1);
      uLongf backLength = back.size();
      ASSERT_EQ(uncompress(back.data(), &backLength, packed, length), Z_OK) << c << "," << r;
      ASSERT_EQ(backLength, static_cast<uLongf>(TTile::kTileBytes)) << c << "," << r;
      EXPECT_EQ(std::memcmp(back.data(), raw, TTile::kTileBytes), 0) << c << "," << r;
    } else {
      std::string want;
      // Snappy is compared against snappy's own output for the raw tile, because the writer must
      // match it exactly.
      snappy::Compress(reinterpret_cast<const char*>(raw), TTile::kTileBytes, &want);
      EXPECT_EQ(std::string(reinterpret_cast<const char*>(packed), length), want) << c << "," << r;
    }
    // Rounds up to a multiple of 4: for example, an entry whose data ends at 45 pads to 48.
    const size_t end = (pos + length + 3) & ~size_t(3);
    for (; pos + length < end; ++pos) EXPECT_EQ(blob[pos + length], 0) << "padding";
    pos = end;
  }
  // Nothing may follow the last padded entry.
  EXPECT_EQ(pos, blob.size());
}

TEST(TileBlob, OnePaintedTileGivesItsBlob) {
  CImageTile32 img;
  ASSERT_TRUE(img.Resize(300, 200));
  // Painting x 256 to 299 and y 128 to 199 touches only tile (2, 1), the partial corner tile.
  Paint(img, 256, 128, 300, 200, 5);
  ASSERT_NE(img.TileBits(2, 1), nullptr);
  CBitStream stream(1 << 20);
  ASSERT_TRUE(GetPackedTile2(img, &stream, true));

  const Bytes blob = StreamBytesTileBlob(stream);
  ASSERT_GE(blob.size(), 24u);
  Bytes head(blob.begin(), blob.begin() + 20);
  Bytes expected;
  // The expected head is count 1, tile size 128, column 2, row 1 and codec 0 for zlib.
  for (uint32_t v : {1u, 128u, 2u, 1u, 0u}) Put(expected, v);
  EXPECT_EQ(head, expected);
  ExpectPlainLayout(blob, img, true);

  CImageTile32 back;
  ASSERT_TRUE(back.Resize(300, 200));
  ASSERT_TRUE(ExtractPackedTile2(&back, blob.data(), static_cast<int>(blob.size())));
  ExpectSameTiles(img, back);
  // (299, 199) is the last pixel of the partial tile, so the picture reaches the image's edge.
  EXPECT_EQ(back.PixelGet(299, 199), img.PixelGet(299, 199));
}

TEST(TileBlob, BlankImagesAreAZeroCount) {
  CImageTile8 blank;
  ASSERT_TRUE(blank.Resize(300, 200));
  CImageTile8 unsized;
  for (const CImageTile8* img : {&blank, &unsized}) {
    CBitStream stream(1024);
    ASSERT_TRUE(GetPackedTile2(*img, &stream, true));
    // A blank image and an unsized one both give a single zero count.
    EXPECT_EQ(StreamBytesTileBlob(stream), Bytes(4, 0));
  }
  CImageTile8 back;
  ASSERT_TRUE(back.Resize(300, 200));
  const uint8_t zero[4] = {};
  // A zero count and an empty blob both read successfully and allocate nothing.
  EXPECT_TRUE(ExtractPackedTile2(&back, zero, 4));
  EXPECT_TRUE(ExtractPackedTile2(&back, nullptr, 0));
  EXPECT_EQ(back.AllocatedRect().width, 0);
}

// Many tiles, with both codecs and every depth: the blob comes back tile for tile,
// and its bytes are those of a plain sequential writer in grid order.
template <class TTile>
void RoundTrip(bool zlib) {
  TTile img;
  // 1000 / 128 and 700 / 128 round up to 8 columns and 6 rows.
  ASSERT_TRUE(img.Resize(1000, 700));  // 8 x 6 tiles, partial at the right and bottom
  // Rows 0 to 299 cover tile rows 0 to 2 across all 8 columns.
  Paint(img, 0, 0, 1000, 300, 1);
  // x 900 to 999 lies in column 7, and y 600 to 699 spans rows 4 and 5.
  Paint(img, 900, 600, 1000, 700, 2);
  // A single pixel inside tile (1, 3).
  Paint(img, 130, 450, 131, 451, 3);
  CBitStream stream(1 << 20);
  ASSERT_TRUE(GetPackedTile2(img, &stream, zlib));
  const Bytes blob = StreamBytesTileBlob(stream);

  Bytes expected;
  std::vector<std::pair<int, int>> tiles;
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      if (img.TileBits(c, r)) tiles.push_back({c, r});
    }
  }
  // The bytes an earlier writer made: zlib's own streams at its default level.
  Put(expected, static_cast<uint32_t>(tiles.size()));
  Put(expected, 128);
  for (auto [c, r] : tiles) {
    const uint8_t* raw = img.TileBits(c, r);
    Bytes packed;
    if (zlib) {
      // zlib's default-level stream stands in for the earlier writer's, which need not match the
      // bytes written now.
      packed = Zlib(raw, TTile::kTileBytes);
    } else {
      std::string s;
      snappy::Compress(reinterpret_cast<const char*>(raw), TTile::kTileBytes, &s);
      packed.assign(s.begin(), s.end());
    }
    for (uint32_t v : {static_cast<uint32_t>(c), static_cast<uint32_t>(r), zlib ? 0u : 1u,
                       static_cast<uint32_t>(packed.size())}) {
      Put(expected, v);
    }
    expected.insert(expected.end(), packed.begin(), packed.end());
    // Pads each entry with zeros to a multiple of 4, as the reader's walk expects.
    expected.resize((expected.size() + 3) & ~size_t(3), 0);
  }
  ExpectPlainLayout(blob, img, zlib);
  // Only snappy blobs must equal the rebuilt bytes, because zlib streams may differ and still
  // inflate alike.
  if (!zlib) EXPECT_EQ(blob, expected);

  // What we write and what the earlier writer wrote both read back tile for tile.
  for (const Bytes* b : std::initializer_list<const Bytes*>{&blob, &expected}) {
    TTile back;
    ASSERT_TRUE(back.Resize(1000, 700));
    ASSERT_TRUE(ExtractPackedTile2(&back, b->data(), static_cast<int>(b->size())));
    ExpectSameTiles(img, back);
  }
}

TEST(TileBlob, RoundTrips) {
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    RoundTrip<CImageTile32>(zlib);
    RoundTrip<CImageTile8>(zlib);
    RoundTrip<CImageTile1>(zlib);
  }
}

// The cap a reader puts on a layer's record holds the longest blob the writer makes:
// every tile of the grid painted with noise that neither codec can shrink.
template <class TTile>
void NoiseFitsTheLimit(bool zlib) {
  TTile img;
  // 300 by 140 gives 3 by 2 tiles, and the loop paints every pixel, so every tile is allocated.
  ASSERT_TRUE(img.Resize(300, 140));
  uint32_t seed = 7;
  for (int y = 0; y < img.Height(); ++y) {
    for (int x = 0; x < img.Width(); ++x) {
      // A fixed seed makes every run paint the same noise.
      seed = seed * 1103515245u + 12345u;
      const auto byte = [&](int shift) { return static_cast<uint8_t>(seed >> shift); };
      if constexpr (TTile::kIs32) {
        img.PixelSet(x, y, TBpp32(byte(24), byte(16), byte(8), byte(4)));
      } else if constexpr (std::is_same_v<typename TTile::PixelType, TBpp8>) {
        img.PixelSet(x, y, TBpp8(byte(24)));
      } else {
        img.PixelSet(x, y, TBpp1(byte(24) & 1));
      }
    }
  }
  CBitStream s(1024);
  ASSERT_TRUE(GetPackedTile2(img, &s, zlib));
  // The written blob must not exceed the reader's cap.
  EXPECT_LE(int64_t(s.BytePos()), PackedTile2Limit(img));
  // Not far off either: the cap is about the raw tiles (snappy may add a sixth).
  EXPECT_LT(PackedTile2Limit(img), int64_t(img.Cols()) * img.Rows() * (TTile::kTileBytes * 5 / 4 + 64));
}

TEST(TileBlob, TheReadersLimitHoldsTheLongestBlob) {
  for (bool zlib : {true, false}) {
    SCOPED_TRACE(zlib ? "zlib" : "snappy");
    NoiseFitsTheLimit<CImageTile32>(zlib);
    NoiseFitsTheLimit<CImageTile8>(zlib);
    NoiseFitsTheLimit<CImageTile1>(zlib);
  }
}

// 128 by 128 pixels at one bit each packs into 2048 raw bytes.
TEST(TileBlob, OneBitTileIs2048RawBytes) {
  CImageTile1 img;
  ASSERT_TRUE(img.Resize(10, 10));
  img.PixelSet(3, 4, TBpp1(1));
  CBitStream stream(1024);
  ASSERT_TRUE(GetPackedTile2(img, &stream, true));
  const Bytes blob = StreamBytesTileBlob(stream);
  ASSERT_GE(blob.size(), 24u);
  Bytes raw(2048);
  int produced = 0;
  uLongf rawLength = raw.size();
  // The packed stream begins at 24, after the 8-byte blob head and the 16-byte tile head. Its
  // length is the word at 20.
  ASSERT_EQ(uncompress(raw.data(), &rawLength, blob.data() + 24, LoadLE32(&blob[20])), Z_OK);
  produced = static_cast<int>(rawLength);
  EXPECT_EQ(produced, 2048);
  // Each 128-pixel row takes 16 bytes, and x = 3 sets bit 3 of the row's first byte, counting from
  // the low bit.
  EXPECT_EQ(raw[4 * 16], 1 << 3);  // row 4, byte 0, bit 3
}

// A blob of one 8-bit tile at (col, row) with the given codec and packed bytes.
Bytes OneTileBlob(uint32_t col, uint32_t row, uint32_t codec, const Bytes& packed, uint32_t tileSize = 128,
                  uint32_t count = 1) {
  Bytes b;
  // Header words go in blob order: count, tile size, column, row, codec and length. The defaults
  // of 128 and 1 make a valid one-tile blob.
  for (uint32_t v : {count, tileSize, col, row, codec, static_cast<uint32_t>(packed.size())}) Put(b, v);
  b.insert(b.end(), packed.begin(), packed.end());
  b.resize((b.size() + 3) & ~size_t(3), 0);
  return b;
}

TEST(TileBlob, DamagedBlobsFail) {
  // 16384 bytes is one full 8-bit tile, filled with 7 so that a good read is easy to spot.
  const Bytes rawTile(16384, 7);
  const Bytes z = Zlib(rawTile.data(), rawTile.size());
  // zShort inflates to only 1000 bytes and zLong to 20000, so one falls short of a tile and the
  // other overruns it.
  const Bytes zShort = Zlib(rawTile.data(), 1000);
  const Bytes zLong = [] {
    const Bytes big(20000, 7);
    return Zlib(big.data(), big.size());
  }();
  std::string s;
  snappy::Compress(reinterpret_cast<const char*>(rawTile.data()), 1000, &s);
  const Bytes snappyShort(s.begin(), s.end());
  snappy::Compress(reinterpret_cast<const char*>(rawTile.data()), rawTile.size(), &s);
  Bytes snappyCorrupt(s.begin(), s.end());
  // Halving the snappy stream cuts it off mid-stream.
  snappyCorrupt.resize(snappyCorrupt.size() / 2);

  struct TCase {
    const char* what;
    Bytes blob;
  };
  // A 300 by 200 image has 3 by 2 tiles, so column 3 and row 2 lie just outside the grid, and
  // 0xFFFFFFFF reads as column -1.
  const TCase cases[] = {
      {"tile size 64", OneTileBlob(0, 0, 0, z, 64)},
      {"column outside the grid", OneTileBlob(3, 0, 0, z)},
      {"row outside the grid", OneTileBlob(0, 2, 0, z)},
      {"negative column", OneTileBlob(0xFFFFFFFFu, 0, 0, z)},
      {"unknown codec", OneTileBlob(0, 0, 2, z)},
      {"zlib short of a tile", OneTileBlob(0, 0, 0, zShort)},
      {"zlib longer than a tile", OneTileBlob(0, 0, 0, zLong)},
      {"zlib garbage", OneTileBlob(0, 0, 0, Bytes(50, 0x55))},
      {"snappy short of a tile", OneTileBlob(0, 0, 1, snappyShort)},
      {"snappy cut short", OneTileBlob(0, 0, 1, snappyCorrupt)},
      {"count beyond the tiles", OneTileBlob(0, 0, 0, z, 128, 2)},
      {"count of 2^32 - 1", OneTileBlob(0, 0, 0, z, 128, 0xFFFFFFFFu)},
      {"length past the end", [&] {
         Bytes b = OneTileBlob(0, 0, 0, z);
         // The length word sits at 20, after the 8-byte head and the column, row and codec words.
         StoreLE32(&b[20], static_cast<uint32_t>(z.size() + 100));
         return b;
       }()},
      {"length of 2^32 - 1", [&] {
         Bytes b = OneTileBlob(0, 0, 0, z);
         StoreLE32(&b[20], 0xFFFFFFFFu);
         return b;
       }()},
      {"header cut short", [&] {
         Bytes b = OneTileBlob(0, 0, 0, z);
         // Keeping 20 bytes leaves the column, row and codec but cuts off the length word.
         b.resize(8 + 12);
         return b;
       }()},
      {"count cut short", Bytes{1, 0}},
      {"no tile size", Bytes{1, 0, 0, 0}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.what);
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(300, 200));  // 3 x 2 tiles
    EXPECT_FALSE(ExtractPackedTile2(&img, c.blob.data(), static_cast<int>(c.blob.size())));
    // A tile holds its whole picture or, when it did not unpack, zeros: never part
    // of a stream or what the allocator left.
    for (int r = 0; r < img.Rows(); ++r) {
      for (int col = 0; col < img.Cols(); ++col) {
        const unsigned char* bits = img.TileBits(col, r);
        if (!bits) continue;
        // Every allocated tile must be uniform, either all 0 or all 7.
        ASSERT_TRUE(bits[0] == 0 || bits[0] == 7) << col << "," << r;
        for (int i = 0; i < CImageTile8::kTileBytes; ++i) ASSERT_EQ(bits[i], bits[0]) << col << "," << r << " byte " << i;
      }
    }
  }
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 200));
  // A valid entry for tile (2, 1) still reads and fills the corner pixel.
  const Bytes good = OneTileBlob(2, 1, 0, z);
  EXPECT_TRUE(ExtractPackedTile2(&img, good.data(), static_cast<int>(good.size())));
  EXPECT_EQ(img.PixelGet(299, 199).v, 7);
}

TEST(TileBlob, TrailingBytesAreIgnoredAndLaterCopiesWin) {
  const Bytes a(16384, 1), b(16384, 2);
  // The count claims two entries. The second, appended next without its 8-byte head, repeats tile
  // (1, 1).
  Bytes blob = OneTileBlob(1, 1, 0, Zlib(a.data(), a.size()), 128, 2);
  const Bytes second = OneTileBlob(1, 1, 0, Zlib(b.data(), b.size()));
  blob.insert(blob.end(), second.begin() + 8, second.end());  // the same tile again
  // Three stray bytes after the last entry do not fail the read.
  blob.insert(blob.end(), {9, 9, 9});
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(300, 200));
  ASSERT_TRUE(ExtractPackedTile2(&img, blob.data(), static_cast<int>(blob.size())));
  // (130, 130) lies in tile (1, 1) and takes the second copy's value.
  EXPECT_EQ(img.PixelGet(130, 130).v, 2);
  EXPECT_EQ(img.AllocatedRect().width, 129);  // that one tile only
}

// Many tiles in grid order are created and unpacked on the worker threads: every
// tile comes back, a damaged one among them fails the read and reads as zeros
// while the others are whole, and a tile that cannot be allocated fails the read.
TEST(TileBlob, ManyTilesUnpackSideBySide) {
  CImageTile1 img;
  // The height falls 5 pixels short of 30 tiles, so the bottom row of tiles is partial.
  ASSERT_TRUE(img.Resize(40 * 128, 30 * 128 - 5));
  for (int r = 0; r < img.Rows(); ++r) {
    for (int c = 0; c < img.Cols(); ++c) {
      // Tiles where (c * 7 + r * 3) % 5 is 0 stay unallocated, which leaves gaps in the grid.
      if ((c * 7 + r * 3) % 5 == 0) continue;
      // Every byte is written next, so an uncleared tile is enough.
      unsigned char* bits = img.TileAllocUncleared(c, r);
      ASSERT_NE(bits, nullptr);
      for (int i = 0; i < CImageTile1::kTileBytes; ++i) bits[i] = static_cast<unsigned char>((i * 13 + c * 7 + r) % 251);
    }
  }
  CBitStream stream(1 << 20);
  ASSERT_TRUE(GetPackedTile2(img, &stream, true));
  const Bytes blob = StreamBytesTileBlob(stream);
  {
    CImageTile1 back;
    ASSERT_TRUE(back.Resize(img.Width(), img.Height()));
    ASSERT_TRUE(ExtractPackedTile2(&back, blob.data(), static_cast<int>(blob.size())));
    ExpectSameTiles(img, back);
  }
  {
    // The fifth tile's stream: walk the headers to it and spoil its first bytes.
    Bytes damaged = blob;
    // Each entry spans 16 header bytes plus its length rounded up to 4. The loop stops at the
    // fifth entry, keeping its column and row.
    size_t pos = 8;
    int col = 0, row = 0;
    for (int i = 0; i < 5; ++i) {
      col = static_cast<int>(LoadLE32(&damaged[pos]));
      row = static_cast<int>(LoadLE32(&damaged[pos + 4]));
      if (i == 4) break;
      pos += 16 + ((LoadLE32(&damaged[pos + 12]) + 3) & ~3u);
    }
    // 0xFF over the first four stream bytes makes zlib reject this tile.
    std::memset(&damaged[pos + 16], 0xFF, 4);
    CImageTile1 back;
    ASSERT_TRUE(back.Resize(img.Width(), img.Height()));
    EXPECT_FALSE(ExtractPackedTile2(&back, damaged.data(), static_cast<int>(damaged.size())));
    for (int r = 0; r < img.Rows(); ++r) {
      for (int c = 0; c < img.Cols(); ++c) {
        const unsigned char* a = img.TileBits(c, r);
        const unsigned char* b = back.TileBits(c, r);
        ASSERT_EQ(a == nullptr, b == nullptr) << c << "," << r;
        if (!a) continue;
        if (c == col && r == row) {
          // The failed tile stays allocated but reads as zeros, while every other tile comes back
          // whole.
          for (int i = 0; i < CImageTile1::kTileBytes; ++i) ASSERT_EQ(b[i], 0) << i;
        } else {
          ASSERT_EQ(std::memcmp(a, b, CImageTile1::kTileBytes), 0) << c << "," << r;
        }
      }
    }
  }
  {
    CImageTile1 back;
    ASSERT_TRUE(back.Resize(img.Width(), img.Height()));
    // Makes the next image allocation fail. It is reset to 0 after the read so later allocations
    // are unaffected.
    NImageMallocFailNext(1);
    EXPECT_FALSE(ExtractPackedTile2(&back, blob.data(), static_cast<int>(blob.size())));
    NImageMallocFailNext(0);
    int missing = 0;
    for (int r = 0; r < img.Rows(); ++r) {
      for (int c = 0; c < img.Cols(); ++c) {
        const unsigned char* a = img.TileBits(c, r);
        const unsigned char* b = back.TileBits(c, r);
        // Counts tiles present in the source but absent after the read. Exactly one may be
        // missing.
        if (a && !b) {
          ++missing;
          continue;
        }
        ASSERT_EQ(a == nullptr, b == nullptr) << c << "," << r;
        if (a) ASSERT_EQ(std::memcmp(a, b, CImageTile1::kTileBytes), 0) << c << "," << r;
      }
    }
    EXPECT_EQ(missing, 1);
  }
}

}  // namespace
}  // namespace sarn
