#pragma once
// Flash: spikes standing on an ellipse around a centre, each pointed at one end, at
// both or at neither.

#include "engine/filters/filter_line_base.h"

namespace sarn {

class CFilterUni : public CFilterLineBase {
 public:
  // The outer, the inner end of each spike is pointed.
  bool taperOuter = true;
  bool taperInner = true;
  // Where a spike pointed at both ends is widest, from its outer (0) to its inner (1)
  // end.
  double taperCentre = 0.5;
  // Random inward shift of a spike, as a fraction of the ellipse radius.
  double offsetRandom = 0.0;

  CFilterUni() = default;

  // As CFilterLine::Rasterlize: the ellipse has the half-size of rect (each half
  // truncated to a whole pixel) around (cx, cy).
  void Rasterlize(NRECT* rect, double scale, double cx, double cy);
  void Rasterlize(CImageTile32* dst, NRECT* rect, double scale, double cx, double cy, TBpp32 colour);
  void Rasterlize(CImageTile8* dst, NRECT* rect, double scale, double cx, double cy, TBpp8 value);
  void Rasterlize(CImageTile1* dst, NRECT* rect, double scale, double cx, double cy, TBpp1 value);
};

}  // namespace sarn
