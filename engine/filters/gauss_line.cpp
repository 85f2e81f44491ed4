#include "engine/filters/gauss_line.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace sarn {
namespace {

using TBox = CGaussLine8::TBox;

// The loops below are written so that the compiler vectorises them; they are
// compiled once for the base instruction set and once for AVX2.
#define TAVRIK_GAUSS_INLINE inline __attribute__((always_inline))

// step[j] = sum over the boxes of count x (base[j + (K + 1) pitch] - base[j - K pitch])
// for j = 0 .. len - 1: the change of every box sum from one pixel to the next along
// the line (pitch 1), or down the rows for columns side by side (pitch = row
// stride). At most 64 x 255 in size, so 16-bit lanes hold it.
TAVRIK_GAUSS_INLINE void StepSums(const uint8_t* base, ptrdiff_t pitch, const TBox* boxes, size_t count, int len,
                                  int16_t* __restrict step) {
  for (int j = 0; j < len; ++j) step[j] = 0;
  size_t b = 0;
  for (; b + 4 <= count; b += 4) {
    const TBox* bx = boxes + b;
    if (bx[0].count == 1 && bx[1].count == 1 && bx[2].count == 1 && bx[3].count == 1) {
      const uint8_t* __restrict h0 = base + (bx[0].k + 1) * pitch;
      const uint8_t* __restrict l0 = base - bx[0].k * pitch;
      const uint8_t* __restrict h1 = base + (bx[1].k + 1) * pitch;
      const uint8_t* __restrict l1 = base - bx[1].k * pitch;
      const uint8_t* __restrict h2 = base + (bx[2].k + 1) * pitch;
      const uint8_t* __restrict l2 = base - bx[2].k * pitch;
      const uint8_t* __restrict h3 = base + (bx[3].k + 1) * pitch;
      const uint8_t* __restrict l3 = base - bx[3].k * pitch;
      for (int j = 0; j < len; ++j) {
        const int16_t gain = static_cast<int16_t>(int16_t(h0[j]) + int16_t(h1[j]) + int16_t(h2[j]) + int16_t(h3[j]));
        const int16_t loss = static_cast<int16_t>(int16_t(l0[j]) + int16_t(l1[j]) + int16_t(l2[j]) + int16_t(l3[j]));
        step[j] = static_cast<int16_t>(step[j] + gain - loss);
      }
      continue;
    }
    for (int e = 0; e < 4; ++e) {
      const uint8_t* __restrict h = base + (bx[e].k + 1) * pitch;
      const uint8_t* __restrict l = base - bx[e].k * pitch;
      const int16_t c = static_cast<int16_t>(bx[e].count);
      for (int j = 0; j < len; ++j) step[j] = static_cast<int16_t>(step[j] + c * (int16_t(h[j]) - int16_t(l[j])));
    }
  }
  for (; b < count; ++b) {
    const uint8_t* __restrict h = base + (boxes[b].k + 1) * pitch;
    const uint8_t* __restrict l = base - boxes[b].k * pitch;
    const int16_t c = static_cast<int16_t>(boxes[b].count);
    for (int j = 0; j < len; ++j) step[j] = static_cast<int16_t>(step[j] + c * (int16_t(h[j]) - int16_t(l[j])));
  }
}

// The box offsets for one pitch and the byte-pair weights (count, -count) of
// StepSumsAvx2, built once per line or per band of columns.
struct TStepPlan {
  static constexpr size_t kMaxBoxes = 65;
  const TBox* boxes = nullptr;
  size_t count = 0;
  ptrdiff_t hi[kMaxBoxes];
  ptrdiff_t lo[kMaxBoxes];
  alignas(32) int16_t weight[kMaxBoxes][16];
};

// False when there are more boxes than the plan holds (never with weights up to 64).
inline bool MakeStepPlan(TStepPlan& p, const TBox* boxes, size_t count, ptrdiff_t pitch) {
  if (count > TStepPlan::kMaxBoxes) return false;
  p.boxes = boxes;
  p.count = count;
  for (size_t b = 0; b < count; ++b) {
    p.hi[b] = (boxes[b].k + 1) * pitch;
    p.lo[b] = -boxes[b].k * pitch;
    const int c = static_cast<int>(boxes[b].count);
    const int16_t pair = static_cast<int16_t>((c & 0xff) | ((-c & 0xff) << 8));
    for (int lane = 0; lane < 16; ++lane) p.weight[b][lane] = pair;
  }
  return true;
}

#if defined(__x86_64__) || defined(__i386__)
// StepSums with explicit AVX2, 64 or 32 lanes at a time summed over every box in
// registers: the gained and lost bytes of a box are interleaved and one multiply-add
// of byte pairs by (count, -count) gives count x (gain - loss) in 16-bit lanes
// (at most 64 x 255, so it never saturates). The interleave works within 128-bit
// halves, so one register holds pixels 0-7 and 16-23, the other 8-15 and 24-31,
// put back in order when stored. StepSums stays as the scalar form it is checked
// against.
__attribute__((target("avx2"))) void StepSumsAvx2(const uint8_t* base, const TStepPlan& plan, int len,
                                                  int16_t* __restrict step) {
  const size_t count = plan.count;
  const ptrdiff_t* hi = plan.hi;
  const ptrdiff_t* lo = plan.lo;
  const __m256i* weight = reinterpret_cast<const __m256i*>(plan.weight);
  int j = 0;
  // 64 lanes per sweep of the boxes, then 32, then one by one.
  for (; j + 64 <= len; j += 64) {
    const uint8_t* at = base + j;
    __m256i s0 = _mm256_setzero_si256(), s1 = _mm256_setzero_si256();
    __m256i s2 = _mm256_setzero_si256(), s3 = _mm256_setzero_si256();
    for (size_t b = 0; b < count; ++b) {
      const uint8_t* h = at + hi[b];
      const uint8_t* l = at + lo[b];
      const __m256i gain0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h));
      const __m256i loss0 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l));
      const __m256i gain1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(h + 32));
      const __m256i loss1 = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(l + 32));
      s0 = _mm256_add_epi16(s0, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(gain0, loss0), _mm256_load_si256(weight + b)));
      s1 = _mm256_add_epi16(s1, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(gain0, loss0), _mm256_load_si256(weight + b)));
      s2 = _mm256_add_epi16(s2, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(gain1, loss1), _mm256_load_si256(weight + b)));
      s3 = _mm256_add_epi16(s3, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(gain1, loss1), _mm256_load_si256(weight + b)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j), _mm256_permute2x128_si256(s0, s1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j + 16), _mm256_permute2x128_si256(s0, s1, 0x31));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j + 32), _mm256_permute2x128_si256(s2, s3, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j + 48), _mm256_permute2x128_si256(s2, s3, 0x31));
  }
  for (; j + 32 <= len; j += 32) {
    const uint8_t* at = base + j;
    __m256i s0 = _mm256_setzero_si256(), s1 = _mm256_setzero_si256();
    for (size_t b = 0; b < count; ++b) {
      const __m256i gain = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + hi[b]));
      const __m256i loss = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(at + lo[b]));
      s0 = _mm256_add_epi16(s0, _mm256_maddubs_epi16(_mm256_unpacklo_epi8(gain, loss), _mm256_load_si256(weight + b)));
      s1 = _mm256_add_epi16(s1, _mm256_maddubs_epi16(_mm256_unpackhi_epi8(gain, loss), _mm256_load_si256(weight + b)));
    }
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j), _mm256_permute2x128_si256(s0, s1, 0x20));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(step + j + 16), _mm256_permute2x128_si256(s0, s1, 0x31));
  }
  for (; j < len; ++j) {
    int32_t sum = 0;
    for (size_t b = 0; b < count; ++b)
      sum += static_cast<int32_t>(plan.boxes[b].count) * (int32_t(base[j + hi[b]]) - int32_t(base[j + lo[b]]));
    step[j] = static_cast<int16_t>(sum);
  }
}
#endif

