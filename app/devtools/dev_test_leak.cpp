#include "app/devtools/dev_test_leak.h"

#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace sarn {
namespace {

struct TLeakBlockFree {
  void operator()(void* p) const { std::free(p); }
};
using TLeakBlock = std::unique_ptr<void, TLeakBlockFree>;

// Allocates and fills blocks of size bytes while they fit under the limit; the
// number taken.
int64_t TakeBlocks(std::vector<TLeakBlock>& blocks, uint64_t& used, uint64_t limit, size_t size) {
  int64_t n = 0;
  while (used + size <= limit) {
    void* p = std::malloc(size);
    if (!p) break;
    std::memset(p, 128, size);
    blocks.emplace_back(p);
    used += size;
    ++n;
  }
  return n;
}

}  // namespace

int64_t MeasureAllocatableMB(uint64_t limitBytes, bool fine) {
  std::vector<TLeakBlock> blocks;
  uint64_t used = 0;
  int64_t count = 10 * TakeBlocks(blocks, used, limitBytes, 10000000);
  if (fine) count += TakeBlocks(blocks, used, limitBytes, 1000000);
  return count;
}

}  // namespace sarn
