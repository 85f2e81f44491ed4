#pragma once
// Heaps in transparent huge pages. A page of tiles is well over a hundred megabytes,
// and memory the process has not written yet costs a page fault for every 4 KiB it
// touches; on a virtual machine each such fault can cost more than ten microseconds,
// so a command's first run in a session paid several times its own work. The C
// library can ask the system for 2 MiB pages for its heaps (one fault for 512 small
// ones), but only when told so in GLIBC_TUNABLES as the process starts: the program
// starts itself again, once, with that setting added.

#include <string>
#include <string_view>

namespace sarn {

// What GLIBC_TUNABLES becomes for the heaps to be in huge pages: `current` (null when
// unset) with glibc.malloc.hugetlb=1 added. Empty when nothing is to change: the
// setting is there already (either way, as the user chose), or `thpEnabled` (the text
// of /sys/kernel/mm/transparent_hugepage/enabled) does not offer huge pages to the
// memory that asks for them ("[madvise]"; with "[always]" the system gives them
// unasked, with "[never]" not at all).
std::string TunablesWithHugePages(const char* current, std::string_view thpEnabled);

// Before anything else in main: starts this program again, with the same process id
// and arguments, with those tunables set. Returns when there is nothing to change, or
// when starting again is not possible (the program then runs as it is).
void StartWithHugePageHeap(char** argv);

// True when this process's heaps were asked to be in huge pages.
bool HeapInHugePages();

}  // namespace sarn
