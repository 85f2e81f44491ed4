#pragma once
// Edge supersampling of a disc: how much of one pixel lies inside the circle, counted
// on a grid of S x S sub-cells per pixel. Sample (i, j) of pixel (x, y) sits at the
// top-left of its sub-cell, X = S * x - int(S * cx) + i * stepX for i * stepX < S and
// Y likewise, and counts when X * X + Y * Y < int(S * r) squared. The coverage is
// floor(255 * inside / samples).
//
// The grid parameters come from brush files, so they are clamped here: below 1 they
// become 1 (no division by zero, no endless loop) and S is held to kMaxSubsample,
// which keeps the sample count of one pixel bounded. Distances are 64-bit, so that
// large radii and fine grids cannot overflow; the per-sample comparisons use 32
// bits only where every square fits.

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
    return Scale(direct_ ? CountDirect(x0) : CountSearch(x0));
  }

  int Subsample() const { return s_; }
  int SamplesPerPixel() const { return nX_ * nY_; }

 private:
  // Up to this many sample rows, and while every square fits 31 bits, a pixel is
  // counted by comparing all its samples at once, four sample rows per vector;
  // otherwise each sample column is counted by two binary searches. Groups of four
  // match the baseline vector width.
  static constexpr int kDirectRows = 64;

  typedef int32_t TLanes4 __attribute__((vector_size(16)));

  int64_t CountDirect(int64_t x0) const {
    if (!rowReady_) PrepareRow();
    TLanes4 acc = {0, 0, 0, 0};
    int64_t whole = 0;
    for (int i = 0; i < nX_; ++i) {
      const int64_t sx = x0 + int64_t(i) * stepX_;
      const int64_t sx2 = sx * sx;
      // Columns wholly inside or outside need no comparisons.
      if (sx2 + nearY_ >= radiusS2_) continue;
      if (sx2 + farY_ < radiusS2_) {
        whole += nY_;
        continue;
      }
      // Y^2 < T with T = radiusS2 - X^2 <= INT32_MAX; a true lane compares as -1.
      const auto t = static_cast<int32_t>(radiusS2_ - sx2);
      const TLanes4 tv = {t, t, t, t};
      for (int c = 0; c < chunks_; ++c) {
        TLanes4 y2;
        __builtin_memcpy(&y2, &rowY2_[static_cast<size_t>(c) * 4], sizeof(y2));
        acc -= (y2 < tv);
      }
    }
    return whole + acc[0] + acc[1] + acc[2] + acc[3];
  }
  int64_t CountSearch(int64_t x0) const;
  // Fills the sample offsets of the current row; done on the first count that
  // needs them, since many rows are decided by the rectangle tests alone.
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
  bool direct_ = false;
  // The current row: its first sample offset, the squared distances of the sample
  // rows farthest from and nearest to the centre, the offsets Y_j (ascending) and,
  // for the direct count, their squares held to 31 bits (a square above every
  // threshold stays above), padded to whole groups of four.
  int64_t rowY0_ = 0;
  int64_t farY_ = 0;
  int64_t nearY_ = 0;
  mutable bool rowReady_ = false;
  mutable std::array<int64_t, kMaxSubsample> rowY_;
  mutable std::array<int32_t, kDirectRows> rowY2_;
};

}  // namespace sarn
