/*
 * Turns window-system pen events into the reader's position, normalised pressure and orientation.
 * Events are dropped while the reader is closed, and also when the position is not finite.
 */
#include "engine/input/tablet.h"

#include <algorithm>
#include <cmath>

namespace sarn {

namespace {
constexpr double kPi = 3.14159265358979323846;

// NaN and infinity become 0, so they never reach clamp or the stored state.
double Finite(double v) { return std::isfinite(v) ? v : 0.0; }
}  // namespace

void TabletOrientation(const TTabletPacket& p, double* azimuth, double* altitude, double* twist) {
  double az = 0.0;
  double alt = 0.0;
  double tw = 0.0;
  if (p.hasTilt) {
    const double tx = std::clamp(Finite(p.tiltX), -90.0, 90.0);
    const double ty = std::clamp(Finite(p.tiltY), -90.0, 90.0);
    if (tx != 0.0 || ty != 0.0) {
      // atan2 gives -pi..pi; dividing by 2pi and wrapping negatives gives 0..1. For example, tilt
      // (0,-30) gives -0.25, which wraps to 0.75.
      az = std::atan2(ty, tx) / (2 * kPi);
      if (az < 0.0) az += 1.0;
    }
    // The angle between the pen and the tablet's normal.
    const double off = std::min(90.0, std::hypot(tx, ty));
    // Example: tilt (30,40) is 50 degrees off vertical, so the altitude is 40/90, about 0.44. Any
    // total tilt of 90 or more gives 0.
    alt = (90.0 - off) / 90.0;
  } else if (p.eraser) {
    alt = 1.0;
  }
  // The floor of 1/90 keeps the negative sign even for a flat eraser.
  if (p.eraser) alt = -std::max(alt, 1.0 / 90.0);
  if (p.hasRotation) {
    // fmod keeps the sign of its input, so -90 degrees gives -0.25, which then wraps to 0.75.
    tw = std::fmod(Finite(p.rotation), 360.0) / 360.0;
    if (tw < 0.0) tw += 1.0;
  }
  *azimuth = std::clamp(az, 0.0, 1.0);
  *altitude = std::clamp(alt, -1.0, 1.0);
  *twist = std::clamp(tw, 0.0, 1.0);
}

bool CTablet::OnProximity(bool enter) {
  if (!opened) return false;
  inProximity = enter;
  return true;
}

bool CTablet::OnPacket(const TTabletPacket& p) {
  if (!opened) return false;
  if (!std::isfinite(p.x) || !std::isfinite(p.y)) return false;
  x = p.x;
  y = p.y;
  rawPressure = Finite(p.pressure);
  double v;
  if (p.pressureMax > 0.0 && std::isfinite(p.pressureMax)) {
    v = rawPressure / p.pressureMax;
  } else {
    v = rawPressure > 0.0 ? 1.0 : 0.0;
  }
  pressure = std::clamp(Finite(v), 0.0, 1.0);
  // Any pressure means contact, so proximity is set even without an enter event.
  if (pressure > 0.0) inProximity = true;
  TabletOrientation(p, &azimuth, &altitude, &twist);
  return true;
}

}  // namespace sarn
