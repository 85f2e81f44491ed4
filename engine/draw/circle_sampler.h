#pragma once
// Edge supersampling of a disc: how much of one pixel lies inside the circle, counted
// on a grid of S x S sub-cells per pixel. Sample (i, j) of pixel (x, y) sits at the
// top-left of its sub-cell, X = S * x - int(S * cx) + i * stepX for i * stepX < S and
// Y likewise, and counts when X * X + Y * Y < int(S * r) squared. The coverage is
// floor(255 * inside / samples).
//
// The count goes by sample rows: row j holds the samples with |X| <= q_j, q_j =
// floor(sqrt(int(S r)^2 - Y_j^2 - 1)), found once per pixel row, so a pixel costs one
// interval intersection per sample row instead of a test per sample.
//
// The grid parameters come from brush files, so they are clamped here: below 1 they
// become 1 (no division by zero, no endless loop) and S is held to kMaxSubsample,
// which keeps the sample count of one pixel bounded. Distances are 64-bit, so that
// large radii and fine grids cannot overflow.

#include <array>
#include <cstddef>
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

  // floor(255 * N / n) for pixel x of the current row. Inline: the fills call it
  // for every pixel cut by a rim.
  int Coverage(int x) const {
    const int64_t x0 = int64_t(s_) * x - cxS_;
    const int64_t x1 = x0 + spanX_;
    // The samples span a rectangle: when its farthest corner is inside the circle
    // every sample is, and when its nearest point is outside none is.
    const int64_t a = x0 * x0;
    const int64_t b = x1 * x1;
    if ((a > b ? a : b) + farY_ < radiusS2_) return 255;
    const int64_t nearX = (x0 <= 0 && x1 >= 0) ? 0 : (a < b ? a : b);
    if (nearX + nearY_ >= radiusS2_) return 0;
    if (!rowReady_) PrepareRow();
    // Here some sample is inside, so |x0| and |x1| are below int(S r) + S and the
    // lanes below hold them in 32 bits.
    return Scale(stepX_ == 1 ? CountUnitStep(static_cast<int32_t>(x0), static_cast<int32_t>(x1))
                             : CountStepped(x0));
  }

  int Subsample() const { return s_; }
  int SamplesPerPixel() const { return nX_ * nY_; }

 private:
  typedef int32_t TLanes4 __attribute__((vector_size(16)));

  // Adjacent sample columns x0 .. x1: row j counts |[x0, x1] and [-q_j, q_j]|, four
  // rows at a time (the baseline vector width). Padding rows have q = -1, which
  // counts nothing.
  int64_t CountUnitStep(int32_t x0, int32_t x1) const {
    const TLanes4 lo = {x0, x0, x0, x0};
    const TLanes4 hi = {x1, x1, x1, x1};
    TLanes4 acc = {0, 0, 0, 0};
    for (int c = 0; c < chunks_; ++c) {
      TLanes4 q;
      __builtin_memcpy(&q, &rowQ_[static_cast<size_t>(c) * 4], sizeof(q));
      const TLanes4 nq = -q;
      const TLanes4 first = lo > nq ? lo : nq;
      const TLanes4 last = hi < q ? hi : q;
      const TLanes4 n = last - first + 1;
      acc += n > 0 ? n : 0;
    }
    return int64_t(acc[0]) + acc[1] + acc[2] + acc[3];
  }
  int64_t CountStepped(int64_t x0) const;
  // Fills q_j of the current row; done on the first count that needs them, since
  // many rows are decided by the rectangle tests alone.
  void PrepareRow() const;
  // floor(255 * inside / n): one multiplication for grids up to 1024 samples
  // (exact there, since 255 * inside * n < 2^32), a division beyond.
  int Scale(int64_t inside) const {
    if (scaleMagic_) return static_cast<int>((uint64_t(255 * inside) * scaleMagic_) >> 32);
    return static_cast<int>(255 * inside / (int64_t(nX_) * nY_));
  }

  int s_ = 1;
  int stepX_ = 1;
  int stepY_ = 1;
  int nX_ = 1;
  int nY_ = 1;
  int chunks_ = 1;
  int64_t spanX_ = 0;  // (nX - 1) * stepX
  int64_t radiusS2_ = 0;
  int64_t cxS_ = 0;
  int64_t cyS_ = 0;
  uint64_t scaleMagic_ = 0;  // ceil(2^32 / n), or 0
  // The current row: its first sample offset, the squared distances of the sample
  // rows farthest from and nearest to the centre, and q_j (-1 where no sample of
  // row j is inside), padded with -1 to whole groups of four.
  int64_t rowY0_ = 0;
  int64_t farY_ = 0;
  int64_t nearY_ = 0;
  mutable bool rowReady_ = false;
  mutable std::array<int32_t, kMaxSubsample> rowQ_;
};

}  // namespace sarn
