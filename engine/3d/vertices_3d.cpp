/*
 * Keeps a growable array of CVertex3D and builds fixed primitives into it. Each builder calls
 * Clear, adds corners through the colour and uv form of Add (so each normal is the corner's
 * direction from the origin), then calls AddClose, which derives the cached long, short and flat
 * axes from GetBound. Mul, Move, Mirror, Rotate90, Normalize and Center change positions only;
 * they touch neither normals nor the cached axes. Pointers returned by Add point into the vector,
 * so a later Add can move them unless Reserve made room first.
 */
#include "engine/3d/vertices_3d.h"

#include <algorithm>
#include <cmath>

namespace sarn {

namespace {

constexpr TBpp32 kGrey{0xFF808080u};

}  // namespace

void CVertices3D::Clear() {
  items_.clear();
  // With no vertices there is no extent, so all three axes go back to -1.
  longAxis = shortAxis = flatAxis = -1;
}

void CVertices3D::Copy(const CVertices3D* src) {
  // Returning before the clear matters: clearing first would empty the source as well.
  if (src == this) return;
  items_.clear();
  // A null src leaves an empty list, and AddClose then sets every axis to -1.
  if (src) items_ = src->items_;
  AddClose();
}

void CVertices3D::Reserve(int n) {
  // Zero or negative counts are ignored.
  if (n > 0) items_.reserve(static_cast<size_t>(n));
}

CVertex3D* CVertices3D::Add() {
  items_.emplace_back();
  return &items_.back();
}

CVertex3D* CVertices3D::Add(const CVertex3D* v) {
  items_.push_back(*v);
  return &items_.back();
}

CVertex3D* CVertices3D::Add(double x, double y, double z, double nx, double ny, double nz, TBpp32 color, double u,
                            double v) {
  CVertex3D& p = items_.emplace_back();
  p.x = x;
  p.y = y;
  p.z = z;
  p.normal.Set(nx, ny, nz);
  p.color = color;
  p.u = u;
  p.v = v;
  return &p;
}

CVertex3D* CVertices3D::Add(double x, double y, double z, TBpp32 color, double u, double v) {
  CVector3 n(x, y, z);
  // Example: (3,0,4) gets the normal (0.6,0,0.8); at the origin SetSize leaves the normal zero.
  n.SetSize(1);
  return Add(x, y, z, n.x, n.y, n.z, color, u, v);
}

CVertex3D* CVertices3D::Add(double x, double y, double z) { return Add(x, y, z, kGrey, 0, 0); }

void CVertices3D::AddClose() {
  longAxis = shortAxis = flatAxis = -1;
  double x0, x1, y0, y1, z0, z1;
  // An empty list keeps every axis at -1.
  if (!GetBound(&x0, &x1, &y0, &y1, &z0, &z1)) return;
  const double ex = std::fabs(x1 - x0), ey = std::fabs(y1 - y0), ez = std::fabs(z1 - z0);
  // The comparisons are strict, so ties leave an axis unset; extents 10, 10, 2 give longAxis -1
  // but shortAxis 2.
  if (ex > ey && ex > ez) {
    longAxis = 0;
  } else if (ex < ey && ey > ez) {
    longAxis = 1;
  } else if (ex < ez && ey < ez) {
    longAxis = 2;
  }
  if (ex < ey && ex < ez) {
    shortAxis = 0;
  } else if (ex > ey && ey < ez) {
    shortAxis = 1;
  } else if (ex > ez && ey > ez) {
    shortAxis = 2;
  }
  // The later checks overwrite the earlier ones, so a box of one point gets flatAxis 2.
  if (ex == 0) flatAxis = 0;
  if (ey == 0) flatAxis = 1;
  if (ez == 0) flatAxis = 2;
}

bool CVertices3D::GetBound(double* xmin, double* xmax, double* ymin, double* ymax, double* zmin,
                           double* zmax) const {
  if (items_.empty()) return false;
  // Seeded from the first vertex, so no sentinel extremes are needed.
  double x0 = items_[0].x, x1 = x0, y0 = items_[0].y, y1 = y0, z0 = items_[0].z, z1 = z0;
  for (const CVertex3D& v : items_) {
    x0 = std::min(x0, v.x);
    x1 = std::max(x1, v.x);
    y0 = std::min(y0, v.y);
    y1 = std::max(y1, v.y);
    z0 = std::min(z0, v.z);
    z1 = std::max(z1, v.z);
  }
  *xmin = x0, *xmax = x1, *ymin = y0, *ymax = y1, *zmin = z0, *zmax = z1;
  return true;
}

bool CVertices3D::GetGravity(double* x, double* y, double* z) const {
  if (items_.empty()) return false;
  double sx = 0, sy = 0, sz = 0;
  for (const CVertex3D& v : items_) {
    sx += v.x;
    sy += v.y;
    sz += v.z;
  }
  const double n = static_cast<double>(items_.size());
  *x = sx / n, *y = sy / n, *z = sz / n;
  return true;
}

void CVertices3D::Normalize(double length) {
  double far = 0;
  // Squared distances are compared and one square root is taken at the end; far = 0 means every
  // vertex is at the origin, where scaling is skipped.
  for (const CVertex3D& v : items_) far = std::max(far, v.x * v.x + v.y * v.y + v.z * v.z);
  if (far == 0) return;
  // Example: the farthest vertex at (3,4,0) is 5 away; length 10 gives the scale 2 on every axis.
  Mul(length / std::sqrt(far), length / std::sqrt(far), length / std::sqrt(far));
}

void CVertices3D::Mul(double sx, double sy, double sz) {
  for (CVertex3D& v : items_) {
    v.x *= sx;
    v.y *= sy;
    v.z *= sz;
  }
}

void CVertices3D::Move(double dx, double dy, double dz) {
  for (CVertex3D& v : items_) {
    v.x += dx;
    v.y += dy;
    v.z += dz;
  }
}

void CVertices3D::Center() {
  double x, y, z;
  if (GetGravity(&x, &y, &z)) Move(-x, -y, -z);
}

void CVertices3D::Mirror(bool inX, bool inY, bool inZ) {
  double x0, x1, y0, y1, z0, z1;
  if (!GetBound(&x0, &x1, &y0, &y1, &z0, &z1)) return;
  for (CVertex3D& v : items_) {
    // Maps x0 to x1 and x1 to x0, so the bounding box is unchanged; with the box 2..10, x = 3
    // becomes 9.
    if (inX) v.x = x1 - (v.x - x0);
    if (inY) v.y = y1 - (v.y - y0);
    if (inZ) v.z = z1 - (v.z - z0);
  }
}

void CVertices3D::Rotate90(bool aboutX, bool aboutY, bool aboutZ) {
  // The sine is taken as exactly 1, so each pair uses v*c minus or plus the other coordinate;
  // about z, (1,0,0) becomes (c,1,0), leaving a residue of about 6e-17.
  constexpr double c = 6.123233995736766e-17;  // cos 90 degrees as a double
  for (CVertex3D& v : items_) {
    if (aboutX) {
      const double y = v.y * c - v.z, z = v.z * c + v.y;
      v.y = y, v.z = z;
    }
    if (aboutY) {
      const double x = v.x * c - v.z, z = v.z * c + v.x;
      v.x = x, v.z = z;
    }
    if (aboutZ) {
      const double x = v.x * c - v.y, y = v.y * c + v.x;
      v.x = x, v.y = y;
    }
  }
}

void CVertices3D::SetBox(double x, double y, double z, TBpp32 color) {
  // Half sizes centre x and z; y runs 0..y, so the box stands on the ground.
  const double a = x / 2, c = z / 2;
  SetBound(-a, a, 0, y, -c, c, color);
}

void CVertices3D::SetBound(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax,
                           TBpp32 color) {
  Clear();
  // The top face (ymax) comes first, then the bottom face, each in the corner order (xmin,zmax),
  // (xmax,zmax), (xmax,zmin), (xmin,zmin).
  Add(xmin, ymax, zmax, color, 0, 0);
  Add(xmax, ymax, zmax, color, 0, 0);
  Add(xmax, ymax, zmin, color, 0, 0);
  Add(xmin, ymax, zmin, color, 0, 0);
  Add(xmin, ymin, zmax, color, 0, 0);
  Add(xmax, ymin, zmax, color, 0, 0);
  Add(xmax, ymin, zmin, color, 0, 0);
  Add(xmin, ymin, zmin, color, 0, 0);
  AddClose();
}

void CVertices3D::SetPlaneXZ(double x, double z, int nx, int nz, TBpp32 color) {
  Clear();
  // Both counts are at least 1, so x / nx and z / nz never divide by zero; e.g. x = 100, nx = 4
  // puts the columns at -50, -25, 0, 25, 50.
  nx = ClampCount3D(nx);
  nz = ClampCount3D(nz);
  // The exact vertex count, at most 1025 x 1025.
  Reserve((nx + 1) * (nz + 1));
  for (int j = 0; j <= nz; ++j) {
    for (int i = 0; i <= nx; ++i) Add((x / nx) * i - x / 2, 0, (z / nz) * j - z / 2, color, 0, 0);
  }
  AddClose();
}

void CVertices3D::SetRoof(double x, double y, double z, double m, TBpp32 color) {
  Clear();
  // r = (0.5 - m) z places the ridge: m = 0 at +z/2, m = 0.5 at the centre, m = 1 at -z/2; e.g. z
  // = 200 and m = 0.25 give r = 50.
  const double a = x / 2, r = (0.5 - m) * z;
  // The two ridge ends come first, then the four eave corners at y = 0.
  Add(-a, y, r, color, 0, 0);
  Add(a, y, r, color, 0, 0);
  Add(-a, 0, -z / 2, color, 0, 0);
  Add(a, 0, -z / 2, color, 0, 0);
  Add(-a, 0, z / 2, color, 0, 0);
  Add(a, 0, z / 2, color, 0, 0);
  AddClose();
}

void CVertices3D::SetStairway(double x, double rise, double run, int n, TBpp32 color) {
  Clear();
  const double a = x / 2;
  // Only the upper end is capped here; n <= 0 adds no steps and leaves an empty list with axes -1.
  n = std::min(n, 1024);
  if (n > 0) Reserve(8 * n);
  for (int k = 0; k < n; ++k) {
    // Example: rise 20 and run 30 at k = 0 give a riser at z = 0 from y 0 to 20 and a tread at y =
    // 20 from z 0 to 30.
    const double y0 = k * rise, y1 = (k + 1) * rise, z0 = k * run, z1 = (k + 1) * run;
    // Each step adds eight vertices: the four riser corners at z0, then the four tread corners at
    // y1.
    Add(-a, y1, z0, color, 0, 0);
    Add(a, y1, z0, color, 0, 0);
    Add(a, y0, z0, color, 0, 0);
    Add(-a, y0, z0, color, 0, 0);
    Add(-a, y1, z1, color, 0, 0);
    Add(a, y1, z1, color, 0, 0);
    Add(a, y1, z0, color, 0, 0);
    Add(-a, y1, z0, color, 0, 0);
  }
  AddClose();
}

}  // namespace sarn
