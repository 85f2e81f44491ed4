#include "engine/draw/bezier_path.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/draw/geometry.h"
#include "engine/draw/step_count.h"
#include "engine/util/angle.h"

namespace sarn {

namespace {

// Coordinates come from files; keep the truncated value well inside int so that the
// rectangle arithmetic cannot overflow.
int TruncCoord(double v) {
  constexpr double kLimit = 1 << 30;
  if (std::isnan(v)) return 0;
  if (v >= kLimit) return 1 << 30;
  if (v <= -kLimit) return -(1 << 30);
  return static_cast<int>(v);
}

void AddControlPoints(NRECT& r, const CBezier& x, const CBezier& y) {
  r.Add(TruncCoord(x.a), TruncCoord(y.a));
  r.Add(TruncCoord(x.b), TruncCoord(y.b));
  r.Add(TruncCoord(x.c), TruncCoord(y.c));
  r.Add(TruncCoord(x.d), TruncCoord(y.d));
}

// v scaled to length len; a zero v stays zero.
CVector2<double> ScaleTo(const CVector2<double>& v, double len) {
  const double l = Distance(v.x, v.y);
  if (l == 0.0) return {};
  return {v.x / l * len, v.y / l * len};
}

// Segment from p to q with handles p + h1 * k1 and q - h2 * k2; h1 and h2 are the
// directions dir1 and dir2 scaled to half the chord.
void SmoothSegment(const CVector2<double>& p, const CVector2<double>& q, const CVector2<double>& dir1,
                   const CVector2<double>& dir2, double k1, double k2, CBezier* outX, CBezier* outY) {
  const CVector2<double> chord = q - p;
  const double half = Distance(chord.x, chord.y) / 2.0;
  CVector2<double> h1, h2;
  if (half != 0.0) {
    h1 = ScaleTo(dir1, half);
    h2 = ScaleTo(dir2, half);
  }
  outX->SetParams(p.x, p.x + h1.x * k1, q.x - h2.x * k2, q.x);
  outY->SetParams(p.y, p.y + h1.y * k1, q.y - h2.y * k2, q.y);
}

// Absolute difference of two directions, folded into [0, pi].
double TurnAngle(const CVector2<double>& in, const CVector2<double>& out) {
  double a = std::fabs(Atan3(in.y, in.x) - Atan3(out.y, out.x));
  if (a >= std::numbers::pi) a = 2.0 * std::numbers::pi - a;
  return a;
}

}  // namespace

void CBezierPath::Copy(const CBezierPath& src) {
  if (this == &src) return;
  currentX = src.currentX;
  currentY = src.currentY;
  viewRect = src.viewRect;
  startsSubpath = src.startsSubpath;
  xs_ = src.xs_;
  ys_ = src.ys_;
}

void CBezierPath::Clear() {
  xs_.clear();
  ys_.clear();
  startsSubpath.clear();
  subdivQuality = 0;
}

int CBezierPath::SegmentCount() const { return static_cast<int>(std::min(xs_.size(), ys_.size())); }

CBezier* CBezierPath::X(int i) { return (i < 0 || i >= static_cast<int>(xs_.size())) ? nullptr : &xs_[i]; }
CBezier* CBezierPath::Y(int i) { return (i < 0 || i >= static_cast<int>(ys_.size())) ? nullptr : &ys_[i]; }
const CBezier* CBezierPath::X(int i) const {
  return (i < 0 || i >= static_cast<int>(xs_.size())) ? nullptr : &xs_[i];
}
const CBezier* CBezierPath::Y(int i) const {
  return (i < 0 || i >= static_cast<int>(ys_.size())) ? nullptr : &ys_[i];
}

double CBezierPath::Length(int i, int n) const {
  if (i < 0 || i >= SegmentCount()) return 0.0;
  return BezierLength(&xs_[i], &ys_[i], n);
}

NRECT CBezierPath::PathRect() const {
  NRECT r;
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) AddControlPoints(r, xs_[i], ys_[i]);
  return r;
}

NRECT CBezierPath::PathRect(int i) const {
  NRECT r;
  if (i >= 0 && i < SegmentCount()) AddControlPoints(r, xs_[i], ys_[i]);
  return r;
}

