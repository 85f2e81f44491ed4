/*
 * Checks CVector3, C44Matrix and CPlane3 against hand-worked values. It covers vector scaling,
 * cross products and line–plane intersection, and checks the vector's axis rotations against the
 * matching rotation matrices. It also covers the shadow, specular, rotor and product matrices, and
 * the triangle containment and line hits of CPlane3. Some cases pass the output object as one of
 * the operands, and one checks that a refused GetPlaneIntersect leaves its output as it was.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/3d/matrix44.h"
#include "engine/3d/plane3.h"
#include "engine/3d/vector3.h"

namespace sarn {
namespace {

constexpr double kPi = 3.141592653589793;

// Compares each coordinate on its own within eps; the default of 1e-12 lets through only rounding
// error.
void ExpectNear(const CVector3& v, double x, double y, double z, double eps = 1e-12) {
  EXPECT_NEAR(v.x, x, eps);
  EXPECT_NEAR(v.y, y, eps);
  EXPECT_NEAR(v.z, z, eps);
}

TEST(Vector3, SetSizeKeepsZeroAndScalesOthers) {
  CVector3 zero;
  zero.SetSize(10);
  // A zero-length vector has no direction to scale, so it stays at the origin instead of dividing
  // by its zero length.
  ExpectNear(zero, 0, 0, 0);
  CVector3 v(3, 0, 4);
  v.SetSize(10);
  // (3, 0, 4) has length 5, so scaling it to 10 doubles each part: (6, 0, 8).
  ExpectNear(v, 6, 0, 8);
}

TEST(Vector3, CrossProductMayWriteIntoAnOperand) {
  CVector3 a(1, 0, 0), b(0, 1, 0);
  a.CrossProduct(&a, &b);
  ExpectNear(a, 0, 0, 1);
  // Three points: (b - a) x (c - b).
  CVector3 p0(0, 0, 0), p1(1, 0, 0), p2(1, 1, 0), n;
  n.CrossProduct(&p0, &p1, &p2);
  ExpectNear(n, 0, 0, 1);
}

TEST(Vector3, PlaneIntersectRefusesParallelBehindAndOnThePlane) {
  const CVector3 p(0, 0, 0), n(0, 1, 0);
  CVector3 out(7, 7, 7);
  const CVector3 above(1, 5, 2), down(0, -2, 0), up(0, 1, 0), side(1, 0, 0);
  // From (1, 5, 2), stepping by (0, −2, 0) reaches y = 0 after 2.5 steps, at (1, 0, 2).
  EXPECT_TRUE(out.GetPlaneIntersect(&p, &n, &above, &down));
  ExpectNear(out, 1, 0, 2);
  out.Set(7, 7, 7);
  EXPECT_FALSE(out.GetPlaneIntersect(&p, &n, &above, &side));  // parallel
  EXPECT_FALSE(out.GetPlaneIntersect(&p, &n, &above, &up));    // pointing away
  const CVector3 on(3, 0, 3);
  EXPECT_FALSE(out.GetPlaneIntersect(&p, &n, &on, &down));     // t = 0
  ExpectNear(out, 7, 7, 7);
}

TEST(Vector3, RotationsMatchTheirMatrices) {
  const double a = 0.7;
  const CVector3 p(1.5, -2, 3);
  struct Case {
    // Pointers to member functions pair each vector rotation with its matrix, so one loop checks
    // all three axes with the same angle and point.
    void (CVector3::*rotate)(double);
    void (C44Matrix::*matrix)(double);
  } cases[] = {{&CVector3::RotateArroundX, &C44Matrix::SetXRotation},
               {&CVector3::RotateArroundY, &C44Matrix::SetYRotation},
               {&CVector3::RotateArroundZ, &C44Matrix::SetZRotation}};
  for (const Case& c : cases) {
    CVector3 v(p);
    (v.*c.rotate)(a);
    C44Matrix m;
    (m.*c.matrix)(a);
    CVector3 w;
    m.Transform(&p, &w);
    ExpectNear(w, v.x, v.y, v.z);
  }
}

TEST(Matrix44, ShadowAndSpecularMatrices) {
  const CVector3 p(3, 5, 7);
  CVector3 out;
  C44Matrix m;
  m.SetShadowMatrix();
  m.Transform(&p, &out);
  // The shadow matrix takes (3, 5, 7) to (3, 0, 7), dropping y; the specular one below takes it to
  // (3, −5, 7), mirroring y.
  ExpectNear(out, 3, 0, 7);
  m.SetSpecularMatrix();
  m.Transform(&p, &out);
  ExpectNear(out, 3, -5, 7);
}

TEST(Matrix44, RotationAboutAxesAgreesWithTheAxisMatrices) {
  const double a = 0.4;
  C44Matrix r, x;
  r.SetRotation(1, 0, 0, a);
  x.SetXRotation(a);
  // Streaming i names the element that differs when the check fails.
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.m[i], x.m[i], 1e-15) << i;
  r.SetRotation(0, 1, 0, a);
  x.SetYRotation(a);
  for (int i = 0; i < 16; ++i) EXPECT_NEAR(r.m[i], x.m[i], 1e-15) << i;
  // About z it turns the other way.
  r.SetRotation(0, 0, 1, a);
  EXPECT_NEAR(r.m[1], -std::sin(a), 1e-15);
  EXPECT_NEAR(r.m[4], std::sin(a), 1e-15);
}

TEST(Matrix44, ProductAppliesTheLeftMatrixFirstAndMayAliasAnOperand) {
  C44Matrix t, r, tr, rt;
  t.SetMove(10, 0, 0);
  r.SetYRotation(kPi / 2);
  tr.GetMul(&t, &r);
  rt.GetMul(&r, &t);
  const CVector3 o(0, 0, 0);
  CVector3 a, b;
  tr.Transform(&o, &a);  // moved to (10, 0, 0), then turned to (0, 0, 10)
  rt.Transform(&o, &b);  // turned (no change), then moved
  ExpectNear(a, 0, 0, 10, 1e-12);
  ExpectNear(b, 10, 0, 0);
  // t is both the output and the left operand here; the result must still equal tr exactly, which
  // EXPECT_EQ checks bit for bit.
  t.GetMul(&t, &r);
  for (int i = 0; i < 16; ++i) EXPECT_EQ(t.m[i], tr.m[i]);
}

TEST(Matrix44, RotorMatrix) {
  const CVector3 pos(1, 2, 3);
  C44Matrix m;
  m.SetRotorMatrix(&pos, 0, 0, 0);
  CVector3 p(4, 5, 6), out;
  m.Transform(&p, &out);
  // With all three angles zero, only the move by pos is left: (4, 5, 6) + (1, 2, 3) = (5, 7, 9).
  ExpectNear(out, 5, 7, 9);
  // The roll turns about the forward axis the opposite way to SetZRotation.
  const CVector3 origin;
  const double az = 0.3;
  m.SetRotorMatrix(&origin, 0, 0, az);
  const CVector3 x(1, 0, 0);
  m.Transform(&x, &out);
  ExpectNear(out, std::cos(az), -std::sin(az), 0);
  C44Matrix z;
  z.SetZRotation(az);
  z.Transform(&x, &out);
  ExpectNear(out, std::cos(az), std::sin(az), 0);
  // Scale first: the unit x goes to (2, 0, 0) before the yaw turns it to (0, 0, 2).
  m.SetRotorMatrixMul(&pos, 0, kPi / 2, 0, 2, 3, 4);
  // Only the x scale of 2 acts on the unit x, the y and z scales of 3 and 4 leave it alone, and
  // pos is added last: (0, 0, 2) + (1, 2, 3) = (1, 2, 5).
  m.Transform(&x, &out);
  ExpectNear(out, 1, 2, 3 + 2, 1e-12);
}

TEST(Plane3, InsideOnCornersAndEdgesOutsideJustBeyond) {
  CPlane3 t;
  const CVector3 a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
  t.Set(&a, &b, &c);
  // The corners, the midpoint of each edge and an inner point all count as inside, so the edges
  // are included.
  const CVector3 inside[] = {a, b, c, CVector3(5, 0, 0), CVector3(5, 5, 0), CVector3(0, 5, 0), CVector3(2, 2, 0)};
  for (const CVector3& q : inside) EXPECT_TRUE(t.IsInside(&q)) << q.x << "," << q.y;
  // Each of these lies 0.001 past one edge: (5.001, 5) has x + y = 10.001, beyond the long edge x
  // + y = 10.
  const CVector3 outside[] = {CVector3(5.001, 5, 0), CVector3(-0.001, 5, 0), CVector3(5, -0.001, 0)};
  for (const CVector3& q : outside) EXPECT_FALSE(t.IsInside(&q)) << q.x << "," << q.y;
  const CVector3 along(1, 1, 0);
  // A point in the triangle's plane z = 0 gives 0; (0, 0, 1), on the +z side, gives 1.
  EXPECT_EQ(t.WitchSide(&along), 0);
  const CVector3 front(0, 0, 1);
  EXPECT_EQ(t.WitchSide(&front), 1);
}

TEST(Plane3, HitToLine) {
  CPlane3 t;
  const CVector3 a(0, 0, 0), b(10, 0, 0), c(0, 10, 0);
  t.Set(&a, &b, &c);
  const CVector3 o(2, 3, 5), down(0, 0, -7), side(1, 0, 0), up(0, 0, 1);
  CVector3 out;
  EXPECT_TRUE(t.HitToLine(&out, &o, &down));
  // From (2, 3, 5), stepping by (0, 0, −7) reaches z = 0 after 5/7 of a step, at (2, 3, 0); a
  // direction along the plane or away from it finds nothing.
  ExpectNear(out, 2, 3, 0);
  EXPECT_FALSE(t.HitToLine(&out, &o, &side));
  EXPECT_FALSE(t.HitToLine(&out, &o, &up));
}

TEST(Vector3, GetSTSolvesOrReportsParallel) {
  const CVector3 a(1, 0, 0), b(0, 2, 0), c(3, 4, 9);
  double s = 9, t = 9;
  // The returned s = 3 and t = 2 give s·a + t·b = (3, 4, 0), which matches c in x and y only; c's
  // z of 9 plays no part.
  EXPECT_EQ(CVector3GetST(&s, &t, &a, &b, &c), 2);
  EXPECT_DOUBLE_EQ(s, 3);
  EXPECT_DOUBLE_EQ(t, 2);
  const CVector3 a2(2, 0, 0);
  // a and a2 point the same way, so no s and t exist; the call returns 0 and sets both to zero.
  EXPECT_EQ(CVector3GetST(&s, &t, &a, &a2, &c), 0);
  EXPECT_EQ(s, 0);
  EXPECT_EQ(t, 0);
}

}  // namespace
}  // namespace sarn
