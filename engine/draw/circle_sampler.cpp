#include "engine/draw/circle_sampler.h"

#include <algorithm>
#include <cmath>

namespace sarn {
namespace {

// floor(sqrt(v)) for 0 <= v < 2^53, exact.
int64_t ISqrt(int64_t v) {
  if (v <= 0) return 0;
  auto q = static_cast<int64_t>(std::sqrt(static_cast<double>(v)));
  while (q > 0 && q * q > v) --q;
  while ((q + 1) * (q + 1) <= v) ++q;
  return q;
}

// Quotients rounded toward minus and plus infinity, for d > 0.
int64_t FloorDiv(int64_t n, int64_t d) { return n >= 0 ? n / d : -((-n + d - 1) / d); }
int64_t CeilDiv(int64_t n, int64_t d) { return n >= 0 ? (n + d - 1) / d : -((-n) / d); }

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
  const auto radiusS = static_cast<int64_t>(s_ * r);
  radiusS2_ = radiusS * radiusS;
  cxS_ = static_cast<int64_t>(s_ * cx);
  cyS_ = static_cast<int64_t>(s_ * cy);
  rowY0_ = 0;
}

void CCircleSampler::SetRow(int y) { rowY0_ = int64_t(s_) * y - cyS_; }

int CCircleSampler::Coverage(int x) const {
  // For each sample column the samples inside form one run of j: |Y| <= q with
  // q = floor(sqrt(T - 1)) is exactly Y * Y < T, and Y grows with j.
  const int64_t x0 = int64_t(s_) * x - cxS_;
  int64_t inside = 0;
  for (int i = 0; i < nX_; ++i) {
    const int64_t sx = x0 + int64_t(i) * stepX_;
    const int64_t t = radiusS2_ - sx * sx;
    if (t <= 0) continue;
    const int64_t q = ISqrt(t - 1);
    const int64_t jlo = std::max<int64_t>(0, CeilDiv(-q - rowY0_, stepY_));
    const int64_t jhi = std::min<int64_t>(nY_ - 1, FloorDiv(q - rowY0_, stepY_));
    if (jhi >= jlo) inside += jhi - jlo + 1;
  }
  return static_cast<int>(255 * inside / (int64_t(nX_) * nY_));
}

}  // namespace sarn
