#pragma once
// The outline shown over the canvas while a shape, selection, line, polygon or curve
// is dragged: a plain list of 1-pixel figures in client pixels, in drawing order.
// Every outline comes as a black figure and its white twin offset by one pixel, so
// it stays visible on any background; the painter draws them as given over the last
// composed view image, which erases the previous band.

#include <cstdint>
#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

enum class TRubberKind : int32_t {
  kLine,      // points[0] to points[1]
  kEllipse,   // the ellipse inscribed in the box points[0] (left, top) - points[1] (right, bottom)
  kPolyline,  // the open polyline through every point
  kBezier,    // the cubic Bezier curve with the four control points
};

struct TRubberFigure {
  TRubberKind kind = TRubberKind::kLine;
  bool white = false;  // drawn in white, else black
  std::vector<CVector2<int>> points;

  bool operator==(const TRubberFigure&) const = default;
};

using TRubberBand = std::vector<TRubberFigure>;

// The figure builders: the black figure and its white twin, appended in drawing order.
// A line's twin lies one pixel lower when it is wider than tall, else one pixel to
// the right (45 degrees counts as tall).
void RubberLine(TRubberBand& band, int x1, int y1, int x2, int y2);
// Four edge lines, each with its own twin.
void RubberRect(TRubberBand& band, int x, int y, int w, int h);
// Twin one pixel lower when the box is wider than tall, else one pixel to the right.
void RubberEllipse(TRubberBand& band, int left, int top, int right, int bottom);
// The white twin first, one pixel right and down, then the black polyline; points are
// truncated.
void RubberPolygon(TRubberBand& band, const std::vector<CVector2<double>>& points);
// Twin by the extent between the end points, as for a line.
void RubberBezier(TRubberBand& band, int x0, int y0, int x1, int y1, int x2, int y2, int x3, int y3);
// The quadratic form: start, control, end; the cubic control points lie 0.7 of the
// way from each end to the control point.
void RubberBezier(TRubberBand& band, int x0, int y0, int cx, int cy, int x1, int y1);

}  // namespace sarn