// acc[i] = the weighted sum at i from the boxes: acc[0] directly, then step by step
// (StepSums). pad holds the line with reach + 1 zeros on either side.
template <bool kAvx2>
TAVRIK_GAUSS_INLINE void BoxSums(const uint8_t* in, int n, int reach, const TBox* boxes, size_t count,
                                 uint8_t* __restrict pad, int16_t* __restrict step, uint32_t* __restrict acc) {
  std::memset(pad, 0, static_cast<size_t>(reach) + 1);
  std::memcpy(pad + reach + 1, in, static_cast<size_t>(n));
  std::memset(pad + reach + 1 + n, 0, static_cast<size_t>(reach) + 1);
  const uint8_t* line = pad + reach + 1;
  const int m = n - 1;
#if defined(__x86_64__) || defined(__i386__)
  TStepPlan plan;
  if (kAvx2 && MakeStepPlan(plan, boxes, count, 1))
    StepSumsAvx2(line, plan, m, step);
  else
#endif
    StepSums(line, 1, boxes, count, m, step);
  // acc[0]: box K holds in[0 .. min(K, n - 1)].
  uint32_t a = 0;
  uint32_t run = 0;
  int upTo = -1;
  for (size_t e = count; e-- > 0;) {
    const int last = std::min(boxes[e].k, n - 1);
    while (upTo < last) run += line[++upTo];
    a += boxes[e].count * run;
  }
  acc[0] = a;
  for (int i = 0; i < m; ++i) {
    a += static_cast<uint32_t>(static_cast<int32_t>(step[i]));
    acc[i + 1] = a;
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
  uint8_t* pad;
  int16_t* step;
  uint32_t* acc;
  bool useBoxes;
};

template <bool kAvx2>
TAVRIK_GAUSS_INLINE void LineBody(const TLineArgs& a) {
  if (a.useBoxes) {
    BoxSums<kAvx2>(a.in, a.n, a.reach, a.boxes, a.boxCount, a.pad, a.step, a.acc);
  } else {
    TapSums(a.in, a.n, a.reach, a.w, a.sums, a.acc);
  }
  Divide(a.acc, a.n, a.reach, a.cum, a.out);
}

struct TColumnArgs {
  // Row y of the columns at rows + y * stride, for y = -(reach + 1) .. n + reach (the
  // rows outside 0 .. n - 1 hold zeros).
  const uint8_t* rows;
  ptrdiff_t stride;
  int width;
  uint8_t* out;
  ptrdiff_t outStride;
  int n;
  int reach;
  const int32_t* w;
  const TBox* boxes;
  size_t boxCount;
  const uint32_t* cum;
  uint32_t* run;
  int16_t* step;
  uint32_t* acc;
  bool useBoxes;
};

// The weight inside the line at i.
TAVRIK_GAUSS_INLINE uint32_t WeightAt(int i, int n, int reach, const uint32_t* cum) {
  const int lo = std::max(-reach, -i);
  const int hi = std::min(reach, n - 1 - i);
  return cum[hi + reach + 1] - cum[lo + reach];
}

// width columns side by side, row after row: the same sums as LineBody per column,
// with the row's pixels in the vector lanes.
template <bool kAvx2>
TAVRIK_GAUSS_INLINE void ColumnsBody(const TColumnArgs& a) {
  const int wd = a.width;
  const ptrdiff_t st = a.stride;
  uint32_t* __restrict acc = a.acc;
  int16_t* __restrict step = a.step;
  uint32_t* __restrict run = a.run;
  if (a.useBoxes) {
    // acc at row 0: box K holds rows 0 .. min(K, n - 1).
    for (int x = 0; x < wd; ++x) acc[x] = run[x] = 0;
    int upTo = -1;
    for (size_t e = a.boxCount; e-- > 0;) {
      const int last = std::min(a.boxes[e].k, a.n - 1);
      while (upTo < last) {
        const uint8_t* __restrict r = a.rows + (++upTo) * st;
        for (int x = 0; x < wd; ++x) run[x] += r[x];
      }
      const uint32_t c = a.boxes[e].count;
      for (int x = 0; x < wd; ++x) acc[x] += c * run[x];
    }
  }
#if defined(__x86_64__) || defined(__i386__)
  TStepPlan plan;
  const bool widePlan = kAvx2 && a.useBoxes && MakeStepPlan(plan, a.boxes, a.boxCount, st);
#endif
  for (int i = 0; i < a.n; ++i) {
    if (!a.useBoxes) {
      const uint8_t* __restrict c = a.rows + i * st;
      const uint32_t w0 = static_cast<uint32_t>(a.w[0]);
      for (int x = 0; x < wd; ++x) acc[x] = w0 * c[x];
      for (int k = 1; k <= a.reach; ++k) {
        const uint32_t wk = static_cast<uint32_t>(a.w[k]);
        const uint8_t* __restrict hi = c + k * st;
        const uint8_t* __restrict lo = c - k * st;
        for (int x = 0; x < wd; ++x) acc[x] += wk * static_cast<uint32_t>(hi[x] + lo[x]);
      }
    }
    const double sf = static_cast<double>(WeightAt(i, a.n, a.reach, a.cum));
    uint8_t* __restrict o = a.out + i * a.outStride;
    for (int x = 0; x < wd; ++x)
      o[x] = static_cast<uint8_t>(static_cast<int32_t>(static_cast<double>(static_cast<int32_t>(acc[x])) / sf));
    if (!a.useBoxes || i == a.n - 1) continue;
    // The step to row i + 1.
    const uint8_t* line = a.rows + i * st;
#if defined(__x86_64__) || defined(__i386__)
    if (widePlan)
      StepSumsAvx2(line, plan, wd, step);
    else
#endif
      StepSums(line, st, a.boxes, a.boxCount, wd, step);
    for (int x = 0; x < wd; ++x) acc[x] += static_cast<uint32_t>(static_cast<int32_t>(step[x]));
  }
}

void LineBase(const TLineArgs& a) { LineBody<false>(a); }
void ColumnsBase(const TColumnArgs& a) { ColumnsBody<false>(a); }

#if defined(__x86_64__) || defined(__i386__)
__attribute__((target("avx2"))) void LineAvx2(const TLineArgs& a) { LineBody<true>(a); }
__attribute__((target("avx2"))) void ColumnsAvx2(const TColumnArgs& a) { ColumnsBody<true>(a); }

bool HasAvx2() {
  static const bool has = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
  }();
  return has;
}
#else
void LineAvx2(const TLineArgs& a) { LineBody<false>(a); }
void ColumnsAvx2(const TColumnArgs& a) { ColumnsBody<false>(a); }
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
  if (boxes) {
    if (scratch.pad.size() < need + 1) scratch.pad.resize(need + 1);
    if (scratch.step.size() < static_cast<size_t>(n_)) scratch.step.resize(static_cast<size_t>(n_));
  }
  const TLineArgs a{in,
                    out,
                    n_,
                    reach_,
                    w_.data(),
                    boxes_.data(),
                    boxes_.size(),
                    cum_.data(),
                    scratch.sums.data(),
                    boxes ? scratch.pad.data() : nullptr,
                    boxes ? scratch.step.data() : nullptr,
                    scratch.acc.data(),
                    boxes};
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

