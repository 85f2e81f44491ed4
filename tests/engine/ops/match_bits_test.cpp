#include "engine/ops/match_bits.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

// Rows of pixels mostly equal to the target or one bit off it, for lengths around
// the 16- and 64-pixel steps: every level gives the bits of the plain comparison,
// and leaves the bits past the row clear.
TEST(MatchWordBits, EveryLevelGivesThePlainComparison) {
  const uint32_t target = 0xFFFFFFFFu;
  for (TSimdLevel level : kSimdLevels) {
    if (!SimdLevelAvailable(level)) continue;
    SRand(41);
    for (int n : {0, 1, 15, 16, 17, 63, 64, 65, 127, 128, 130, 200, 4961}) {
      for (int kind = 0; kind < 3; ++kind) {
        std::vector<TBpp32> row(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i) {
          const int pick = kind == 0 ? static_cast<int>(Rand() % 3) : kind;
          row[i] = TBpp32(pick == 0 ? target : target ^ (1u << (Rand() % 32)));
          if (kind == 2 && i % 50 < 30) row[i] = TBpp32(target);
        }
        std::vector<uint64_t> bits((n + 63) / 64 + 1, ~uint64_t{0});
        ASSERT_TRUE(MatchWordBitsAt(level, row.data(), n, target, bits.data()));
        for (int i = 0; i < (n + 63) / 64 * 64; ++i) {
          const bool want = i < n && row[i].Word() == target;
          ASSERT_EQ(((bits[i / 64] >> (i % 64)) & 1) != 0, want)
              << SimdLevelName(level) << " n " << n << " kind " << kind << " pixel " << i;
        }
        EXPECT_EQ(bits[(n + 63) / 64], ~uint64_t{0}) << "wrote past the words, n " << n;
      }
    }
  }
}

// Runs read from the words against runs read bit by bit: runs crossing words, a run
// to the very end, single bits and empty rows.
TEST(BitRuns, MatchTheRunsReadBitByBit) {
  SRand(43);
  for (int n : {0, 1, 63, 64, 65, 128, 300}) {
    for (int density : {0, 10, 50, 90, 100}) {
      std::vector<uint64_t> bits((n + 63) / 64, 0);
      for (int i = 0; i < n; ++i)
        if (static_cast<int>(Rand() % 100) < density) bits[i / 64] |= uint64_t{1} << (i % 64);
      std::vector<TBitRun> want;
      for (int i = 0; i < n;) {
        if (!((bits[i / 64] >> (i % 64)) & 1)) {
          ++i;
          continue;
        }
        int e = i;
        while (e < n && ((bits[e / 64] >> (e % 64)) & 1)) ++e;
        want.push_back({i, e});
        i = e;
      }
      std::vector<TBitRun> got;
      BitRuns(bits.data(), n, got);
      ASSERT_EQ(got.size(), want.size()) << "n " << n << " density " << density;
      for (size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].x0, want[k].x0) << "n " << n << " density " << density << " run " << k;
        EXPECT_EQ(got[k].x1, want[k].x1) << "n " << n << " density " << density << " run " << k;
      }
    }
  }
}

}  // namespace
}  // namespace sarn
