#include "engine/raster/image_base.h"

#include <cmath>
#include <cstdint>

#include "engine/raster/rect.h"

namespace sarn {

void CImageBase::SetWidthHeight(int w, int h, double bytesPerPixel) {
  width = w;
  height = h;
  if (bytesPerPixel < 1.0) {
    // Packed bits: whole bytes per row, computed in integers so no rounding creeps in.
    const auto bitsPerPixel = static_cast<int64_t>(std::lround(bytesPerPixel * 8.0));
    stride = static_cast<int>((static_cast<int64_t>(w) * bitsPerPixel + 7) / 8);
  } else {
    stride = static_cast<int>(static_cast<int64_t>(w) * static_cast<int64_t>(bytesPerPixel));
  }
  squarePower2 = w == h && IsPower2(w);
  wrapMask = w == h ? w - 1 : 0;
}

bool CImageBase::FillTest(int x, int y, int w, int h) const {
  return w > 0 && h > 0 && x < width && y < height && static_cast<int64_t>(x) + w > 0 &&
         static_cast<int64_t>(y) + h > 0;
}

}  // namespace sarn