void CGaussLine8::RunColumnsImpl(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out,
                                 ptrdiff_t outStride, TGaussLineScratch& scratch, bool boxes, bool wide) const {
  if (!usable_ || width <= 0) return;
  const size_t wd = static_cast<size_t>(width);
  if (scratch.sums.size() < wd) scratch.sums.resize(wd);
  if (scratch.step.size() < wd) scratch.step.resize(wd);
  if (scratch.acc.size() < wd) scratch.acc.resize(wd);
  const TColumnArgs a{rows,      stride,        width,         out,         outStride,
                      n_,        reach_,        w_.data(),     boxes_.data(), boxes_.size(),
                      cum_.data(), scratch.sums.data(), scratch.step.data(), scratch.acc.data(), boxes};
  if (wide && HasAvx2())
    ColumnsAvx2(a);
  else
    ColumnsBase(a);
}

void CGaussLine8::RunColumns(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out, ptrdiff_t outStride,
                             TGaussLineScratch& scratch) const {
  RunColumnsImpl(rows, stride, width, out, outStride, scratch, useBoxes_, true);
}

void CGaussLine8::RunColumnsForm(const uint8_t* rows, ptrdiff_t stride, int width, uint8_t* out,
                                 ptrdiff_t outStride, TGaussLineScratch& scratch, bool boxes, bool wide) const {
  RunColumnsImpl(rows, stride, width, out, outStride, scratch, boxes, wide);
}

void CGaussLine8::RunForm(const uint8_t* in, uint8_t* out, TGaussLineScratch& scratch, bool boxes) const {
  RunImpl(in, out, scratch, boxes, true);
}

}  // namespace sarn
