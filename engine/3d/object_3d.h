#pragma once
// One primitive of a 3D guide: the ground stage, a plane, box, roof or stairway, an
// imported mesh or a saved camera. The kind's Set operation stores its parameters
// and rebuilds the vertex and face lists (Refresh); position and rotations place it
// in the world (y up, ground y = 0, centimetres, radians).

#include <cstdint>
#include <string>

#include "engine/3d/camera_3d.h"
#include "engine/3d/mesh_3d.h"
#include "engine/3d/vertices_3d.h"
#include "engine/raster/pixel.h"

namespace sarn {

// The kind of an object.
using TPrimitive3D = int32_t;
constexpr TPrimitive3D kPrimitive3DNone = 0;
constexpr TPrimitive3D kPrimitive3DCamera = 1;
constexpr TPrimitive3D kPrimitive3DBox = 2;
constexpr TPrimitive3D kPrimitive3DPlaneXZ = 3;  // the ground stage when `stage` is set
constexpr TPrimitive3D kPrimitive3DRoof = 4;
constexpr TPrimitive3D kPrimitive3DStairway = 5;
constexpr TPrimitive3D kPrimitive3DUnused = 6;
constexpr TPrimitive3D kPrimitive3DObj = 7;  // imported mesh
constexpr int kPrimitive3DKinds = 7;         // kinds 1 .. 7, the list's counters

struct TPrimitive3DBox {
  double x = 0;  // along X
  double y = 0;  // height
  double z = 0;  // along Z
};

struct TPrimitive3DPlaneXZ {
  double x = 0;
  double z = 0;
  int32_t nx = 1;  // grid divisions along X and Z (1 and 1: one quad)
  int32_t nz = 1;
  bool stage = false;  // this plane is the scene's ground
};

struct TPrimitive3DRoof {
  double x = 0;
  double y = 0;    // ridge height
  double z = 0;
  double m = 0.5;  // ridge position across the depth (0.5 the middle)
};

struct TPrimitive3DStairway {
  double x = 0;  // width
  double y = 0;  // rise of one step
  double z = 0;  // run of one step
  int32_t n = 0;  // steps
};

struct TPrimitive3DObj {
  // Bounds of the imported vertices, in the file's own units.
  double xmin = 0, xmax = 0, ymin = 0, ymax = 0, zmin = 0, zmax = 0;
  // Target size in centimetres, and the per-axis scale target / extent.
  double x = 0, y = 0, z = 0;
  double sx = 1, sy = 1, sz = 1;
};

class CObject3D {
 public:
  TPrimitive3D type = kPrimitive3DNone;
  TPrimitive3DCamera camera;
  TPrimitive3DBox box;
  TPrimitive3DPlaneXZ plane;
  TPrimitive3DRoof roof;
  TPrimitive3DStairway stairway;
  TPrimitive3DObj obj;
  TBpp32 color{0xFFFF0000u};
  bool visible = true;
  CVertices3D vertices;
  CMesh3D mesh;
  std::u16string name;
  double px = 0, py = 0, pz = 0;  // position: the object's origin in the world
  double ry = 0;                  // about Y
  double rx = 0;                  // about X
  double rz = 0;                  // roll about the object's own forward axis
  bool billboard = false;         // turns with the camera's yaw in place of ry
  int32_t divlong = 1;            // division lines: parts of a face's long side
  int32_t divshort = 1;           // and of its short side

  CVector3 Position() const { return CVector3(px, py, pz); }

  // Copies every field of src (nothing for null), then Refresh; an imported mesh
  // takes src's vertex and face lists.
  void Copy(const CObject3D* src);
  // Rebuilds vertices and faces from the kind's parameters in the current colour.
  void Refresh();
  void SetBox(double x, double y, double z);
  // Leaves `stage` as it was.
  void SetPlaneXZ(double x, double z, int nx, int nz);
  void SetRoof(double x, double y, double z, double m);
  void SetStairway(double x, double y, double z, int n);
  // A saved viewpoint; clears defaultCamera. Vertices and faces stay as they were.
  void SetCamera(const CCamera3D* c);
  // An imported mesh: copies the lists, takes their bounds and scales them to the
  // target size (an axis of extent 0 keeps scale 1).
  void SetObj(const CVertices3D* v, const CMesh3D* m, double x, double y, double z);
  // A new target size, scaled from the stored bounds.
  void SetObj(double x, double y, double z);
  // A box of the given bounds (box sizes unchanged, no face normals).
  void SetBound(double xmin, double xmax, double ymin, double ymax, double zmin, double zmax);
  // Moves the object vertically so that its lowest vertex lies at height y; nothing
  // when it has no vertex to measure.
  void SetBottom(double y);
  void MovePos(double dx, double dz) { px += dx, pz += dz; }
  void MoveY(double dy) { py += dy; }

  bool IsStage() const { return type == kPrimitive3DPlaneXZ && plane.stage; }
  bool CanDelete() const { return !IsStage(); }
  bool CanMove() const { return !IsStage() && type != kPrimitive3DCamera; }

 private:
  void UpdateScale();
};

}  // namespace sarn
