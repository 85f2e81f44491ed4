#include "engine/filters/filter_info.h"

namespace sarn {

int CFilterInfo::MaskAt(int x, int y) const {
  if (!mask) return 0;
  const int64_t mx = int64_t(x) + ofsx;
  const int64_t my = int64_t(y) + ofsy;
  if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()) return 0;
  return mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
}

void GetFilterRange(const NRECT* r, int& tx, int& ty, int& tw, int& th) {
  if (!r) {
    tx = ty = 0;
    tw = th = 2;
    return;
  }
  tx = r->x / 128;
  ty = r->y / 128;
  // 64-bit so that a rectangle near the int limit cannot overflow the rounding.
  tw = static_cast<int>((int64_t(r->width) + 127) / 128 + 2);
  th = static_cast<int>((int64_t(r->height) + 127) / 128 + 2);
}

}  // namespace sarn
