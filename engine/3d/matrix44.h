#pragma once
// A 4 x 4 matrix of doubles applied to row vectors: p' = [x y z 1] M, so the product
// A B applies A first. Element (row r, column c) is m[4r + c]; rows 0 to 2 are the
// images of the axes, row 3 the translation, column 3 is (0, 0, 0, 1) in every matrix
// built here. Products and transforms work through temporaries, so a result may be
// one of the operands.

#include "engine/3d/vector3.h"

namespace sarn {

struct C44Matrix {
  double m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

  void Initialize();
  void Set(const C44Matrix* src);
  // Identity with the translation (x, y, z).
  void SetMove(double x, double y, double z);
  // Overwrites the translation only.
  void AddMove(double x, double y, double z);
  // Scale matrix.
  void SetMul(double sx, double sy, double sz);
  void SetXRotation(double a);
  void SetYRotation(double a);
  void SetZRotation(double a);
  // Rotation by a about the unit axis (ax, ay, az); about z it turns the opposite
  // way to SetZRotation.
  void SetRotation(double ax, double ay, double az, double a);
  // this = a b.
  void GetMul(const C44Matrix* a, const C44Matrix* b);
  // dst = [src 1] M, and without the translation.
  void Transform(const CVector3* src, CVector3* dst) const;
  void RotTransform(const CVector3* src, CVector3* dst) const;
  // Object to world: about world X by ax, world Y by ay, then about the object's own
  // forward axis by az, then the translation pos. The Mul form scales per axis first.
  void SetRotorMatrix(const CVector3* pos, double ax, double ay, double az);
  void SetRotorMatrixMul(const CVector3* pos, double ax, double ay, double az, double sx, double sy, double sz);
  // Flattens onto the ground y = 0 (shadows); mirrors in the ground.
  void SetShadowMatrix();
  void SetSpecularMatrix();
  // Scales each column of the 3 x 3 block to length 1 (columns of length 0 stay).
  void Normalize();
};

}  // namespace sarn
