#include "engine/raster/palette.h"

#include <algorithm>

namespace sarn {

bool CPalette::Add(TBpp32 c) {
  if (Index(c) >= 0) return false;
  AddForce(c);
  return true;
}

void CPalette::AddForce(TBpp32 c) {
  if (count < 0) count = 0;
  if (count < kMaxColors) color[count++] = c;
}

int CPalette::Index(TBpp32 c) const {
  // The count is a public field; never look past the array whatever it holds.
  const int n = std::clamp<int>(count, 0, kMaxColors);
  const uint32_t w = c.Word();
  for (int i = 0; i < n; ++i) {
    if (color[i].Word() == w) return i;
  }
  return -1;
}

}  // namespace sarn