void CBezierPath::Resize(int n) {
  const size_t size = n > 0 ? static_cast<size_t>(n) : 0;
  xs_.resize(size);
  ys_.resize(size);
}

void CBezierPath::Append(const CBezier& x, const CBezier& y, bool startsNew) {
  xs_.push_back(x);
  ys_.push_back(y);
  startsSubpath.push_back(startsNew);
}

void CBezierPath::AddSide(bool startsNew) { Append(CBezier(), CBezier(), startsNew); }

void CBezierPath::SetM(double x, double y) {
  currentX = x;
  currentY = y;
}

void CBezierPath::AddM(double x, double y) {
  Append(CBezier(x, x, x, x), CBezier(y, y, y, y), true);
  SetM(x, y);
}

void CBezierPath::AddC(double x1, double y1, double x2, double y2, double x, double y) {
  Append(CBezier(currentX, x1, x2, x), CBezier(currentY, y1, y2, y), false);
  SetM(x, y);
}

void CBezierPath::AddV(double x2, double y2, double x, double y) {
  Append(CBezier(currentX, currentX, x2, x), CBezier(currentY, currentY, y2, y), false);
  SetM(x, y);
}

void CBezierPath::AddY(double x1, double y1, double x, double y) {
  Append(CBezier(currentX, x1, x, x), CBezier(currentY, y1, y, y), false);
  SetM(x, y);
}

void CBezierPath::AddL(double x, double y) {
  Append(CBezier(currentX, currentX, x, x), CBezier(currentY, currentY, y, y), false);
  SetM(x, y);
}

int CBezierPath::SubdivNum(int i) const {
  const double len = Length(i, 5);
  int n = len > 40.0 ? CurveStepCount(len / 10.0) : 5;
  if (subdivQuality == 1) n *= 3;
  return n;
}

int CBezierPath::SubdivNum(int i, int m) const {
  const double len = Length(i, 5);
  int n = len < 4.0 ? 1 : m;
  if (len > 15.0) n = CurveStepCount(len / 5.0);
  if (len > 30.0) n = CurveStepCount(len / 10.0);
  if (subdivQuality == 1) n *= 3;
  return n;
}

void CBezierPath::PushVertex(int i, std::vector<CVector2<double>>& points) const {
  if (i < 0 || i >= SegmentCount()) return;
  const CBezier& bx = xs_[i];
  const CBezier& by = ys_[i];
  if (points.empty()) points.emplace_back(bx.a, by.a);
  if (bx.IsLinear() && by.IsLinear()) {
    points.emplace_back(bx.d, by.d);
    return;
  }
  const int n = SubdivNum(i);
  if (n <= 0) return;
  const double s = 1.0 / n;
  if (!(s < 1.0)) return;
  // Repeated addition, so the last point may fall just below 1 rather than one step
  // before it; the end point itself is left to the next segment.
  for (double t = s; t < 1.0; t += s) points.emplace_back(bx.GetPos(t), by.GetPos(t));
}

void CBezierPath::ExportVertex(std::vector<CVector2<double>>& points) const {
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) PushVertex(i, points);
}

bool CBezierPath::StartsSubpath(int i) const {
  return i >= 0 && i < static_cast<int>(startsSubpath.size()) && startsSubpath[i];
}

void CBezierPath::ExportVertex(std::vector<std::vector<CVector2<double>>>& lists) const {
  lists.clear();
  lists.emplace_back();
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) {
    if (StartsSubpath(i)) {
      lists.emplace_back();
      continue;
    }
    PushVertex(i, lists.back());
  }
}

