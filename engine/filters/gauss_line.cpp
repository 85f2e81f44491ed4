#include "engine/filters/gauss_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace sarn {
namespace {

using TBox = CGaussLine8::TBox;

// The loops below are written so that the compiler vectorises them; they are
// compiled once for the base instruction set and once for AVX2.
#define TAVRIK_GAUSS_INLINE inline __attribute__((always_inline))

// s[j] = the sum of in[m] over m < j - reach, m clamped to the line, for j = 0 ..
// n + 2 reach: a box [i - K, i + K] clipped to the line sums to
// s[i + reach + K + 1] - s[i + reach - K].
TAVRIK_GAUSS_INLINE void PrefixSums(const uint8_t* in, int n, int reach, uint32_t* __restrict s) {
  for (int j = 0; j <= reach; ++j) s[j] = 0;
  uint32_t t = 0;
  for (int m = 0; m < n; ++m) {
    t += in[m];
    s[reach + 1 + m] = t;
  }
  for (int j = n + reach + 1; j <= n + 2 * reach; ++j) s[j] = t;
}

// acc[i] = the weighted sum at i from the boxes, four boxes per sweep of acc.
TAVRIK_GAUSS_INLINE void BoxSums(const uint32_t* __restrict s, int n, int reach, const TBox* boxes, size_t count,
                                 uint32_t* __restrict acc) {
  for (int i = 0; i < n; ++i) acc[i] = 0;
  size_t b = 0;
  for (; b + 4 <= count; b += 4) {
    if (boxes[b].count == 1 && boxes[b + 1].count == 1 && boxes[b + 2].count == 1 && boxes[b + 3].count == 1) {
      const uint32_t* __restrict h0 = s + reach + boxes[b].k + 1;
      const uint32_t* __restrict l0 = s + reach - boxes[b].k;
      const uint32_t* __restrict h1 = s + reach + boxes[b + 1].k + 1;
      const uint32_t* __restrict l1 = s + reach - boxes[b + 1].k;
      const uint32_t* __restrict h2 = s + reach + boxes[b + 2].k + 1;
      const uint32_t* __restrict l2 = s + reach - boxes[b + 2].k;
      const uint32_t* __restrict h3 = s + reach + boxes[b + 3].k + 1;
      const uint32_t* __restrict l3 = s + reach - boxes[b + 3].k;
      for (int i = 0; i < n; ++i) acc[i] += (h0[i] - l0[i]) + (h1[i] - l1[i]) + (h2[i] - l2[i]) + (h3[i] - l3[i]);
      continue;
    }
    for (size_t e = b; e < b + 4; ++e) {
      const uint32_t* __restrict h = s + reach + boxes[e].k + 1;
      const uint32_t* __restrict l = s + reach - boxes[e].k;
      const uint32_t c = boxes[e].count;
      for (int i = 0; i < n; ++i) acc[i] += c * (h[i] - l[i]);
    }
  }
  for (; b < count; ++b) {
    const uint32_t* __restrict h = s + reach + boxes[b].k + 1;
    const uint32_t* __restrict l = s + reach - boxes[b].k;
    const uint32_t c = boxes[b].count;
    for (int i = 0; i < n; ++i) acc[i] += c * (h[i] - l[i]);
  }
}

// acc[i] = the weighted sum at i tap by tap; samples outside the line are zeros
// in the padded copy d, so they add nothing.
TAVRIK_GAUSS_INLINE void TapSums(const uint8_t* in, int n, int reach, const int32_t* w, uint32_t* __restrict d,
                                 uint32_t* __restrict acc) {
  for (int j = 0; j < reach; ++j) d[j] = 0;
  for (int m = 0; m < n; ++m) d[reach + m] = in[m];
  for (int j = n + reach; j < n + 2 * reach; ++j) d[j] = 0;
  const uint32_t* __restrict c = d + reach;
  const uint32_t w0 = static_cast<uint32_t>(w[0]);
  for (int i = 0; i < n; ++i) acc[i] = w0 * c[i];
  for (int k = 1; k <= reach; ++k) {
    const uint32_t wk = static_cast<uint32_t>(w[k]);
    const uint32_t* __restrict hi = c + k;
    const uint32_t* __restrict lo = c - k;
    for (int i = 0; i < n; ++i) acc[i] += wk * (hi[i] + lo[i]);
  }
}

// out[i] = acc[i] / (the weight inside the line at i), truncated. The quotient of
// two integers below 2^31 in double precision truncates to the integer quotient.
TAVRIK_GAUSS_INLINE void Divide(const uint32_t* __restrict acc, int n, int reach, const uint32_t* cum,
                                uint8_t* __restrict out) {
  auto edge = [&](int i) {
    const int lo = std::max(-reach, -i);
    const int hi = std::min(reach, n - 1 - i);
    const uint32_t sf = cum[hi + reach + 1] - cum[lo + reach];
    out[i] = static_cast<uint8_t>(acc[i] / sf);
  };
  const int a = std::min(reach, n);
  const int b = std::max(a, n - reach);
  for (int i = 0; i < a; ++i) edge(i);
  const double full = static_cast<double>(cum[2 * reach + 1]);
  for (int i = a; i < b; ++i)
    out[i] = static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(static_cast<int32_t>(acc[i])) / full));
  for (int i = b; i < n; ++i) edge(i);
}

