/*
 * Implements the flat-image mip chain: level images are allocated without throwing, sized from the
 * base by MipLevelSize with odd sizes raised, zero-filled, and each filled from the level below by
 * 2 x 2 averages, instantiated for 32-bit and 8-bit images with 7 levels.
 */
#include "engine/raster/mipmap.h"

#include <algorithm>
#include <new>
#include <type_traits>

namespace sarn {

namespace {

bool IsZeroPixel(TBpp32 v) { return v.Word() == 0; }
bool IsZeroPixel(TBpp8 v) { return v.v == 0; }

}  // namespace

template <class TImage, int Levels, class TPixel>
void CMipmap<TImage, Levels, TPixel>::MakeLevels() {
  // A failed allocation leaves the slot null, which Resize skips.
  for (auto& level : levels_) level.reset(new (std::nothrow) TImage());
}

template <class TImage, int Levels, class TPixel>
void CMipmap<TImage, Levels, TPixel>::FreeMipmap() {
  for (auto& level : levels_) level.reset();
}

template <class TImage, int Levels, class TPixel>
bool CMipmap<TImage, Levels, TPixel>::Resize() {
  if (!base_) return true;
  bool ok = true;
  for (int k = 1; k <= Levels; ++k) {
    TImage* level = Level(k);
    if (!level) continue;
    // A failed level does not stop later ones; for base width 101, level 2 is 101 >> 2 = 25,
    // raised to 26.
    ok &= level->Resize(MipLevelSize(base_->width, k, false), MipLevelSize(base_->height, k, false));
    level->Fill(TPixel());
  }
  return ok;
}

template <class TImage, int Levels, class TPixel>
void CMipmap<TImage, Levels, TPixel>::CreateMipmap(TImage* dst, const TImage* src) {
  if (!dst || !src || !dst->pixels || !src->pixels) return;
  dst->Fill(TPixel());
  // Blocks that do not lie wholly inside src reduce to 0, which dst already holds.
  for (int y = 0; y + 1 < src->height; y += 2) {
    const int ty = y / 2;
    if (ty >= dst->height) break;
    const TPixel* row = src->pixels + static_cast<size_t>(y) * src->width;
    TPixel* out = dst->pixels + static_cast<size_t>(ty) * dst->width;
    // Width 101 gives 50 blocks, dropping the odd last column.
    const int n = std::min(src->width / 2, dst->width);
    for (int tx = 0; tx < n; ++tx) {
      const TPixel v = PixelGetAverage2x2(row + 2 * tx, src->width);
      // Zero averages are skipped, since the Fill above already wrote them.
      if (!IsZeroPixel(v)) out[tx] = v;
    }
  }
}

template class CMipmap<CImage32, 7, TBpp32>;
template class CMipmap<CImage8, 7, TBpp8>;

}  // namespace sarn
