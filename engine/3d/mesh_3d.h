#pragma once
// The face list of a 3D object: triangles and quads indexing its vertex list, with
// the face builders of the fixed primitives. A face's normal is (B - A) x (C - B) of
// its first three vertices, scaled to length 1; the builders wind their faces so that
// it points out of the solid (a plane's faces point down).

#include <vector>

#include "engine/3d/vector3.h"

namespace sarn {

class CVertices3D;

struct CFace3D {
  int n = 0;              // 3 or 4
  int indices[4] = {};    // only the first n count
  CVector3 normal;        // zero until SetFaceNormal
};

class CMesh3D {
 public:
  int Count() const { return static_cast<int>(items_.size()); }
  // Face i, or null for an index outside the list.
  CFace3D* Face(int i) { return i >= 0 && i < Count() ? &items_[i] : nullptr; }
  const CFace3D* Face(int i) const { return i >= 0 && i < Count() ? &items_[i] : nullptr; }
  const CFace3D* Data() const { return items_.data(); }

  void Clear() { items_.clear(); }
  void Copy(const CMesh3D* src);
  void Reserve(int n);

  CFace3D* Add();
  CFace3D* Add(const CFace3D* f);
  CFace3D* Add(int a, int b, int c);
  CFace3D* Add(int a, int b, int c, int d);

  // Face builders matching the vertex builders of CVertices3D.
  void SetBox3();
  void SetBox4();
  void SetPlane4(int nx, int nz);
  void SetRoof();
  void SetStairway(int n);

  // Every face normal from the vertex list; a face naming a vertex outside the list,
  // or a degenerate one, gets a zero normal.
  void SetFaceNormal(const CVertices3D* vertices);
  // Reverses the winding of every face (normals are left as they are).
  void Inverse();

  // True when every face has 3 or 4 indices, all within 0 .. vertexCount - 1.
  bool IndicesValid(int vertexCount) const;

 private:
  std::vector<CFace3D> items_;
};

}  // namespace sarn
