/*
 * Tests the shared dither table. Before any update it holds bytes of many values.
 * DitherTableUpdate seeds Rand from the tick source and fills the table in reading order. Reads
 * wrap every 512 in both directions.
 */
#include "engine/draw/dither_table.h"

#include <set>

#include <gtest/gtest.h>

#include "platform/random.h"
#include "platform/tick.h"

namespace sarn {
namespace {

uint64_t FixedTick() { return 0x1234567ull; }

TEST(DitherTable, RandomBeforeTheFirstUpdate) {
  // Read before any update in this process: bytes of many values, never outside.
  std::set<int> values;
  for (int y = 0; y < kDitherTableSize; y += 7)
    for (int x = 0; x < kDitherTableSize; x += 5) values.insert(DitherTableGet(x, y));
  EXPECT_GT(values.size(), 200u);
  EXPECT_GE(*values.begin(), 0);
  EXPECT_LE(*values.rbegin(), 255);
}

TEST(DitherTable, UpdateSeedsWithTheTickAndFillsRowByRow) {
  // The fixed tick makes the seed known, and the source is cleared straight after the update.
  SetTickSource(FixedTick);
  DitherTableUpdate();
  SetTickSource(nullptr);
  // Seeding Rand with the same value replays the draws the update made, whose low bytes are the
  // entries.
  SRand(0x1234567u);
  struct Case {
    int x, y;
  };
  // Reading order: index y * 512 + x of the draws after seeding.
  std::vector<int> draws(3 * kDitherTableSize);
  for (int& d : draws) d = Rand() & 255;
  const Case cases[] = {{0, 0}, {1, 0}, {511, 0}, {0, 1}, {7, 2}};
  for (const Case& c : cases) {
    EXPECT_EQ(DitherTableGet(c.x, c.y), draws[static_cast<size_t>(c.y * kDitherTableSize + c.x)])
        << c.x << "," << c.y;
  }
}

TEST(DitherTable, PatternRepeatsEvery512AndNegativeCoordinatesWrap) {
  struct Case {
    int x, y, sameX, sameY;
  };
  // -513 wraps to 511, since -513 = -2 * 512 + 511; -2 likewise wraps to 510.
  const Case cases[] = {
      {-1, -1, 511, 511}, {512, 3, 0, 3}, {5, 1024 + 9, 5, 9}, {-513, -2, 511, 510}, {100000, 7, 100000 % 512, 7},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(DitherTableGet(c.x, c.y), DitherTableGet(c.sameX, c.sameY)) << c.x << "," << c.y;
  }
  // DitherTableRow wraps its row the same way and returns a row indexed by x.
  EXPECT_EQ(DitherTableRow(-1), DitherTableRow(511));
  EXPECT_EQ(DitherTableRow(3)[10], DitherTableGet(10, 3));
}

}  // namespace
}  // namespace sarn
