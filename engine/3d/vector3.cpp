/*
 * Lengths, cross products, reflection, rescaling, ray-plane intersection and rotations about the
 * world axes for CVector3, plus a free 2D solver. Every method that writes the vector first
 * computes all components into locals and only then assigns them, which is what lets an argument
 * be this vector itself.
 */
#include "engine/3d/vector3.h"

#include <cmath>

namespace sarn {

double CVector3::Size() const { return std::sqrt(Sqr()); }

double CVector3::Distance(const CVector3* v) const {
  // The difference is built in a local so that v may be this; its sign does not matter for the
  // length.
  const CVector3 d(v->x - x, v->y - y, v->z - z);
  return d.Size();
}

void CVector3::CrossProduct(const CVector3* a, const CVector3* b) {
  // Example: a = (1,0,0), b = (0,1,0) gives (0,0,1); the components are held in locals because a
  // or b may be this.
  const double cx = a->y * b->z - a->z * b->y;
  const double cy = a->z * b->x - a->x * b->z;
  const double cz = a->x * b->y - a->y * b->x;
  Set(cx, cy, cz);
}

void CVector3::CrossProduct(const CVector3* a, const CVector3* b, const CVector3* c) {
  const CVector3 ab(b->x - a->x, b->y - a->y, b->z - a->z);
  const CVector3 bc(c->x - b->x, c->y - b->y, c->z - b->z);
  CrossProduct(&ab, &bc);
}

void CVector3::GetRefrect(const CVector3* v, const CVector3* n) {
  // Example: v = (1,-1,0), n = (0,1,0) gives k = -2 and the result (1,1,0), the y part flipped.
  const double k = 2 * n->DotProduct(v);
  Set(v->x - k * n->x, v->y - k * n->y, v->z - k * n->z);
}

void CVector3::SetSize(double len) {
  const double s = Size();
  // Only an exact zero is skipped; a tiny nonzero length still divides.
  if (s == 0) return;
  Mul(len / s);
}

bool CVector3::GetPlaneIntersect(const CVector3* p, const CVector3* n, const CVector3* o, const CVector3* d) {
  const double den = n->DotProduct(d);
  if (den == 0) return false;
  const CVector3 op(o->x - p->x, o->y - p->y, o->z - p->z);
  // Solves n.(o + t d - p) = 0 for t; e.g. p at the origin, n = (0,1,0), o = (0,5,0), d =
  // (0,-1,0): den = -1, t = -5 / -1 = 5, point (0,0,0).
  const double t = -n->DotProduct(&op) / den;
  // Written as !(t > 0) so that t = 0 (ray starting on the plane) and a NaN t both fail.
  if (!(t > 0)) return false;
  Set(o->x + t * d->x, o->y + t * d->y, o->z + t * d->z);
  return true;
}

void CVector3::RotateArroundX(double a) {
  const double c = std::cos(a), s = std::sin(a);
  // Example a = pi/2 (c about 0, s = 1): y takes z and z takes -y.
  const double ny = y * c + z * s;
  const double nz = z * c - y * s;
  y = ny, z = nz;
}

void CVector3::RotateArroundY(double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double nx = x * c - z * s;
  const double nz = z * c + x * s;
  x = nx, z = nz;
}

void CVector3::RotateArroundZ(double a) {
  const double c = std::cos(a), s = std::sin(a);
  const double nx = x * c - y * s;
  const double ny = x * s + y * c;
  x = nx, y = ny;
}

double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* c) {
  *s = 0;
  *t = 0;
  // Cramer's rule on the x and y parts only.
  const double det = a->x * b->y - a->y * b->x;
  if (det != 0) {
    *s = (b->y * c->x - b->x * c->y) / det;
    *t = (a->x * c->y - a->y * c->x) / det;
  }
  return det;
}

}  // namespace sarn
