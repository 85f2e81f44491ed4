#include "engine/document/manga_align.h"

#include <algorithm>
#include <cmath>

#include "engine/document/manga_grid.h"
#include "engine/util/units.h"

namespace sarn {

CMangaAlign::CMangaAlign() {
  for (TAlignButton* b : {&closeButton, &updownButton, &mirrorButton, &rotateButton})
    b->image.Fill(TBpp32(0xFFFFFFFFu));
}

void CMangaAlign::InitVanish() {
  vanishCount = 0;
  vanishX = 0;
  vanishY = 0;
}

void CMangaAlign::InitMark() { marks.fill(-1.0); }

void CMangaAlign::CurveUpdown() {
  if (curvePoints.size() < 2) return;
  auto [lo, hi] = std::minmax_element(curvePoints.begin(), curvePoints.end(),
                                      [](const auto& a, const auto& b) { return a.y < b.y; });
  const double sum = lo->y + hi->y;
  for (auto& p : curvePoints) p.y = sum - p.y;
  curveSaved = curvePoints;
}

void CMangaAlign::CurveMirror() {
  if (curvePoints.size() < 2) return;
  auto [lo, hi] = std::minmax_element(curvePoints.begin(), curvePoints.end(),
                                      [](const auto& a, const auto& b) { return a.x < b.x; });
  const double sum = lo->x + hi->x;
  for (auto& p : curvePoints) p.x = sum - p.x;
  curveSaved = curvePoints;
}

void CMangaAlign::SetEllipse(double cx, double cy, double r) {
  curvePoints.clear();
  for (int i = 0; i <= 32; ++i) {
    const double t = i * (1.0 / 32) * kPi * 2;
    curvePoints.emplace_back(cx + r * std::sin(t), cy + r * std::cos(t));
  }
  curveSaved = curvePoints;
  curveEllipse = true;
}

namespace {

// Thousandths of a pixel, held far inside the 64-bit range; NaN counts as 0.
int64_t Milli(double v) {
  if (!(v == v)) return 0;
  return static_cast<int64_t>(std::clamp(v * 1000.0, -4.0e15, 4.0e15));
}

// The whole pixel nearest to v (halves upward), in the same guarded range.
double WholePixel(double v) {
  if (!(v == v)) return 0.0;
  return std::floor(std::clamp(v, -4.0e12, 4.0e12) + 0.5);
}

// Rounds by the remainder taken toward minus infinity, so a negative value lands on
// the same grid lines as a positive one (-13.2 on a 10 pixel grid gives -10, not the
// -9 a truncated remainder would give); the final rounding floors for the same reason.
bool SnapMilli(double v, double step, double* out) {
  const int64_t si = Milli(step);
  if (si <= 0) return false;
  const int64_t vi = Milli(v);
  int64_t r = vi % si;
  if (r < 0) r += si;
  const int64_t up = r > si / 2 ? si : 0;
  *out = std::floor(static_cast<double>(vi - r + up) / 1000.0 + 0.5);
  return true;
}

}  // namespace

double MangaSnap(double v, double step) {
  double out = 0.0;
  return SnapMilli(v, step, &out) ? out : v;
}

void MangaSnapImage(const CMangaAlign* align, const CMangaGrid* grid, int dpi, double x, double y,
                    double* outX, double* outY) {
  if (!align || !grid) return;
  double rx = WholePixel(x);
  double ry = WholePixel(y);
  double stepX = 0.0;
  double stepY = 0.0;
  if (align->shape == kAlignShapeGrid && grid->gridShow) {
    if (grid->gridUnit == 1) {
      stepX = Cm2Pixel(grid->gridCmX, dpi);
      stepY = Cm2Pixel(grid->gridCmY, dpi);
    } else if (grid->gridUnit == 0) {
      stepX = grid->gridPixelX;
      stepY = grid->gridPixelY;
    }
  } else if (align->shape == kAlignShapeCm) {
    stepX = stepY = Cm2Pixel(1.0, dpi);
  } else if (align->shape == kAlignShapeMm) {
    stepX = stepY = Cm2Pixel(0.1, dpi);
  }
  SnapMilli(x, stepX, &rx);
  SnapMilli(y, stepY, &ry);
  if (outX) *outX = rx;
  if (outY) *outY = ry;
}

}  // namespace sarn
