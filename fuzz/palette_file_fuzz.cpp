// Feeds arbitrary bytes to the swatch palette file reader: every swatch it keeps
// is opaque, and the list saves and loads again unchanged.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "engine/palettes/palette_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<sarn::CMangaPalette> list;
  sarn::OpenPaletteText(reinterpret_cast<const char*>(data), size, list);
  for (const sarn::CMangaPalette& p : list) {
    if (p.color.a != 0xFF) std::abort();
  }
  const std::string text = sarn::PaletteText(list);
  std::vector<sarn::CMangaPalette> again;
  if (!sarn::OpenPaletteText(text.data(), text.size(), again)) std::abort();
  if (again != list) std::abort();
  return 0;
}
