/*
 * Builds CShape outlines as point lists: rectangles, rounded rectangles, ellipses, regular
 * polygons, gears and thick line shapes. Most shapes are laid out around a centre and then turned
 * about it. Curved shapes pick a point count from their size. Line outlines offset points along
 * segment normals, with OutlineCross meeting the offset edges at a polyline's inner vertices.
 */
#include "engine/draw/shape.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/line.h"
#include "engine/util/angle.h"

namespace sarn {
namespace {

constexpr double kPi = std::numbers::pi;

// Points along a full turn: one per 8 pixels of circumference, within 32 .. 512.
int CirclePointCount(double radius) {
  // Radius 100 gives trunc(78.54) = 78 points; radius 5 gives 3, raised to 32, and NaN fails the
  // test and also gives 32.
  const double n = std::trunc(radius * 2.0 * kPi * 0.125);
  if (!(n >= 32.0)) return 32;
  return n > 512.0 ? 512 : static_cast<int>(n);
}

// The unit direction of a segment (left as it is when the segment has no length)
// and its normal (-dy, dx).
struct TSegmentFrame {
  CVector2<double> d;
  CVector2<double> n;
};

TSegmentFrame SegmentFrame(double x1, double y1, double x2, double y2) {
  double dx = x2 - x1;
  double dy = y2 - y1;
  // A zero-length segment keeps d at (0, 0), so its normal is zero too and the line shapes
  // collapse onto the end points.
  const double len = std::sqrt(dx * dx + dy * dy);
  if (len > 0) {
    dx /= len;
    dy /= len;
  }
  return {{dx, dy}, {-dy, dx}};
}

}  // namespace

bool OutlineCross(const CVector2<double>& a0, const CVector2<double>& a1, const CVector2<double>& b0,
                  const CVector2<double>& b1, CVector2<double>* out) {
  const double ax = a1.x - a0.x, ay = a1.y - a0.y;
  const double bx = b1.x - b0.x, by = b1.y - b0.y;
  const double cross = ax * by - ay * bx;
  const double scale = std::sqrt((ax * ax + ay * ay) * (bx * bx + by * by));
  // Zero-length segments, NaN and nearly parallel pairs (relative to the lengths' product) are
  // rejected before CLine's GetCrossPoint answers.
  if (!(std::fabs(cross) > scale * 1e-12)) return false;
  return CLine(a0, a1).GetCrossPoint(CLine(b0, b1), out);
}

void RotatePoints(std::vector<CVector2<double>>& pts, double cx, double cy, double angle) {
  // An angle of exactly 0 leaves the points untouched.
  if (angle == 0.0) return;
  double c, s;
  CosSin(angle, &c, &s);
  for (CVector2<double>& p : pts) {
    const double dx = p.x - cx;
    const double dy = p.y - cy;
    p.x = cx + dx * c - dy * s;
    p.y = cy + dx * s + dy * c;
  }
}

void CShape::Rect(double cx, double cy, double w, double h, double angle) {
  const double hx = w / 2;
  const double hy = h / 2;
  points = {{cx - hx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy + hy}, {cx - hx, cy + hy}};
  RotatePoints(points, cx, cy, angle);
}

void CShape::Rect8(double cx, double cy, double w, double h, double angle) {
  const double hx = w / 2;
  const double hy = h / 2;
  // The edge midpoints sit between the corners, so each side has three points.
  points = {{cx - hx, cy - hy}, {cx, cy - hy}, {cx + hx, cy - hy}, {cx + hx, cy},
            {cx + hx, cy + hy}, {cx, cy + hy}, {cx - hx, cy + hy}, {cx - hx, cy}};
  RotatePoints(points, cx, cy, angle);
}

void CShape::SetRoundRect(std::vector<CVector2<double>>& out, double cx, double cy, double w, double h,
                          double rate) {
  const double hx = w / 2;
  const double hy = h / 2;
  // The corner radius scales the shorter half side: w 200, h 100 and rate 0.5 give r = 25.
  const double r = std::min(hx, hy) * rate;
  // One step per 8 pixels of quarter arc, within 16 .. 256.
  const double steps = std::trunc(2.0 * kPi * r * 0.25 * 0.125);
  // For r = 25, trunc(2π * 25 / 32) = 4 is raised to 16, and NaN also gives 16.
  const int k = !(steps >= 16.0) ? 16 : (steps > 256.0 ? 256 : static_cast<int>(steps));
  out.clear();
  // Each corner adds k - 1 arc points, so k = 16 gives 8 + 60 = 68 points.
  out.reserve(8 + 4 * static_cast<size_t>(k - 1));
  // Only the inner angles i = 1 .. k - 1 are pushed; the straight-edge points on either side
  // supply each corner's ends.
  auto arc = [&](auto fn) {
    for (int i = 1; i < k; ++i) {
      const double t = (static_cast<double>(i) / k) * kPi / 2;
      out.push_back(fn(std::sin(t), std::cos(t)));
    }
  };
  out.push_back({cx - hx + r, cy - hy});
  out.push_back({cx + hx - r, cy - hy});
  // Runs from near (cx + hx - r, cy - hy) to near (cx + hx, cy - hy + r), joining the points
  // pushed before and after it.
  arc([&](double s, double c) { return CVector2<double>(cx + hx - r + r * s, cy - hy + r - r * c); });
  out.push_back({cx + hx, cy - hy + r});
  out.push_back({cx + hx, cy + hy - r});
  arc([&](double s, double c) { return CVector2<double>(cx + hx - r + r * c, cy + hy - r + r * s); });
  out.push_back({cx + hx - r, cy + hy});
  out.push_back({cx - hx + r, cy + hy});
  arc([&](double s, double c) { return CVector2<double>(cx - hx + r - r * s, cy + hy - r + r * c); });
  out.push_back({cx - hx, cy + hy - r});
  out.push_back({cx - hx, cy - hy + r});
  arc([&](double s, double c) { return CVector2<double>(cx - hx + r - r * c, cy - hy + r - r * s); });
}

void CShape::RoundRect(double cx, double cy, double w, double h, double angle, double rate) {
  SetRoundRect(points, cx, cy, w, h, rate);
  RotatePoints(points, cx, cy, angle);
}

void CShape::Ellipse(double cx, double cy, double w, double h, double angle) {
  const double rx = w / 2;
  const double ry = h / 2;
  // The larger radius sets the count, as for a circle of that radius.
  const int n = CirclePointCount(std::max(rx, ry));
  double c, s;
  CosSin(angle, &c, &s);
  points.clear();
  points.reserve(n);
  for (int i = 0; i < n; ++i) {
    // Point 0 lands at (cx + rx * c, cy + rx * s), the rotated end of the x radius.
    const double t = (static_cast<double>(i) / n) * 2.0 * kPi;
    const double x = rx * std::cos(t);
    const double y = ry * std::sin(t);
    points.push_back({x * c - y * s + cx, x * s + y * c + cy});
  }
}

void CShape::Ellipse(double cx, double cy, double r) {
  const int n = CirclePointCount(r);
  points.clear();
  points.reserve(n);
  for (int i = 0; i < n; ++i) {
    const double t = (static_cast<double>(i) / n) * 2.0 * kPi;
    points.push_back({cx + r * std::cos(t), cy + r * std::sin(t)});
  }
}

void CShape::NAngle(double cx, double cy, int n, double r, double angle) {
  // Fewer than 3 corners leaves points as it is; otherwise the corners are appended to what points
  // already holds.
  if (n < 3) return;
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  points.reserve(points.size() + n);
  for (int i = 0; i < n; ++i) {
    // The -π/2 shift puts the first corner at (cx, cy - r) before the turn by angle.
    const double t = (static_cast<double>(i) / n) * 2.0 * kPi - kPi / 2;
    const double x = r * std::cos(t);
    const double y = r * std::sin(t);
    points.push_back({x * c - y * s + cx, x * s + y * c + cy});
  }
}

void CShape::Gear(double cx, double cy, double r, double ratio, int n) {
  points.clear();
  if (n <= 0) return;
  const double step = 2.0 * kPi / n;
  points.reserve(2 * static_cast<size_t>(n));
  for (int i = 0; i < 2 * n; ++i) {
    // Even points lie on radius r at whole steps and odd points on ratio * r half a step later; n
    // = 4 gives 8 points at -90, -45, 0, 45 degrees and on.
    double t = (i / 2) * step - kPi / 2;
    if (i % 2 == 1) t += 0.5 * step;
    const double radius = i % 2 == 0 ? r : ratio * r;
    points.push_back({cx + radius * std::cos(t), cy + radius * std::sin(t)});
  }
}

void CShape::NLine(double x1, double y1, double w1, double x2, double y2, double w2) {
  const TSegmentFrame f = SegmentFrame(x1, y1, x2, y2);
  const CVector2<double> p1(x1, y1), p2(x2, y2);
  // The offsets are half-widths: the quadrilateral reaches w1 either side of the start and w2
  // either side of the end.
  points = {p1 + f.n * w1, p1 - f.n * w1, p2 - f.n * w2, p2 + f.n * w2};
}

void CShape::NLineCap(double x1, double y1, double w1, double x2, double y2, double w2) {
  const TSegmentFrame f = SegmentFrame(x1, y1, x2, y2);
  const CVector2<double> p1(x1, y1), p2(x2, y2);
  // Each end is also pushed out along the segment by its own half-width, giving square caps.
  points = {p1 + f.n * w1 - f.d * w1, p1 - f.n * w1 - f.d * w1, p2 - f.n * w2 + f.d * w2,
            p2 + f.n * w2 + f.d * w2};
}

void CShape::NLineTri(double x1, double y1, double x2, double y2, double w) {
  const TSegmentFrame f = SegmentFrame(x1, y1, x2, y2);
  const CVector2<double> p1(x1, y1), p2(x2, y2);
  // A triangle with a base of half-width w across the start and its tip at the end.
  points = {p1 + f.n * w, p1 - f.n * w, p2};
}

void CShape::NLineDia(double x1, double y1, double x2, double y2, double w, double t) {
  const TSegmentFrame f = SegmentFrame(x1, y1, x2, y2);
  const CVector2<double> p1(x1, y1), p2(x2, y2);
  // m lies at fraction t from p1 to p2, and t = 0.5 puts the widest part midway.
  const CVector2<double> m = p1 + (p2 - p1) * t;
  points = {p1, m + f.n * w, p2, m - f.n * w};
}

void CShape::NLine(const std::vector<CVector2<double>>& line, double width) {
  const size_t m = line.size();
  if (m < 2) return;
  // Pass 0 fills indices 0 .. m - 1 along the +width/2 side; pass 1 fills the rest in reverse, so
  // the outline goes out along one side and back along the other.
  points.assign(2 * m, CVector2<double>());
  // The normal of segment i -> i + 1, scaled to the offset.
  auto normal = [&](size_t i, double o) {
    const double dx = line[i + 1].x - line[i].x;
    const double dy = line[i + 1].y - line[i].y;
    const double len = std::sqrt(dx * dx + dy * dy);
    // A repeated point gives a zero normal, so its offset point stays on the line.
    const double ux = len > 0 ? dx / len : dx;
    const double uy = len > 0 ? dy / len : dy;
    return CVector2<double>(-uy * o, ux * o);
  };
  for (int pass = 0; pass < 2; ++pass) {
    const double o = pass == 0 ? width / 2 : -width / 2;
    for (size_t a = 0; a < m; ++a) {
      CVector2<double> p;
      if (a == 0) {
        p = line[0] + normal(0, o);
      } else if (a == m - 1) {
        p = line[a] + normal(a - 1, o);
      } else {
        // An inner point is where the two offset lines meet; a right-angle turn with width 2 puts
        // it about 1.41 from the vertex.
        const CVector2<double> nIn = normal(a - 1, o);
        const CVector2<double> nOut = normal(a, o);
        // Parallel segments (three points in a row) have no crossing: the point just
        // moves along the normal.
        if (!OutlineCross(line[a - 1] + nIn, line[a] + nIn, line[a] + nOut, line[a + 1] + nOut, &p)) {
          p = line[a] + nIn;
        }
      }
      points[pass == 0 ? a : 2 * m - 1 - a] = p;
    }
  }
}

void CShape::CloseVertex() {
  // An empty list stays empty.
  if (!points.empty()) points.push_back(points.front());
}

}  // namespace sarn
