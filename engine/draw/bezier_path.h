#pragma once
// A path of cubic Bezier segments built with the path operators m, c, v, y and l, or
// smoothed through a list of points; flattened into point lists, measured, transformed
// and sampled. Segment i is the pair X(i), Y(i); a move adds a one-point segment that
// opens a new sub-path and a straight segment is stored as (p, p, q, q).

#include <cstdint>
#include <vector>

#include "engine/draw/bezier.h"
#include "engine/raster/vector2.h"
#include "engine/raster/rect.h"

namespace sarn {

class CBezierPath {
 public:
  int32_t subdivQuality = 0;  // 0 normal; 1 triples every flattening step count
  double currentX = 0.0;      // where the next segment starts
  double currentY = 0.0;
  NRECT viewRect;  // visible area for brush outlines; null when not set
  // Per segment: added by a move, so it opens a new sub-path. The smoothing operations
  // and Resize leave it as it was; a segment without an entry opens nothing.
  std::vector<bool> startsSubpath;

  CBezierPath() = default;
  CBezierPath(double x, double y) : currentX(x), currentY(y) {}
  // A copy flattens like its source, so the quality is copied too (Copy keeps the
  // destination's own).
  CBezierPath(const CBezierPath&) = default;
  CBezierPath& operator=(const CBezierPath&) = default;
  virtual ~CBezierPath() = default;

  // Copies segments, flags, current point and view rectangle; keeps this quality.
  void Copy(const CBezierPath& src);
  // Removes every segment and flag and resets the quality; the current point and the
  // view rectangle stay.
  void Clear();

  std::vector<CBezier>& X() { return xs_; }
  std::vector<CBezier>& Y() { return ys_; }
  const std::vector<CBezier>& X() const { return xs_; }
  const std::vector<CBezier>& Y() const { return ys_; }
  // Segment i's cubic; null for a bad index.
  CBezier* X(int i);
  CBezier* Y(int i);
  const CBezier* X(int i) const;
  const CBezier* Y(int i) const;

  // Segments that have both axes.
  int SegmentCount() const;

  // Length of segment i measured with n steps; 0 for a bad index.
  double Length(int i, int n) const;

  void SetViewRect(const NRECT& r) { viewRect = r; }

  // Bounding box of the control points (each truncated and added as a 1 x 1 cell);
  // null when there are none.
  NRECT PathRect() const;
  NRECT PathRect(int i) const;

  // Resizes both cubic arrays (new segments all zero); the flags are left alone.
  void Resize(int n);
  // Appends an all-zero segment with the given flag.
  void AddSide(bool startsNew);

  void SetM(double x, double y);
  void AddM(double x, double y);
  void AddC(double x1, double y1, double x2, double y2, double x, double y);
  void AddV(double x2, double y2, double x, double y);
  void AddY(double x1, double y1, double x, double y);
  void AddL(double x, double y);

  void SetSubdivQuality(int q) { subdivQuality = q; }

  // Step counts for flattening segment i (whole-path flattening / brush outlines).
  int SubdivNum(int i) const;
  int SubdivNum(int i, int m) const;

  // Appends the flattened points of segment i (the path's start point first when the
  // list is empty; the segment's end point is left to the next segment).
  void PushVertex(int i, std::vector<CVector2<double>>& points) const;
  void ExportVertex(std::vector<CVector2<double>>& points) const;
  // One list per sub-path; the array is cleared first.
  void ExportVertex(std::vector<std::vector<CVector2<double>>>& lists) const;
  // As above, for filling only inside the area x0 <= x <= x1, y0 <= y <= y1: a run of
  // points that all lie beyond the same edge of that area is cut to its two ends, and a
  // segment whose control points all lie beyond one edge is not evaluated in between.
  // Every point inside the area keeps its winding number, so a fill clipped to the
  // area is unchanged, while a path of huge coordinates yields only a few points.
  // A list of three or more points keeps at least three.
  void ExportVertexClipped(std::vector<std::vector<CVector2<double>>>& lists, double x0, double y0, double x1,
                           double y1) const;

  // Replace the segments by a smooth curve through the points: closed, open, and open
  // with sharp turns kept (corners[i] true where point i turns by more than 110 degrees).
  void CreateShape(const std::vector<CVector2<double>>& points, double tension);
  void CreateStroke(const std::vector<CVector2<double>>& points, double tension);
  void CreateStroke2(const std::vector<CVector2<double>>& points, double tension, std::vector<bool>& corners);

  bool GetPos(int i, double t, double* x, double* y) const;
  // The point at distance from segment i at t along the curve's normal (-dy, dx); t >= 1
  // moves on to the next segment when there is one.
  bool Vertical(int i, double t, double distance, double* x, double* y) const;
  // No outline between two segments: does nothing and returns false.
  bool Vertical(int, int, double, double, double*, double*) const { return false; }

  // Transforms of every control value; the current point stays.
  void Move(double dx, double dy);
  void MoveCenter();
  void Mul(double sx, double sy);
  void Rotate(double angle);

  // True when any segment opens a sub-path.
  bool ManyParts() const;

 private:
  void Append(const CBezier& x, const CBezier& y, bool startsNew);
  bool StartsSubpath(int i) const;

  std::vector<CBezier> xs_;
  std::vector<CBezier> ys_;
};

}  // namespace sarn
