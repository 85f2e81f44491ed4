#pragma once
// One outline contour of a figure, built as a point list that a scanline filler
// fills afterwards. Coordinates are doubles in whatever pixel space the caller works
// in; y grows downward, so a positive angle turns clockwise on the screen. The list
// is not closed (the first point is not repeated) unless CloseVertex was called.

#include <vector>

#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CShape {
 public:
  std::vector<CVector2<double>> points;
  // Bounds for the caller's own use; no builder touches it.
  NRECT rect;

  // The four corners of a w x h rectangle centred on (cx, cy), clockwise from the
  // top-left, turned by angle about the centre.
  void Rect(double cx, double cy, double w, double h, double angle);
  // The corners and edge midpoints, clockwise from the top-left corner, turned.
  void Rect8(double cx, double cy, double w, double h, double angle);
  // A rounded rectangle into out (emptied first), unturned; the corner radius is
  // rate times half the shorter side.
  static void SetRoundRect(std::vector<CVector2<double>>& out, double cx, double cy, double w, double h,
                           double rate);
  void RoundRect(double cx, double cy, double w, double h, double angle, double rate);
  // An ellipse of size w x h turned by angle; its first point lies on its own +x axis.
  void Ellipse(double cx, double cy, double w, double h, double angle);
  // A circle.
  void Ellipse(double cx, double cy, double r);
  // A regular n-gon of radius r whose first vertex points up when angle is 0.
  // Appends to the list; n below 3 adds nothing.
  void NAngle(double cx, double cy, int n, double r, double angle);
  // A star of n teeth: 2n points alternating between the tips at radius r (the first
  // pointing up) and the valleys at ratio x r. n of 0 or less leaves the list empty.
  void Gear(double cx, double cy, double r, double ratio, int n);
  // Segment outlines. The normal points to the right of the direction of travel on
  // the screen. A tapered quad of half-width w1 at (x1, y1) and w2 at (x2, y2):
  void NLine(double x1, double y1, double w1, double x2, double y2, double w2);
  // ... the same with each end pushed outward by its own half-width (square caps):
  void NLineCap(double x1, double y1, double w1, double x2, double y2, double w2);
  // A triangle with a base of half-width w at (x1, y1) and its tip at (x2, y2).
  void NLineTri(double x1, double y1, double x2, double y2, double w);
  // A diamond from (x1, y1) to (x2, y2), widest (half-width w) at the fraction t.
  void NLineDia(double x1, double y1, double x2, double y2, double w, double t);
  // The outline of a polyline of the given full width with mitred joins, running
  // along one side and back along the other. Fewer than 2 points change nothing.
  void NLine(const std::vector<CVector2<double>>& line, double width);
  // Repeats the first point at the end; nothing for an empty list.
  void CloseVertex();
};

// The crossing of the lines a0-a1 and b0-b1 for the outline builders; false when the
// lines are parallel, also when only rounding keeps them from being so (three points
// in a row), where a crossing would land arbitrarily far away.
bool OutlineCross(const CVector2<double>& a0, const CVector2<double>& a1, const CVector2<double>& b0,
                  const CVector2<double>& b1, CVector2<double>* out);

// Turns every point of the list about (cx, cy).
void RotatePoints(std::vector<CVector2<double>>& pts, double cx, double cy, double angle);

}  // namespace sarn
