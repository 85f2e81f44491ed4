#include "engine/draw/circle_sampler.h"

#include <algorithm>
#include <climits>
#include <cmath>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sarn {
namespace {

// floor(sqrt(v)) for 0 <= v < 2^53, exact.
int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
#if defined(__SSE2__)
  auto q = static_cast<int64_t>(_mm_cvtsd_f64(_mm_sqrt_sd(_mm_setzero_pd(), _mm_set_sd(static_cast<double>(v)))));
#else
  auto q = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
#endif
  while (q > 0 && q * q > v) --q;
  while ((q + 1) * (q + 1) <= v) ++q;
  return q;
}

}  // namespace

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
  chunks_ = (nY_ + 3) / 4;
  spanX_ = int64_t(nX_ - 1) * stepX_;
  const auto radiusS = static_cast<int64_t>(s_ * r);
  radiusS2_ = radiusS * radiusS;
  cxS_ = static_cast<int64_t>(s_ * cx);
  cyS_ = static_cast<int64_t>(s_ * cy);
  direct_ = nY_ <= kDirectRows && radiusS2_ <= INT32_MAX;
  const int64_t n = int64_t(nX_) * nY_;
  scaleMagic_ = n <= 1024 ? ((uint64_t(1) << 32) + uint64_t(n) - 1) / uint64_t(n) : 0;
  SetRow(0);
}

void CCircleSampler::SetRow(int y) {
  rowY0_ = int64_t(s_) * y - cyS_;
  const int64_t y1 = rowY0_ + int64_t(nY_ - 1) * stepY_;
  const int64_t a = rowY0_ * rowY0_;
  const int64_t b = y1 * y1;
  farY_ = std::max(a, b);
  nearY_ = (rowY0_ <= 0 && y1 >= 0) ? 0 : std::min(a, b);
  rowReady_ = false;
}

void CCircleSampler::PrepareRow() const {
  for (int j = 0; j < nY_; ++j) rowY_[static_cast<size_t>(j)] = rowY0_ + int64_t(j) * stepY_;
  if (direct_) {
    for (int j = 0; j < nY_; ++j) {
      const int64_t v = rowY_[static_cast<size_t>(j)];
      rowY2_[static_cast<size_t>(j)] = static_cast<int32_t>(std::min<int64_t>(v * v, INT32_MAX));
    }
    for (int j = nY_; j < chunks_ * 4; ++j) rowY2_[static_cast<size_t>(j)] = INT32_MAX;
  }
  rowReady_ = true;
}

int64_t CCircleSampler::CountSearch(int64_t x0) const {
  if (!rowReady_) PrepareRow();
  // Y * Y < T is exactly |Y| <= floor(sqrt(T - 1)); the offsets are ascending.
  const int64_t* first = rowY_.data();
  const int64_t* last = first + nY_;
  int64_t inside = 0;
  for (int i = 0; i < nX_; ++i) {
    const int64_t sx = x0 + int64_t(i) * stepX_;
    const int64_t t = radiusS2_ - sx * sx;
    if (t <= 0) continue;
    const int64_t q = ISqrt(t - 1);
    inside += std::upper_bound(first, last, q) - std::lower_bound(first, last, -q);
  }
  return inside;
}

}  // namespace sarn
