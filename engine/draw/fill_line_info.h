#pragma once
// The state of one dab, derived from its CCircleInfo and clipped box, that the row
// functions of the dab fills read. Distances are kept in 1/8 pixel (the edge test of
// the dabs) and in 1/S pixel (the supersampling grid of edge pixels). The threaded
// fills give each worker its own copy, since the row position fields change per row.

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/draw/circle_info.h"
#include "engine/draw/circle_sampler.h"
#include "engine/draw/hard_dab_shape.h"
#include "engine/draw/soft_dab_shape.h"
#include "engine/raster/clip.h"
#include "engine/raster/pixel.h"

namespace sarn {

template <class T>
class CFillLineInfo {
 public:
  // The centre in 1/8 pixel, truncated toward zero.
  int32_t cx8 = 0;
  int32_t cy8 = 0;
  // Set before each row: the left edge of the row's first pixel and the top edge of
  // the row relative to the centre (1/8 px), and the mask position of that pixel.
  int32_t rowDX = 0;
  int32_t rowDY = 0;
  int32_t maskX = 0;
  int32_t maskY = 0;
  // int(8 r) squared, and int(8 (r - 2)) squared (0 when r <= 2): a pixel whose
  // top-left corner is inside the inner circle is wholly inside the dab.
  int32_t radius2 = 0;
  int32_t inner2 = 0;
  // The supersampling grid after clamping (at least 1 each).
  int32_t subsample = 0;
  int32_t stepX = 0;
  int32_t stepY = 0;
  // int(S r) and its square, int(S cx) and int(S cy); 64 bits so that fine grids on
  // large dabs do not overflow.
  int64_t radiusS = 0;
  int64_t radiusS2 = 0;
  int64_t cxS = 0;
  int64_t cyS = 0;
  bool maxMode = false;
  // floor(colour * opacity / 255): the density of an 8-bit dab in max mode.
  int32_t maxValue = 0;
  // r <= 3: every pixel of the box is supersampled.
  bool small = false;
  T colour{};
  T colour2{};
  // The soft edge's fade table (null when the edge is hard), and int(4 r). The
  // tables are read-only once built, so the copies that the workers of a threaded
  // fill get share them.
  std::shared_ptr<const std::vector<int32_t>> fadeTable;
  int32_t fadeScale = 0;
  // For soft dabs above radius 3: the fade weight by floor(p / 256), p the squared
  // distance of a pixel centre (the table entry FadeIndex(p) picks), so that a row
  // needs no division per pixel. Entries 0 .. floor(radius2 / 256).
  std::shared_ptr<const std::vector<uint8_t>> fadeByDistance;
  const CCircleInfo<T>* circle = nullptr;
  const TClipFillInfo* clip = nullptr;

  // Counts edge coverage on the clamped grid. Init sets it up unless told to leave
  // that to EnsureSampler (dabs whose kept shape and stamp make it needless).
  CCircleSampler sampler;

  // A plain hard dab's kept runs and rim counts (see hard_dab_shape.h), with the
  // whole pixel they are relative to; null when the rows count their own.
  const THardDabShape* hardShape = nullptr;
  int32_t hardShapeX = 0;
  int32_t hardShapeY = 0;
  // The kept shape's pixel weights for this dab (8-bit maximum only), found by the
  // first row that needs them; null until then.
  const uint8_t* hardStamp = nullptr;
  // A soft dab's kept weights (see soft_dab_shape.h), relative to the whole pixel
  // (hardShapeX, hardShapeY); null when the rows find their own.
  const TSoftDabShape* softShape = nullptr;

  // The row functions' memory of the last tile row they prepared: for image
  // tilesImage and tile row tilesRow, the box's pixels end at tilesEnd (before a
  // tile that could not be had). The tiles of a tile row serve its 128 rows.
  const void* tilesImage = nullptr;
  int32_t tilesRow = -1;
  int32_t tilesEnd = 0;

  // Fills every field from the dab; a fade table of an earlier dab is replaced.
  // Without withSampler the sampler is left for EnsureSampler.
  void Init(const CCircleInfo<T>* info, const TClipFillInfo* clipBox, double cx, double cy, double r,
            bool withSampler = true);
  // Sets the sampler up for the dab of the last Init, once.
  void EnsureSampler() {
    if (!samplerReady_) {
      sampler.Init(subsample, stepX, stepY, samplerCx_, samplerCy_, samplerR_);
      samplerReady_ = true;
    }
  }

  // The fade-table index of a pixel centre at squared distance p (1/64 px^2), or -1
  // when it has none: p * fadeScale / radius2 for small dabs, else
  // floor(p / 256) * fadeScale / floor(radius2 / 256); a zero divisor gives 0.
  int64_t FadeIndex(int64_t p) const {
    if (small) return radius2 > 0 ? p * fadeScale / radius2 : 0;
    if (fadeDivisor_ <= 0) return 0;
    const int64_t n = (p >> 8) * fadeScale;
    // Exact quotient through the reciprocal: n < 2^53, so the estimate is off by
    // at most one either way.
    auto q = static_cast<int64_t>(static_cast<double>(n) * fadeReciprocal_);
    while (q > 0 && q * fadeDivisor_ > n) --q;
    while ((q + 1) * fadeDivisor_ <= n) ++q;
    return q;
  }

 private:
  int64_t fadeDivisor_ = 0;
  double fadeReciprocal_ = 0.0;
  bool samplerReady_ = false;
  double samplerCx_ = 0.0;
  double samplerCy_ = 0.0;
  double samplerR_ = 0.0;
};

extern template class CFillLineInfo<TBpp32>;
extern template class CFillLineInfo<TBpp8>;
extern template class CFillLineInfo<TBpp1>;

}  // namespace sarn
