#include "platform/memory_query.h"

#include <sys/resource.h>
#include <sys/sysinfo.h>

#include <cstdio>
#include <cstring>

namespace sarn {
namespace {

// MemAvailable counts reclaimable cache too, which sysinfo's freeram leaves out;
// kernels older than 3.14 lack the line, and freeram stands in.
bool ReadMemAvailable(uint64_t* bytes) {
  std::FILE* f = std::fopen("/proc/meminfo", "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "MemAvailable: %llu kB", &kb) == 1) {
      *bytes = static_cast<uint64_t>(kb) * 1024u;
      found = true;
      break;
    }
  }
  std::fclose(f);
  return found;
}

// Bytes of address space the process has mapped (the VmSize line).
bool ReadMappedBytes(uint64_t* bytes) {
  std::FILE* f = std::fopen("/proc/self/status", "r");
  if (!f) return false;
  char line[256];
  bool found = false;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long kb = 0;
    if (std::sscanf(line, "VmSize: %llu kB", &kb) == 1) {
      *bytes = static_cast<uint64_t>(kb) * 1024u;
      found = true;
      break;
    }
  }
  std::fclose(f);
  return found;
}

}  // namespace

TMemoryStatus QueryMemoryStatus() {
  TMemoryStatus status;
  struct sysinfo info;
  std::memset(&info, 0, sizeof info);
  if (sysinfo(&info) == 0) {
    const uint64_t unit = info.mem_unit ? info.mem_unit : 1;
    status.TotalPhys = static_cast<uint64_t>(info.totalram) * unit;
    status.AvailPhys = static_cast<uint64_t>(info.freeram) * unit;
  }
  uint64_t available = 0;
  if (ReadMemAvailable(&available)) status.AvailPhys = available;

  // Without an address-space limit the span a 64-bit user process can map
  // (47 bits) stands for the total.
  uint64_t limit = uint64_t{1} << 47;
  rlimit rl{};
  if (getrlimit(RLIMIT_AS, &rl) == 0 && rl.rlim_cur != RLIM_INFINITY) limit = static_cast<uint64_t>(rl.rlim_cur);
  status.TotalVirtual = limit;
  uint64_t mapped = 0;
  if (ReadMappedBytes(&mapped)) status.AvailVirtual = mapped < limit ? limit - mapped : 0;
  else status.AvailVirtual = limit;
  return status;
}

}  // namespace sarn
