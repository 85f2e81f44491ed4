#pragma once
// Speed lines: parallel strokes across the figure in one direction, each starting on
// the far side of the circle around the figure's centre.

#include "engine/filters/filter_line_base.h"

namespace sarn {

class CFilterRyusen : public CFilterLineBase {
 public:
  // Each line is pointed at its far end.
  bool taper = true;
  // Direction of the lines in radians, y downward (pi / 2 points down).
  double angle = 0.0;

  CFilterRyusen() = default;

  // As CFilterLine::Rasterlize, centred on the centre of rect (halves truncated to
  // whole pixels). The wave fields are not used.
  void Rasterlize(NRECT* rect, double scale);
  void Rasterlize(CImageTile32* dst, NRECT* rect, double scale, TBpp32 colour);
  void Rasterlize(CImageTile8* dst, NRECT* rect, double scale, TBpp8 value);
  void Rasterlize(CImageTile1* dst, NRECT* rect, double scale, TBpp1 value);
};

}  // namespace sarn
