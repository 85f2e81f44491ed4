#pragma once
// Concentration lines: wedges standing on the rim of a figure around a centre and
// pointing at it, optionally squashed and waved.

#include "engine/filters/filter_line_base.h"

namespace sarn {

class CFilterLine : public CFilterLineBase {
 public:
  // -1..1: squashes the figure horizontally (negative) or vertically (positive); the
  // outer radius grows so that the figure still reaches the far corner.
  double aspect = 0.0;

  CFilterLine() = default;

  // Draws every line into each target that is set. rect is the area the figure
  // covers in document coordinates (scratch: replaced by the mask's bounds when a
  // mask is set); (cx, cy) the centre; scale the ratio of target pixels to document
  // pixels.
  void Rasterlize(NRECT* rect, double scale, double cx, double cy);
  // Set one target and its colour or value, then draw.
  void Rasterlize(CImageTile32* dst, NRECT* rect, double scale, double cx, double cy, TBpp32 colour);
  void Rasterlize(CImageTile8* dst, NRECT* rect, double scale, double cx, double cy, TBpp8 value);
  void Rasterlize(CImageTile1* dst, NRECT* rect, double scale, double cx, double cy, TBpp1 value);
};

}  // namespace sarn
