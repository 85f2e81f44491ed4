/*
 * Holds one curve's data. Init and UpdateCurve keep the table and the path in step with the
 * points, filling the flat ends and sampling the path at each level in between. OnVertex and
 * OnLine are the hit tests the editor uses for presses.
 */
#include "engine/filters/tone_curve_data.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/geometry.h"

namespace sarn {
namespace {

void StraightPath(CBezierPath& path, const CVector2<double>& a, const CVector2<double>& b) {
  path.Clear();
  // Two points give a single straight segment.
  path.CreateStroke({a, b}, 1.0);
}

}  // namespace

void CToneCurveData::Init() {
  points = {CVector2<double>(0, 0), CVector2<double>(255, 255)};
  for (int i = 0; i < 256; ++i) curve[i] = i;
  StraightPath(path, points[0], points[1]);
}

void CToneCurveData::Copy(const CToneCurveData* other) {
  // Copying onto itself is skipped.
  if (!other || other == this) return;
  points = other->points;
  std::copy(std::begin(other->curve), std::end(other->curve), std::begin(curve));
  path.Copy(other->path);
}

void CToneCurveData::UpdateCurve() {
  const int n = static_cast<int>(points.size());
  // With fewer than two points, the table and the path stay as they are.
  if (n < 2) return;
  const CVector2<double>& first = points.front();
  const CVector2<double>& last = points.back();
  // The identity points skip path sampling and write the exact identity table.
  if (n == 2 && first.x == 0 && first.y == 0 && last.x == 255 && last.y == 255) {
    for (int i = 0; i < 256; ++i) curve[i] = i;
    StraightPath(path, first, last);
    return;
  }
  // Flat parts outside the end points. Indices are kept to the table, whatever the
  // points hold.
  for (int k = 0; k < 256 && k < first.x; ++k) curve[k] = first.y;
  const double xl = std::trunc(last.x);
  if (xl <= 255) {
    // From the truncated last x onward, every entry holds last.y; a last x above 255 writes
    // nothing here.
    for (int k = static_cast<int>(std::max(0.0, xl)); k < 256; ++k) curve[k] = last.y;
  }
  path.Clear();
  path.CreateStroke(points, 1.0);
  // Each level between the end points takes the y of the path position that NearestPosX returns
  // for x = k, clamped to 0..255.
  for (int k = static_cast<int>(std::max(0.0, std::trunc(first.x))); k < 256 && k < last.x; ++k) {
    int seg = 0;
    double t = 0.0;
    NearestPosX(&path, k, 0, &seg, &t);
    double x = 0.0, y = 0.0;
    path.GetPos(seg, t, &x, &y);
    curve[k] = std::clamp(y, 0.0, 255.0);
  }
}

bool CToneCurveData::OnVertex(int x, int y, int* index) const {
  int i = 0;
  const double d = NearestVertex(points, x, y, &i);
  // The index is written even when the press misses.
  if (index) *index = i;
  // An empty point list never counts as a hit.
  return !points.empty() && d < kHitDistance;
}

bool CToneCurveData::OnLine(int x, int y, int* segment, double* t) const {
  int s = 0;
  double tt = 0.0;
  if (path.SegmentCount() == 0) return false;
  const double d = NearestPos(&path, x, y, &s, &tt);
  if (segment) *segment = s;
  if (t) *t = tt;
  return d < kHitDistance;
}

}  // namespace sarn
