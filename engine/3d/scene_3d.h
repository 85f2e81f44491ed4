#pragma once
// A 3D guide drawn as perspective line art: the camera, the bound object list, the
// projection onto a screen rectangle, the rasteriser (edges, division lines, axis
// labels, the horizon, ground shadows), the perspective guides of the current
// primitive that the stroke snap follows, and picking.
//
// Camera space has the camera at the origin looking along +z, x right, y up; screen
// space is the target image's pixel grid, y down. Nothing is drawn or picked while
// no list is bound. Drawing and picking rewrite the projection state, so one scene
// serves one caller at a time.

#include <vector>

#include "engine/3d/camera_3d.h"
#include "engine/3d/matrix44.h"
#include "engine/3d/objects_3d_list.h"
#include "engine/raster/image32.h"
#include "engine/raster/rect.h"
#include "engine/raster/vector2.h"

namespace sarn {

// A 2D segment of the screen.
struct TSnapLine3D {
  double x1 = 0, y1 = 0, x2 = 0, y2 = 0;
};

class CScene3D {
 public:
  CCamera3D camera;
  CObjects3DList* list = nullptr;       // bound, not owned
  CImage32* axisImage[3] = {};          // X, Y, Z labels drawn on blue; not owned
  std::vector<TSnapLine3D> snapLines;   // always empty: kept for the stroke snap
  std::vector<CVector2<double>> vanishPoints;
  std::vector<double> parallelAngles;
  bool collectGuides = true;  // Rasterlize refills the guide lists
  bool fadeOthers = false;    // primitives but the current one lightened
  double nearClip = 2.0;      // the near plane z = nearClip
  bool culling = false;       // skip back faces of boxes, roofs and meshes
  bool shadowing = true;      // draw shadows into the shadow image
  // Projection state of the last projecting call.
  NRECT showRect{0, 0, 640, 480};
  double scale = 0;   // pixels per projected unit: the rectangle's diagonal
  double focal = 1.0; // cotangent of half the angle of view
  double roll = 0;

  CScene3D() = default;
  CScene3D(const CScene3D&) = delete;
  CScene3D& operator=(const CScene3D&) = delete;

  // Takes src's camera, culling and shadowing.
  void Copy(const CScene3D* src);
  // Binds the list (null unbinds).
  void Initialize(CObjects3DList* objects) { list = objects; }

  void SetShowRect(const NRECT* rect);
  // Projects a camera-space point; a point at z = 0 lands on the rectangle's centre.
  void ToScreen(const CVector3* p, CVector2<double>* out) const;
  // Clips the segment to z >= nearClip in place; false when nothing is left.
  bool NearClip(CVector3* a, CVector3* b) const;
  // A camera-space segment: clipped, projected, drawn (kind 1 one pixel, 2 two).
  void DrawLine3D(CImage32* image, const CVector3* a, const CVector3* b, TBpp32 colour, int kind) const;
  void DrawLine2D(CImage32* image, const CVector2<double>& p, const CVector2<double>& q, TBpp32 colour,
                  int kind) const;
  // count - 1 lines from edge a0-a1 to edge b0-b1, every tenth one darker.
  void DrawLineDiv(CImage32* image, const CVector3* a0, const CVector3* a1, const CVector3* b0, const CVector3* b1,
                   TBpp32 colour, int count) const;
  // The label of axis 0, 1 or 2 at the midpoint of a-b.
  void DrawXYZ(CImage32* image, const CVector3* a, const CVector3* b, int axis) const;
  // A solid polygon of n camera-space points; nothing when any lies before the near plane.
  void FillShadow(CImage32* image, const CVector3* points, int n, TBpp32 colour) const;

  void Object2WorldMatrix(const CObject3D* object, C44Matrix* out) const;
  void World2CameraMatrix(C44Matrix* out) const;
  void FaceNormalMatrix(const CObject3D* object, C44Matrix* out) const;
  static int GetAxis(const CVector3* a, const CVector3* b);
  static int OtherAxis(int i, int j);

  void RasterlizeObject(CImage32* image, const NRECT* rect, const CObject3D* object, bool selected);
  void RasterlizeShadow(CImage32* shadowImage, const NRECT* rect, const CObject3D* object, bool selected);
  // The whole scene; neither image is cleared. shadowImage may be null.
  void Rasterlize(CImage32* image, CImage32* shadowImage, const NRECT* rect);
  // The object under (x, y): the nearest face holding the point, else the stage; -1
  // with no list or no stage. Cameras and hidden objects are never picked.
  int ObjectIndex(const NRECT* rect, int x, int y);

 private:
  // The object's vertices in camera space and on screen, once per object and call.
  void TransformVertices(const CObject3D* object, const C44Matrix* objectToCamera);
  void DrawEdge(CImage32* image, int i, int j, TBpp32 colour, int kind) const;
  void CollectGuides(const CVector2<double>* p);

  // Scratch of the shadow polygons, kept between calls.
  mutable std::vector<CVector2<double>> shadowPoints_;
  mutable std::vector<CVector2<double>> shadowSpare_;
  std::vector<CVector3> shadowVertices_;
  std::vector<CVector3> cameraPoints_;
  std::vector<CVector2<double>> screenPoints_;
};

}  // namespace sarn
