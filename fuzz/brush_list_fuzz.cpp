// Feeds arbitrary bytes to the brush list reader (brush.xml), then writes what it
// read and reads that back: whatever a file holds, the list it gives must save and
// load again with every brush inside the engine's ranges.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/palettes/brush_list_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<sarn::CBrushInfo> brushes;
  std::vector<sarn::CBrushListGroup> groups;
  int active = 0;
  sarn::OpenBrushText(reinterpret_cast<const char*>(data), size, brushes, groups, &active);
  for (const sarn::CBrushInfo& b : brushes) {
    if (!(b.width >= 1 && b.width <= 2000) || !(b.alpha >= 0 && b.alpha <= 1) ||
        !(b.minR >= 0 && b.minR <= 1) || !(b.control >= 0.01 && b.control <= 4) ||
        !sarn::IsBareFileName(b.bitmapFile) && !b.bitmapFile.empty())
      std::abort();
  }
  const std::string text = sarn::BrushListText(brushes, groups, active);
  std::vector<sarn::CBrushInfo> again;
  std::vector<sarn::CBrushListGroup> groupsAgain;
  sarn::OpenBrushText(text.data(), text.size(), again, groupsAgain, &active);
  if (again.size() != brushes.size() || groupsAgain.size() != groups.size()) std::abort();
  return 0;
}