namespace {

// Which edges of the area a point lies beyond (bits: left, right, above, below).
struct TClipArea {
  double x0, y0, x1, y1;
  unsigned Outside(double x, double y) const {
    return (x < x0 ? 1u : 0u) | (x > x1 ? 2u : 0u) | (y < y0 ? 4u : 0u) | (y > y1 ? 8u : 0u);
  }
  // The edges that every point within slack of the box [minX, maxX] x [minY, maxY]
  // lies beyond.
  unsigned BoxOutside(double minX, double minY, double maxX, double maxY, double slack) const {
    return (maxX + slack < x0 ? 1u : 0u) | (minX - slack > x1 ? 2u : 0u) | (maxY + slack < y0 ? 4u : 0u) |
           (minY - slack > y1 ? 8u : 0u);
  }
};

// Appends a point, first dropping the list's last point while it and its neighbours
// on both sides lie beyond one edge: the triangle that drops out lies wholly beyond
// that edge, so no point of the area changes its winding number.
void PushClipped(const TClipArea& area, std::vector<CVector2<double>>& points, std::vector<unsigned>& codes,
                 double x, double y) {
  const unsigned code = area.Outside(x, y);
  while (points.size() >= 3 && (codes[codes.size() - 2] & codes.back() & code) != 0) {
    points.pop_back();
    codes.pop_back();
  }
  points.emplace_back(x, y);
  codes.push_back(code);
}

// The flattening parameter after j more steps of t += s (t >= s > 0), bit for bit
// what the repeated addition gives, without taking every step: within one binary
// exponent of t every step adds the same amount once two steps in a row did.
double StepParameter(double t, double s, int64_t j) {
  while (j > 0) {
    int e = 0;
    std::frexp(t, &e);
    const double top = std::ldexp(1.0, e);  // t lies in [top / 2, top)
    const double t1 = t + s;
    const double d1 = t1 - t;
    const double d2 = (t1 + s) - t1;
    int64_t m = 0;
    if (d1 == d2 && d1 > 0.0) {
      const double room = std::floor((top - t) / d1) - 2.0;
      if (room > 0.0) m = static_cast<int64_t>(std::min(room, static_cast<double>(j)));
    }
    if (m > 1) {
      t += static_cast<double>(m) * d1;
      j -= m;
    } else {
      t = t1;
      --j;
    }
  }
  return t;
}

// Cubic a, b, c, d restricted to [t0, t1] (0 <= t0 < t1 <= 1), by two de Casteljau
// splits; the bounds of its controls are written out.
void SubcurveBounds(const CBezier& q, double t0, double t1, double* lo, double* hi) {
  auto lerp = [](double p, double r, double t) { return p + (r - p) * t; };
  // Left part [0, t1].
  const double ab = lerp(q.a, q.b, t1), bc = lerp(q.b, q.c, t1), cd = lerp(q.c, q.d, t1);
  const double abc = lerp(ab, bc, t1), bcd = lerp(bc, cd, t1);
  const double l0 = q.a, l1 = ab, l2 = abc, l3 = lerp(abc, bcd, t1);
  // Its right part from t0 / t1.
  const double u = t0 / t1;
  const double m01 = lerp(l0, l1, u), m12 = lerp(l1, l2, u), m23 = lerp(l2, l3, u);
  const double m012 = lerp(m01, m12, u), m123 = lerp(m12, m23, u);
  const double r0 = lerp(m012, m123, u), r1 = m123, r2 = m23, r3 = l3;
  *lo = std::min({r0, r1, r2, r3});
  *hi = std::max({r0, r1, r2, r3});
}

struct TClipFlatten {
  const TClipArea& area;
  const CBezier& bx;
  const CBezier& by;
  double s;
  double slack;
  std::vector<CVector2<double>>& points;
  std::vector<unsigned>& codes;

  void Push(double t) { PushClipped(area, points, codes, bx.GetPos(t), by.GetPos(t)); }

  // The points of steps k0 .. k1, whose parameters are t0 and t1.
  void Range(int64_t k0, double t0, int64_t k1, double t1) {
    if (k1 - k0 < 32) {
      double t = t0;
      for (int64_t k = k0; k <= k1; ++k, t += s) Push(t);
      return;
    }
    double xlo, xhi, ylo, yhi;
    SubcurveBounds(bx, t0, t1, &xlo, &xhi);
    SubcurveBounds(by, t0, t1, &ylo, &yhi);
    if (area.BoxOutside(xlo, ylo, xhi, yhi, slack) != 0) {
      // Every point between lies beyond the same edge as these two.
      Push(t0);
      Push(t1);
      return;
    }
    const int64_t km = k0 + (k1 - k0) / 2;
    const double tm = StepParameter(t0, s, km - k0);
    Range(k0, t0, km, tm);
    Range(km + 1, StepParameter(tm, s, 1), k1, t1);
  }
};

}  // namespace

