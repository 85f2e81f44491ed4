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
