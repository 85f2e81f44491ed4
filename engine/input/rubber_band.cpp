/*
 * Builds rubber-band figures by appending a black figure and a white copy shifted by one pixel,
 * for lines, rectangles, ellipses, polylines and Bezier curves. The builders only append, so
 * figures pile up in the band until the caller clears it.
 */
#include "engine/input/rubber_band.h"

#include <cstdlib>

namespace sarn {
namespace {

TRubberFigure Figure(TRubberKind kind, bool white, std::vector<CVector2<int>> points) {
  TRubberFigure f;
  f.kind = kind;
  f.white = white;
  f.points = std::move(points);
  return f;
}

}  // namespace

void RubberLine(TRubberBand& band, int x1, int y1, int x2, int y2) {
  band.push_back(Figure(TRubberKind::kLine, false, {{x1, y1}, {x2, y2}}));
  // The shift crosses the longer extent so that the twin runs beside the line; for example,
  // (0,0)-(10,3) is wider, so its twin is (0,1)-(10,4).
  if (std::abs(x1 - x2) > std::abs(y1 - y2))
    band.push_back(Figure(TRubberKind::kLine, true, {{x1, y1 + 1}, {x2, y2 + 1}}));
  else
    band.push_back(Figure(TRubberKind::kLine, true, {{x1 + 1, y1}, {x2 + 1, y2}}));
}

void RubberRect(TRubberBand& band, int x, int y, int w, int h) {
  // Each edge is its own line pair, so a rectangle adds eight figures: top, bottom, left, then
  // right.
  RubberLine(band, x, y, x + w, y);
  RubberLine(band, x, y + h, x + w, y + h);
  RubberLine(band, x, y, x, y + h);
  RubberLine(band, x + w, y, x + w, y + h);
}

void RubberEllipse(TRubberBand& band, int left, int top, int right, int bottom) {
  band.push_back(Figure(TRubberKind::kEllipse, false, {{left, top}, {right, bottom}}));
  if (std::abs(bottom - top) < std::abs(right - left))
    band.push_back(Figure(TRubberKind::kEllipse, true, {{left, top + 1}, {right, bottom + 1}}));
  else
    band.push_back(Figure(TRubberKind::kEllipse, true, {{left + 1, top}, {right + 1, bottom}}));
}

// An empty point list still appends two empty polylines.
void RubberPolygon(TRubberBand& band, const std::vector<CVector2<double>>& points) {
  std::vector<CVector2<int>> black;
  std::vector<CVector2<int>> white;
  for (const CVector2<double>& p : points) {
    // static_cast truncates toward zero, so -0.5 becomes 0, not -1.
    const int x = static_cast<int>(p.x);
    const int y = static_cast<int>(p.y);
    black.push_back({x, y});
    white.push_back({x + 1, y + 1});
  }
  // The white twin is pushed first so that the black polyline, drawn later, lies on top where the
  // two overlap.
  band.push_back(Figure(TRubberKind::kPolyline, true, std::move(white)));
  band.push_back(Figure(TRubberKind::kPolyline, false, std::move(black)));
}

void RubberBezier(TRubberBand& band, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3) {
  band.push_back(Figure(TRubberKind::kBezier, false, {{x0, y0}, {x1, y1}, {x2, y2}, {x3, y3}}));
  if (std::abs(x0 - x3) > std::abs(y0 - y3))
    band.push_back(
        Figure(TRubberKind::kBezier, true, {{x0, y0 + 1}, {x1, y1 + 1}, {x2, y2 + 1}, {x3, y3 + 1}}));
  else
    band.push_back(
        Figure(TRubberKind::kBezier, true, {{x0 + 1, y0}, {x1 + 1, y1}, {x2 + 1, y2}, {x3 + 1, y3}}));
}

void RubberBezier(TRubberBand& band, int x0, int y0, int cx, int cy, int x1, int y1) {
  // Each offset is truncated on its own. Example: start (0,0), control (10,0), end (10,10) give
  // the cubic control points (7,0) and (10,3).
  RubberBezier(band, x0, y0, x0 + static_cast<int>((cx - x0) * 0.7), y0 + static_cast<int>((cy - y0) * 0.7),
               x1 + static_cast<int>((cx - x1) * 0.7), y1 + static_cast<int>((cy - y1) * 0.7), x1, y1);
}

}  // namespace sarn