void CBezierPath::ExportVertexClipped(std::vector<std::vector<CVector2<double>>>& lists, double x0, double y0,
                                      double x1, double y1) const {
  const TClipArea area{x0, y0, x1, y1};
  lists.clear();
  lists.emplace_back();
  std::vector<unsigned> codes;
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) {
    if (StartsSubpath(i)) {
      lists.emplace_back();
      codes.clear();
      continue;
    }
    std::vector<CVector2<double>>& points = lists.back();
    const CBezier& bx = xs_[i];
    const CBezier& by = ys_[i];
    // The same points as PushVertex, passed through the clipping.
    if (points.empty()) PushClipped(area, points, codes, bx.a, by.a);
    if (bx.IsLinear() && by.IsLinear()) {
      PushClipped(area, points, codes, bx.d, by.d);
      continue;
    }
    const int n = SubdivNum(i);
    if (n <= 0) continue;
    const double s = 1.0 / n;
    if (!(s < 1.0)) continue;
    // The steps t = s, 2s, ... while t < 1: n - 1 or n of them, as rounding goes.
    int64_t last = n - 1;
    double tLast = StepParameter(s, s, last - 1);
    if (const double next = tLast + s; next < 1.0) {
      ++last;
      tLast = next;
    }
    // Rounding in the bounds of a part of the curve grows with its coordinates.
    double size = 0.0;
    for (double v : {bx.a, bx.b, bx.c, bx.d, by.a, by.b, by.c, by.d}) size = std::max(size, std::fabs(v));
    if (!std::isfinite(size)) {
      // Infinite or undefined controls give no point worth filling between the ends.
      PushClipped(area, points, codes, bx.GetPos(s), by.GetPos(s));
      if (last > 1) PushClipped(area, points, codes, bx.GetPos(tLast), by.GetPos(tLast));
      continue;
    }
    TClipFlatten flatten{area, bx, by, s, 1e-9 * size + 1e-9, points, codes};
    flatten.Range(1, s, last, tLast);
  }
}

void CBezierPath::CreateShape(const std::vector<CVector2<double>>& points, double tension) {
  const int n = static_cast<int>(points.size());
  if (n < 3) return;
  const double k = 0.7 * tension;
  Resize(n);
  for (int i = 0; i < n; ++i) {
    const CVector2<double>& before = points[(i + n - 1) % n];
    const CVector2<double>& p = points[i];
    const CVector2<double>& q = points[(i + 1) % n];
    const CVector2<double>& after = points[(i + 2) % n];
    SmoothSegment(p, q, q - before, after - p, k, k, &xs_[i], &ys_[i]);
  }
}

void CBezierPath::CreateStroke(const std::vector<CVector2<double>>& points, double tension) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return;
  const double k = n == 2 ? 0.0 : 0.6 * tension;
  Resize(n - 1);
  for (int i = 0; i < n - 1; ++i) {
    const CVector2<double> before = PredictPoint(points, i - 1);
    const CVector2<double> after = PredictPoint(points, i + 2);
    const CVector2<double>& p = points[i];
    const CVector2<double>& q = points[i + 1];
    SmoothSegment(p, q, q - before, after - p, k, k, &xs_[i], &ys_[i]);
  }
}

void CBezierPath::CreateStroke2(const std::vector<CVector2<double>>& points, double tension,
                                std::vector<bool>& corners) {
  const int n = static_cast<int>(points.size());
  if (n < 2) return;
  constexpr double kSmoothLimit = 0.7853981633974483;  // 45 degrees
  constexpr double kCornerLimit = 1.9198621771937625;  // 110 degrees
  const double k = n == 2 ? 0.0 : 0.6 * tension;
  corners.assign(static_cast<size_t>(n), false);
  Resize(n - 1);
  for (int i = 1; i < n; ++i) {
    const CVector2<double> a = PredictPoint(points, i - 2);
    const CVector2<double>& p = points[i - 1];
    const CVector2<double>& q = points[i];
    const CVector2<double> b = PredictPoint(points, i + 1);
    const double turnP = TurnAngle(p - a, q - p);
    const double turnQ = TurnAngle(q - p, b - q);
    const double k1 = turnP > kSmoothLimit ? 0.0 : k;
    const double k2 = turnQ > kSmoothLimit ? 0.0 : k;
    if (turnP > kCornerLimit) corners[i - 1] = true;
    if (turnQ > kCornerLimit) corners[i] = true;
    SmoothSegment(p, q, q - a, b - p, k1, k2, &xs_[i - 1], &ys_[i - 1]);
  }
}

