/*
 * Sets, compares and copies the camera's viewpoint, and each path that changes the aim, the angles
 * or the distance ends in SetAim, which recomputes position from them.
 */
#include "engine/3d/camera_3d.h"

#include "engine/util/angle.h"

namespace sarn {

void CCamera3D::Initialize() {
  ry = 0;
  rx = -Rad(30);
  rz = 0;
  angle = 90;
  aim.Set(0, 0, 0);
  distance = 600;
  SetAim();
}

void CCamera3D::SetAim() {
  CVector3 d(0, 0, 1);
  // Pitch is applied before yaw, so the forward vector is first tilted about X and the tilted
  // vector is then swung about Y.
  d.RotateArroundX(rx);
  d.RotateArroundY(ry);
  position.Set(aim.x - distance * d.x, aim.y - distance * d.y, aim.z - distance * d.z);
}

void CCamera3D::Set(const TPrimitive3DCamera& c) {
  rx = c.rx;
  ry = c.ry;
  rz = c.rz;
  angle = c.angle;
  aim.Set(c.ax, c.ay, c.az);
  distance = c.distance;
  SetAim();
}

bool CCamera3D::IsSame(const TPrimitive3DCamera& c) const {
  return distance == c.distance && rx == c.rx && ry == c.ry && rz == c.rz && aim.x == c.ax && aim.y == c.ay &&
         aim.z == c.az && angle == c.angle;
}

void CCamera3D::Copy(const CCamera3D* src) {
  if (!src) return;
  *this = *src;
  SetAim();
}

}  // namespace sarn
