/*
 * Shared drawing for line filters. Begin checks the common parameters, may replace the area with
 * the mask's bounds, and moves the clip by the layer offset. FarLength grows a running maximum
 * distance. DrawOne drops a line lying wholly outside the clip, scales it to target pixels, and
 * draws it as a filled outline or a plain line into every target that is set.
 */
#include "engine/filters/filter_line_base.h"

#include <cmath>
#include <utility>

#include "engine/draw/draw_line.h"
#include "engine/draw/fill_polygon_tile.h"
#include "engine/draw/polygon_info.h"
#include "engine/draw/shape.h"

namespace sarn {

void CFilterLineBase::FarLength(double x1, double y1, double x2, double y2, double* far) {
  const double d = std::hypot(x2 - x1, y2 - y1);
  if (far && d > *far) *far = d;
}

bool CFilterLineBase::UsableCount(double n) { return n > 0.0 && n <= kMaxLines; }

bool CFilterLineBase::Begin(NRECT* rect, double scale) {
  if (!rect) return false;
  const double common[] = {scale, length, width, density, lengthRandom, spacingRandom,
                           widthRandom, wavePower, wavePhase};
  for (double v : common)
    if (!std::isfinite(v)) return false;
  // Width and density scale the line count and scale multiplies coordinates, so each must be above
  // zero.
  if (!(width > 0.0) || !(density > 0.0) || !(scale > 0.0)) return false;
  // With a mask, the caller's rect is overwritten by the mask's allocated bounds.
  if (mask) *rect = mask->AllocatedRectDetail();
  if (!clipRect.IsNull()) {
    // The clip is shifted by the layer offset, the same shift the centre gets, so lines and clip
    // share coordinates.
    clipRect.x -= offsetX;
    clipRect.y -= offsetY;
  }
  return true;
}

void CFilterLineBase::DrawOne(int i, double n, CVector2<double> a, CVector2<double> b, double hw, double scale,
                              TOutline outline, double t, double margin, bool reversed) {
  if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y) ||
      !std::isfinite(hw))
    return;
  if (!clipRect.IsNull()) {
    // Margins and edges in doubles: a grown clip may leave the int range.
    const double left = double(clipRect.x) - margin, top = double(clipRect.y) - margin;
    const double right = double(clipRect.x) + clipRect.width + margin;
    const double bottom = double(clipRect.y) + clipRect.height + margin;
    // A line is dropped only when both ends lie beyond the same edge; a line crossing the clip is
    // kept even with neither end inside.
    if ((a.x < left && b.x < left) || (a.x > right && b.x > right) || (a.y < top && b.y < top) ||
        (a.y > bottom && b.y > bottom))
      return;
  }
  // Clipping happens in document units; only then are the ends scaled to target pixels.
  a = a * scale;
  b = b * scale;
  if (lineMode) {
    Line(a, b);
  } else {
    CShape shape;
    // reversed swaps which end each outline starts from.
    if (reversed) std::swap(a, b);
    switch (outline) {
      case TOutline::kTriangle:
        shape.NLineTri(a.x, a.y, b.x, b.y, hw);
        break;
      case TOutline::kBand:
        shape.NLine(a.x, a.y, hw, b.x, b.y, hw);
        break;
      case TOutline::kDiamond:
        shape.NLineDia(a.x, a.y, b.x, b.y, hw, t);
        break;
    }
    Fill(shape.points);
  }
  // Lines rejected for non-finite ends or by the clip return before this, so they report no
  // progress.
  CallbackStep(progress, i, static_cast<int>(n));
}

void CFilterLineBase::Fill(const std::vector<CVector2<double>>& pts) {
  CPolygonInfo info;
  info.antialias = antialias;
  // The one antialias flag turns on both anti-aliasing and oversampling.
  info.oversample = antialias;
  if (target32) FillPolygon_(target32, pts, colour32, 255, &info);
  if (target8) FillPolygon_(target8, pts, value8, 255, &info);
  if (target1) FillPolygon_(target1, pts, value1, 255, &info);
}

void CFilterLineBase::Line(const CVector2<double>& a, const CVector2<double>& b) {
  // The anti-aliased lines run between whole pixels; the 1-bit line between the
  // exact ends.
  const double ax = std::trunc(a.x), ay = std::trunc(a.y), bx = std::trunc(b.x), by = std::trunc(b.y);
  if (target32) DrawLineAA(target32, ax, ay, 255, bx, by, 255, colour32);
  if (target8) DrawLineAA(target8, ax, ay, 255, bx, by, 255, value8);
  if (target1) DrawLine(target1, a.x, a.y, b.x, b.y, value1, 255);
}

}  // namespace sarn
