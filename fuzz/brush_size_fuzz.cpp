// Feeds arbitrary bytes to the brush size list reader (brush_size.xml): every
// value it keeps lies in 1..2000, and the list saves and loads again unchanged in
// length.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/palettes/brush_size_list.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<double> list;
  sarn::OpenBrushSizeText(reinterpret_cast<const char*>(data), size, list);
  for (double v : list) {
    if (!(v >= 1 && v <= 2000)) std::abort();
  }
  const std::string text = sarn::BrushSizeText(list);
  std::vector<double> again;
  sarn::OpenBrushSizeText(text.data(), text.size(), again);
  if (again.size() != list.size()) std::abort();
  return 0;
}
