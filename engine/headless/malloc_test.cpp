#include "engine/headless/malloc_test.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/util/tick.h"
#include "platform/memory_query.h"

namespace sarn {
namespace {

// Left to the rest of the system: a sixteenth of the machine, at least 256 MiB.
uint64_t MallocTestReserve(uint64_t totalPhys) { return std::max<uint64_t>(uint64_t{256} << 20, totalPhys / 16); }

struct TFreeBlock {
  void operator()(void* p) const { std::free(p); }
};

}  // namespace

uint64_t MallocTestBudget() {
  const TMemoryStatus status = QueryMemoryStatus();
  const uint64_t available = std::min(status.AvailPhys, status.AvailVirtual);
  const uint64_t reserve = MallocTestReserve(status.TotalPhys);
  return available > reserve ? available - reserve : 0;
}

int MallocTest(int blockSize, bool* timedOut) { return MallocTest(blockSize, timedOut, MallocTestBudget()); }

int MallocTest(int blockSize, bool* timedOut, uint64_t budgetBytes) {
  if (timedOut) *timedOut = false;
  if (blockSize <= 0) return 0;
  const uint64_t size = static_cast<uint64_t>(blockSize);
  // The table owns what it holds, so every block goes on every way out.
  auto table = std::make_unique<std::unique_ptr<void, TFreeBlock>[]>(kMallocTestTableSize);
  const uint64_t start = NTick();
  int count = 0;
  while (count < kMallocTestTableSize) {
    if (size * static_cast<uint64_t>(count + 1) > budgetBytes) break;
    void* block = std::malloc(size);
    if (!block) break;
    table[count].reset(block);
    std::memset(block, 0, size);
    ++count;
    if (static_cast<uint32_t>(NTick() - start) > kMallocTestTimeLimitMs) {
      if (timedOut) *timedOut = true;
      break;
    }
  }
  table.reset();
  return count;
}

}  // namespace sarn
