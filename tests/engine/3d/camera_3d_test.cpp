/*
 * Checks CCamera3D's default viewpoint, its IsSame comparison against a TPrimitive3DCamera record,
 * and how SetAim places the camera the set distance back from the aim, against the turned forward
 * direction.
 */
#include "engine/3d/camera_3d.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TEST(Camera3D, DefaultCameraLooksDownAtTheOriginFrom600) {
  CCamera3D c;
  EXPECT_DOUBLE_EQ(c.rx, -0.5235987755982988);
  EXPECT_EQ(c.ry, 0);
  EXPECT_EQ(c.rz, 0);
  EXPECT_EQ(c.angle, 90);
  EXPECT_EQ(c.distance, 600);
  EXPECT_NEAR(c.position.x, 0, 1e-12);
  // The default rx is −π/6, so at distance 600 the camera sits 600·sin 30° = 300 up and 600·cos
  // 30° ≈ 519.6 back along −z.
  EXPECT_DOUBLE_EQ(c.position.y, 300);
  EXPECT_DOUBLE_EQ(c.position.z, -519.6152422706632);
}

TEST(Camera3D, IsSameComparesTheViewpointButNotTheDefaultFlag) {
  CCamera3D c;
  TPrimitive3DCamera r{c.aim.x, c.aim.y, c.aim.z, c.distance, c.rx, c.ry, c.rz, c.angle, true};
  EXPECT_TRUE(c.IsSame(r));
  r.angle = 60;  // the position does not depend on it, the comparison does
  EXPECT_FALSE(c.IsSame(r));
  c.Set(r);
  EXPECT_TRUE(c.IsSame(r));
  EXPECT_DOUBLE_EQ(c.position.z, -519.6152422706632);
}

TEST(Camera3D, SetAimFollowsYawAndAim) {
  CCamera3D c;
  c.rx = 0;
  c.ry = 3.141592653589793 / 2;  // (0, 0, 1) turned about Y by 90 degrees: (-1, 0, 0)
  c.aim.Set(10, 20, 30);
  c.distance = 100;
  c.SetAim();
  // The camera sits against the turned direction, so x = 10 − 100·(−1) = 110 while y and z stay at
  // the aim's.
  EXPECT_NEAR(c.position.x, 110, 1e-9);
  EXPECT_NEAR(c.position.y, 20, 1e-9);
  EXPECT_NEAR(c.position.z, 30, 1e-9);
}

}  // namespace
}  // namespace sarn
