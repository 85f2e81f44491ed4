#pragma once
// One tone curve: control points in the 256 x 256 square of input level (x) against
// output level (y), the smooth path through them and the 256-entry table the tone
// curve filter applies. Left of the first point and right of the last the table is
// flat; between them it follows the path, clamped to 0..255.

#include <vector>

#include "engine/draw/bezier_path.h"
#include "engine/raster/vector2.h"

namespace sarn {

class CToneCurveData {
 public:
  // In increasing x, whole numbers; the first and the last are the end points and
  // are never removed; 2 at least.
  std::vector<CVector2<double>> points;
  // Output level for every input level, each in [0, 255].
  double curve[256] = {};
  // Open cubic path through the points, one segment per pair of neighbours.
  CBezierPath path;

  CToneCurveData() { Init(); }

  // The identity: points (0, 0) and (255, 255), curve[i] = i, a straight path.
  void Init();
  void Copy(const CToneCurveData* other);
  // Rebuilds the path and the table from the points.
  void UpdateCurve();
  // The nearest control point; true when it lies closer than 7.0.
  bool OnVertex(int x, int y, int* index) const;
  // The nearest point of the path; true when it lies closer than 7.0.
  bool OnLine(int x, int y, int* segment, double* t) const;

  double* Curve() { return curve; }
  const double* Curve() const { return curve; }
  // curve[i]; 0.0 outside 0..255.
  double Curve(int i) const { return i >= 0 && i < 256 ? curve[i] : 0.0; }

  // How near a press must come to a point or to the path.
  static constexpr double kHitDistance = 7.0;
};

}  // namespace sarn
