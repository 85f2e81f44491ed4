#pragma once
// What the Levels dialog computes from its arrows, without a window: the two arrow
// bars (input black, middle and white points; output black and white), how the
// pointer drags them, the gamma the middle arrow stands for, the read-outs and the
// level parameters handed to the filter.

#include <string>

#include "engine/filters/tone_table.h"
#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "engine/util/trackbar/multi_track_bar.h"

namespace sarn {

// g = (mid - lo) / (hi + 1 - lo); gamma 2g below g = 0.5, else (g - 0.5) x 8 + 1,
// and exactly 1 when the middle arrow stands within one level of the centre. So the
// middle arrow spans gamma 0 (at the black point) to 5 (at the white point).
double LevelGamma(double lo, double mid, double hi);
// "Gamma: 1.00": the name in the current language and two decimals.
std::u16string GammaReadout(double gamma);
// The 9 x 19 arrow drawn under each thumb; pure blue is the see-through colour.
CImage32 LevelArrowPicture();

class CFilterLevelArrows {
 public:
  CMultiTrackBar inputBar;   // 0 black point, 1 middle, 2 white point; kept in order
  CMultiTrackBar outputBar;  // 0 output black, 1 output white; may cross

  // The bars on their rectangles in the owner's client coordinates.
  CFilterLevelArrows(const NRECT& inputRect, const NRECT& outputRect);

  // Arrows back to 0, 128, 255 and 0, 255.
  void InitParams();
  double Gamma() const;
  // The thumbs truncated, with Gamma().
  TLevelTableInfo TableInfo() const;
  // The five read-outs, in the order black, middle, white, output black, output white.
  int Readout(int i) const;

  // Pointer events in the owner's client coordinates, passed to both bars. Moving the
  // black or the white point puts the middle halfway between them (gamma 1). True
  // when the read-outs and the preview are to follow: every press and release, and
  // a move while a bar drags.
  bool OnMouseDown(int x, int y);
  bool OnMouseMove(int x, int y);
  bool OnMouseUp(int x, int y);
  // While the black or the white point is dragged, the middle goes halfway between
  // them.
  void CorrectGamma();
};

}  // namespace sarn
