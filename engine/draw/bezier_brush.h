#pragma once
// The closed outline of a stroke whose width follows the pen pressure along a Bezier
// path: out along one side from the start to the end, back along the other side, each
// point offset perpendicularly by the local half-width. The ends are always the straight
// connection between the two sides; the cap and join settings are stored for callers.

#include <cstdint>
#include <vector>

#include "engine/draw/bezier_path.h"
#include "engine/raster/vector2.h"

namespace sarn {

enum TBrushCap : int32_t {};
enum TBrushJoin : int32_t {};

class CBezierBrush : public CBezierPath {
 public:
  TBrushCap startCap = TBrushCap(0);
  TBrushCap endCap = TBrushCap(0);
  TBrushJoin join = TBrushJoin(0);

  CBezierBrush() = default;
  CBezierBrush(double x, double y) : CBezierPath(x, y) {}

  void SetCapJoin(TBrushCap start, TBrushCap end, TBrushJoin j) {
    startCap = start;
    endCap = end;
    join = j;
  }

  // With u = (i + t) / n: u * a + (1 - u) * b, clamped to [0, 1].
  static double Pressure(int i, double t, int n, double a, double b);
  // a at the start of the path, b in the middle, c at the end; clamped to [0, 1].
  static double PressureM(int i, double t, int n, double a, double b, double c);
  // (1 - t) * a + t * b, clamped to [0, 1].
  static double Pressure2(double t, double a, double b);
  // Width at pressure p, never below w * minRatio.
  static double BrushWidth(double w, double minRatio, double p);

  // Outline with the half-width width * pressure, the pressure running start -> middle
  // -> end. Returns the number of points; 0 (and an empty list) without segments.
  int ExportBrushPressure(std::vector<CVector2<double>>* out, double width, double pStart, double pMid,
                          double pEnd) const;
  // Outline with one pressure per knot (segment count + 1 values). A path without
  // segments or a pressure array of another length returns 0 and leaves out untouched.
  int ExportBrushPressure(std::vector<CVector2<double>>* out, double width, double minRatio,
                          const std::vector<double>& pressures) const;

  // No outline along a second path: does nothing and returns 0.
  int ExportBrushPath(std::vector<std::vector<CVector2<double>>>&, CBezierPath*, double,
                      const std::vector<double>&) const {
    return 0;
  }

 private:
  template <class StepsFn, class HalfWidthFn>
  int ExportOutline(std::vector<CVector2<double>>* out, StepsFn steps, HalfWidthFn halfWidth) const;
};

}  // namespace sarn
