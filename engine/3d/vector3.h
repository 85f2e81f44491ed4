#pragma once
// A point or direction of 3D space: three doubles. World space has y up and the
// ground at y = 0. Operations change the vector in place unless they return a value;
// vector arguments are pointers and may be this vector itself.

namespace sarn {

struct CVector3 {
  double x = 0;
  double y = 0;
  double z = 0;

  constexpr CVector3() = default;
  constexpr CVector3(double px, double py, double pz) : x(px), y(py), z(pz) {}
  explicit CVector3(const CVector3* v) : x(v->x), y(v->y), z(v->z) {}

  void Set(const CVector3* v) { x = v->x, y = v->y, z = v->z; }
  void Set(double px, double py, double pz) { x = px, y = py, z = pz; }
  void Add(const CVector3* v) { x += v->x, y += v->y, z += v->z; }
  void Sub(const CVector3* v) { x -= v->x, y -= v->y, z -= v->z; }
  void Mul(double s) { x *= s, y *= s, z *= s; }
  void Inverse() { x = -x, y = -y, z = -z; }
  double DotProduct(const CVector3* v) const { return x * v->x + y * v->y + z * v->z; }
  double Sqr() const { return x * x + y * y + z * z; }
  double Size() const;
  // Length of v - this.
  double Distance(const CVector3* v) const;

  // this = a x b.
  void CrossProduct(const CVector3* a, const CVector3* b);
  // this = (b - a) x (c - b): the (unnormalised) normal of the triangle a, b, c.
  void CrossProduct(const CVector3* a, const CVector3* b, const CVector3* c);
  // this = v - 2 (n . v) n; n must have length 1.
  void GetRefrect(const CVector3* v, const CVector3* n);
  // Scales to the given length; a zero vector stays zero.
  void SetSize(double len);

  // The point where the ray o + t d (t > 0) meets the plane through p with normal n.
  // False, this unchanged, for a ray parallel to the plane or one that starts on or
  // beyond it. Neither n nor d needs length 1.
  bool GetPlaneIntersect(const CVector3* p, const CVector3* n, const CVector3* o, const CVector3* d);

  // Turns about the world axes by a radians (the senses every rotation matrix shares).
  void RotateArroundX(double a);
  void RotateArroundY(double a);
  void RotateArroundZ(double a);

  constexpr bool operator==(const CVector3&) const = default;
};

// Solves c = s a + t b in the x-y plane (z ignored). Returns the determinant; when
// it is 0 nothing is solved and s = t = 0.
double CVector3GetST(double* s, double* t, const CVector3* a, const CVector3* b, const CVector3* c);

}  // namespace sarn
