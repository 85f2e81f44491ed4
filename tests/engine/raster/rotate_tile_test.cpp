/*
 * Checks the tiled turns and flips against flat images and against which tiles are stored. Each
 * tiled turn of a sparse random picture must equal the flat turn of the same pixels, and its work
 * image must hold the picture from before the turn. The flips are compared with flat flips written
 * out by hand. Single traced pixels show that zero pixels never leave a stored tile, and a fake
 * clock collects the progress reports one turn sends.
 */
#include "engine/raster/rotate_tile.h"

#include <gtest/gtest.h>

#include <vector>

#include "engine/raster/rotate.h"
#include "platform/random.h"
#include "platform/tick.h"

namespace sarn {
namespace {

// Lists every allocated tile row by row, left to right, so results compare as ordered vectors.
template <class Tile>
std::vector<std::pair<int, int>> StoredTiles(const Tile& img) {
  std::vector<std::pair<int, int>> out;
  for (int r = 0; r < img.Rows(); ++r)
    for (int c = 0; c < img.Cols(); ++c)
      if (img.TileGet(c, r)) out.emplace_back(c, r);
  return out;
}

// A sparse random picture: only some tiles hold pixels, and those hold zeros too.
void Sparse(CImageTile32& t, CImage32& flat, int w, int h) {
  t.Resize(w, h);
  flat.Resize(w, h);
  flat.Fill(TBpp32(0u));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Whole 128-pixel blocks where x / 128 + 2 * (y / 128) is a multiple of 3 are never written.
      // They stay zero in flat and untouched in the tiled image.
      if ((x / 128 + 2 * (y / 128)) % 3 == 0) continue;
      const TBpp32 p = Rand() % 4 == 0 ? TBpp32(0u) : TBpp32(uint32_t(Rand()) << 12 | uint32_t(Rand()));
      t.PixelSet(x, y, p);
      flat.PixelSet(x, y, p);
    }
}

bool SameAsFlat(const CImageTile32& t, const CImage32& f) {
  if (t.Width() != f.width || t.Height() != f.height) return false;
  for (int y = 0; y < f.height; ++y)
    for (int x = 0; x < f.width; ++x)
      if (!(t.PixelGet(x, y) == f.PixelGet(x, y))) return false;
  return true;
}

TEST(RotateTile, TiledTurnsEqualFlatTurns) {
  SRand(31);
  struct Case {
    const char* name;
    void (*tiled)(CImageTile32&, CImageTile32&, ProgressCallback);
    void (*flat)(CImage32*, CImage32*, ProgressCallback);
  };
  const Case cases[] = {{"Rot180", &Rot180Tile, &Rot180},
                        {"RotLeft", &RotLeftTile, &RotLeft},
                        {"RotRight", &RotRightTile, &RotRight}};
  for (const auto& c : cases) {
    CImageTile32 t, tw;
    CImage32 f, fw;
    Sparse(t, f, 300, 200);
    c.tiled(t, tw, nullptr);
    c.flat(&f, &fw, nullptr);
    EXPECT_TRUE(SameAsFlat(t, f)) << c.name;
    EXPECT_TRUE(SameAsFlat(tw, fw)) << c.name << ": work holds the picture before the turn";
  }
  // The flips against flat flips written out by hand.
  CImageTile32 t;
  CImage32 f;
  Sparse(t, f, 260, 140);
  CImage32 m(260, 140), u(260, 140);
  for (int y = 0; y < 140; ++y)
    for (int x = 0; x < 260; ++x) {
      m.PixelSet(259 - x, y, f.PixelGet(x, y));
      u.PixelSet(x, 139 - y, f.PixelGet(x, y));
    }
  MirrorTile(t, nullptr);
  EXPECT_TRUE(SameAsFlat(t, m));
  // Mirroring twice brings t back to what f holds, so the upside-down check starts from the same
  // pixels.
  MirrorTile(t, nullptr);
  UpsideDownTile(t, nullptr);
  EXPECT_TRUE(SameAsFlat(t, u));
}

TEST(RotateTile, ZerosAllocateNothing) {
  // One stored tile at the top left whose only non-zero pixels are a small block.
  CImageTile32 img, work;
  img.Resize(300, 200);
  img.TileAlloc(0, 0);
  for (int y = 5; y < 10; ++y)
    for (int x = 5; x < 10; ++x) img.PixelSet(x, y, TBpp32(0xFF112233u));
  // Rot180 sends x to 299 - x and y to 199 - y, so the block at 5..9 lands at 290..294 across and
  // 190..194 down.
  Rot180Tile(img, work, nullptr);
  // The block lands at (290..294, 190..194): tile (2, 1) only.
  EXPECT_EQ(StoredTiles(img), (std::vector<std::pair<int, int>>{{2, 1}}));
  EXPECT_EQ(img.PixelGet(294, 194).Word(), 0xFF112233u);
  EXPECT_EQ(img.PixelGet(289, 194).Word(), 0u);

  struct Case {
    void (*fn)(CImageTile8&, CImageTile8&, ProgressCallback);
    std::vector<std::pair<int, int>> tiles;
  };
  // 8 bits, 300 x 200, one set pixel at (3, 150) in tile (0, 1).
  const Case cases[] = {
      {&Rot180Tile, {{2, 0}}},    // (296, 49)
      {&RotLeftTile, {{1, 2}}},   // (150, 296) in a 200 x 300 image
      {&RotRightTile, {{0, 0}}},  // (49, 3)
  };
  for (const auto& c : cases) {
    CImageTile8 a, w;
    a.Resize(300, 200);
    a.TileAlloc(1, 1);  // an empty stored tile: its zeros create nothing
    a.PixelSet(3, 150, TBpp8(9));
    c.fn(a, w, nullptr);
    EXPECT_EQ(StoredTiles(a), c.tiles);
  }
  CImageTile1 b, w1;
  b.Resize(129, 129);
  b.PixelSet(128, 0, TBpp1(1));
  RotLeftTile(b, w1, nullptr);  // lands at (0, 0)
  EXPECT_EQ(StoredTiles(b), (std::vector<std::pair<int, int>>{{0, 0}}));
  EXPECT_EQ(b.PixelGet(0, 0).Bit(), 1);
  MirrorTile(b, nullptr);
  // (0, 0) mirrors to (128, 0) in the 129-wide image, which is the second tile column. The first
  // tile is no longer listed.
  EXPECT_EQ(StoredTiles(b), (std::vector<std::pair<int, int>>{{1, 0}}));
  UpsideDownTile(b, nullptr);
  EXPECT_EQ(StoredTiles(b), (std::vector<std::pair<int, int>>{{1, 1}}));
  EXPECT_EQ(b.PixelGet(128, 128).Bit(), 1);
}

uint64_t g_clock = 0;
// Each read advances the clock by 1000, so the time seen grows on every read.
uint64_t StepClock() { return g_clock += 1000; }
std::vector<CProgressCallbackInfo> g_reports;
bool Receiver(CProgressCallbackInfo info) {
  g_reports.push_back(info);
  // The turn is expected to finish whatever this returns, and the result is checked after it.
  return false;
}

TEST(RotateTile, ReportsEveryTileRowAndCannotBeCancelled) {
  SetTickSource(&StepClock);
  CImageTile8 img, work;
  img.Resize(200, 300);
  img.PixelSet(0, 0, TBpp8(1));
  g_reports.clear();
  RotLeftTile(img, work, &Receiver);
  // Restored before any ASSERT, so a failing one cannot return with the fake clock still
  // installed.
  SetTickSource(nullptr);
  ASSERT_EQ(g_reports.size(), 3u);  // the three tile rows of the 200 x 300 picture
  // Each report has type 1 and counts tile rows: cur runs 0, 1, 2 and max is 3, the rows of a
  // 300-high picture.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(g_reports[size_t(i)].type, 1);
    EXPECT_EQ(g_reports[size_t(i)].cur, i);
    EXPECT_EQ(g_reports[size_t(i)].max, 3);
  }
  EXPECT_EQ(img.Width(), 300);
  // A left turn sends (0, 0) to (0, w - 1) = (0, 199).
  EXPECT_EQ(img.PixelGet(0, 199).v, 1);
}

}  // namespace
}  // namespace sarn
