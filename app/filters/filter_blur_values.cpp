/*
 * Does the arithmetic behind the blur dialogs: sigma from the slider position and its two-decimal
 * text, the angle and axis line of the motion direction box, and how a thumbnail fits in a box.
 * ThumbPlace produces the placement that ThumbPointAt and RadialCentreAt then invert to map box
 * points back to image points.
 */
#include "app/filters/filter_blur_values.h"

#include <algorithm>
#include <cmath>
#include <charconv>

#include "engine/util/angle.h"

namespace sarn {

// Position 0 gives 0.2 and position 9 gives 2.0.
double GaussSigma(int position) { return (position + 1) / 5.0; }

std::string Fixed2(double v) {
  char text[64];
  // to_chars ignores the locale, so 1.5 is always written "1.50".
  const auto r = std::to_chars(text, text + sizeof text, v, std::chars_format::fixed, 2);
  return std::string(text, r.ptr);
}

std::string GaussSigmaText(int position) { return Fixed2(GaussSigma(position)); }

double MotionAngle(int x, int y, int w, int h) { return Atan3(y - h / 2, x - w / 2); }

TLinePoints MotionDirectionLine(double angle, int w, int h) {
  // Halves are taken as integers first, then 0.5 is added: w 101 gives centre 50.5 and radius 0.8
  // x 50 = 40.
  const double cx = w / 2 + 0.5;
  const double cy = h / 2 + 0.5;
  const double r = 0.8 * (w / 2);
  TLinePoints p;
  p.x1 = static_cast<int>(cx + std::cos(angle) * r);
  p.y1 = static_cast<int>(cy + std::sin(angle) * r);
  p.x2 = static_cast<int>(cx - std::cos(angle) * r);
  p.y2 = static_cast<int>(cy - std::sin(angle) * r);
  return p;
}

void RectCentre(const NRECT& r, int* x, int* y) {
  *x = r.x + r.width / 2;
  *y = r.y + r.height / 2;
}

TThumbPlace ThumbPlace(int w, int h, int boxW, int boxH) {
  NRECT fit;
  FitRect(boxW, boxH, w, h, &fit);
  TThumbPlace p;
  // At least 1 px each way, so the scale stays above 0 for any w above 0.
  p.width = std::max(1, fit.width);
  p.height = std::max(1, fit.height);
  p.x = boxW / 2 - p.width / 2;
  p.y = boxH / 2 - p.height / 2;
  // A zero-width image gets scale 1 instead of a division by zero.
  p.scale = w > 0 ? static_cast<double>(p.width) / w : 1.0;
  return p;
}

void ThumbPointAt(const TThumbPlace& place, int x, int y, double* px, double* py) {
  *px = (x - place.x) * (1.0 / place.scale);
  *py = (y - place.y) * (1.0 / place.scale);
}

void RadialCentreAt(const TThumbPlace& place, int x, int y, int* cx, int* cy) {
  double px = 0;
  double py = 0;
  ThumbPointAt(place, x, y, &px, &py);
  *cx = static_cast<int>(px);
  *cy = static_cast<int>(py);
}

}  // namespace sarn
