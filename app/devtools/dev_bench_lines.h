#pragma once
// The lines the benchmark window starts with: the processor count, the screen's
// pixels per inch, an empty line, and the memory figures in MB when the memory
// status could be read.

#include <string>
#include <vector>

#include "platform/memory_query.h"

namespace sarn {

// memory null: the status could not be read, and its four lines are left out.
std::vector<std::string> DevBenchSystemLines(int processors, int ppi, const TMemoryStatus* memory);

}  // namespace sarn
