#pragma once
// Memory for the first large edit of a process, mapped ahead of it. A fill or a
// paste over a large page makes a hundred megabytes and more of new tiles; in a
// young process the heaps have none of that free, so every 4 KiB of it costs a page
// fault the first time it is written, which can take longer than the edit itself.
// Later edits reuse what earlier ones freed (the allocator keeps it, see
// image_malloc.cpp), so only the first one pays.
//
// ReserveImageHeap takes the blocks on the threads that draw (the worker pool's and
// the caller's, each allocating from its own heap), which is quick, and has a
// thread of its own write one byte of every page and free them again, off the
// caller's path (heap_reserve_writer.h). The freed memory stays in those heaps,
// mapped, for the edit. Nothing waits for that thread: the process ends, and a
// larger reserve replaces a smaller one, by stopping it.

#include <cstddef>

namespace sarn {

// The reserve a page of w x h pixels asks for: one 32-bit layer's tiles for the
// layer and for its before-edit copy, and an 8-bit mask of its tiles, as a fill
// over the whole page makes; at most kImageHeapReserveMax, 0 for an empty page.
size_t ImageHeapReserveFor(int w, int h);
inline constexpr size_t kImageHeapReserveMax = size_t{192} << 20;

// Lays a reserve of `bytes` (at most kImageHeapReserveMax) unless one at least as
// large was laid before in this process or the memory the process may have would
// be short of it. Returns at once; the pages are written in the background.
// Does nothing in builds whose allocator is not the C library's own (sanitizers).
void ReserveImageHeap(size_t bytes);

// Waits until the reserve being laid, if any, is in place; for tests.
void WaitImageHeapReserve();

// Stops laying the reserve, if one is being laid, at once: what was not written yet
// is freed unwritten. True when it stopped before the end.
bool StopImageHeapReserve();

// Whether this build lays reserves at all.
bool ImageHeapReserveActive();

}  // namespace sarn
