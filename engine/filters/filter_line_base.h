#pragma once
// The common frame of the comic effect lines (concentration lines, flash, speed
// lines): the parameters every generator shares, and the drawing of one line's
// outline into up to three tiled targets. A generator is a short-lived local:
// fill in the parameters, seed the engine-wide generator, call one Rasterlize.
//
// Every line draws its random numbers in a fixed order before it is tested against
// the clip rectangle, and the line count depends neither on the scale nor on the
// clip, so a preview and the final result made with the same seed show the same
// lines.

#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"
#include "engine/util/progress.h"

namespace sarn {

class CFilterLineBase {
 public:
  // Visible area in document coordinates; lines wholly beyond one of its sides are
  // skipped. Null: every line is drawn. Rasterlize moves it by the offset in place.
  NRECT clipRect;
  // Each line as a 1-pixel line from its outer to its inner end (fast preview).
  bool lineMode = false;
  // Targets (borrowed; null = not drawn) and what is drawn into each.
  CImageTile32* target32 = nullptr;
  CImageTile8* target8 = nullptr;
  CImageTile1* target1 = nullptr;
  TBpp32 colour32;
  TBpp8 value8;
  TBpp1 value1;
  // Selection mask (borrowed): the bounds of its non-zero pixels replace the
  // rectangle passed to Rasterlize.
  const CImageTile8* mask = nullptr;
  // Document position of the targets' origin: a point is drawn at (point - offset)
  // x scale.
  int32_t offsetX = 0;
  int32_t offsetY = 0;
  // Told once per drawn line; its answer is ignored.
  ProgressCallback progress = nullptr;
  bool antialias = true;
  // Line length as a fraction (of the radius, the ellipse or the diameter).
  double length = 0.5;
  // Half-width of a line at its widest, in document pixels.
  double width = 10.0;
  // Lines per width of circumference (or of breadth).
  double density = 0.5;
  // 0..1: a line is shortened by up to this fraction of its length.
  double lengthRandom = 0.1;
  // 0..1: jitter of a line's angle (or place) in units of the spacing.
  double spacingRandom = 0.2;
  // 0..1: a line is widened by up to 3 x this fraction.
  double widthRandom = 0.0;
  // Length waves around the circle (0 = none), amplitude as a fraction of the
  // radius, phase in turns.
  int32_t waveCount = 0;
  double wavePower = 0.1;
  double wavePhase = 0.0;

  CFilterLineBase() = default;

  // Stores the distance between the two points into *far when it is greater.
  static void FarLength(double x1, double y1, double x2, double y2, double* far);

  // Most lines one figure may have. A count beyond it (a width or density far from
  // anything usable) draws nothing, which keeps every loop and step bounded.
  static constexpr double kMaxLines = double(1 << 22);

 protected:
  // The outline kinds the generators use.
  enum class TOutline { kTriangle, kBand, kDiamond };

  // Frame steps 1 and 3: the mask's bounds into *rect and the clip rectangle moved
  // to the targets' origin (the generator moves its centre by the same offset).
  // False when the common parameters are not usable (non-finite, or width, density
  // or scale of 0 or less): nothing is drawn.
  bool Begin(NRECT* rect, double scale);
  // True when a line count is one to draw (positive, finite and within kMaxLines).
  static bool UsableCount(double n);
  // Steps 5 to 8 for line i of n: the clip test on the unscaled end points (the
  // clip grown by margin on every side), the outline at scale, the fills and the
  // progress report. a is the outer (first) end, b the inner (second) one; the
  // outline is built from b to a instead when reversed is set (a 1-pixel line
  // still runs from a to b).
  void DrawOne(int i, double n, CVector2<double> a, CVector2<double> b, double hw, double scale,
               TOutline outline, double t, double margin, bool reversed = false);
  // hw = width x scale x (1 + 3 x widthRandom x r).
  double LineHalfWidth(double scale, double r) const { return width * scale * (1.0 + 3.0 * widthRandom * r); }

 private:
  void Fill(const std::vector<CVector2<double>>& pts);
  void Line(const CVector2<double>& a, const CVector2<double>& b);
};

}  // namespace sarn
