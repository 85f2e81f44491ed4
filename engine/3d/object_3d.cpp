/*
 * Builds and places the geometry of one scene primitive. Each Set operation stores the kind's
 * parameters, sets type and calls Refresh. Refresh clears both lists, regenerates vertices and
 * faces from those parameters, then computes face normals. Imported meshes and cameras bypass
 * Refresh: a mesh keeps lists copied from the caller and derives per-axis scales from their
 * bounds, while a camera keeps whatever lists it had. SetBottom measures the current lists through
 * the object's rotations and, for a mesh, its scale.
 */
#include "engine/3d/object_3d.h"

#include <algorithm>

#include "engine/3d/matrix44.h"

namespace sarn {

void CObject3D::Copy(const CObject3D* src) {
  // On a self-copy, Refresh would clear the very lists that are then copied from; null has nothing
  // to copy.
  if (!src || src == this) return;
  type = src->type;
  camera = src->camera;
  box = src->box;
  plane = src->plane;
  roof = src->roof;
  stairway = src->stairway;
  obj = src->obj;
  name = src->name;
  px = src->px, py = src->py, pz = src->pz;
  ry = src->ry, rx = src->rx, rz = src->rz;
  billboard = src->billboard;
  divlong = src->divlong;
  divshort = src->divshort;
  color = src->color;
  visible = src->visible;
  // Refresh runs once every parameter is in place, so the rebuilt geometry uses src's sizes and
  // colour. For a mesh it clears the lists, which is why they are copied only afterwards.
  Refresh();
  if (type == kPrimitive3DObj) {
    vertices.Copy(&src->vertices);
    mesh.Copy(&src->mesh);
  }
}

void CObject3D::Refresh() {
  // Both lists are emptied first, so the camera, mesh and none kinds end with empty lists after a
  // Refresh.
  vertices.Clear();
  mesh.Clear();
  switch (type) {
    case kPrimitive3DBox:
      vertices.SetBox(box.x, box.y, box.z, color);
      mesh.SetBox4();
      break;
    case kPrimitive3DPlaneXZ:
      vertices.SetPlaneXZ(plane.x, plane.z, plane.nx, plane.nz, color);
      mesh.SetPlane4(plane.nx, plane.nz);
      break;
    case kPrimitive3DRoof:
      vertices.SetRoof(roof.x, roof.y, roof.z, roof.m, color);
      mesh.SetRoof();
      break;
    case kPrimitive3DStairway:
      vertices.SetStairway(stairway.x, stairway.y, stairway.z, stairway.n, color);
      mesh.SetStairway(stairway.n);
      break;
    default:
      break;
  }
  // Face normals come from the freshly built vertices, so this must follow the switch.
  mesh.SetFaceNormal(&vertices);
}

void CObject3D::SetBox(double x, double y, double z) {
  box.x = x, box.y = y, box.z = z;
  type = kPrimitive3DBox;
  Refresh();
}

void CObject3D::SetPlaneXZ(double x, double z, int nx, int nz) {
  plane.x = x, plane.z = z;
  // The grid counts pass through ClampCount3D before they reach both plane generators.
  plane.nx = ClampCount3D(nx);
  plane.nz = ClampCount3D(nz);
  type = kPrimitive3DPlaneXZ;
  Refresh();
}

void CObject3D::SetRoof(double x, double y, double z, double m) {
  roof.x = x, roof.y = y, roof.z = z, roof.m = m;
  type = kPrimitive3DRoof;
  Refresh();
}

void CObject3D::SetStairway(double x, double y, double z, int n) {
  stairway.x = x, stairway.y = y, stairway.z = z;
  // Only the upper end is capped: 5000 steps become 1024, while zero or negative counts pass
  // through to the generators.
  stairway.n = std::min(n, 1024);
  type = kPrimitive3DStairway;
  Refresh();
}

void CObject3D::SetCamera(const CCamera3D* c) {
  camera.ax = c->aim.x;
  camera.ay = c->aim.y;
  camera.az = c->aim.z;
  camera.distance = c->distance;
  camera.rx = c->rx;
  camera.ry = c->ry;
  camera.rz = c->rz;
  camera.angle = c->angle;
  // Storing a camera always clears the default flag; the list's SetDefaultCamera sets it again
  // where needed.
  camera.defaultCamera = false;
  type = kPrimitive3DCamera;
}

void CObject3D::SetObj(const CVertices3D* v, const CMesh3D* m, double x, double y, double z) {
  vertices.Copy(v);
  mesh.Copy(m);
  double b[6] = {0, 0, 0, 0, 0, 0};
  // When GetBound reports false, all bounds stay zero, so UpdateScale keeps scale 1 on every axis.
  if (vertices.GetBound(&b[0], &b[1], &b[2], &b[3], &b[4], &b[5])) {
    obj.xmin = b[0], obj.xmax = b[1], obj.ymin = b[2], obj.ymax = b[3], obj.zmin = b[4], obj.zmax = b[5];
  } else {
    obj.xmin = obj.xmax = obj.ymin = obj.ymax = obj.zmin = obj.zmax = 0;
  }
  SetObj(x, y, z);
}

void CObject3D::SetObj(double x, double y, double z) {
  obj.x = x, obj.y = y, obj.z = z;
  UpdateScale();
  // The lists are not rebuilt. The mesh stays in file units, and the scale is applied by the
  // matrices that place it.
  type = kPrimitive3DObj;
}

void CObject3D::UpdateScale() {
  // A model flat along an axis has nothing to scale there: keep it at 1 rather than
  // divide by zero.
  auto scale = [](double target, double lo, double hi) {
    const double extent = hi - lo;
    return extent != 0 ? target / extent : 1.0;
  };
  // For bounds -50 .. 50 and a target of 200, the extent is 100 and sx becomes 2.
  obj.sx = scale(obj.x, obj.xmin, obj.xmax);
  obj.sy = scale(obj.y, obj.ymin, obj.ymax);
  obj.sz = scale(obj.z, obj.zmin, obj.zmax);
}

void CObject3D::SetBound(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax) {
  vertices.Clear();
  mesh.Clear();
  vertices.SetBound(xmin, xmax, ymin, ymax, zmin, zmax, color);
  mesh.SetBox4();
  // There is no Refresh here, so a later Refresh (for instance through Copy) rebuilds from the
  // unchanged box sizes and replaces these bounds.
  type = kPrimitive3DBox;
}

void CObject3D::SetBottom(double y) {
  C44Matrix mat;
  const CVector3 origin;
  if (type == kPrimitive3DObj) {
    // The matrix is built at the origin with no translation, so each q.y is a height relative to
    // py. Meshes include their per-axis scale, as in the scene.
    mat.SetRotorMatrixMul(&origin, rx, ry, rz, obj.sx, obj.sy, obj.sz);
  } else {
    mat.SetRotorMatrix(&origin, rx, ry, rz);
  }
  double low = 0;
  bool visited = false;
  for (int f = 0; f < mesh.Count(); ++f) {
    const CFace3D* face = mesh.Face(f);
    for (int i = 0; i < face->n && i < 4; ++i) {
      const CVertex3D* v = vertices.Vertex(face->indices[i]);
      if (!v) continue;
      const CVector3 p(v->x, v->y, v->z);
      CVector3 q;
      mat.Transform(&p, &q);
      // Corners are reached through the faces, so shared vertices are measured more than once, and
      // vertices used by no face are not measured.
      if (!visited || q.y < low) low = q.y;
      visited = true;
    }
  }
  // Nothing measured: the object keeps its height rather than falling a billion
  // centimetres.
  if (visited) py = y - low;
}

}  // namespace sarn
