#pragma once
// The allocation probe of the memory benchmark: how many blocks of a size the C
// allocator hands out (each zero-filled, so the system really commits it) before it
// refuses, the 10-second limit passes or the block table is full.
//
// On a system that overcommits, the allocator rarely refuses: writing to memory it
// promised ends the process instead. So the probe also stops, as if refused, once
// one more block would pass a budget: the memory available now less a reserve.

#include <cstdint>

namespace sarn {

// The blocks one probe can hold.
constexpr int kMallocTestTableSize = 65536;
// Milliseconds after which a probe stops and says so.
constexpr uint64_t kMallocTestTimeLimitMs = 10000;

// Bytes a probe may take now: the available physical memory and the address space
// left to the process, the smaller of the two, less a reserve for the rest of the
// system.
uint64_t MallocTestBudget();

// The number of blocks allocated; *timedOut tells whether the time limit ended the
// probe. Every block is freed before the return.
int MallocTest(int blockSize, bool* timedOut);
// The same with a given budget in bytes.
int MallocTest(int blockSize, bool* timedOut, uint64_t budgetBytes);

}  // namespace sarn
