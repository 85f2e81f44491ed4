/*
 * Builds the benchmark window's opening lines in a fixed order and adds the four memory lines only
 * when a status is given.
 */
#include "app/devtools/dev_bench_lines.h"

namespace sarn {

std::vector<std::string> DevBenchSystemLines(int processors, int ppi, const TMemoryStatus* memory) {
  std::vector<std::string> lines = {std::to_string(processors) + " Processor(s)",
                                    std::to_string(ppi) + " ppi", ""};
  if (!memory) return lines;
  // Shifting by 20 divides by 1,048,576 and drops the remainder, so 3,221,225,472 bytes print as
  // 3072 MB.
  auto mb = [](uint64_t bytes) { return std::to_string(bytes >> 20) + " MB"; };
  lines.push_back("TotalPhys: " + mb(memory->TotalPhys));
  lines.push_back("AvailPhys: " + mb(memory->AvailPhys));
  lines.push_back("TotalVirtual: " + mb(memory->TotalVirtual));
  lines.push_back("AvailVirtual: " + mb(memory->AvailVirtual));
  return lines;
}

}  // namespace sarn
