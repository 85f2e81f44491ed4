#pragma once
// The view rotation buttons turn the view to the next or previous multiple of the
// rotation step.

namespace sarn {

// The target angle in whole degrees for a view at `degrees`: rounded half away from
// zero first, then to the next multiple of step (a full step when already on one), or
// to the previous multiple when reverse differs from the horizontal mirror. A step of
// 0 or less (a damaged setting) leaves the rounded angle.
int ViewRotateStepTarget(double degrees, int step, bool reverse, bool mirror);

}  // namespace sarn
