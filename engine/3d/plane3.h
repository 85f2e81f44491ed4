#pragma once
// A triangle p0, p1, p2 used as a plane; its normal is (p1 - p0) x (p2 - p1).

#include "engine/3d/vector3.h"

namespace sarn {

struct CPlane3 {
  CVector3 p0, p1, p2;

  void Set(const CVector3* a, const CVector3* b, const CVector3* c);
  // 1 when v points to the normal's side, -1 to the other, 0 along the plane.
  int WitchSide(const CVector3* v) const;
  // Where the ray from o along d (t > 0) meets the triangle's infinite plane; false
  // for a parallel ray, one pointing away, or an origin on the plane.
  bool HitToLine(CVector3* out, const CVector3* o, const CVector3* d) const;
  // Always 0.
  double Length(const CVector3* point) const;
  // Whether q, a point of the plane, lies inside the triangle or on its edges.
  bool IsInside(const CVector3* q) const;
};

}  // namespace sarn
