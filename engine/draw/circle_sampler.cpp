#include "engine/draw/circle_sampler.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/isqrt.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {

int CCircleSampler::ClampSubsample(int s) { return std::clamp(s, 1, kMaxSubsample); }

int CCircleSampler::ClampStep(int step, int s) {
  // A step of S or more takes one sample per axis, the same as a step of S.
  return std::clamp(step, 1, std::max(1, s));
}

void CCircleSampler::Init(int subsample, int stepX, int stepY, double cx, double cy, double r) {
  s_ = ClampSubsample(subsample);
  stepX_ = ClampStep(stepX, s_);
  stepY_ = ClampStep(stepY, s_);
  nX_ = (s_ + stepX_ - 1) / stepX_;
  nY_ = (s_ + stepY_ - 1) / stepY_;
  chunks_ = (nY_ + 7) / 8;
  spanX_ = int64_t(nX_ - 1) * stepX_;
  // Far beyond any dab (the fills stop at 2000 px); the bound keeps q_j and the
  // sample columns that reach a count in 32 bits.
  const auto radiusS = std::clamp<int64_t>(static_cast<int64_t>(s_ * r), 0, int64_t(1) << 29);
  radiusS2_ = radiusS * radiusS;
  cxS_ = static_cast<int64_t>(s_ * cx);
  cyS_ = static_cast<int64_t>(s_ * cy);
  const int64_t n = int64_t(nX_) * nY_;
  scaleMagic_ = n <= 1024 ? ((uint64_t(1) << 32) + uint64_t(n) - 1) / uint64_t(n) : 0;
  // The moving dabs of a stroke sample a few columns of many rows when they move
  // sideways (25 units with a column step of 5): then each pixel is counted by its
  // few columns instead of its many rows.
  columnMode_ = stepY_ == 1 && nX_ <= kMaxColumns && nY_ >= 2 * nX_ && radiusS2_ < (int64_t(1) << 48);
  if (columnMode_) {
#if defined(__SSE2__)
    for (int half = 0; half < 2; ++half) {
      int32_t keep[4];
      for (int i = 0; i < 4; ++i) keep[i] = half * 4 + i < nX_ ? -1 : 0;
      colKeep_[half] = _mm_loadu_si128(reinterpret_cast<const __m128i*>(keep));
      colDrop_[half] = _mm_andnot_si128(colKeep_[half], _mm_set1_epi32(-1));
    }
    colN_ = _mm_set1_epi16(static_cast<int16_t>(nY_));
#endif
    const double left = std::floor(cx - r) - 2.0;
    colBase_ = static_cast<int64_t>(std::clamp(left, -1.0e12, 1.0e12));
    colCount_ = std::clamp<int64_t>(static_cast<int64_t>(2.0 * r) + 6, 0, 8192);
    colQ_.assign(static_cast<size_t>(colCount_ * kMaxColumns), kUnsetRoot);
  }
  SetRow(0);
}

void CCircleSampler::ColumnRoots(int64_t x0, int32_t* out) const {
  for (int i = 0; i < kMaxColumns; ++i) {
    const int64_t x = x0 + int64_t(i) * stepX_;
    const int64_t t = radiusS2_ - x * x;
    out[i] = i < nX_ && t > 0 ? static_cast<int32_t>(ISqrt(t - 1)) : -1;
  }
}

int64_t CCircleSampler::CountColumns(int x, int64_t x0) const {
  const int64_t k = int64_t(x) - colBase_;
  int32_t* cached = (k >= 0 && k < colCount_) ? &colQ_[static_cast<size_t>(k * kMaxColumns)] : nullptr;
#if defined(__SSE2__)
  // The roots in registers: loaded when this pixel column has them, else computed
  // two at a time as in PrepareRow (exact below 2^48, which column counting
  // requires) and kept for the next row.
  __m128i q0, q1;
  if (cached && cached[0] != kUnsetRoot) {
    q0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cached));
    q1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(cached + 4));
  } else {
    const __m128d r2m1 = _mm_set1_pd(static_cast<double>(radiusS2_ - 1));
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d zero = _mm_setzero_pd();
    const double first = static_cast<double>(x0);
    const double step = static_cast<double>(stepX_);
    // Only the pairs that hold a column of the grid; the lanes of the others are
    // dropped below.
    __m128i pair[4] = {};
    const int pairs = (nX_ + 1) / 2;
    for (int i = 0; i < pairs; ++i) {
      const __m128d cx = _mm_set_pd(first + (2 * i + 1) * step, first + (2 * i) * step);
      const __m128d f = _mm_sub_pd(r2m1, _mm_mul_pd(cx, cx));
      const __m128d none = _mm_and_pd(_mm_cmplt_pd(f, zero), one);
      pair[i] = _mm_cvttpd_epi32(_mm_sub_pd(_mm_sqrt_pd(_mm_max_pd(f, zero)), none));
    }
    // Columns beyond nX count nothing.
    q0 = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi64(pair[0], pair[1]), colKeep_[0]), colDrop_[0]);
    q1 = _mm_or_si128(_mm_and_si128(_mm_unpacklo_epi64(pair[2], pair[3]), colKeep_[1]), colDrop_[1]);
    if (cached) {
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cached), q0);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(cached + 4), q1);
    }
  }
  return CountColumnRoots(q0, q1);
