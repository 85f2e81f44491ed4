#pragma once
// The address-space limits the child processes of the memory tests run under.

#include <sys/resource.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <utility>

namespace sarn::testing {

// Sets the soft limits of address space and of data (which also bounds what the
// heaps of other threads may still turn writable) to what the process maps now plus
// `room`, which may be 0.
inline bool LimitAddressSpace(uint64_t room) {
  std::FILE* f = std::fopen("/proc/self/statm", "r");
  if (!f) return false;
  unsigned long long pages = 0, resident = 0, shared = 0, text = 0, lib = 0, data = 0;
  const bool read = std::fscanf(f, "%llu %llu %llu %llu %llu %llu", &pages, &resident, &shared, &text, &lib, &data) == 6;
  std::fclose(f);
  if (!read) return false;
  const auto page = uint64_t(sysconf(_SC_PAGESIZE));
  for (const auto& [resource, used] : {std::pair{RLIMIT_AS, pages}, std::pair{RLIMIT_DATA, data}}) {
    rlimit lim{};
    if (getrlimit(resource, &lim) != 0) return false;
    lim.rlim_cur = rlim_t(used * page + room);
    if (setrlimit(resource, &lim) != 0) return false;
  }
  return true;
}

// Puts both soft limits back to the hard ones.
inline bool LiftAddressSpaceLimit() {
  for (const auto resource : {RLIMIT_AS, RLIMIT_DATA}) {
    rlimit lim{};
    if (getrlimit(resource, &lim) != 0) return false;
    lim.rlim_cur = lim.rlim_max;
    if (setrlimit(resource, &lim) != 0) return false;
  }
  return true;
}

}  // namespace sarn::testing
