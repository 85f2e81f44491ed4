/*
 * Keeps a mesh's faces in a vector and appends to it through the Add overloads. Each overload
 * returns a pointer into that vector, which a later Add may invalidate when the vector grows;
 * Reserve limits regrowth for the builders that know their count. Every builder clears the list
 * first and then appends faces from fixed index patterns. SetFaceNormal reads positions from a
 * separate vertex list, so it has to run after those vertices are in place.
 */
#include "engine/3d/mesh_3d.h"

#include <algorithm>
#include <utility>

#include "engine/3d/vertices_3d.h"

namespace sarn {

void CMesh3D::Copy(const CMesh3D* src) {
  // Without this guard, clearing first would empty the source before it is copied.
  if (src == this) return;
  items_.clear();
  if (src) items_ = src->items_;
}

void CMesh3D::Reserve(int n) {
  // Zero and negative counts are ignored; a negative value would turn into a huge size_t.
  if (n > 0) items_.reserve(static_cast<size_t>(n));
}

// A face with n = 0, which IndicesValid rejects until it is filled in.
CFace3D* CMesh3D::Add() { return &items_.emplace_back(); }

CFace3D* CMesh3D::Add(const CFace3D* f) {
  items_.push_back(*f);
  return &items_.back();
}

CFace3D* CMesh3D::Add(int a, int b, int c) {
  CFace3D& f = items_.emplace_back();
  f.n = 3;
  f.indices[0] = a;
  f.indices[1] = b;
  f.indices[2] = c;
  return &f;
}

CFace3D* CMesh3D::Add(int a, int b, int c, int d) {
  CFace3D& f = items_.emplace_back();
  f.n = 4;
  f.indices[0] = a;
  f.indices[1] = b;
  f.indices[2] = c;
  f.indices[3] = d;
  return &f;
}

void CMesh3D::SetBox3() {
  Clear();
  static constexpr int kTri[12][3] = {{0, 1, 2}, {2, 3, 0}, {1, 5, 6}, {6, 2, 1}, {3, 2, 6}, {6, 7, 3},
                                      {3, 7, 4}, {4, 0, 3}, {1, 0, 4}, {4, 5, 1}, {4, 7, 6}, {6, 5, 4}};
  // Twelve triangles, two per side, following the same six sides as SetBox4.
  for (const auto& t : kTri) Add(t[0], t[1], t[2]);
}

void CMesh3D::SetBox4() {
  Clear();
  static constexpr int kQuad[6][4] = {{0, 1, 2, 3}, {1, 5, 6, 2}, {3, 2, 6, 7},
                                      {3, 7, 4, 0}, {1, 0, 4, 5}, {4, 7, 6, 5}};
  for (const auto& q : kQuad) Add(q[0], q[1], q[2], q[3]);
}

void CMesh3D::SetPlane4(int nx, int nz) {
  Clear();
  nx = ClampCount3D(nx);
  nz = ClampCount3D(nz);
  Reserve(nx * nz);
  for (int j = 0; j < nz; ++j) {
    for (int i = 0; i < nx; ++i) {
      // Each row of the grid holds nx + 1 vertices. For nx = 2 the cell i = 1, j = 0 has k = 1 and
      // gives the quad (1, 2, 5, 4).
      const int k = j * (nx + 1) + i;
      Add(k, k + 1, k + nx + 2, k + nx + 1);
    }
  }
}

void CMesh3D::SetRoof() {
  Clear();
  Add(0, 1, 3, 2);
  Add(2, 3, 5, 4);
  Add(1, 0, 4, 5);
  Add(0, 2, 4);
  Add(1, 5, 3);
}

void CMesh3D::SetStairway(int n) {
  Clear();
  // Step k owns vertices 8k to 8k + 7 and contributes two quads.
  n = std::min(n, 1024);
  if (n > 0) Reserve(2 * n);
  for (int k = 0; k < n; ++k) {
    Add(8 * k, 8 * k + 1, 8 * k + 2, 8 * k + 3);
    Add(8 * k + 4, 8 * k + 5, 8 * k + 6, 8 * k + 7);
  }
}

void CMesh3D::SetFaceNormal(const CVertices3D* vertices) {
  for (CFace3D& f : items_) {
    f.normal.Set(0, 0, 0);
    // A face with fewer than 3 indices keeps a zero normal.
    if (f.n < 3) continue;
    const CVertex3D* a = vertices->Vertex(f.indices[0]);
    const CVertex3D* b = vertices->Vertex(f.indices[1]);
    const CVertex3D* c = vertices->Vertex(f.indices[2]);
    if (!a || !b || !c) continue;
    const CVector3 pa(a->x, a->y, a->z), pb(b->x, b->y, b->z), pc(c->x, c->y, c->z);
    f.normal.CrossProduct(&pa, &pb, &pc);
    f.normal.SetSize(1);
  }
}

void CMesh3D::Inverse() {
  for (CFace3D& f : items_) {
    if (f.n == 4) {
      // (a, b, c, d) becomes (a, d, c, b), and a triangle (a, b, c) becomes (c, b, a).
      std::swap(f.indices[1], f.indices[3]);
    } else if (f.n == 3) {
      std::swap(f.indices[0], f.indices[2]);
    }
  }
}

bool CMesh3D::IndicesValid(int vertexCount) const {
  for (const CFace3D& f : items_) {
    if (f.n != 3 && f.n != 4) return false;
    for (int i = 0; i < f.n; ++i) {
      if (f.indices[i] < 0 || f.indices[i] >= vertexCount) return false;
    }
  }
  return true;
}

}  // namespace sarn
