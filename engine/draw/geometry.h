#pragma once
// Small double-precision functions on points, lines and point lists of the plane.
// Image coordinates: y grows downward, angles are radians.

#include <cmath>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

class CBezierPath;

// The point of the line a-b at height y, and at abscissa x. They divide by the slope
// without a test: a horizontal line in CrossY, or a vertical one in either, gives an
// infinite or undefined coordinate.
void CrossY(const CVector2<double>& a, const CVector2<double>& b, double y, CVector2<double>& out);
void CrossX(const CVector2<double>& a, const CVector2<double>& b, double x, CVector2<double>& out);

// pts[index]; an index past either end gives one extrapolated point a quarter of the last
// step further, turned once more by the last turning angle. Lists of one or two points
// repeat their end point; an empty list gives (0, 0).
CVector2<double> PredictPoint(const std::vector<CVector2<double>>& pts, int index);

// pts[index] with the index clamped to the list; (0, 0) for an empty list.
CVector2<double> ClampPoint(const std::vector<CVector2<double>>& pts, int index);

// Nearest point of a Bezier path: a coarse pass over six samples per segment, then a
// fine pass of two samples per unit of length on the best segment. Returns the distance.
double NearestPos(const CBezierPath* path, double x, double y, int* seg, double* t);

// The sample of the segment spanning x horizontally whose x is nearest to x; y is unused.
double NearestPosX(const CBezierPath* path, double x, double y, int* seg, double* t);

// Nearest vertex; ties go to the later vertex. 0 and index 0 for an empty list.
double NearestVertex(const std::vector<CVector2<double>>& pts, double x, double y, int* index);

// Nearest perpendicular foot on the edges of a polyline (closed adds the edge back to the
// first point). Only edges whose segment has the point's projection count; when none
// does, edge = -1 and the result is 0.
double NearestPos(const std::vector<CVector2<double>>& pts, bool closed, double x, double y, int* edge,
                  double* fx, double* fy);

// True for exactly four points forming an axis-aligned rectangle in either winding; gives
// its corner and size with the size made non-negative. Comparisons are exact.
template <class T>
bool IsRect(const std::vector<T>& pts, double* x, double* y, double* w, double* h) {
  if (pts.size() != 4) return false;
  const T& p0 = pts[0];
  const T& p1 = pts[1];
  const T& p2 = pts[2];
  const T& p3 = pts[3];
  bool found = false;
  if (p0.y == p1.y && p2.y == p3.y && p1.x == p2.x && p0.x == p3.x) {
    *x = p0.x;
    *y = p0.y;
    *w = p1.x - p0.x;
    *h = p3.y - p0.y;
    found = true;
  }
  if (p0.x == p1.x && p2.x == p3.x && p1.y == p2.y && p0.y == p3.y) {
    *x = p0.x;
    *y = p0.y;
    *w = p3.x - p0.x;
    *h = p1.y - p0.y;
    found = true;
  }
  if (!found) return false;
  if (*w < 0) {
    *x += *w;
    *w = -*w;
  }
  if (*h < 0) {
    *y += *h;
    *h = -*h;
  }
  return true;
}

// The dominant turning direction of a polygon, counted over every consecutive triple:
// -1 when it turns clockwise on screen (y down) more often, 1 when counter-clockwise,
// 0 for a tie or fewer than three points.
template <class T>
int ClockWise(const std::vector<T>& pts) {
  const size_t n = pts.size();
  if (n < 3) return 0;
  int count = 0;
  for (size_t i = 0; i < n; ++i) {
    const T& p0 = pts[i];
    const T& p1 = pts[(i + 1) % n];
    const T& p2 = pts[(i + 2) % n];
    const double c = (p1.x - p0.x) * (p2.y - p1.y) - (p1.y - p0.y) * (p2.x - p1.x);
    if (c > 0) ++count;
    if (c < 0) --count;
  }
  if (count > 0) return -1;
  if (count < 0) return 1;
  return 0;
}

// Rotates the x and y of every point about (cx, cy); with y down a positive angle turns
// clockwise on screen. Any other fields of the records (stroke samples) are left alone.
template <class T>
void Rotate(std::vector<T>& pts, double cx, double cy, double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  for (T& p : pts) {
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    p.x = cx + dx * c - dy * s;
    p.y = cy + dx * s + dy * c;
  }
}

}  // namespace sarn