bool CBezierPath::GetPos(int i, double t, double* x, double* y) const {
  if (i < 0 || i >= SegmentCount()) return false;
  *x = xs_[i].GetPos(t);
  *y = ys_[i].GetPos(t);
  return true;
}

bool CBezierPath::Vertical(int i, double t, double distance, double* x, double* y) const {
  if (i < 0 || i >= SegmentCount()) return false;
  if (t >= 1.0 && i + 1 < SegmentCount()) {
    ++i;
    t -= 1.0;
  }
  double px = 0.0, py = 0.0;
  GetPos(i, t, &px, &py);
  // The direction comes from a short chord that stays on the segment. A chord reaching
  // past t = 1 would follow the cubic's continuation, which turns back wherever the end
  // handle is short (every straight segment), and flip the side of the offset.
  double t0 = t, t1 = t + 0.001;
  if (t1 > 1.0) {
    t0 = t - 0.001;
    t1 = t;
  }
  double ax = 0.0, ay = 0.0, bx = 0.0, by = 0.0;
  GetPos(i, t0, &ax, &ay);
  GetPos(i, t1, &bx, &by);
  double nx = -(by - ay);
  double ny = bx - ax;
  // A one-point segment (a move) has no direction; evaluating it still leaves rounding
  // noise that would otherwise be blown up to a full-length offset.
  const CBezier& sx = xs_[i];
  const CBezier& sy = ys_[i];
  if (sx.a == sx.b && sx.b == sx.c && sx.c == sx.d && sy.a == sy.b && sy.b == sy.c && sy.c == sy.d) {
    nx = 0.0;
    ny = 0.0;
  }
  const double len = Distance(nx, ny);
  if (len != 0.0) {
    nx /= len;
    ny /= len;
  }
  *x = px + nx * distance;
  *y = py + ny * distance;
  return true;
}

void CBezierPath::Move(double dx, double dy) {
  for (CBezier& b : xs_) b.Move(dx);
  for (CBezier& b : ys_) b.Move(dy);
}

void CBezierPath::MoveCenter() {
  const int count = SegmentCount();
  if (count == 0) return;
  double sx = 0.0, sy = 0.0;
  for (int i = 0; i < count; ++i) {
    sx += xs_[i].a + xs_[i].b + xs_[i].c + xs_[i].d;
    sy += ys_[i].a + ys_[i].b + ys_[i].c + ys_[i].d;
  }
  const double values = 4.0 * count;
  Move(-sx / values, -sy / values);
}

void CBezierPath::Mul(double sx, double sy) {
  for (CBezier& b : xs_) b.SetParams(b.a * sx, b.b * sx, b.c * sx, b.d * sx);
  for (CBezier& b : ys_) b.SetParams(b.a * sy, b.b * sy, b.c * sy, b.d * sy);
}

void CBezierPath::Rotate(double angle) {
  const double c = std::cos(angle);
  const double s = std::sin(angle);
  auto turn = [c, s](double& x, double& y) {
    const double nx = x * c - y * s;
    const double ny = x * s + y * c;
    x = nx;
    y = ny;
  };
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) {
    turn(xs_[i].a, ys_[i].a);
    turn(xs_[i].b, ys_[i].b);
    turn(xs_[i].c, ys_[i].c);
    turn(xs_[i].d, ys_[i].d);
  }
}

bool CBezierPath::ManyParts() const {
  const int count = SegmentCount();
  for (int i = 0; i < count; ++i) {
    if (StartsSubpath(i)) return true;
  }
  return false;
}

}  // namespace sarn
