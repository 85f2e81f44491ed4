#include "engine/raster/coverage_colour_tile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <vector>

namespace sarn {
namespace {

// Each instruction level against the plain look-up, on tiles of every kind a fill
// makes: rows of one coverage, random rows, rows that differ in the last pixel only,
// and output memory on and off a cache-line boundary.
TEST(CoverageColourTile, EveryLevelMatchesTheTable) {
  std::mt19937 rng(5);
  TBpp32 table[256];
  for (TBpp32& t : table) t = TBpp32(rng() & 255, rng() & 255, rng() & 255, rng() & 255);
  std::vector<unsigned char> cov(kCoverageTilePixels);
  for (int y = 0; y < 128; ++y) {
    unsigned char* row = cov.data() + y * 128;
    switch (y % 4) {
      case 0:
        std::fill(row, row + 128, static_cast<unsigned char>(y * 2));
        break;
      case 1:
        for (int x = 0; x < 128; ++x) row[x] = static_cast<unsigned char>(rng());
        break;
      case 2:
        std::fill(row, row + 128, 255);
        row[127] = static_cast<unsigned char>(y);
        break;
      default:
        std::fill(row, row + 128, 0);
        row[0] = 255;
    }
  }
  // Storage from a cache-line boundary with room for an offset and a guard word.
  const size_t words = kCoverageTilePixels + 16 + 1;
  std::vector<TBpp32> storage(words + 16);
  TBpp32* block = storage.data();
  while (reinterpret_cast<uintptr_t>(block) % 64 != 0) ++block;
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    for (int offset : {0, 4}) {
      TBpp32* out = block + offset;
      for (size_t i = 0; i < words - offset; ++i) out[i] = TBpp32(1, 2, 3, 4);
      ASSERT_TRUE(CoverageTileToColourAt(level, cov.data(), table, out));
      for (int i = 0; i < kCoverageTilePixels; ++i) {
        ASSERT_EQ(out[i].Word(), table[cov[i]].Word())
            << SimdLevelName(level) << " offset " << offset << " pixel " << i;
      }
      EXPECT_EQ(out[kCoverageTilePixels].Word(), TBpp32(1, 2, 3, 4).Word()) << "wrote past the tile";
    }
  }
}

}  // namespace
}  // namespace sarn
