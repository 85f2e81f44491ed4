#pragma once
// Angles and lengths that stay defined where the plain library calls are not.

namespace sarn {

// atan2(y, x), with 0 for (0, 0) and +-pi/2 on the y axis.
double Atan3(double y, double x);
// 0 for x <= 0, else the square root.
double Sqrt2(double x);
// The length of (dx, dy).
double Distance(double dx, double dy);
// Degrees to radians and back.
double Rad(double deg);
double Deg(double rad);

}  // namespace sarn
