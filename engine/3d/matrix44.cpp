/*
 * Builds 4 x 4 transforms in place and combines them. The single-axis rotations and the ground
 * matrices start from the identity through Initialize and then overwrite a few entries, while
 * SetMul and SetRotation write all sixteen entries themselves. SetMove goes through Initialize and
 * then AddMove. SetRotorMatrixMul is the one composite: it builds scale, X turn, Y turn, roll and
 * translation as separate matrices and chains them with GetMul in that order, so each step applies
 * after the one before it.
 */
#include "engine/3d/matrix44.h"

#include <cmath>

namespace sarn {

void C44Matrix::Initialize() {
  // Indices 0, 5, 10 and 15 are the only ones divisible by 5, and they form the diagonal.
  for (int i = 0; i < 16; ++i) m[i] = (i % 5 == 0) ? 1.0 : 0.0;
}

void C44Matrix::Set(const C44Matrix* src) {
  for (int i = 0; i < 16; ++i) m[i] = src->m[i];
}

void C44Matrix::SetMove(double x, double y, double z) {
  Initialize();
  AddMove(x, y, z);
}

void C44Matrix::AddMove(double x, double y, double z) {
  m[12] = x;
  m[13] = y;
  m[14] = z;
}

void C44Matrix::SetMul(double sx, double sy, double sz) {
  for (double& v : m) v = 0;
  m[0] = sx;
  m[5] = sy;
  m[10] = sz;
  m[15] = 1;
}

void C44Matrix::SetXRotation(double a) {
  Initialize();
  const double c = std::cos(a), s = std::sin(a);
  // With row vectors y' = y c + z s and z' = z c - y s, so the point (0, 1, 0) goes to (0, c, -s).
  m[5] = c;
  m[6] = -s;
  m[9] = s;
  m[10] = c;
}

void C44Matrix::SetYRotation(double a) {
  Initialize();
  const double c = std::cos(a), s = std::sin(a);
  m[0] = c;
  m[2] = s;
  m[8] = -s;
  m[10] = c;
}

void C44Matrix::SetZRotation(double a) {
  Initialize();
  const double c = std::cos(a), s = std::sin(a);
  m[0] = c;
  m[1] = s;
  m[4] = -s;
  m[5] = c;
}

void C44Matrix::SetRotation(double ax, double ay, double az, double a) {
  // Rodrigues' form with g = 1 - c; the axis is not normalized here, so it must already have
  // length 1. At a = 0, c = 1 and g = 0, which leaves the identity.
  const double c = std::cos(a), s = std::sin(a), g = 1 - c;
  m[0] = g * ax * ax + c;
  m[1] = g * ax * ay - s * az;
  m[2] = g * ax * az + s * ay;
  m[3] = 0;
  m[4] = g * ax * ay + s * az;
  m[5] = g * ay * ay + c;
  m[6] = g * ay * az - s * ax;
  m[7] = 0;
  m[8] = g * ax * az - s * ay;
  m[9] = g * ay * az + s * ax;
  m[10] = g * az * az + c;
  m[11] = 0;
  m[12] = m[13] = m[14] = 0;
  m[15] = 1;
}

void C44Matrix::GetMul(const C44Matrix* a, const C44Matrix* b) {
  double r[16];
  for (int row = 0; row < 4; ++row) {
    for (int col = 0; col < 4; ++col) {
      // Each entry is row `row` of a dotted with column `col` of b.
      r[4 * row + col] = a->m[4 * row] * b->m[col] + a->m[4 * row + 1] * b->m[4 + col] +
                         a->m[4 * row + 2] * b->m[8 + col] + a->m[4 * row + 3] * b->m[12 + col];
    }
  }
  for (int i = 0; i < 16; ++i) m[i] = r[i];
}

void C44Matrix::Transform(const CVector3* src, CVector3* dst) const {
  const double x = src->x, y = src->y, z = src->z;
  dst->x = x * m[0] + y * m[4] + z * m[8] + m[12];
  dst->y = x * m[1] + y * m[5] + z * m[9] + m[13];
  dst->z = x * m[2] + y * m[6] + z * m[10] + m[14];
}

void C44Matrix::RotTransform(const CVector3* src, CVector3* dst) const {
  const double x = src->x, y = src->y, z = src->z;
  dst->x = x * m[0] + y * m[4] + z * m[8];
  dst->y = x * m[1] + y * m[5] + z * m[9];
  dst->z = x * m[2] + y * m[6] + z * m[10];
}

void C44Matrix::SetRotorMatrix(const CVector3* pos, double ax, double ay, double az) {
  SetRotorMatrixMul(pos, ax, ay, az, 1, 1, 1);
}

void C44Matrix::SetRotorMatrixMul(const CVector3* pos, double ax, double ay, double az, double sx, double sy,
                                  double sz) {
  C44Matrix x, y, xy, r, t, s, sxy, sxyr;
  x.SetXRotation(ax);
  y.SetYRotation(ay);
  xy.GetMul(&x, &y);
  // The roll turns about the object's forward axis after the first two turns.
  r.SetRotation(xy.m[8], xy.m[9], xy.m[10], az);
  t.SetMove(pos->x, pos->y, pos->z);
  s.SetMul(sx, sy, sz);
  // Scaling sits before the turns, so it stretches along the object's own axes. Row 2 of xy, taken
  // above as the roll axis, has length 1 because x and y are pure rotations.
  sxy.GetMul(&s, &xy);
  sxyr.GetMul(&sxy, &r);
  GetMul(&sxyr, &t);
}

void C44Matrix::SetShadowMatrix() {
  Initialize();
  // Zeroing the y column drops y: (3, 5, 2) becomes (3, 0, 2).
  m[5] = 0;
}

void C44Matrix::SetSpecularMatrix() {
  Initialize();
  // (3, 5, 2) becomes (3, -5, 2).
  m[5] = -1;
}

void C44Matrix::Normalize() {
  for (int col = 0; col < 3; ++col) {
    const double len = std::sqrt(m[col] * m[col] + m[4 + col] * m[4 + col] + m[8 + col] * m[8 + col]);
    // A zero column is skipped rather than divided by 0. A column (3, 4, 0) becomes (0.6, 0.8, 0).
    if (len == 0) continue;
    m[col] /= len;
    m[4 + col] /= len;
    m[8 + col] /= len;
  }
}

}  // namespace sarn
