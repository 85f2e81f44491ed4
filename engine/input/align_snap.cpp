/*
 * Geometry for ruler snapping. The two Decide functions fix a stroke's direction mode on
 * CMangaAlign once, and the Snap functions then map every pointer position onto a line, ray or
 * circle, writing the result through the out pointers.
 */
#include "engine/input/align_snap.h"

#include <cmath>

#include "engine/document/manga_align.h"
#include "engine/util/angle.h"

namespace sarn {

namespace {
constexpr double kPi = 3.14159265358979323846;
}

void DecideParaCross(CMangaAlign& align, double dx, double dy) {
  const double len = Distance(dx, dy);
  // Written as a negation so a NaN length also falls back to running along the ruler.
  if (!(len > 0.0)) {
    align.paraCross = 0;
    return;
  }
  // Cosine of the angle between stroke and ruler; its magnitude below 0.5 means more than 60
  // degrees apart.
  const double along = std::cos(align.paraAngle) * dx / len + std::sin(align.paraAngle) * dy / len;
  align.paraCross = std::abs(along) < 0.5 ? 1 : 0;
}

void DecideXYAxis(CMangaAlign& align, double dx, double dy) {
  // Equal extents choose 1.
  align.xyAxis = std::abs(dx) > std::abs(dy) ? 0 : 1;
}

void SnapParaPoint(const CMangaAlign& align, double pressX, double pressY, double x, double y, double* outX,
                   double* outY) {
  double a = align.paraAngle;
  if (align.paraCross == 1) {
    a -= kPi / 2;
    // Keeps the angle in [0, 2π) when the ruler's angle was below π/2.
    if (a < 0) a += 2 * kPi;
  }
  // Flips the direction when it points from the pointer toward the press point, so the result
  // lands on the pointer's side.
  if (std::cos(a) * (pressX - x) + std::sin(a) * (pressY - y) > 0) a += kPi;
  const double r = Distance(pressX - x, pressY - y);
  *outX = pressX + r * std::cos(a);
  *outY = pressY + r * std::sin(a);
}

void SnapXYPoint(const CMangaAlign& align, double pressX, double pressY, double x, double y, double* outX,
                 double* outY) {
  *outX = align.xyAxis == 1 ? pressX : x;
  *outY = align.xyAxis == 1 ? y : pressY;
}

void SnapRayPoint(double centerX, double centerY, double pressX, double pressY, double x, double y,
                  double* outX, double* outY) {
  const double b = Atan3(pressY - centerY, pressX - centerX);
  const double r = Distance(x - centerX, y - centerY);
  *outX = centerX + r * std::cos(b);
  *outY = centerY + r * std::sin(b);
}

void SnapCirclePoint(const CMangaAlign& align, double x, double y, double* outX, double* outY) {
  const double b = Atan3(y - align.centerY, x - align.centerX);
  *outX = align.centerX + align.circleRadius * std::cos(b);
  *outY = align.centerY + align.circleRadius * std::sin(b);
}

}  // namespace sarn
