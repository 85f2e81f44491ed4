#include "engine/ops/fill_spread.h"

#include <gtest/gtest.h>

#include <deque>
#include <vector>

#include "platform/random.h"
#include "platform/worker_pool.h"

namespace sarn {
namespace {

// Every non-zero pixel 4-connected to a 2, by breadth-first search.
std::vector<uint8_t> Oracle(std::vector<uint8_t> s, int w, int h) {
  std::deque<int> queue;
  for (int i = 0; i < w * h; ++i)
    if (s[i] == 2) queue.push_back(i);
  while (!queue.empty()) {
    const int i = queue.front();
    queue.pop_front();
    const int x = i % w, y = i / w;
    const int next[4][2] = {{x - 1, y}, {x + 1, y}, {x, y - 1}, {x, y + 1}};
    for (const auto& n : next) {
      if (n[0] < 0 || n[1] < 0 || n[0] >= w || n[1] >= h) continue;
      const int j = n[1] * w + n[0];
      if (s[j] == 1) {
        s[j] = 2;
        queue.push_back(j);
      }
    }
  }
  return s;
}

// Random walls; some whole runs already filled, as the walk leaves them.
std::vector<uint8_t> RandomState(int w, int h, int wallPercent, int filledRuns) {
  std::vector<uint8_t> s(static_cast<size_t>(w) * h);
  for (auto& v : s) v = Rand() % 100 < wallPercent ? 0 : 1;
  for (int k = 0; k < filledRuns; ++k) {
    const int y = Rand() % h;
    int x = Rand() % w;
    uint8_t* row = s.data() + static_cast<size_t>(y) * w;
    if (row[x] == 0) continue;
    while (x > 0 && row[x - 1] != 0) --x;
    for (; x < w && row[x] != 0; ++x) row[x] = 2;
  }
  return s;
}

TEST(SpreadFilled, MatchesASearchFromTheFilledRuns) {
  SRand(11);
  struct TCase {
    int w, h, walls, filledRuns, threads;
  };
  const TCase cases[] = {
      {1, 1, 0, 1, 4},       {7, 1, 30, 1, 4},    {1, 50, 20, 1, 8},  {300, 200, 35, 1, 8},
      {300, 200, 45, 3, 1},  {257, 999, 40, 2, 8}, {64, 64, 0, 1, 3},  {129, 77, 60, 20, 8},
      {1000, 37, 38, 0, 8},  // nothing filled: nothing changes
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.w << "x" << c.h << " walls " << c.walls << " threads " << c.threads);
    std::vector<uint8_t> s = RandomState(c.w, c.h, c.walls, c.filledRuns);
    const std::vector<uint8_t> want = Oracle(s, c.w, c.h);
    ASSERT_TRUE(SpreadFilled(s.data(), c.w, c.h, c.threads, int64_t{c.w} * c.h));
    EXPECT_EQ(s, want);
  }
}

// Groups that meet only at a corner stay apart, also across the strips' borders.
TEST(SpreadFilled, DiagonalNeighboursAreNotJoined) {
  const int w = 40, h = 40;
  std::vector<uint8_t> s(static_cast<size_t>(w) * h, 0);
  for (int i = 0; i < 40; ++i) s[static_cast<size_t>(i) * w + i] = 1;  // a staircase of single pixels
  s[0] = 2;
  const std::vector<uint8_t> before = s;
  ASSERT_TRUE(SpreadFilled(s.data(), w, h, 8, 1 << 20));
  EXPECT_EQ(s, before);
}

TEST(SpreadFilled, TooManyRunsChangesNothing) {
  SRand(5);
  std::vector<uint8_t> s = RandomState(500, 300, 50, 4);
  const std::vector<uint8_t> before = s;
  EXPECT_FALSE(SpreadFilled(s.data(), 500, 300, 8, 1000));
  EXPECT_EQ(s, before);
}

// Rows handed in any order, from several threads at once, read back as runs: the
// filled runs are exactly the non-zero stretches the search reaches.
TEST(FillRuns, RowsInAnyOrderGiveTheRunsOfTheSearch) {
  SRand(23);
  const int w = 211, h = 333;
  const std::vector<uint8_t> s = RandomState(w, h, 40, 3);
  const std::vector<uint8_t> want = Oracle(s, w, h);
  CFillRuns runs;
  ASSERT_TRUE(runs.Reset(h, int64_t{w} * h));
  CWorkerPool::Global().Run(
      7,
      [&](int j) {
        for (int y = h - 1 - j; y >= 0; y -= 7) runs.AddRow(y, s.data() + static_cast<size_t>(y) * w, w);
      },
      4);
  ASSERT_TRUE(runs.Join(4));
  std::vector<uint8_t> got(s.size(), 0);
  for (int y = 0; y < h; ++y) {
    const auto& rr = runs.RowRuns(y);
    for (size_t i = 0; i < rr.size(); ++i)
      for (int x = rr[i].x0; x < rr[i].x1; ++x) got[static_cast<size_t>(y) * w + x] = runs.Filled(y, int(i)) ? 2 : 1;
  }
  EXPECT_EQ(got, want);
  // Too many runs: the join refuses.
  ASSERT_TRUE(runs.Reset(h, 10));
  for (int y = 0; y < h; ++y) runs.AddRow(y, s.data() + static_cast<size_t>(y) * w, w);
  EXPECT_FALSE(runs.Join(4));
}

}  // namespace
}  // namespace sarn