#else
  int32_t local[kMaxColumns];
  const int32_t* roots = local;
  if (cached) {
    if (cached[0] == kUnsetRoot) ColumnRoots(x0, cached);
    roots = cached;
  } else {
    ColumnRoots(x0, local);
  }
  const int64_t top = rowY0_;
  const int64_t bottom = rowY0_ + nY_ - 1;
  int64_t inside = 0;
  for (int i = 0; i < kMaxColumns; ++i) {
    const int64_t p = roots[i];
    const int64_t l = std::clamp<int64_t>(p - top + 1, 0, nY_);
    const int64_t r = std::clamp<int64_t>(p + bottom + 1, 0, nY_);
    inside += std::max<int64_t>(0, l + r - nY_);
  }
  return inside;
#endif
}

void CCircleSampler::SetRow(int y) {
  rowY0_ = int64_t(s_) * y - cyS_;
  const int64_t y1 = rowY0_ + int64_t(nY_ - 1) * stepY_;
  const int64_t a = rowY0_ * rowY0_;
  const int64_t b = y1 * y1;
  farY_ = std::max(a, b);
  nearY_ = (rowY0_ <= 0 && y1 >= 0) ? 0 : std::min(a, b);
  rowReady_ = false;
#if defined(__SSE2__)
  if (columnMode_) {
    colToL_ = _mm_set1_epi32(static_cast<int32_t>(1 - rowY0_));
    colToR_ = _mm_set1_epi32(static_cast<int32_t>(rowY0_ + nY_));
  }
#endif
}

void CCircleSampler::PrepareRow() const {
  // Y^2 < T - X^2 is exactly |X| <= floor(sqrt(T - Y^2 - 1)).
  int j = 0;
#if defined(__SSE2__)
  // Below 2^48 the rounded double root never crosses an integer (the root is below
  // 2^24, where the gap to the next integer dwarfs its rounding), so truncation
  // alone is exact. The doubles hold every square that matters exactly: one that
  // does not is far above radiusS2 and gives a negative difference all the same.
  // Two rows per instruction; q = -1 comes out as 0 - 1.
  if (radiusS2_ < (int64_t(1) << 48)) {
    const __m128d r2m1 = _mm_set1_pd(static_cast<double>(radiusS2_ - 1));
    const __m128d step = _mm_set1_pd(2.0 * stepY_);
    const __m128d one = _mm_set1_pd(1.0);
    const __m128d zero = _mm_setzero_pd();
    __m128d y = _mm_set_pd(static_cast<double>(rowY0_ + stepY_), static_cast<double>(rowY0_));
    for (; j + 2 <= nY_; j += 2) {
      const __m128d f = _mm_sub_pd(r2m1, _mm_mul_pd(y, y));
      const __m128d none = _mm_and_pd(_mm_cmplt_pd(f, zero), one);
      const __m128d root = _mm_sub_pd(_mm_sqrt_pd(_mm_max_pd(f, zero)), none);
      const __m128i q = _mm_cvttpd_epi32(root);
      _mm_storel_epi64(reinterpret_cast<__m128i*>(&rowQ_[static_cast<size_t>(j)]), q);
      y = _mm_add_pd(y, step);
    }
  }
#endif
  for (; j < nY_; ++j) {
    const int64_t y = rowY0_ + int64_t(j) * stepY_;
    const int64_t t = radiusS2_ - y * y;
    rowQ_[static_cast<size_t>(j)] = t > 0 ? static_cast<int32_t>(ISqrt(t - 1)) : -1;
  }
  for (; j < chunks_ * 8; ++j) rowQ_[static_cast<size_t>(j)] = -1;
  rowReady_ = true;
}

int64_t CCircleSampler::CountStepped(int64_t x0) const {
  // Columns i of x0 + i * stepX within [-q, q]: i from ceil((-q - x0) / stepX) to
  // floor((q - x0) / stepX), held to 0 .. nX - 1.
  auto floorDiv = [](int64_t a, int64_t d) { return a >= 0 ? a / d : -((-a + d - 1) / d); };
  int64_t inside = 0;
  for (int j = 0; j < nY_; ++j) {
    const int64_t q = rowQ_[static_cast<size_t>(j)];
    if (q < 0) continue;
    const int64_t first = std::max<int64_t>(0, -floorDiv(q + x0, stepX_));
    const int64_t last = std::min<int64_t>(nX_ - 1, floorDiv(q - x0, stepX_));
    if (last >= first) inside += last - first + 1;
  }
  return inside;
}

}  // namespace sarn
