/*
 * Small helpers over pen samples. ForceStrokePoint clamps every pen value into its range.
 * SanitizeStrokePoint touches only non-finite values and leaves finite out-of-range ones as they
 * are.
 */
#include "engine/brush/stroke_point.h"

#include <algorithm>
#include <cmath>

namespace sarn {

namespace {

// NaN is tested first because std::clamp passes a NaN through unchanged.
double Clamp(double v, double lo, double hi) { return std::isnan(v) ? 0.0 : std::clamp(v, lo, hi); }

// Only infinities reach Clamp. For example, +inf pressure becomes 1.0 and -inf altitude becomes
// -1.0.
double Finite(double v, double lo, double hi) { return std::isfinite(v) ? v : Clamp(v, lo, hi); }

}  // namespace

void InitStrokePoint(TStrokePoint& p) { p = TStrokePoint(); }

void ForceStrokePoint(TStrokePoint& p) {
  p.pressure = Clamp(p.pressure, 0.0, 1.0);
  p.azimuth = Clamp(p.azimuth, 0.0, 1.0);
  p.altitude = Clamp(p.altitude, -1.0, 1.0);
  p.twist = Clamp(p.twist, 0.0, 1.0);
}

void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b) {
  a.x += b.x;
  a.y += b.y;
  a.pressure += b.pressure;
  a.azimuth += b.azimuth;
  a.altitude += b.altitude;
  a.twist += b.twist;
  // Ticks wrap rather than overflow.
  a.tick = static_cast<int64_t>(static_cast<uint64_t>(a.tick) + static_cast<uint64_t>(b.tick));
}

void SanitizeStrokePoint(TStrokePoint& p) {
  p.pressure = Finite(p.pressure, 0.0, 1.0);
  p.azimuth = Finite(p.azimuth, 0.0, 1.0);
  p.altitude = Finite(p.altitude, -1.0, 1.0);
  p.twist = Finite(p.twist, 0.0, 1.0);
}

}  // namespace sarn
