#pragma once
// One pen sample of a stroke.

#include <cstdint>

namespace sarn {

struct TStrokePoint {
  // Position in pixels of the image drawn (layer coordinates for brush strokes).
  double x = 0.0;
  double y = 0.0;
  // 0.0..1.0; 1.0 for the mouse.
  double pressure = 0.0;
  // Pen orientation: azimuth and twist 0.0..1.0, altitude -1.0..1.0 (negative for
  // the pen's eraser end).
  double azimuth = 0.0;
  double altitude = 0.0;
  double twist = 0.0;
  // Milliseconds, set by whoever makes the point.
  int64_t tick = 0;
};

// Every field 0.
void InitStrokePoint(TStrokePoint& p);
// pressure, azimuth and twist to 0..1, altitude to -1..1; a NaN value becomes 0.
void ForceStrokePoint(TStrokePoint& p);
// a += b, field by field, the tick included.
void AddStrokePoint(TStrokePoint& a, const TStrokePoint& b);
// Replaces only the pen values that are not finite: NaN by 0, an infinity by the
// nearer end of the value's range. Finite values stay as they are.
void SanitizeStrokePoint(TStrokePoint& p);

}  // namespace sarn
