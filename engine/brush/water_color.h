#pragma once
// The running paint colour of a watercolour stroke: it starts from the brush colour
// mixed with the canvas under the first dab, picks up some of the colour under the
// brush at every dab and is refilled with some of the brush colour.

#include "engine/raster/pixel.h"

namespace sarn {

class CWaterColor {
 public:
  // The paint, 0.0..255.0 per channel. On 8-bit layers only red is used and holds
  // the ink density.
  double red = 0.0;
  double green = 0.0;
  double blue = 0.0;
  // The colour the paint is refilled with; on 8-bit layers its red byte holds the
  // refill density.
  TBpp32 refillColor;

  // The paint starts as the brush colour moved toward the canvas colour by
  // amount x (canvas alpha / 255).
  void Initialize32(TBpp32 canvas, TBpp32 brush, double amount);
  // Picks up the alpha-weighted mean of four samples, in proportion to mix and their
  // mean alpha, then moves refill of the way back toward the refill colour.
  void Mix32(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill);
  // Opaque, each channel truncated.
  TBpp32 Color32() const;

  // 8-bit layers: the canvas density arrives in the red byte of canvas; the refill
  // density is 255 - luma of the brush colour.
  void Initialize8(TBpp32 canvas, TBpp32 brush, double amount);
  // The plain mean of the four sample densities (red bytes), every sample counting.
  void Mix8(TBpp32 s0, TBpp32 s1, TBpp32 s2, TBpp32 s3, double mix, double refill);
  uint8_t Color8() const;
};

}  // namespace sarn
