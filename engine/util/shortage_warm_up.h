#pragma once
// What a shortage needs of the process, had when the program starts. Under an
// address-space limit with no room left (ulimit -v), the main thread's stack cannot
// grow: a call that reaches one page deeper than the thread has been before ends the
// process with SIGSEGV. The first call of a shared library's function (its symbol
// bound lazily, with the whole vector register state saved on the stack) and the
// first exception (the unwinder, itself bound lazily) are such calls, and a shortage
// is where they come: an allocation that fails throws, on the thread that was
// drawing when the last of memory went.
//
// So at start the main thread's stack is touched well ahead of need (the pages stay
// mapped once touched), and one std::bad_alloc is thrown and caught and handed on the
// way the worker pool hands a band's failure to its caller. The worker threads need
// neither: their stacks are mapped whole when they are made, and the symbols bound
// here serve every thread.

#include <cstddef>

namespace sarn {

// How much of the main thread's stack start-up touches below its own frame, at most:
// far deeper than any command goes, a small part of the usual 8 MiB stack limit.
inline constexpr size_t kWarmStackBytes = size_t{512} << 10;

// Done once when the program starts (with the kept message text, see
// memory_shortage.cpp), on the main thread; later calls do nothing.
void WarmUpForShortage();

// The bytes of stack the warm-up touched: kWarmStackBytes, or less where the stack
// limit (a quarter of it at most) or an address-space limit already tight at start
// (half of what it left at most) leaves less; 0 before the warm-up.
size_t WarmedStackBytes();

}  // namespace sarn
