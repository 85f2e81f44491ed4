/*
 * Mouse editing and drawing for the four tone curves. A press finds the active curve's point or
 * path position, then adds a point, removes one or starts a drag. Moves go through MoveDragged,
 * which keeps the point ordered and inside the square. Every change rebuilds the curve's table
 * with UpdateCurve, and Draw paints all four tables plus the active curve's points.
 */
#include "engine/filters/tone_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/draw_line.h"

namespace sarn {

void CToneCurve::Init() {
  for (CToneCurveData& c : curves) c.Init();
  dragging = false;
  dragIndex = 0;
  active = 0;
}

// Returns null when the owner has set active outside 0..3; both callers check for this.
CToneCurveData* CToneCurve::Active() { return active >= 0 && active < 4 ? &curves[active] : nullptr; }

void CToneCurve::OnMouseDown(int x, int y, TButtonType button) {
  CToneCurveData* c = Active();
  if (!c || c->points.size() < 2) return;
  int segment = 0;
  double t = 0.0;
  // Presses farther than the hit distance from the path are ignored before any point is checked.
  if (!c->OnLine(x, y, &segment, &t)) return;
  int index = 0;
  const int last = static_cast<int>(c->points.size()) - 1;
  if (c->OnVertex(x, y, &index)) {
    if (button == kLeft) {
      dragging = true;
      dragIndex = index;
      MoveDragged(x, y);
    } else if (button == kRight && index != 0 && index != last) {
      c->points.erase(c->points.begin() + index);
    }
  } else if (button == kLeft) {
    // The new point goes after the start of the segment that was hit, so a press on segment 0
    // inserts at index 1. The clamp keeps it between the end points.
    const int at = std::clamp(segment + 1, 1, last);
    c->points.insert(c->points.begin() + at, CVector2<double>(x, y));
    dragging = true;
    dragIndex = at;
    // Moving the point at once applies the square and order limits to it.
    MoveDragged(x, y);
  }
  c->UpdateCurve();
}

void CToneCurve::OnMouseMove(int x, int y, TButtonType /*button*/) {
  if (dragging) MoveDragged(x, y);
}

void CToneCurve::OnMouseUp(int /*x*/, int /*y*/, TButtonType /*button*/) { dragging = false; }

void CToneCurve::MoveDragged(int x, int y) {
  CToneCurveData* c = Active();
  const int n = c ? static_cast<int>(c->points.size()) : 0;
  // An index outside the points, or no active curve (n = 0), ends the drag.
  if (dragIndex < 0 || dragIndex >= n) {
    dragging = false;
    return;
  }
  const bool end = dragIndex == 0 || dragIndex == n - 1;
  // End points are only clamped, never removed.
  if ((x < 0 || x > 255 || y < 0 || y > 255) && !end) {
    // Dragging an inner point out of the square deletes it.
    c->points.erase(c->points.begin() + dragIndex);
    c->UpdateCurve();
    dragging = false;
    return;
  }
  double px = std::clamp(x, 0, 255);
  const double py = std::clamp(y, 0, 255);
  // Every point keeps its order by input level.
  if (dragIndex > 0 && c->points[dragIndex - 1].x >= px) px = c->points[dragIndex - 1].x + 1;
  if (dragIndex < n - 1 && px >= c->points[dragIndex + 1].x) px = c->points[dragIndex + 1].x - 1;
  c->points[dragIndex] = CVector2<double>(px, py);
  c->UpdateCurve();
}

void CToneCurve::Draw(CImage32* image) const {
  if (!image) return;
  const TBpp32 black(0xFF000000u), white(0xFFFFFFFFu);
  image->Fill(white);
  DrawLine(image, 128, 0, 128, 256, black, 32);
  DrawLine(image, 0, 128, 256, 128, black, 32);
  const TBpp32 colours[4] = {black, TBpp32(0xFFFF0000u), TBpp32(0xFF00FF00u), TBpp32(0xFF0000FFu)};
  for (int i = 0; i < 4; ++i) {
    // The active curve is drawn opaque, the others at opacity 32.
    const uint8_t op = i == active ? 255 : 32;
    for (int j = 0; j < 256; ++j) {
      // Output level v goes to image row 255 - v, so higher levels draw higher.
      const double v = std::trunc(255.0 - curves[i].curve[j]);
      const int row = std::isfinite(v) ? static_cast<int>(std::clamp(v, 0.0, 255.0)) : 0;
      image->PixelSet(j, row, colours[i], op);
    }
  }
  if (active < 0 || active >= 4) return;
  const auto& pts = curves[active].points;
  for (size_t k = 0; k < pts.size(); ++k) {
    // Coordinates are clamped before the int conversion, so odd point values cannot overflow it.
    const int x = static_cast<int>(std::clamp(pts[k].x, -1000.0, 1000.0));
    const int y = static_cast<int>(std::clamp(std::trunc(255.0 - pts[k].y), -1000.0, 1000.0));
    image->Fill(x - 3, y - 3, 6, 6, black);
    // The end points get a white centre that sets them apart.
    if (k == 0 || k + 1 == pts.size()) image->Fill(x - 1, y - 1, 2, 2, white);
  }
}

}  // namespace sarn
