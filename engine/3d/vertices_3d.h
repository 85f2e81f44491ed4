#pragma once
// The vertex list of a 3D object, with the builders of the fixed primitives (box,
// plane, roof, stairway, bounding box) and three cached axes of its bounding box
// that the scene uses to place division lines on square faces.
//
// Axis numbers: 0 x, 1 y, 2 z, -1 none. The Add forms leave the cached axes alone;
// a run of Add calls ends with AddClose (the builders and Copy do so themselves).

#include <vector>

#include "engine/3d/vector3.h"
#include "engine/raster/pixel.h"

namespace sarn {

struct CVertex3D {
  double x = 0;
  double y = 0;
  double z = 0;
  CVector3 normal;
  TBpp32 color{0xFF000000u};
  double u = 0;  // texture coordinates: carried, never read
  double v = 0;
};

class CVertices3D {
 public:
  // The axis along which the bounding box is strictly longer (shorter) than along
  // both others; the axis of extent exactly 0 (the highest such). -1 when none.
  int longAxis = -1;
  int shortAxis = -1;
  int flatAxis = -1;

  int Count() const { return static_cast<int>(items_.size()); }
  // Vertex i, or null for an index outside the list.
  CVertex3D* Vertex(int i) { return i >= 0 && i < Count() ? &items_[i] : nullptr; }
  const CVertex3D* Vertex(int i) const { return i >= 0 && i < Count() ? &items_[i] : nullptr; }
  // The whole array, for loops over every vertex.
  const CVertex3D* Data() const { return items_.data(); }

  // Empties the list (keeping its storage); cached axes -1.
  void Clear();
  // A copy of every vertex of src, then AddClose. Copying a list onto itself is a no-op.
  void Copy(const CVertices3D* src);
  void Reserve(int n);

  // Default vertex: origin, zero normal, opaque black.
  CVertex3D* Add();
  CVertex3D* Add(const CVertex3D* v);
  CVertex3D* Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color, double u, double v);
  // The normal is the position scaled to length 1 (zero at the origin).
  CVertex3D* Add(double x, double y, double z, TBpp32 color, double u, double v);
  // The same in opaque grey: the form of the model and document readers.
  CVertex3D* Add(double x, double y, double z);

  // Recomputes the cached axes from the bounding box.
  void AddClose();
  // The bounding box of every position; false, nothing written, for an empty list.
  bool GetBound(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin, double* zmax) const;
  // The mean position; false, nothing written, for an empty list.
  bool GetGravity(double* x, double* y, double* z) const;
  // Scales about the origin so that the farthest vertex lies at `length`.
  void Normalize(double length);
  void Mul(double sx, double sy, double sz);
  void Move(double dx, double dy, double dz);
  // Moves the mean position to the origin.
  void Center();
  // Mirrors the positions inside the bounding box on each flagged axis.
  void Mirror(bool inX, bool inY, bool inZ);
  // Quarter turns of every position about the origin, about x, then y, then z.
  void Rotate90(bool aboutX, bool aboutY, bool aboutZ);

  // Primitive builders: the list is emptied, filled, then AddClose. Sizes are
  // centimetres; the solids stand on y = 0, centred on x (and z, but the stairway).
  void SetBox(double x, double y, double z, TBpp32 color);
  // A grid of (nx + 1) x (nz + 1) vertices centred on the origin at y = 0.
  void SetPlaneXZ(double x, double z, int nx, int nz, TBpp32 color);
  // Gable roof, ridge along x at height y; m places the ridge across the depth.
  void SetRoof(double x, double y, double z, double m, TBpp32 color);
  // n steps of the given rise and run, climbing toward +z from z = 0.
  void SetStairway(double x, double rise, double run, int n, TBpp32 color);
  // The eight corners of a box, in the order of SetBox.
  void SetBound(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax, TBpp32 color);

 private:
  std::vector<CVertex3D> items_;
};

// Step, grid and division counts from any source are held to 1 .. 1024.
inline int ClampCount3D(int n) { return n < 1 ? 1 : (n > 1024 ? 1024 : n); }

}  // namespace sarn
