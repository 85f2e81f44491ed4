#pragma once
// Ruler arithmetic shared by the ruler gestures and the cursor choice.

namespace sarn {

class CMangaEvent;

// The direction of a parallel ruler from a drag vector, folded into (-pi/2, pi/2);
// with snap15 snapped to 15 degrees (radians in and out).
double ParallelAngle(double dx, double dy, bool snap15);

}  // namespace sarn
