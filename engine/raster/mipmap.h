#pragma once
// The mip chain of flat images, used by the stroke materials of the brush engine.
// The owner sets the base, makes the level images (MakeLevels), calls Resize and
// then CreateMipmap (level i + 1, level i) for i = 0 .. Levels - 1 itself.

#include <memory>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/mip_reduce.h"

namespace sarn {

template <class TImage, int Levels, class TPixel>
class CMipmap {
 public:
  static constexpr int kLevels = Levels;

  CMipmap() = default;
  CMipmap(const CMipmap&) = delete;
  CMipmap& operator=(const CMipmap&) = delete;

  void SetBase(TImage* base) { base_ = base; }
  TImage* Base() const { return base_; }
  // Slot k: 0 the base, 1 .. Levels the levels (null before MakeLevels or after
  // FreeMipmap).
  TImage* Level(int k) const {
    if (k == 0) return base_;
    return (k >= 1 && k <= Levels) ? levels_[k - 1].get() : nullptr;
  }

  // Makes the level images: default-constructed (1 x 1) flat images.
  void MakeLevels();
  // Releases the levels; the base is the owner's.
  void FreeMipmap();
  // Sizes every level from the base (odd sizes raised) and fills it with 0. Without
  // a base nothing changes. False when a level could not be sized.
  bool Resize();
  // dst becomes the 2 x 2 reduction of src; an odd last column or row of src is
  // dropped. Nothing when either is null.
  void CreateMipmap(TImage* dst, const TImage* src);

 private:
  TImage* base_ = nullptr;
  std::unique_ptr<TImage> levels_[Levels];
};

using CMipmap32 = CMipmap<CImage32, 7, TBpp32>;
using CMipmap8 = CMipmap<CImage8, 7, TBpp8>;

extern template class CMipmap<CImage32, 7, TBpp32>;
extern template class CMipmap<CImage8, 7, TBpp8>;

}  // namespace sarn
