#pragma once
// Where a developer benchmark prints its result lines: one call per line, without
// the line end. The benchmark window appends to its memo; the command line prints.

#include <functional>
#include <string>

namespace sarn {

using TBenchSink = std::function<void(const std::string&)>;

}  // namespace sarn
