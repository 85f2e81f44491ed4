#pragma once
// For tests of out-of-memory paths beyond the pixel allocator: a process-wide switch
// that makes allocations fail from the n-th on, as when the system runs out. The
// engine's own malloc-based buffers (the pixel allocator, the undo packers' scratch,
// byte streams) ask it before each allocation; a test executable may replace the
// global operator new to ask it too, so that every allocation of a command is
// covered. Unarmed it costs one relaxed load.

#include <cstddef>
#include <cstdint>

namespace sarn {

// Of the allocations of at least minBytes made from now on, the first `skip`
// succeed and the next `count` fail (count < 0: every one after the skip). Count 0
// disarms. Smaller allocations are neither failed nor counted.
void RefuseAllocations(int64_t count, int64_t skip = 0, size_t minBytes = 0);
// Whether an allocation of `bytes` about to be made must fail (and counts it).
bool AllocationRefused(size_t bytes);
// Allocations counted since the switch was last armed.
int64_t AllocationsSeen();
// Failures handed out since the switch was last armed.
int64_t AllocationsRefused();

// std::malloc and std::realloc that ask the switch first (null when refused; a
// refused realloc leaves the block as it was, as the C library's does).
void* RefusableMalloc(size_t bytes);
void* RefusableRealloc(void* block, size_t bytes);

// The allocator the switch's own callers use once they have asked it: the C
// library's malloc and realloc, unless a test executable made those ask the switch
// as well (so that libraries' allocations run short too) and installed here the
// allocator beneath them, so that one allocation is counted once.
void* MallocAsked(size_t bytes);
void* ReallocAsked(void* block, size_t bytes);
void SetAllocatorBeneath(void* (*malloc)(size_t), void* (*realloc)(void*, size_t));

}  // namespace sarn
