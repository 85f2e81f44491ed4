#pragma once
// The process-wide user-interface scale (row heights and hit tests of list views).

namespace sarn {

// Sets the scale, clamped to 0.1 .. 3.0; NaN leaves the scale as it was.
void SetUIMag(double m);
// The scale; 1.0 until SetUIMag is called.
double UIMag();

}  // namespace sarn
