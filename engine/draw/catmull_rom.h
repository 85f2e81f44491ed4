#pragma once
// Uniform Catmull-Rom spline (tangent at a point = half the difference of its
// neighbours), written per span as a cubic Hermite polynomial. No state of its own.

#include <vector>

#include "engine/raster/vector2.h"

namespace sarn {

class CCatmullRom {
 public:
  // Value between p1 (t = 0) and p2 (t = 1).
  static double Interp(double p0, double p1, double p2, double p3, double t);
  static CVector2<double> Interp(const CVector2<double>& p0, const CVector2<double>& p1,
                                 const CVector2<double>& p2, const CVector2<double>& p3, double t);

  // Point at t on the span points[i] -> points[i + 1]; the neighbours beyond the list
  // repeat the end points (Clamp) or are extrapolated (Predict). Always true.
  static bool GetPosClamp(const std::vector<CVector2<double>>& points, int i, double t, double* x, double* y);
  static bool GetPosPredict(const std::vector<CVector2<double>>& points, int i, double t, double* x,
                            double* y);

  // Steps for a span of the given length.
  static int SubdivNum(double length);

  // Densifies in into out: each span's start and the points inside it, then in's last
  // point. Spans of zero length add nothing; fewer than two points give an empty out.
  static void CreateStroke(const std::vector<CVector2<double>>& in, std::vector<CVector2<double>>& out);
};

}  // namespace sarn
