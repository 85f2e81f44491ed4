#pragma once
// The canvas window's timing reports to the debug log: how a brush stroke's time
// divided between dabs, layer updates and the view, and how the scroll cache does.

#include <string>
#include <vector>

namespace sarn {

class CMangaBench;

// The lines after one stroke (the last one empty); the "wc:" line only with a
// watercolour-edge effect on the layer.
std::vector<std::u16string> StrokeDebugLines(const CMangaBench& bench, bool watercolourEdge);
// "SC: <rate> % , <mb> [MB] , <tiles>/<entries> [units]".
std::u16string ScrollDebugLabel(int hitRate, long long megabytes, int tiles, int entries);

}  // namespace sarn
