/*
 * Treats three stored corners as a triangle and its plane, for side tests, ray hits and
 * point-in-triangle checks. Each test recomputes the normal from the corners.
 */
#include "engine/3d/plane3.h"

namespace sarn {

void CPlane3::Set(const CVector3* a, const CVector3* b, const CVector3* c) {
  p0 = *a;
  p1 = *b;
  p2 = *c;
}

int CPlane3::WitchSide(const CVector3* v) const {
  CVector3 n;
  n.CrossProduct(&p0, &p1, &p2);
  const double d = n.DotProduct(v);
  // Only the sign of normal · v is used, so the normal need not be unit length.
  return d > 0 ? 1 : (d < 0 ? -1 : 0);
}

bool CPlane3::HitToLine(CVector3* out, const CVector3* o, const CVector3* d) const {
  CVector3 n;
  n.CrossProduct(&p0, &p1, &p2);
  // Both vectors are normalised before GetPlaneIntersect, with p0 as the point on the plane.
  n.SetSize(1);
  CVector3 dir(d);
  dir.SetSize(1);
  return out->GetPlaneIntersect(&p0, &n, o, &dir);
}

double CPlane3::Length(const CVector3* /*point*/) const { return 0.0; }

bool CPlane3::IsInside(const CVector3* q) const {
  CVector3 c0, c1, c2;
  c0.CrossProduct(&p0, &p1, q);
  c1.CrossProduct(&p1, &p2, q);
  c2.CrossProduct(&p2, &p0, q);
  const double d01 = c0.DotProduct(&c1);
  const double d12 = c1.DotProduct(&c2);
  const double d20 = c2.DotProduct(&c0);
  // The three edge cross products point the same way only when q is inside, so every pairwise dot
  // product must be non-negative. A q on an edge makes one product zero and still counts as
  // inside.
  if (d01 * d12 < 0) return false;
  if (d01 * d20 < 0) return false;
  if (d12 * d20 < 0) return false;
  if (d01 * d12 * d20 < 0) return false;
  return true;
}

}  // namespace sarn
