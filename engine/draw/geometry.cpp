/*
 * Implements the plane helpers declared in geometry.h: line crossings by slope, extrapolation past
 * either end of a point list, and nearest-point searches over Bezier paths and polylines. Each
 * search keeps a running best (a squared distance where it calls Sqrt2 at the end) and writes the
 * winning segment, parameter, index or foot through its out pointers.
 */
#include "engine/draw/geometry.h"

#include "engine/draw/bezier_path.h"
#include "engine/draw/line.h"
#include "engine/draw/step_count.h"
#include "engine/util/angle.h"

namespace sarn {

void CrossY(const CVector2<double>& a, const CVector2<double>& b, double y, CVector2<double>& out) {
  // Slope dy/dx, which CrossY inverts. For example, a (0,0), b (2,4) and y = 2 give k = 2 and x =
  // 1.
  const double k = (b.y - a.y) / (b.x - a.x);
  out = {(y - a.y) / k + a.x, y};
}

void CrossX(const CVector2<double>& a, const CVector2<double>& b, double x, CVector2<double>& out) {
  const double k = (b.y - a.y) / (b.x - a.x);
  out = {x, (x - a.x) * k + a.y};
}

namespace {

// Direction of a step; a zero step has direction 0 whatever the signs of its zeros.
double StepAngle(const CVector2<double>& v) {
  if (v.x == 0.0 && v.y == 0.0) return 0.0;
  return std::atan2(v.y, v.x);
}

}  // namespace

CVector2<double> PredictPoint(const std::vector<CVector2<double>>& pts, int index) {
  const int n = static_cast<int>(pts.size());
  if (n == 0) return {};
  if (index >= 0 && index < n) return pts[index];
  if (n <= 2) return index < 0 ? pts[0] : pts[n - 1];

  CVector2<double> p1, p2, p3;
  // Past the end, the points are taken backward from the last one; before the start, forward from
  // the first. Either way, p1 is the end being extended.
  if (index >= n) {
    p1 = pts[n - 1];
    p2 = pts[n - 2];
    p3 = pts[n - 3];
  } else {
    p1 = pts[0];
    p2 = pts[1];
    p3 = pts[2];
  }
  // a1 and a2 are the directions of the last two steps, and 2·a2 − a1 turns once more by their
  // difference. Steps at 0 and then 90 degrees extend at 180 degrees, by a quarter of the Distance
  // of the last step.
  const double a1 = StepAngle(p2 - p3);
  const double a2 = StepAngle(p1 - p2);
  const CVector2<double> last = p1 - p2;
  const double d = Distance(last.x, last.y) * 0.25;
  const double a = 2.0 * a2 - a1;
  return {p1.x + d * std::cos(a), p1.y + d * std::sin(a)};
}

CVector2<double> ClampPoint(const std::vector<CVector2<double>>& pts, int index) {
  const int n = static_cast<int>(pts.size());
  if (n == 0) return {};
  if (index < 0) return pts[0];
  if (index >= n) return pts[n - 1];
  return pts[index];
}

double NearestPos(const CBezierPath* path, double x, double y, int* seg, double* t) {
  *seg = 0;
  *t = 0.0;
  const int count = path->SegmentCount();
  if (count == 0) return 0.0;

  double best = 0.0;
  bool first = true;
  for (int i = 0; i < count; ++i) {
    // The coarse samples are t = 0, 1/6 .. 5/6 of each segment. The first sample sets best, and <=
    // lets a later sample win a tie.
    for (int j = 0; j < 6; ++j) {
      const double tt = j / 6.0;
      double px = 0.0, py = 0.0;
      path->GetPos(i, tt, &px, &py);
      const double d2 = (px - x) * (px - x) + (py - y) * (py - y);
      if (first || d2 <= best) {
        first = false;
        best = d2;
        *seg = i;
        *t = tt;
      }
    }
  }

  // A fine pass runs on the winning segment only. Its k == 0 sample resets best, so the result
  // comes from this pass even when a coarse sample was closer. A zero step count keeps the coarse
  // result.
  const int n = CurveStepCount(2.0 * path->Length(*seg, 16));
  for (int k = 0; k < n; ++k) {
    const double tt = static_cast<double>(k) / n;
    double px = 0.0, py = 0.0;
    path->GetPos(*seg, tt, &px, &py);
    const double d2 = (px - x) * (px - x) + (py - y) * (py - y);
    if (k == 0 || d2 <= best) {
      best = d2;
      *t = tt;
    }
  }
  return Sqrt2(best);
}

double NearestPosX(const CBezierPath* path, double x, double /*y*/, int* seg, double* t) {
  *seg = 0;
  *t = 0.0;
  const int count = path->SegmentCount();
  for (int i = 0; i < count; ++i) {
    const CBezier* bx = path->X(i);
    // Keeps the last segment whose X curve has a <= x < d. When none qualifies, segment 0 stays.
    if (bx->a <= x && x < bx->d) *seg = i;
  }
  const int n = CurveStepCount(2.0 * path->Length(*seg, 16));
  // A zero step count returns 0 with t left at 0.
  if (n <= 0) return 0.0;
  double best = 0.0;
  for (int k = 0; k < n; ++k) {
    const double tt = static_cast<double>(k) / n;
    double px = 0.0, py = 0.0;
    path->GetPos(*seg, tt, &px, &py);
    const double d = std::fabs(x - px);
    if (k == 0 || d <= best) {
      best = d;
      *t = tt;
    }
  }
  return best;
}

double NearestVertex(const std::vector<CVector2<double>>& pts, double x, double y, int* index) {
  *index = 0;
  double best = 0.0;
  for (size_t i = 0; i < pts.size(); ++i) {
    const double dx = pts[i].x - x;
    const double dy = pts[i].y - y;
    const double d2 = dx * dx + dy * dy;
    if (i == 0 || d2 <= best) {
      best = d2;
      *index = static_cast<int>(i);
    }
  }
  return Sqrt2(best);
}

double NearestPos(const std::vector<CVector2<double>>& pts, bool closed, double x, double y, int* edge,
                  double* fx, double* fy) {
  *edge = -1;
  double best = 0.0;
  const int n = static_cast<int>(pts.size());
  if (n == 0) return 0.0;
  const int edges = closed ? n : n - 1;
  const CVector2<double> p(x, y);
  for (int i = 0; i < edges; ++i) {
    const CLine line(pts[i], pts[(i + 1) % n]);
    // Edges whose range does not hold p are skipped. Strict < keeps the earlier edge on a tie, and
    // the first qualifying edge always sets best.
    if (!line.InRange(p)) continue;
    double dist = 0.0, footX = 0.0, footY = 0.0;
    line.ToVirticalPoint(p, &dist, &footX, &footY);
    if (*edge == -1 || dist < best) {
      *edge = i;
      *fx = footX;
      *fy = footY;
      best = dist;
    }
  }
  return best;
}

}  // namespace sarn
