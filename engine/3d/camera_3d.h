#pragma once
// The camera a 3D scene is seen through: it looks from `position` along the unit
// vector (0, 0, 1) turned by the pitch `rx` about X and then the yaw `ry` about Y,
// toward the aim point `distance` away. Angles are radians; `angle`, the angle of
// view, is in degrees. `position` is derived: whoever changes the aim, the angles or
// the distance calls SetAim before drawing.

#include <cstdint>

#include "engine/3d/vector3.h"

namespace sarn {

// A camera as a saved viewpoint of the object list (kind 1 objects).
struct TPrimitive3DCamera {
  double ax = 0;  // aim point
  double ay = 0;
  double az = 0;
  double distance = 0;
  double rx = 0;     // pitch
  double ry = 0;     // yaw
  double rz = 0;     // roll
  double angle = 0;  // angle of view, degrees
  bool defaultCamera = false;
};

class CCamera3D {
 public:
  CVector3 position;
  double ry = 0;  // yaw, about Y
  double rx = 0;  // pitch, about X (negative looks down)
  double rz = 0;  // roll
  double angle = 90;
  CVector3 aim;
  double distance = 600;

  // The default camera: 30 degrees down, 600 away from the origin, 90 degrees wide.
  CCamera3D() { Initialize(); }
  void Initialize();
  // position = aim - distance * the viewing direction.
  void SetAim();
  // Takes the viewpoint of a saved camera, then SetAim.
  void Set(const TPrimitive3DCamera& c);
  // Exact comparison of everything but the derived position and the default flag.
  bool IsSame(const TPrimitive3DCamera& c) const;
  // Copies every field, then SetAim.
  void Copy(const CCamera3D* src);
};

}  // namespace sarn
