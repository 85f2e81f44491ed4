#pragma once
// Edge supersampling of a disc: how much of one pixel lies inside the circle, counted
// on a grid of S x S sub-cells per pixel. Sample (i, j) of pixel (x, y) sits at the
// top-left of its sub-cell, X = S * x - int(S * cx) + i * stepX for i * stepX < S and
// Y likewise, and counts when X * X + Y * Y < int(S * r) squared. The coverage is
// floor(255 * inside / samples).
//
// The grid parameters come from brush files, so they are clamped here: below 1 they
// become 1 (no division by zero, no endless loop) and S is held to kMaxSubsample,
// which keeps the sample count of one pixel bounded. Everything is computed in
// 64 bits so that large radii and fine grids cannot overflow.

#include <cstdint>

namespace sarn {

class CCircleSampler {
 public:
  static constexpr int kMaxSubsample = 256;

  // The sampling parameters after clamping.
  static int ClampSubsample(int s);
  static int ClampStep(int step, int s);

  void Init(int subsample, int stepX, int stepY, double cx, double cy, double r);
  // Must be called before Coverage for the row's pixels.
  void SetRow(int y);
  // floor(255 * N / n) for pixel x of the current row.
  int Coverage(int x) const;

  int Subsample() const { return s_; }
  int SamplesPerPixel() const { return nX_ * nY_; }

 private:
  int s_ = 1;
  int stepX_ = 1;
  int stepY_ = 1;
  int nX_ = 1;
  int nY_ = 1;
  int64_t radiusS2_ = 0;
  int64_t cxS_ = 0;
  int64_t cyS_ = 0;
  int64_t rowY0_ = 0;
};

}  // namespace sarn
