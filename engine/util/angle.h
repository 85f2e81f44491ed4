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

// How many quarter turns (0 to 3) an angle in radians is, when it lies within a hair
// (1e-9) of one, however it was reached (steps of 15 degrees added up, a turn typed
// in degrees); else -1.
int QuarterTurns(double a);
// The cosine and sine of an angle in radians; at a quarter, half or three-quarter
// turn exactly 0 and +-1 (the library gives sin(pi) = 1.2e-16), so that a view turned
// by a right angle maps whole pixels to whole pixels.
void CosSin(double a, double* c, double* s);

}  // namespace sarn
