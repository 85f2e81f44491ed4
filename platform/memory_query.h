#pragma once
// The machine's memory as the benchmarks and the memory report see it.

#include <cstdint>

namespace sarn {

struct TMemoryStatus {
  uint64_t TotalPhys = 0;     // installed memory, in bytes
  uint64_t AvailPhys = 0;     // memory a new allocation can take without swapping
  uint64_t TotalVirtual = 0;  // the process's address-space limit (or the machine's span)
  uint64_t AvailVirtual = 0;  // what of that limit the process has not yet mapped
};

// Reads the status now. Fields that cannot be read stay 0.
TMemoryStatus QueryMemoryStatus();

}  // namespace sarn