struct TLineArgs {
  const uint8_t* in;
  uint8_t* out;
  int n;
  int reach;
  const int32_t* w;
  const TBox* boxes;
  size_t boxCount;
  const uint32_t* cum;
  uint32_t* sums;
  uint32_t* acc;
  bool useBoxes;
};

TAVRIK_GAUSS_INLINE void LineBody(const TLineArgs& a) {
  if (a.useBoxes) {
    PrefixSums(a.in, a.n, a.reach, a.sums);
    BoxSums(a.sums, a.n, a.reach, a.boxes, a.boxCount, a.acc);
  } else {
    TapSums(a.in, a.n, a.reach, a.w, a.sums, a.acc);
  }
  Divide(a.acc, a.n, a.reach, a.cum, a.out);
}

void LineBase(const TLineArgs& a) { LineBody(a); }

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void LineAvx2(const TLineArgs& a) { LineBody(a); }

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#else
void LineAvx2(const TLineArgs& a) { LineBody(a); }
bool HasAvx2() { return false; }
#endif

}  // namespace

CGaussLine8::CGaussLine8(const std::vector<int32_t>& w, int n) : n_(std::max(n, 0)), w_(w) {
  if (w_.empty()) w_.push_back(64);
  reach_ = 0;
  for (int k = static_cast<int>(w_.size()) - 1; k > 0; --k) {
    if (w_[static_cast<size_t>(k)] > 0) {
      reach_ = k;
      break;
    }
  }
  w_.resize(static_cast<size_t>(reach_) + 1);
  // The weights must fall (as the truncated exponential does) for the boxes, and
  // 255 x their total must stay below 2^31 for the 32-bit sums.
  int64_t total = w_[0];
  bool falling = w_[0] >= 0;
  for (int k = 1; k <= reach_; ++k) {
    total += 2 * int64_t(w_[static_cast<size_t>(k)]);
    falling = falling && w_[static_cast<size_t>(k)] >= 0 && w_[static_cast<size_t>(k)] <= w_[static_cast<size_t>(k - 1)];
  }
  usable_ = n_ > 0 && falling && total > 0 && total * 255 < (int64_t(1) << 31);
  if (!usable_) return;
  cum_.assign(static_cast<size_t>(2 * reach_) + 2, 0);
  for (int q = 1; q <= 2 * reach_ + 1; ++q)
    cum_[static_cast<size_t>(q)] =
        cum_[static_cast<size_t>(q - 1)] + static_cast<uint32_t>(w_[static_cast<size_t>(std::abs(q - 1 - reach_))]);
  // Box k holds the levels t with K_t = k: w[k] - w[k + 1] of them.
  for (int k = reach_; k >= 0; --k) {
    const int32_t next = k < reach_ ? w_[static_cast<size_t>(k + 1)] : 0;
    const int32_t levels = w_[static_cast<size_t>(k)] - next;
    if (levels > 0) boxes_.push_back(TBox{k, static_cast<uint32_t>(levels)});
  }
  // A box costs two lookups, a tap two loads and a multiply.
  useBoxes_ = boxes_.size() < static_cast<size_t>(reach_);
}

void CGaussLine8::RunImpl(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch, bool boxes, bool wide) const {
  if (!usable_) return;
  const size_t need = static_cast<size_t>(n_) + 2 * static_cast<size_t>(reach_) + 1;
  if (scratch.sums.size() < need) scratch.sums.resize(need);
  if (scratch.acc.size() < static_cast<size_t>(n_)) scratch.acc.resize(static_cast<size_t>(n_));
  const TLineArgs a{in,           out, n_, reach_, w_.data(), boxes_.data(), boxes_.size(), cum_.data(),
                    scratch.sums.data(), scratch.acc.data(), boxes};
  if (wide && HasAvx2())
    LineAvx2(a);
  else
    LineBase(a);
}

void CGaussLine8::Run(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch) const {
  RunImpl(in, out, scratch, useBoxes_, true);
}

void CGaussLine8::RunScalar(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch) const {
  RunImpl(in, out, scratch, useBoxes_, false);
}

void CGaussLine8::RunForm(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch, bool boxes) const {
  RunImpl(in, out, scratch, boxes, true);
}

}  // namespace sarn
