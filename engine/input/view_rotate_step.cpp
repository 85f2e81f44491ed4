/*
 * Target angles for the view rotation buttons.
 */
#include "engine/input/view_rotate_step.h"

#include "engine/util/units.h"

namespace sarn {

int ViewRotateStepTarget(double degrees, int step, bool reverse, bool mirror) {
  const int g = RoundHalfAway(degrees);
  if (step <= 0) return g;
  // Example: 44.6 degrees with step 15 rounds to 45, giving 60 forward and 30 reversed.
  const int r = g % step;
  if (reverse != mirror) return r != 0 ? g - r : g - step;
  return g + step - r;
}

}  // namespace sarn
