/*
 * Checks the pure text builders behind the canvas window's debug readouts against tables of inputs
 * and expected strings: StrokeDebugLines turns a bench's per-slot millisecond totals into log
 * lines, and ScrollDebugLabel formats the scroll label.
 */
#include "app/canvas/child_debug_log.h"

#include <gtest/gtest.h>

#include "engine/devtools/manga_bench.h"

namespace sarn {
namespace {

// Every slot is zeroed first, so slots not named in entries read 0; a later entry for the same
// slot overwrites an earlier one.
CMangaBench With(std::initializer_list<std::pair<int, int>> entries) {
  CMangaBench bench;
  for (int i = 0; i < CMangaBench::kSlotCount; ++i) bench.totalMs[i] = 0;
  for (const auto& [slot, ms] : entries) bench.totalMs[slot] = ms;
  return bench;
}

TEST(StrokeDebugLog, LinesAndTruncatedShares) {
  struct Case {
    CMangaBench bench;
    bool wc;
    std::vector<std::u16string> lines;
  };
  // Three 1 ms slots show as 33 % each, so the shares are truncated and their sum, 99, stays short
  // of 100.
  const Case cases[] = {
      {With({{0, 1}, {1, 1}, {2, 1}, {10, 4}, {11, 5}}),
       false,
       {u"draw 1 (33 %), mm 1 (33 %), view 1 (33 %)", u"draw:draw 4, draw:blt 5", u""}},
      // No dab time: no "draw" line, but the brush update line and the empty line.
      {With({{1, 7}}), false, {u"draw:draw 0, draw:blt 0", u""}},
      {With({{0, 3}, {12, 1}, {13, 2}, {14, 3}, {15, 4}, {16, 5}}),
       true,
       {u"draw 3 (100 %), mm 0 (0 %), view 0 (0 %)", u"draw:draw 0, draw:blt 0",
        u"wc:get 1, wc:ext 2, wc:cpy 3, wc:apl 4, wc:upd 5", u""}},
  };
  for (const Case& c : cases) EXPECT_EQ(StrokeDebugLines(c.bench, c.wc), c.lines);
}

TEST(ScrollDebugLog, Label) {
  EXPECT_EQ(ScrollDebugLabel(87, 12, 30, 64), u"SC: 87 % , 12 [MB] , 30/64 [units]");
}

}  // namespace
}  // namespace sarn
