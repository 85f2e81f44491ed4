#pragma once
// The handle states of one canvas: what lies under the pointer among the vector
// objects and materials of the active layer and the floating transform's box, and
// which handle drag runs. The hub owns one of each; the hit tests refresh them on
// hover and at the press, the release ends their operations.

#include <cstdint>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

class CMangaEvent;

class CAnchorInfo {
 public:
  int32_t layer = -1;                         // layer index of the hit object
  int32_t object = -1;                        // object index recorded for the hit
  int32_t vertex = -1;                        // handle index on that object
  int32_t materialHandle = -1;                // handle index on the active material
  std::vector<CVector2<double>> savedPoints;  // the object's points when a reshape began
  bool nearVertex = false;
  bool nearSegment = false;   // a vertex may be inserted on a segment
  bool insideObject = false;  // a press moves the selected objects
  bool movingVertex = false;
  bool reshaping = false;
  bool movingObject = false;
  bool stretchingMaterial = false;
  bool modified = false;  // this press already pushed an undo record
  int32_t insertIndex = -1;
  double insertX = 0.0;
  double insertY = 0.0;
  double rectX0 = 0.0, rectY0 = 0.0, rectX1 = 0.0, rectY1 = 0.0;
  int32_t vertexX = 0, vertexY = 0;
  int32_t nextX = 0, nextY = 0;

  CAnchorInfo() { EndOperation(); }
  bool Operating() const { return movingVertex || reshaping || movingObject; }
  void EndOperation();
  // The material handle being dragged moves x only, y only, or is a corner.
  bool MaterialAnchorX() const { return stretchingMaterial && MaterialAnchorX(materialHandle); }
  bool MaterialAnchorY() const { return stretchingMaterial && MaterialAnchorY(materialHandle); }
  bool MaterialAnchorXY() const { return stretchingMaterial && MaterialAnchorXY(materialHandle); }
  static bool MaterialAnchorX(int h) { return h == 3 || h == 7; }
  static bool MaterialAnchorY(int h) { return h == 1 || h == 5; }
  static bool MaterialAnchorXY(int h) { return h == 0 || h == 2 || h == 4 || h == 6; }
};

class CTransformInfo {
 public:
  // -1 none; an affine box 0..7; a free transform 0..3 corners, 4..7 edge midpoints.
  int32_t handle = -1;
  int32_t pressX = 0;
  int32_t pressY = 0;
  bool scaling = false;
  bool moving = false;
  bool rotating = false;
  int32_t hit = 0;  // last classification: 0 handle, 1 inside (move), 2 outside (rotate)

  bool Operating() const { return scaling || moving || rotating; }
  void EndOperation() {
    handle = -1;
    scaling = moving = rotating = false;
  }
  bool AnchorIndexX() const { return handle == 3 || handle == 7; }
  bool AnchorIndexY() const { return handle == 1 || handle == 5; }
  bool AnchorIndexSlant() const { return handle != -1 && !AnchorIndexX() && !AnchorIndexY(); }
};

// Distance from client (cx, cy) to the client point of image (ix, iy); true when it
// is below the hub's anchor radius.
bool NearToAnchor(const CMangaEvent& event, double cx, double cy, double ix, double iy, double* distance);
void SetAnchorInfo(CAnchorInfo& info, int layer, int object, int vertex);
// The vector-object hit test of the path tool; true on a hit.
bool OnAnchor(CMangaEvent& event, int cx, int cy, CAnchorInfo& info);
// The handle of the active layer's current material under the pointer, or -1.
int OnAnchorMaterial(CMangaEvent& event, int cx, int cy);
// The floating transform's classification: 0 a handle, 1 inside, 2 outside; -1 when
// no transform is active.
int OnTransform(CMangaEvent& event, int cx, int cy, CTransformInfo& info);

}  // namespace sarn
