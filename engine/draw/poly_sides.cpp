/*
 * Stores edges as pointer pairs into the caller's points; CalcSideInfo then derives the slope,
 * direction and vertical extent that Crossing reads. An edge added after CalcSideInfo stays flat
 * and zero until CalcSideInfo runs again, and a list filled by AddInside needs its own call.
 */
#include "engine/draw/poly_sides.h"

#include <cmath>

namespace sarn {

bool CPolySides::Add(const V* p0, const V* p1) {
  TPolySide side;
  side.p0 = p0;
  side.p1 = p1;
  sides_.push_back(side);
  return true;
}

void CPolySides::CalcSideInfo() {
  for (TPolySide& s : sides_) {
    const double dx = s.p1->x - s.p0->x;
    const double dy = s.p1->y - s.p0->y;
    s.xMajor = std::fabs(dx) > std::fabs(dy);
    // Horizontal edges get slope 0, which Crossing never reads because flat rejects them first.
    s.dxdy = dy != 0.0 ? dx / dy : 0.0;
    s.downward = s.p1->y > s.p0->y;
    const double y0 = s.p0->y;
    const double y1 = s.p1->y;
    // Crossing interpolates from the upper end: for p0 (4, 10) and p1 (0, 2), dxdy is 0.5, top 2
    // and topX 0, so at s = 6 the crossing is 0 + 4 * 0.5 = 2.
    const V* upper = y0 > y1 ? s.p1 : s.p0;
    s.flat = y0 == y1;
    s.top = y0 > y1 ? y1 : y0;
    s.bottom = y0 > y1 ? y0 : y1;
    s.topX = upper->x;
  }
}

void CPolySides::AddInside(CPolySides& out, double y, double h) const {
  const double bottom = y + h;
  for (const TPolySide& s : sides_) {
    const double y0 = s.p0->y;
    const double y1 = s.p1->y;
    // For y = 0, h = 10, an edge from y 20 to -5 passes the first test, and one from -5 to -3
    // fails both.
    if ((y0 >= y && y1 <= bottom) || (y1 >= y && y0 <= bottom)) out.Add(s.p0, s.p1);
  }
}

bool CPolySides::Get(const V** p0, const V** p1, double* dxdy, int i) const {
  if (i < 0 || i >= Size()) return false;
  const TPolySide& s = sides_[static_cast<size_t>(i)];
  *p0 = s.p0;
  *p1 = s.p1;
  *dxdy = s.dxdy;
  return true;
}

bool CPolySides::Get(const V** p0, const V** p1, bool* downward, int i) const {
  if (i < 0 || i >= Size()) return false;
  const TPolySide& s = sides_[static_cast<size_t>(i)];
  *p0 = s.p0;
  *p1 = s.p1;
  *downward = s.downward;
  return true;
}

bool CPolySides::FindIntersection(int i, double y, double* x) const {
  if (i < 0 || i >= Size()) return false;
  // The offset is added here, so callers pass the plain row height, as Gather does.
  return Crossing(sides_[static_cast<size_t>(i)], y + kPolySampleOffset, x);
}

}  // namespace sarn
