#include "engine/ops/byte_scan.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/random.h"

namespace sarn {
namespace {

int NaiveSkip(const uint8_t* p, int from, int to, uint8_t v) {
  while (from < to && p[from] == v) ++from;
  return from;
}
int NaiveSkipBack(const uint8_t* p, int from, uint8_t v) {
  while (from > 0 && p[from - 1] == v) --from;
  return from;
}

// Rows of runs of every length up to past the widest stride, each scan started at
// every index: the word-wise and the SSE2 scans give what a byte-by-byte walk gives.
TEST(ByteScan, WideScansAgreeWithTheByteWalk) {
  SRand(7);
  for (int trial = 0; trial < 40; ++trial) {
    std::vector<uint8_t> row(300);
    for (size_t i = 0; i < row.size();) {
      const uint8_t v = static_cast<uint8_t>(Rand() % 3);
      const int len = 1 + Rand() % (trial < 20 ? 70 : 9);
      for (int j = 0; j < len && i < row.size(); ++j) row[i++] = v;
    }
    const int n = static_cast<int>(row.size());
    for (uint8_t v = 0; v < 3; ++v) {
      for (int from = 0; from <= n; ++from) {
        const int back = NaiveSkipBack(row.data(), from, v);
        EXPECT_EQ(SkipByteBackScalar(row.data(), from, v), back);
        EXPECT_EQ(SkipByteBack(row.data(), from, v), back);
#if defined(__SSE2__)
        EXPECT_EQ(SkipByteBackSse2(row.data(), from, v), back);
#endif
        for (const int to : {n, std::min(n, from + 1), std::min(n, from + 17), std::min(n, from + 40)}) {
          const int fwd = NaiveSkip(row.data(), from, to, v);
          EXPECT_EQ(SkipByteScalar(row.data(), from, to, v), fwd);
          EXPECT_EQ(SkipByte(row.data(), from, to, v), fwd);
#if defined(__SSE2__)
          EXPECT_EQ(SkipByteSse2(row.data(), from, to, v), fwd);
#endif
        }
      }
    }
  }
}

}  // namespace
}  // namespace sarn
