#pragma once
// Constraints on sizes and drags: the legal image size, the square drag and the
// horizontal-or-vertical drag of the Shift key.

#include <string>

namespace sarn {

// The largest width or height of an image.
constexpr int kMaxImageSide = 32760;

// Clamps each side to 1 .. 32760.
void ForceResolution(int& width, int& height);

// Sides a command gives an image from a size dialog: rounded halves away from zero,
// then clamped to 1 .. 32760 each.
void SizeFromDialog(double width, double height, int* outWidth, int* outHeight);
// The question before a size command enlarges the area ("" when it does not).
std::u16string ExpandQuestion(int oldWidth, int oldHeight, int newWidth, int newHeight);

// Makes both magnitudes equal to the larger one, each keeping its own sign; a
// value that is 0 (or NaN) counts as negative.
void FixAspect(double& a, double& b);

// While Shift is down, makes the segment (x0, y0)-(x, y) horizontal when it is
// wider than tall, else vertical (a tie gives vertical).
void ShiftSnap(int x0, int y0, int& x, int& y);
// The same constraint while Shift is up.
void NoShiftSnap(int x0, int y0, int& x, int& y);

}  // namespace sarn
