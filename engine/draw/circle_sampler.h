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

#include <algorithm>
#include <array>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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
    return Scale(CountAt(x, x0));
  }

  // For a pixel known to be cut by the rim, or at least to lie within a few pixels
  // of it: the number of samples inside (0 .. SamplesPerPixel()), counted without
  // the rectangle tests, which would only fail. CoverageOf turns it into the
  // coverage.
  int RimCount(int x) const { return static_cast<int>(CountAt(x, int64_t(s_) * x - cxS_)); }
  int CoverageOf(int inside) const { return Scale(inside); }

  int Subsample() const { return s_; }
  int SamplesPerPixel() const { return nX_ * nY_; }

 private:
  // Adjacent sample columns [x0, x1] (n = nX of them): row j counts those within
  // [-q_j, q_j], which is max(0, L + R - n) with L = clamp(q_j - x0 + 1, 0, n) the
  // columns at or left of q_j and R = clamp(q_j + x1 + 1, 0, n) those at or right
  // of -q_j; padding rows (q = -1) count 0. Eight rows at a time in 16-bit lanes,
  // since L and R saturate at n <= 256.
  int64_t CountUnitStep(int32_t x0, int32_t x1) const {
#if defined(__SSE2__)
    const __m128i toL = _mm_set1_epi32(1 - x0);
    const __m128i toR = _mm_set1_epi32(x1 + 1);
    const __m128i n = _mm_set1_epi16(static_cast<int16_t>(nX_));
    const __m128i zero = _mm_setzero_si128();
    const __m128i ones = _mm_set1_epi16(1);
    __m128i acc = zero;
    for (int c = 0; c < chunks_; ++c) {
      const __m128i q0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&rowQ_[static_cast<size_t>(c) * 8]));
      const __m128i q1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(&rowQ_[static_cast<size_t>(c) * 8 + 4]));
      __m128i l = _mm_packs_epi32(_mm_add_epi32(q0, toL), _mm_add_epi32(q1, toL));
      __m128i r = _mm_packs_epi32(_mm_add_epi32(q0, toR), _mm_add_epi32(q1, toR));
      l = _mm_min_epi16(_mm_max_epi16(l, zero), n);
      r = _mm_min_epi16(_mm_max_epi16(r, zero), n);
      const __m128i rows = _mm_max_epi16(_mm_sub_epi16(_mm_add_epi16(l, r), n), zero);
      acc = _mm_add_epi32(acc, _mm_madd_epi16(rows, ones));
    }
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
#else
    int64_t inside = 0;
    for (int j = 0; j < nY_; ++j) {
      const int64_t q = rowQ_[static_cast<size_t>(j)];
      const int64_t l = std::clamp<int64_t>(q - x0 + 1, 0, nX_);
      const int64_t r = std::clamp<int64_t>(q + x1 + 1, 0, nX_);
      inside += std::max<int64_t>(0, l + r - nX_);
    }
    return inside;
#endif
  }
  // Near the rim |x0| and |x0 + spanX| are below int(S r) + 4 S or so, which the
  // lanes of CountUnitStep hold in 32 bits (radii are held below 2^29 sample
  // units).
  int64_t Count(int64_t x0) const {
    if (!rowReady_) PrepareRow();
    return stepX_ == 1 ? CountUnitStep(static_cast<int32_t>(x0), static_cast<int32_t>(x0 + spanX_))
                       : CountStepped(x0);
  }
  int64_t CountStepped(int64_t x0) const;
  // Pixel x, whose first sample column is x0: by columns when the grid has few
  // columns of unit-step rows, else by rows.
  int64_t CountAt(int x, int64_t x0) const { return columnMode_ ? CountColumnsCached(x, x0) : Count(x0); }
  // The common case of column counting, inline: the pixel column's roots are kept
  // already, so only the interval counts remain; anything else goes to CountColumns.
  int64_t CountColumnsCached(int x, int64_t x0) const {
#if defined(__SSE2__)
    const int64_t k = int64_t(x) - colBase_;
    if (k >= 0 && k < colCount_) {
      const int32_t* cached = colQ_.data() + k * kMaxColumns;
      if (cached[0] != kUnsetRoot) {
        return CountColumnRoots(_mm_loadu_si128(reinterpret_cast<const __m128i*>(cached)),
                                _mm_loadu_si128(reinterpret_cast<const __m128i*>(cached + 4)));
      }
    }
#endif
    return CountColumns(x, x0);
  }
#if defined(__SSE2__)
  // Rows rowY0 .. rowY0 + nY - 1 within [-p, p] for the eight column roots p:
  // max(0, L + R - nY) with L the rows at or above p and R those at or below -p, each
  // held to 0 .. nY, in 16-bit lanes (the sums saturate, and L and R are held to
  // 0 .. nY <= 256 all the same). The row's offsets come from SetRow.
  int64_t CountColumnRoots(__m128i q0, __m128i q1) const {
    const __m128i zero16 = _mm_setzero_si128();
    __m128i l = _mm_packs_epi32(_mm_add_epi32(q0, colToL_), _mm_add_epi32(q1, colToL_));
    __m128i r = _mm_packs_epi32(_mm_add_epi32(q0, colToR_), _mm_add_epi32(q1, colToR_));
    l = _mm_min_epi16(_mm_max_epi16(l, zero16), colN_);
    r = _mm_min_epi16(_mm_max_epi16(r, zero16), colN_);
    const __m128i cols = _mm_max_epi16(_mm_sub_epi16(_mm_add_epi16(l, r), colN_), zero16);
    __m128i acc = _mm_madd_epi16(cols, _mm_set1_epi16(1));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(1, 0, 3, 2)));
    acc = _mm_add_epi32(acc, _mm_shuffle_epi32(acc, _MM_SHUFFLE(2, 3, 0, 1)));
    return _mm_cvtsi128_si32(acc);
  }
#endif
  // Sample column X holds the rows Y with |Y| <= p(X) = floor(sqrt(int(S r)^2 - X^2 -
  // 1)); the rows of a pixel are consecutive, so each column is one interval count.
  // The roots depend on the column only, so they are kept per pixel column for the
  // whole dab.
  int64_t CountColumns(int x, int64_t x0) const;
  void ColumnRoots(int64_t x0, int32_t* out) const;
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
  // row j is inside), padded with -1 to whole groups of eight.
  int64_t rowY0_ = 0;
  int64_t farY_ = 0;
  int64_t nearY_ = 0;
  mutable bool rowReady_ = false;
  mutable std::array<int32_t, kMaxSubsample> rowQ_;
  // Column counting (stepY 1 and at most kMaxColumns columns, far fewer than rows):
  // kMaxColumns roots per pixel column (-1 beyond nX) for pixel columns colBase_ ..
  // colBase_ + colCount_ - 1, filled on first use (kUnsetRoot until then).
  static constexpr int kMaxColumns = 8;
  static constexpr int32_t kUnsetRoot = INT32_MIN;
  bool columnMode_ = false;
#if defined(__SSE2__)
  // Lanes of the columns that exist (all ones), and -1 in the others.
  __m128i colKeep_[2] = {};
  __m128i colDrop_[2] = {};
  // 1 - rowY0 and rowY0 + nY for the current row, and nY.
  __m128i colToL_ = {};
  __m128i colToR_ = {};
  __m128i colN_ = {};
#endif
  int64_t colBase_ = 0;
  int64_t colCount_ = 0;
  mutable std::vector<int32_t> colQ_;
};

}  // namespace sarn
