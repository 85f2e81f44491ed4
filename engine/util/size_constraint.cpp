/*
 * Keeps image sides within 1 to kMaxImageSide, builds the question asked before an enlarging size
 * change, and makes drags square or horizontal-or-vertical depending on the Shift key.
 */
#include "engine/util/size_constraint.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>

#include "engine/util/manga_string.h"
#include "engine/util/system.h"
#include "engine/util/units.h"

namespace sarn {
namespace {

constexpr uint16_t kVkShift = 0x10;

int ClampSide(int v) {
  if (v < 1) return 1;
  if (v > kMaxImageSide) return kMaxImageSide;
  return v;
}

// A sign of zero or NaN fails the test and yields the negative magnitude.
double WithSignOf(double magnitude, double sign) { return sign > 0 ? magnitude : -magnitude; }

void Snap(int x0, int y0, int& x, int& y) {
  // 64-bit differences: coordinates at the ends of the int range must not overflow.
  const int64_t dx = std::llabs(int64_t(x0) - x);
  const int64_t dy = std::llabs(int64_t(y0) - y);
  // From (0,0) to (5,3): dx 5 exceeds dy 3, so y becomes 0 and the segment is horizontal; with a
  // tie x is reset instead.
  if (dx > dy) {
    y = y0;
  } else {
    x = x0;
  }
}

}  // namespace

void ForceResolution(int& width, int& height) {
  width = ClampSide(width);
  height = ClampSide(height);
}

void SizeFromDialog(double width, double height, int* outWidth, int* outHeight) {
  int w = RoundHalfAway(width);
  int h = RoundHalfAway(height);
  ForceResolution(w, h);
  *outWidth = w;
  *outHeight = h;
}

std::u16string ExpandQuestion(int oldWidth, int oldHeight, int newWidth, int newHeight) {
  // Areas compared in 64 bits, since 32760 * 32760 overflows int.
  if (int64_t(newWidth) * newHeight <= int64_t(oldWidth) * oldHeight) return std::u16string();
  const std::string w = std::to_string(newWidth), h = std::to_string(newHeight);
  // The text is message 37, a blank line, then the new size as "W px * H px".
  return S(TMangaString(37)) + u"\n\n" + std::u16string(w.begin(), w.end()) + u" px * " +
         std::u16string(h.begin(), h.end()) + u" px";
}

void FixAspect(double& a, double& b) {
  if (std::fabs(a) > std::fabs(b)) {
    b = WithSignOf(std::fabs(a), b);
  } else {
    a = WithSignOf(std::fabs(b), a);
  }
}

void ShiftSnap(int x0, int y0, int& x, int& y) {
  if (IsKeydown(kVkShift)) Snap(x0, y0, x, y);
}

void NoShiftSnap(int x0, int y0, int& x, int& y) {
  if (!IsKeydown(kVkShift)) Snap(x0, y0, x, y);
}

}  // namespace sarn
