#pragma once
// Records that inflate to far more than their stored size, as a hostile file holds
// them, and a watch that tells whether reading one asked for a large block.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/util/memory_shortage.h"
#include "tests/engine/files/zero_stream.h"

namespace sarn::testing_util {

// A zlib record named name whose stream inflates to `inflated` zero bytes and whose
// header claims `claimed`: a few kilobytes per megabyte inflated.
inline std::vector<uint8_t> InflatingRecord(const std::string& name, uint64_t inflated, uint32_t claimed) {
  const std::vector<uint8_t> stream = ZerosZlibStream(inflated);
  EXPECT_FALSE(stream.empty());
  return ZlibRecord(name, stream, claimed);
}

// Runs call with every block of kMeasuredBlockBytes (16 MiB) or more refused, and
// tells whether one was asked for meanwhile.
template <class F>
bool AsksForALargeBlock(F&& call) {
  const uint64_t before = MemoryShortageCount();
  SetMemoryCeiling(1);
  call();
  SetMemoryCeiling(0);
  return MemoryShortageCount() != before;
}

}  // namespace sarn::testing_util
