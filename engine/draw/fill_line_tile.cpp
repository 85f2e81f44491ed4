#include "engine/draw/fill_line_tile.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cmath>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/draw/dab_block_rows.h"
#include "engine/draw/dither_table.h"
#include "engine/draw/hard_dab_shape.h"
#include "engine/draw/isqrt.h"
#include "engine/draw/soft_dab_shape.h"

namespace sarn {
namespace {

constexpr int kTile = 128;

// floor(x / 255) for 0 <= x <= 65535 in 16-bit lanes.
inline uint8_t Div255u16(uint16_t x) {
  return static_cast<uint8_t>(static_cast<uint16_t>(x + static_cast<uint16_t>((x + 1) >> 8) + 1) >> 8);
}

// These helpers stay inside this file, so the ABI of their vector arguments does
// not matter.
#pragma GCC diagnostic ignored "-Wpsabi"

// Sixteen bytes widened to 16-bit lanes: the blends below are floor((A + d * B) /
// 255) per byte with A + d * B <= 65279, computed sixteen bytes at a time.
typedef uint8_t TBytes16 __attribute__((vector_size(16)));
typedef uint16_t TWords16 __attribute__((vector_size(32)));

inline TWords16 Load16(const uint8_t* p) {
  TBytes16 v;
  __builtin_memcpy(&v, p, sizeof(v));
  return __builtin_convertvector(v, TWords16);
}

inline void StoreDiv255(uint8_t* p, TWords16 x) {
  const TWords16 q = (x + ((x + 1) >> 8) + 1) >> 8;
  const TBytes16 v = __builtin_convertvector(q, TBytes16);
  __builtin_memcpy(p, &v, sizeof(v));
}

// ---- constant-weight spans inside the disc

// The running maximum of n bytes with their weights: w[0 .. n - 1], or k for every
// byte when w is null. w may be read 16 bytes past any weight (a stamp's padding);
// room is the number of bytes from p to the end of its tile row (at least n).
void MaxRun8(uint8_t* p, int n, uint8_t k, const uint8_t* w, int room) {
#if defined(__SSE2__)
  // The maximum does not mind being taken twice, so a run of 16 or more ends with a
  // block that overlaps the one before. A shorter run that has 16 bytes of its row
  // ahead is one block whose weights past the run are masked to 0, keeping their
  // bytes' values (the row belongs to this call's thread alone).
  const __m128i kk = _mm_set1_epi8(static_cast<char>(k));
  auto weights = [&](int i) { return w ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(w + i)) : kk; };
  auto maxInto = [](uint8_t* q, __m128i m) {
    auto* v = reinterpret_cast<__m128i*>(q);
    _mm_storeu_si128(v, _mm_max_epu8(_mm_loadu_si128(v), m));
  };
  if (n >= 16) {
    for (int i = 0; i + 16 <= n; i += 16) maxInto(p + i, weights(i));
    maxInto(p + n - 16, weights(n - 16));
    return;
  }
  if (n > 0 && room >= 16) {
    static constexpr uint8_t kRun[32] = {255, 255, 255, 255, 255, 255, 255, 255, 255, 255, 255,
                                         255, 255, 255, 255, 255, 0};
    maxInto(p, _mm_and_si128(weights(0), _mm_loadu_si128(reinterpret_cast<const __m128i*>(kRun + 16 - n))));
    return;
  }
#else
  (void)room;
#endif
  for (int i = 0; i < n; ++i) p[i] = std::max(p[i], w ? w[i] : k);
}

void Span8(uint8_t* p, int n, int k, int v, bool maxMode, bool unionBlend, int room) {
  if (maxMode) {
    MaxRun8(p, n, static_cast<uint8_t>(k), nullptr, room);
    return;
  }
  if (k == 0) return;
  if (k == 255) {
    std::memset(p, v, static_cast<size_t>(n));
    return;
  }
  // Both blends are floor((A + b * B) / 255) with constants A and B.
  const auto a = static_cast<uint16_t>(k * v);
  const auto bw = static_cast<uint16_t>(unionBlend ? 255 - (k * v) / 255 : 255 - k);
  int i = 0;
  for (; i + 16 <= n; i += 16) StoreDiv255(p + i, a + Load16(p + i) * bw);
  for (; i < n; ++i) p[i] = Div255u16(static_cast<uint16_t>(a + p[i] * bw));
}

// PixelSet of the colour at weight k over n pixels; the alpha bytes stay.
void Span32(TBpp32* px, int n, TBpp32 colour, int k) {
  const int st = Div255(colour.a * k);
  if (st == 0) return;
  // Byte lanes B, G, R, A of four pixels; the alpha lane mixes nothing (A = 0,
  // B = 255), so it keeps its byte.
  TWords16 a;
  TWords16 b;
  for (int j = 0; j < 16; ++j) {
    const int lane = j & 3;
    const int c = lane == 0 ? colour.b : lane == 1 ? colour.g : lane == 2 ? colour.r : 0;
    a[j] = static_cast<uint16_t>(lane == 3 ? 0 : c * st);
    b[j] = static_cast<uint16_t>(lane == 3 ? 255 : 255 - st);
  }
  auto* bytes = reinterpret_cast<uint8_t*>(px);
  const int total = n * 4;
  int i = 0;
  for (; i + 16 <= total; i += 16) StoreDiv255(bytes + i, a + Load16(bytes + i) * b);
  for (; i < total; ++i) bytes[i] = Div255u16(static_cast<uint16_t>(a[i & 15] + bytes[i] * b[i & 15]));
}

// Per-pixel weights k[i]: the 8-bit linear blend of v, and PixelSet of the colour
// (alpha bytes kept). A weight of 0 leaves a pixel as it is in both.
void SpanWeights8(uint8_t* p, const uint8_t* k, int n, int v) {
  const auto v16 = static_cast<uint16_t>(v);
  int i = 0;
  for (; i + 16 <= n; i += 16) {
    const TWords16 kw = Load16(k + i);
    StoreDiv255(p + i, kw * v16 + Load16(p + i) * (255 - kw));
  }
  for (; i < n; ++i) p[i] = Div255u16(static_cast<uint16_t>(k[i] * v + (255 - k[i]) * p[i]));
}

void SpanWeights32(TBpp32* px, const uint8_t* k, int n, TBpp32 colour) {
  auto* bytes = reinterpret_cast<uint8_t*>(px);
  int i = 0;
#if defined(__SSE2__)
  // Four pixels a step: the strengths s = floor(alpha * k / 255) in 16-bit lanes,
  // each spread over its pixel's colour lanes (0 in the alpha lane, which then
  // keeps its byte), then c * s + d * (255 - s) <= 65025 divided by 255.
  const __m128i zero = _mm_setzero_si128();
  const __m128i alpha = _mm_set1_epi16(colour.a);
  const __m128i one = _mm_set1_epi16(1);
  const __m128i full = _mm_set1_epi16(255);
  const __m128i colourLanes = _mm_set_epi16(0, colour.r, colour.g, colour.b, 0, colour.r, colour.g, colour.b);
  const __m128i colourMask = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
  auto div255 = [&](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(x, one), 8)), one), 8);
  };
  auto mix = [&](__m128i d, __m128i st) {
    return div255(_mm_add_epi16(_mm_mullo_epi16(colourLanes, st), _mm_mullo_epi16(d, _mm_sub_epi16(full, st))));
  };
  for (; i + 4 <= n; i += 4) {
    int32_t k4;
    __builtin_memcpy(&k4, k + i, sizeof(k4));
    const __m128i st = div255(_mm_mullo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(k4), zero), alpha));
    const __m128i pairs = _mm_unpacklo_epi16(st, st);  // s0 s0 s1 s1 s2 s2 s3 s3
    const __m128i st01 = _mm_and_si128(_mm_unpacklo_epi32(pairs, pairs), colourMask);
    const __m128i st23 = _mm_and_si128(_mm_unpackhi_epi32(pairs, pairs), colourMask);
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + 4 * i));
    const __m128i lo = mix(_mm_unpacklo_epi8(d, zero), st01);
    const __m128i hi = mix(_mm_unpackhi_epi8(d, zero), st23);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(bytes + 4 * i), _mm_packus_epi16(lo, hi));
  }
#endif
  for (; i < n; ++i) {
    const int st = Div255u16(static_cast<uint16_t>(colour.a * k[i]));
    uint8_t* p = bytes + 4 * i;
    p[0] = Div255u16(static_cast<uint16_t>(colour.b * st + p[0] * (255 - st)));
    p[1] = Div255u16(static_cast<uint16_t>(colour.g * st + p[1] * (255 - st)));
    p[2] = Div255u16(static_cast<uint16_t>(colour.r * st + p[2] * (255 - st)));
  }
}

// Sets (bit 1) or clears bits x0 .. x1 of a packed row.
void Span1(uint8_t* row, int x0, int x1, bool set) {
  while (x0 <= x1 && (x0 & 7) != 0) {
    const auto m = static_cast<uint8_t>(1u << (x0 & 7));
    row[x0 >> 3] = static_cast<uint8_t>(set ? (row[x0 >> 3] | m) : (row[x0 >> 3] & ~m));
    ++x0;
  }
  if (x0 + 7 <= x1) {
    const int bytes = (x1 + 1 - x0) >> 3;
    std::memset(row + (x0 >> 3), set ? 0xFF : 0x00, static_cast<size_t>(bytes));
    x0 += bytes * 8;
  }
  for (; x0 <= x1; ++x0) {
    const auto m = static_cast<uint8_t>(1u << (x0 & 7));
    row[x0 >> 3] = static_cast<uint8_t>(set ? (row[x0 >> 3] | m) : (row[x0 >> 3] & ~m));
  }
}

// ---- single pixels

inline void Write8(uint8_t* b, int k, int v, bool maxMode, bool unionBlend) {
  if (maxMode) {
    *b = static_cast<uint8_t>(std::max<int>(*b, k));
  } else if (k == 255) {
    *b = static_cast<uint8_t>(v);
  } else if (unionBlend) {
    const int kv = k * v;
    *b = static_cast<uint8_t>((kv + 255 * *b - (kv / 255) * *b) / 255);
  } else {
    *b = static_cast<uint8_t>((k * v + (255 - k) * *b) / 255);
  }
}

inline void Write32(TBpp32* p, int k, const TBpp32& c, bool destinationAlpha) {
  if (!destinationAlpha) {
    PixelSet(p, &c, static_cast<uint8_t>(k));
    return;
  }
  const int n = c.a * k;
  const int a = n / 255;
  const int dA = p->a;
  if (dA == 0) {
    *p = c;
    p->a = static_cast<uint8_t>(a);
  } else if (dA == 255) {
    p->b = static_cast<uint8_t>((c.b * a + p->b * (255 - a)) / 255);
    p->g = static_cast<uint8_t>((c.g * a + p->g * (255 - a)) / 255);
    p->r = static_cast<uint8_t>((c.r * a + p->r * (255 - a)) / 255);
  } else if (p->b == c.b && p->g == c.g && p->r == c.r) {
    // The colour is already the dab's, so the mix below would give it back exactly:
    // only the alpha grows (the airbrush's paint, built of one colour).
    p->a = static_cast<uint8_t>((n + (255 - a) * dA) / 255);
  } else {
    // W > 0: either dA weighs in (a < 255) or n is at least 65025.
    const int w = n + (255 - a) * dA;
    const int dw = (255 - a) * dA;
    p->b = static_cast<uint8_t>((p->b * dw + c.b * n) / w);
    p->g = static_cast<uint8_t>((p->g * dw + c.g * n) / w);
    p->r = static_cast<uint8_t>((p->r * dw + c.r * n) / w);
    p->a = static_cast<uint8_t>(w / 255);
  }
}

// Write32 onto the destination's alpha over a run with per-pixel weights (0 leaves a
// pixel alone). Pixels that are transparent or already hold the colour only take the
// colour and the grown alpha floor((n + (255 - floor(n / 255)) * dA) / 255), n =
// alpha x k, four at a time; the alpha division is done in floats, exact here since
// the dividend stays below 2^17, far from the rounding's reach. Opaque pixels mix
// their colour as Write32 does, floor((c a + d (255 - a)) / 255) with a = floor(n /
// 255), in 16-bit lanes (the alpha lane mixes 255 with 255 and stays 255). Groups
// with other pixels (partly transparent in another colour) take Write32 itself.
//
// room is the number of pixels from px to the end of its tile row. When the last
// group of four fits in it, the run's last one to three pixels go in one more group
// whose extra pixels have weight 0 and keep their values (the row belongs to this
// call's thread alone); k must then hold zeros for them, up to k[n + 2].
void SpanOverOwnColour32(TBpp32* px, const uint8_t* k, int n, const TBpp32& c, int room) {
  int i = 0;
#if defined(__SSE2__)
  const __m128i zero = _mm_setzero_si128();
  const __m128i rgbMask = _mm_set1_epi32(0x00FFFFFF);
  const __m128i colourRgb = _mm_set1_epi32(static_cast<int32_t>(c.Word() & 0x00FFFFFFu));
  const __m128i alpha = _mm_set1_epi32(c.a);
  const __m128i one = _mm_set1_epi32(1);
  const __m128i full = _mm_set1_epi32(255);
  const __m128 half = _mm_set1_ps(0.5f);
  const __m128 inv255 = _mm_set1_ps(1.0f / 255.0f);
  const __m128i one16 = _mm_set1_epi16(1);
  const __m128i full16 = _mm_set1_epi16(255);
  const __m128i colourLanes = _mm_set_epi16(255, c.r, c.g, c.b, 255, c.r, c.g, c.b);
  auto div255 = [&](__m128i x) {
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, _mm_srli_epi16(_mm_add_epi16(x, one16), 8)), one16), 8);
  };
  auto mixOpaque = [&](__m128i d16, __m128i a16) {
    return div255(_mm_add_epi16(_mm_mullo_epi16(colourLanes, a16), _mm_mullo_epi16(d16, _mm_sub_epi16(full16, a16))));
  };
  const int groups = room >= ((n + 3) & ~3) ? n + 3 : n;
  for (; i + 4 <= groups; i += 4) {
    int32_t k4;
    __builtin_memcpy(&k4, k + i, sizeof(k4));
    if (k4 == 0) continue;
    const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(px + i));
    const __m128i kk = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(k4), zero), zero);
    const __m128i dA = _mm_srli_epi32(d, 24);
    const __m128i active = _mm_cmpgt_epi32(kk, zero);
    const __m128i opaque = _mm_cmpeq_epi32(dA, full);
    // Transparent first: Write32 tries it before the others.
    const __m128i same = _mm_andnot_si128(opaque, _mm_or_si128(_mm_cmpeq_epi32(_mm_and_si128(d, rgbMask), colourRgb),
                                                               _mm_cmpeq_epi32(dA, zero)));
    if (_mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(same, opaque), active)) != 0) {
      for (int j = i; j < i + 4 && j < n; ++j) {
        if (k[j] != 0) Write32(px + j, k[j], c, true);
      }
      continue;
    }
    const __m128i nn = _mm_madd_epi16(kk, alpha);  // alpha x k, below 2^16
    const __m128i a =
        _mm_srli_epi32(_mm_add_epi32(_mm_add_epi32(nn, _mm_srli_epi32(_mm_add_epi32(nn, one), 8)), one), 8);
    const __m128i w = _mm_add_epi32(nn, _mm_madd_epi16(_mm_sub_epi32(full, a), dA));
    const __m128i grown = _mm_cvttps_epi32(_mm_mul_ps(_mm_add_ps(_mm_cvtepi32_ps(w), half), inv255));
    __m128i out = _mm_or_si128(colourRgb, _mm_slli_epi32(grown, 24));
    if (_mm_movemask_epi8(_mm_and_si128(opaque, active)) != 0) {
      // a of each pixel spread over its four 16-bit lanes.
      const __m128i a16 = _mm_packs_epi32(a, a);
      const __m128i pairs = _mm_unpacklo_epi16(a16, a16);
      const __m128i lo = mixOpaque(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi32(pairs, pairs));
      const __m128i hi = mixOpaque(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi32(pairs, pairs));
      const __m128i mixed = _mm_packus_epi16(lo, hi);
      out = _mm_or_si128(_mm_and_si128(opaque, mixed), _mm_andnot_si128(opaque, out));
    }
    const __m128i result = _mm_or_si128(_mm_and_si128(active, out), _mm_andnot_si128(active, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(px + i), result);
  }
#else
  (void)room;
#endif
  for (; i < n; ++i) {
    if (k[i] != 0) Write32(px + i, k[i], c, true);
  }
}

// How a pixel's edge is decided: by its corners, known to be wholly inside, or (small
// dabs) always supersampled.
enum class TEdge { kCorners, kInside };

// What a rim pixel with `inside` samples of n inside gets written with, 0 for
// nothing: the weight scaled by its coverage (coverage below half is nothing and
// at least half is full for aliased and 1-bit dabs), and for 32-bit pixels the
// strength floor(alpha * k / 255) that PixelSet mixes with. One table per dab
// parameters, kept per thread: the dabs of a stroke share them.
// With ownAlpha (32-bit onto the destination's alpha) the table holds the scaled
// weight itself, which Write32 takes, instead of the strength.
template <class TPixel>
const uint8_t* RimStrengths(const CFillLineInfo<TPixel>& info, int weight, bool ownAlpha = false) {
  constexpr bool k32 = std::is_same_v<TPixel, TBpp32>;
  constexpr bool k8 = std::is_same_v<TPixel, TBpp8>;
  struct Table {
    int samples = -1;
    int weight = -1;
    int alpha = -1;
    bool antialias = false;
    std::array<uint8_t, CCircleSampler::kMaxSubsample * CCircleSampler::kMaxSubsample + 1> strength;
  };
  thread_local Table table;
  const CCircleSampler& sampler = info.sampler;
  const int samples = sampler.SamplesPerPixel();
  int alpha = 0;
  if constexpr (k32) alpha = ownAlpha ? -1 : info.colour.a;
  const bool antialias = info.circle->antialias;
  if (table.samples == samples && table.weight == weight && table.alpha == alpha && table.antialias == antialias) {
    return table.strength.data();
  }
  for (int inside = 0; inside <= samples; ++inside) {
    int c = sampler.CoverageOf(inside);
    int k = 0;
    if (!k32 && !k8) {
      k = c >= 128 ? 255 : 0;
    } else {
      if (!antialias) c = c >= 128 ? 255 : 0;
      k = weight * c / 255;
      if (k32 && alpha >= 0) k = Div255(alpha * k);
    }
    table.strength[static_cast<size_t>(inside)] = static_cast<uint8_t>(k);
  }
  table.samples = samples;
  table.weight = weight;
  table.alpha = alpha;
  table.antialias = antialias;
  return table.strength.data();
}

// The common hard-edged dab without mask or dither, above radius 3: pixels wholly
// inside ([ia, ib], none when ia > ib) take one constant-weight span per tile, the
// rim pixels of [a, b] are written one by one with the strength of their sample
// count (rimCount(x)); onto the destination's alpha, one weighted run per tile. The same pixels as the general path, with the
// per-row work kept in locals.
template <class TTile, class TPixel, class TRimCount>
void HardRow(TTile* dst, CFillLineInfo<TPixel>& info, int y, int a, int b, int ia, int ib, TRimCount rimCount) {
  constexpr bool k32 = std::is_same_v<TPixel, TBpp32>;
  constexpr bool k8 = std::is_same_v<TPixel, TBpp8>;
  const CCircleInfo<TPixel>& circle = *info.circle;
  const int tileRow = y >> 7;
  const int rowOffset = (y & (kTile - 1)) * TTile::kRowBytes;
  const bool maxMode = k8 && circle.maxMode;
  const int weight = maxMode ? info.maxValue : circle.opacity;
  const TPixel colour = info.colour;

  if constexpr (k32) {
    if (circle.destinationAlpha) {
      // Onto the destination's alpha: each tile run's weights laid out (rim pixels
      // scaled by their coverage, 0 where nothing is written, three zeros past the
      // run), then one pass that keeps transparent, same-colour and opaque pixels
      // in vector lanes.
      const uint8_t* rimWeight = RimStrengths(info, weight, true);
      uint8_t k[kTile + 3];
      for (int x = a; x <= b;) {
        const int e = std::min(b, x | (kTile - 1));
        const int n = e - x + 1;
        // The inside pixels of this run [i0, i1] at once, the rim ones on either side.
        const int i0 = std::max(x, ia);
        const int i1 = std::min(e, ib);
        const int rimEnd = i0 <= i1 ? i0 - 1 : e;
        for (int px = x; px <= rimEnd; ++px) k[px - x] = rimWeight[rimCount(px)];
        if (i0 <= i1) {
          std::memset(k + (i0 - x), weight, static_cast<size_t>(i1 - i0 + 1));
          for (int px = i1 + 1; px <= e; ++px) k[px - x] = rimWeight[rimCount(px)];
        }
        std::memset(k + n, 0, 3);
        const int at = x & (kTile - 1);
        SpanOverOwnColour32(reinterpret_cast<TBpp32*>(dst->TileBits(x >> 7, tileRow) + rowOffset) + at, k, n,
                            colour, kTile - at);
        x = e + 1;
      }
      return;
    }
  }
  const uint8_t* strength = RimStrengths(info, weight);
  if constexpr (k8) {
    // The maximum of a short row at once: its weights laid out first (nothing is 0,
    // which leaves a byte as it was), then one pass per tile.
    constexpr int kShortRow = 64;
    if (maxMode && b - a < kShortRow) {
      // Sixteen zeros past the weights: MaxRun8 may read that far.
      uint8_t k[kShortRow + 16];
      std::memset(k + (b - a + 1), 0, 16);
      const bool hasInside = ia <= ib;
      const int edgeEnd = hasInside ? ia - 1 : b;
      for (int x = a; x <= edgeEnd; ++x) k[x - a] = strength[rimCount(x)];
      if (hasInside) {
        std::memset(k + (ia - a), weight, static_cast<size_t>(ib - ia + 1));
        for (int x = ib + 1; x <= b; ++x) k[x - a] = strength[rimCount(x)];
      }
      for (int x = a; x <= b;) {
        const int e = std::min(b, x | (kTile - 1));
        uint8_t* p = dst->TileBits(x >> 7, tileRow) + rowOffset + (x & (kTile - 1));
        MaxRun8(p, e - x + 1, 0, k + (x - a), kTile - (x & (kTile - 1)));
        x = e + 1;
      }
      return;
    }
  }
  auto edge = [&](int x0, int x1) {
    uint8_t* row = nullptr;
    int rowTile = -1;
    for (int x = x0; x <= x1; ++x) {
      const int k = strength[rimCount(x)];
      if (k == 0) continue;
      if (x >> 7 != rowTile) {
        rowTile = x >> 7;
        row = dst->TileBits(rowTile, tileRow) + rowOffset;
      }
      if constexpr (k32) {
        TBpp32* p = reinterpret_cast<TBpp32*>(row) + (x & (kTile - 1));
        p->b = static_cast<uint8_t>(MixChannel(colour.b, p->b, k));
        p->g = static_cast<uint8_t>(MixChannel(colour.g, p->g, k));
        p->r = static_cast<uint8_t>(MixChannel(colour.r, p->r, k));
      } else if constexpr (k8) {
        Write8(row + (x & (kTile - 1)), k, colour.v, maxMode, circle.unionBlend);
      } else {
        Span1(row, x & (kTile - 1), x & (kTile - 1), colour.Bit() != 0);
      }
    }
  };
  auto inside = [&](int x0, int x1) {
    for (int x = x0; x <= x1;) {
      const int e = std::min(x1, x | (kTile - 1));
      uint8_t* row = dst->TileBits(x >> 7, tileRow) + rowOffset;
      if constexpr (k32) {
        Span32(reinterpret_cast<TBpp32*>(row) + (x & (kTile - 1)), e - x + 1, colour, weight);
      } else if constexpr (k8) {
        Span8(row + (x & (kTile - 1)), e - x + 1, weight, colour.v, maxMode, circle.unionBlend,
              kTile - (x & (kTile - 1)));
      } else {
        Span1(row, x & (kTile - 1), e & (kTile - 1), colour.Bit() != 0);
      }
      x = e + 1;
    }
  };
  if (ia > ib) {
    edge(a, b);
    return;
  }
  edge(a, ia - 1);
  inside(ia, ib);
  edge(ib + 1, b);
}

// A hard row whose runs and rim counts are found here.
template <class TTile, class TPixel>
void HardPlainRow(TTile* dst, CFillLineInfo<TPixel>& info, int y, int xa, int xb) {
  const int64_t c0 = int64_t(8) * info.clip->x - info.rowDX;
  int a = 0, b = -1, ia = 0, ib = -1;
  if (!HardRuns(info.radius2, c0, info.rowDY, xa, xb, a, b, ia, ib)) return;
  CCircleSampler& sampler = info.sampler;
  sampler.SetRow(y);
  HardRow(dst, info, y, a, b, ia, ib, [&sampler](int x) { return sampler.RimCount(x); });
}

// A hard row taken from the dab's kept shape: its runs held to [xa, xb) as HardRuns
// holds them, its rim counts read instead of counted.
// Row y of the dab's kept shape and its pixels [a, b] held to [xa, xb); null when the
// row has none there.
template <class TPixel>
const THardDabRow* KeptShapeRow(const CFillLineInfo<TPixel>& info, int y, int xa, int xb, int& a, int& b) {
  const THardDabShape& shape = *info.hardShape;
  const int64_t j = int64_t(y) - info.hardShapeY - shape.top;
  if (j < 0 || j >= static_cast<int64_t>(shape.rows.size())) return nullptr;
  const THardDabRow& row = shape.rows[static_cast<size_t>(j)];
  a = std::max(row.a + info.hardShapeX, xa);
  b = std::min(row.b + info.hardShapeX, xb - 1);
  return a <= b ? &row : nullptr;
}

template <class TTile, class TPixel>
void HardShapeRow(TTile* dst, CFillLineInfo<TPixel>& info, int y, int xa, int xb) {
  int a = 0, b = -1;
  const THardDabRow* found = KeptShapeRow(info, y, xa, xb, a, b);
  if (!found) return;
  const THardDabRow& row = *found;
  const THardDabShape& shape = *info.hardShape;
  const int ox = info.hardShapeX;
  int ia = 0;
  int ib = -1;
  if (row.ia <= row.ib) {
    ia = std::max(row.ia + ox, a);
    ib = std::min(row.ib + ox, b);
    if (ia > ib) {
      ia = 0;
      ib = -1;
    }
  }
  const uint16_t* counts = shape.counts.data() + row.offset - (row.a + ox);
  HardRow(dst, info, y, a, b, ia, ib, [counts](int x) { return counts[x]; });
}

// A row of an 8-bit maximum from the kept shape's pixel weights: the same bytes as
// HardShapeRow, which lays the same weights out per row (inside pixels the
// density, rim pixels their strength).
template <class TTile>
void HardStampRow8(TTile* dst, CFillLineInfo<TBpp8>& info, int y, int xa, int xb) {
  int a = 0, b = -1;
  const THardDabRow* found = KeptShapeRow(info, y, xa, xb, a, b);
  if (!found) return;
  const THardDabRow& row = *found;
  const THardDabShape& shape = *info.hardShape;
  const int ox = info.hardShapeX;
  if (!info.hardStamp) {
    const int weight = info.maxValue;
    const int64_t key = int64_t(weight) | int64_t(info.circle->antialias) << 8;
    const uint8_t* strength = nullptr;
    if (shape.stampKey != key) {
      info.EnsureSampler();
      strength = RimStrengths(info, weight);
    }
    info.hardStamp = HardDabStamp(&shape, key, weight, strength);
  }
  const uint8_t* w = info.hardStamp + row.offset + (a - ox - row.a);
  const int tileRow = y >> 7;
  const int rowOffset = (y & (kTile - 1)) * TTile::kRowBytes;
  for (int x = a; x <= b;) {
    const int e = std::min(b, x | (kTile - 1));
    const int at = x & (kTile - 1);
    MaxRun8(dst->TileBits(x >> 7, tileRow) + rowOffset + at, e - x + 1, 0, w + (x - a), kTile - at);
    x = e + 1;
  }
}

// A soft dab above radius 3 without mask or dither (nor the 8-bit maximum or union
// blends): the pixels whose centres are closer than r take their weights from the
// distance table, then one blend loop per tile run, onto the destination's alpha or
// plain. Kept apart from the general row, whose per-pixel set-up it does not need.
template <class TTile, class TPixel>
void SoftPlainRow(TTile* dst, const CFillLineInfo<TPixel>& info, int y, int xa, int xb) {
  constexpr bool k32 = std::is_same_v<TPixel, TBpp32>;
  const int64_t cx8 = info.cx8;
  const int64_t py = int64_t(info.cy8) - (int64_t(8) * y + 4);
  const int64_t py2 = py * py;
  // The row's weights: from the dab's kept shape, or found here. Three zero weights
  // follow a run that ends where the row does (those SpanOverOwnColour32 may read);
  // a run cut short by the box or a missing tile is given no room past its end.
  // Three more than a tile row: the zero weights past a run.
  uint8_t found[kTile + 3];
  const uint8_t* weights = nullptr;
  int64_t lo = 0;
  int64_t hi = -1;
  bool cut = false;
  if (const TSoftDabShape* shape = info.softShape) {
    const int64_t j = int64_t(y) - info.hardShapeY - shape->top;
    if (j < 0 || j >= static_cast<int64_t>(shape->rows.size())) return;
    const TSoftDabRow& row = shape->rows[static_cast<size_t>(j)];
    const int64_t ox = info.hardShapeX;
    lo = std::max<int64_t>(row.lo + ox, xa);
    hi = std::min<int64_t>(row.hi + ox, int64_t(xb) - 1);
    if (lo > hi) return;
    cut = hi < row.hi + ox;
    weights = shape->weights.data() + row.offset + (lo - ox - row.lo);
  } else {
    if (!SoftRun(info.radius2, cx8, py2, lo, hi)) return;
    lo = std::max<int64_t>(lo, xa);
    hi = std::min<int64_t>(hi, int64_t(xb) - 1);
    if (lo > hi) return;
  }
  const uint8_t* fadeBy = info.fadeByDistance->data();
  const int tileRow = y >> 7;
  const int rowOffset = (y & (kTile - 1)) * TTile::kRowBytes;
  const TPixel colour = info.colour;
  for (int x = static_cast<int>(lo); x <= hi;) {
    const int e = std::min(static_cast<int>(hi), x | (kTile - 1));
    const int n = e - x + 1;
    const int at = x & (kTile - 1);
    const uint8_t* k = nullptr;
    if (weights) {
      k = weights + (x - lo);
    } else {
      SoftWeights(fadeBy, cx8, py2, x, n, found);
      std::memset(found + n, 0, 3);
      k = found;
    }
    uint8_t* row = dst->TileBits(x >> 7, tileRow) + rowOffset;
    if constexpr (k32) {
      auto* pixels = reinterpret_cast<TBpp32*>(row) + at;
      if (info.circle->destinationAlpha) {
        SpanOverOwnColour32(pixels, k, n, colour, weights && cut && e == hi ? n : kTile - at);
      } else {
        SpanWeights32(pixels, k, n, colour);
      }
    } else {
      SpanWeights8(row + at, k, n, colour.v);
    }
    x = e + 1;
  }
}

// The row's tiles, left to right, as the box pixels [xa, xb) need them; one that
// cannot be had ends the row there (xb moves back to it). Rows of the same tile row
// find the same. False when no pixel is left.
template <class TTile, class TPixel>
bool RowTiles(TTile* dst, CFillLineInfo<TPixel>& info, int tileRow, bool allocateTiles, int xa, int& xb) {
  if (info.tilesImage == dst && info.tilesRow == tileRow) {
    xb = std::min(xb, int(info.tilesEnd));
  } else {
    for (int col = xa >> 7; col <= (xb - 1) >> 7; ++col) {
      const bool ok = allocateTiles ? dst->TileAlloc(col, tileRow) != nullptr : dst->TileBits(col, tileRow) != nullptr;
      if (!ok) {
        xb = std::max(xa, col * kTile);
        break;
      }
    }
    info.tilesImage = dst;
    info.tilesRow = tileRow;
    info.tilesEnd = xb;
  }
  return xa < xb;
}

// One row of any dab: the plain hard edge goes to HardPlainRow, everything else
// (soft edges, masks, dither, small dabs) is decided per pixel.
template <class TTile, class TPixel>
void FillRow(TTile* dst, const CImageTile8* mask, CFillLineInfo<TPixel>& info, int y, bool allocateTiles) {
  constexpr bool k32 = std::is_same_v<TPixel, TBpp32>;
  constexpr bool k8 = std::is_same_v<TPixel, TBpp8>;
  const TClipFillInfo* clip = info.clip;
  const CCircleInfo<TPixel>* circle = info.circle;
  if (!dst || !clip || !circle) return;
  if (y < 0 || y >= dst->Height()) return;

  // The box row, held inside the image whatever the caller's box says.
  const int clipX = clip->x;
  const int xa = std::max(clip->x, 0);
  int xb = static_cast<int>(std::min<int64_t>(int64_t(clip->x) + clip->w, dst->Width()));
  if (xa >= xb) return;
  const int tileRow = y >> 7;

  if (!RowTiles(dst, info, tileRow, allocateTiles, xa, xb)) return;

  const bool soft = circle->softEdge;
  const bool dither = circle->dither;
  if (!soft && !dither && !mask && !info.small) {
    if constexpr (k8) {
      if (info.hardShape && info.maxMode) {
        HardStampRow8(dst, info, y, xa, xb);
        return;
      }
    }
    if (info.hardShape) {
      HardShapeRow(dst, info, y, xa, xb);
    } else {
      HardPlainRow(dst, info, y, xa, xb);
    }
    return;
  }
  if constexpr (!std::is_same_v<TPixel, TBpp1>) {
    if (soft && !dither && !mask && !info.small && info.fadeByDistance && !info.fadeByDistance->empty() &&
        !(k8 && (info.maxMode || circle->unionBlend))) {
      SoftPlainRow(dst, info, y, xa, xb);
      return;
    }
  }
  const bool antialias = circle->antialias;
  const bool small = info.small;
  const int64_t radius2 = info.radius2;
  const int64_t inner2 = info.inner2;
  const int64_t dy = info.rowDY;
  // The left corner of pixel x is 8 x - c0 from the centre (c0 is cx8 for a row set
  // up by the fills).
  const int64_t c0 = int64_t(8) * clipX - info.rowDX;
  const int64_t cx8 = info.cx8;
  const int64_t py = int64_t(info.cy8) - (int64_t(8) * y + 4);
  const int64_t py2 = py * py;
  const int64_t mox = int64_t(info.maskX) - clipX;
  const int64_t my = info.maskY;
  const uint8_t* ditherRow = dither ? DitherTableRow(y) : nullptr;
  const int32_t* fade = info.fadeTable ? info.fadeTable->data() : nullptr;
  const auto fadeCount = info.fadeTable ? static_cast<int64_t>(info.fadeTable->size()) : 0;
  const uint8_t* fadeBy = info.fadeByDistance ? info.fadeByDistance->data() : nullptr;
  const auto fadeByCount = info.fadeByDistance ? static_cast<int64_t>(info.fadeByDistance->size()) : 0;
  const int opacity = circle->opacity;
  const bool maxMode = k8 && info.maxMode;
  const int maxValue = info.maxValue;
  [[maybe_unused]] const bool unionBlend = k8 && circle->unionBlend;
  const bool destinationAlpha = k32 && circle->destinationAlpha;
  const TPixel colour = info.colour;
  info.sampler.SetRow(y);

  auto cornersInside = [&](int x) -> int {
    const int64_t dx = int64_t(8) * x - c0;
    if (dx * dx + dy * dy < inner2) return 4;
    const int64_t dx2a = dx * dx, dx2b = (dx + 8) * (dx + 8);
    const int64_t dy2a = dy * dy, dy2b = (dy + 8) * (dy + 8);
    return int(dx2a + dy2a < radius2) + int(dx2b + dy2a < radius2) + int(dx2a + dy2b < radius2) +
           int(dx2b + dy2b < radius2);
  };

  // The weight of pixel x before the write, or -1 when it is not painted. m is the
  // mask value (255 without a mask); cur is the destination value of 8-bit pixels.
  auto weight = [&](int x, TEdge edge, int m, int cur) -> int {
    if (maxMode && cur >= maxValue) return -1;
    int k;
    int l;
    if (soft) {
      const int64_t ux = cx8 - (int64_t(8) * x + 4);
      const int64_t p = ux * ux + py2;
      if (p >= radius2) return -1;
      if (fadeByCount > 0) {
        if ((p >> 8) >= fadeByCount) return -1;
        k = fadeBy[p >> 8];
      } else {
        const int64_t index = info.FadeIndex(p);
        if (index < 0 || index >= fadeCount) return -1;
        k = fade[index];
      }
      if (k == 0) return -1;
      l = (small && !std::is_same_v<TPixel, TBpp1>) ? 1 : 4;
    } else {
      k = maxMode ? maxValue : opacity;
      l = small ? 1 : edge == TEdge::kInside ? 4 : cornersInside(x);
      if (l == 0) return -1;
    }
    if constexpr (std::is_same_v<TPixel, TBpp1>) {
      if (m < 128) return -1;
      if (l != 4 && info.sampler.Coverage(x) < 128) return -1;
      // A zero weight paints nothing, also where the dither byte is 0.
      if (dither && (k == 0 || ditherRow[x & 511] > k)) return -1;
      return 255;
    } else {
      if (m == 0) return -1;
      if (m != 255) k = (m * (k + 1)) >> 8;
      if (l != 4) {
        int c = info.sampler.Coverage(x);
        if (!antialias) {
          if (c < 128) return -1;
          c = 255;
        }
        k = k * c / 255;
      }
      if (k == 0) return -1;
      if (dither) {
        if (ditherRow[x & 511] > k) return -1;
        k = 255;
      }
      return k;
    }
  };

  const bool plainSpan = !mask && !dither && !destinationAlpha;

  // Paints x0 .. x1 (inside the box and the allocated tiles), a tile run at a time.
  auto paint = [&](int x0, int x1, TEdge edge) {
    int x = x0;
    while (x <= x1) {
      int e = std::min(x1, x | (kTile - 1));
      const uint8_t* mrow = nullptr;
      if (mask) {
        const int64_t mx = x + mox;
        e = static_cast<int>(std::min<int64_t>(e, (mx | (kTile - 1)) - mox));
        const int64_t mcol = mx >> 7;
        const int64_t mrowIndex = my >> 7;
        if (mcol >= 0 && mcol < mask->Cols() && mrowIndex >= 0 && mrowIndex < mask->Rows()) {
          mrow = mask->TileBits(static_cast<int>(mcol), static_cast<int>(mrowIndex));
        }
        if (!mrow) {  // no mask tile: nothing is painted over it
          x = e + 1;
          continue;
        }
        mrow += (my & (kTile - 1)) * kTile;
      }
      uint8_t* row = dst->TileBits(x >> 7, tileRow) + (y & (kTile - 1)) * TTile::kRowBytes;
      auto maskAt = [&](int px) -> int { return mrow ? mrow[(px + mox) & (kTile - 1)] : 255; };

      if constexpr (k32) {
        auto* pixels = reinterpret_cast<TBpp32*>(row);
        if (edge == TEdge::kInside && plainSpan) {
          Span32(pixels + (x & (kTile - 1)), e - x + 1, colour, opacity);
        } else {
          for (int px = x; px <= e; ++px) {
            const int k = weight(px, edge, maskAt(px), 0);
            if (k >= 0) Write32(pixels + (px & (kTile - 1)), k, colour, destinationAlpha);
          }
        }
      } else if constexpr (k8) {
        if (edge == TEdge::kInside && plainSpan) {
          Span8(row + (x & (kTile - 1)), e - x + 1, maxMode ? maxValue : opacity, colour.v, maxMode, unionBlend,
                kTile - (x & (kTile - 1)));
        } else {
          for (int px = x; px <= e; ++px) {
            uint8_t* b = row + (px & (kTile - 1));
            const int k = weight(px, edge, maskAt(px), *b);
            if (k >= 0) Write8(b, k, colour.v, maxMode, unionBlend);
          }
        }
      } else {
        const bool set = colour.Bit() != 0;
        if (edge == TEdge::kInside && plainSpan) {
          Span1(row, x & (kTile - 1), e & (kTile - 1), set);
        } else {
          for (int px = x; px <= e; ++px) {
            if (weight(px, edge, maskAt(px), 0) >= 0) Span1(row, px & (kTile - 1), px & (kTile - 1), set);
          }
        }
      }
      x = e + 1;
    }
  };

  int a = xa;
  int b = xb - 1;
  if (small) {
    paint(a, b, TEdge::kCorners);
    return;
  }
  if (soft) {
    // Pixel centres closer than r: (8 x + 4 - cx8)^2 < radius2 - py2, that is
    // |8 x + 4 - cx8| <= q = floor(sqrt(radius2 - py2 - 1)).
    const int64_t rest = radius2 - py2;
    if (rest <= 0) return;
    const int64_t q = ISqrt(rest - 1);
    const int64_t lo = std::max<int64_t>(-((q - cx8 + 4) >> 3), xa);
    const int64_t hi = std::min<int64_t>((cx8 - 4 + q) >> 3, int64_t(xb) - 1);
    if (lo > hi) return;
    paint(static_cast<int>(lo), static_cast<int>(hi), TEdge::kCorners);
    return;
  }

  // Hard edge: pixels with a corner inside, and among them those with all four.
  int ia = 0;
  int ib = -1;
  if (!HardRuns(radius2, c0, dy, xa, xb, a, b, ia, ib)) return;
  if (ia > ib) {
    paint(a, b, TEdge::kCorners);
    return;
  }
  if (a < ia) paint(a, ia - 1, TEdge::kCorners);
  paint(ia, ib, TEdge::kInside);
  if (ib < b) paint(ib + 1, b, TEdge::kCorners);
}

// An offset position held inside the int range; one that far out is off every grid.
int32_t SaturatedSum(int64_t a, int64_t b) {
  return static_cast<int32_t>(std::clamp<int64_t>(a + b, INT32_MIN, INT32_MAX));
}

template <class TTile, class TPixel, class TRow>
void RowsOf(TTile* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, CFillLineInfo<TPixel>& info,
            int y0, int y1, bool allocateTiles, TRow row) {
  if (!info.clip) return;
  const int clipX = info.clip->x;
  for (int y = y0; y < y1; ++y) {
    info.rowDX = SaturatedSum(int64_t(8) * clipX, -int64_t(info.cx8));
    info.rowDY = SaturatedSum(int64_t(8) * y, -int64_t(info.cy8));
    info.maskX = SaturatedSum(clipX, maskOffsetX);
    info.maskY = SaturatedSum(y, maskOffsetY);
    row(dst, mask, info, y, allocateTiles);
  }
}

// The rows of a dab whose kept shape gives them whole (an 8-bit maximum's weights,
// a soft dab's weights), as FillRow would pick them, without its per-row set-up:
// the box and its tiles are the same. False when the dab is not one of those.
template <class TTile, class TPixel>
bool KeptShapeRows(TTile* dst, const CImageTile8* mask, CFillLineInfo<TPixel>& info, int y0, int y1,
                   bool allocateTiles) {
  constexpr bool k8 = std::is_same_v<TPixel, TBpp8>;
  const TClipFillInfo* clip = info.clip;
  const CCircleInfo<TPixel>* circle = info.circle;
  if (!dst || !clip || !circle || mask || circle->dither || info.small) return false;
  bool stamp = false;
  if constexpr (k8) stamp = info.hardShape && info.maxMode && !circle->softEdge;
  const bool soft = info.softShape && circle->softEdge && info.fadeByDistance && !info.fadeByDistance->empty() &&
                    !(k8 && (info.maxMode || circle->unionBlend));
  if (!stamp && !soft) return false;
  const int xa = std::max(clip->x, 0);
  const int xbBox = static_cast<int>(std::min<int64_t>(int64_t(clip->x) + clip->w, dst->Width()));
  if (xa >= xbBox) return true;
  const int yEnd = std::min(y1, dst->Height());
  for (int y = std::max(y0, 0); y < yEnd; ++y) {
    int xb = xbBox;
    if (!RowTiles(dst, info, y >> 7, allocateTiles, xa, xb)) continue;
    if constexpr (k8) {
      if (stamp) {
        HardStampRow8(dst, info, y, xa, xb);
        continue;
      }
    }
    SoftPlainRow(dst, info, y, xa, xb);
  }
  return true;
}

}  // namespace

void FillLineTileRows(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp32>& info, int y0, int y1, bool allocateTiles) {
  if (KeptShapeRows(dst, mask, info, y0, y1, allocateTiles)) return;
  RowsOf(dst, mask, maskOffsetX, maskOffsetY, info, y0, y1, allocateTiles, FillLineTile32);
}

void FillLineTileRows(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp8>& info, int y0, int y1, bool allocateTiles) {
  if (KeptShapeRows(dst, mask, info, y0, y1, allocateTiles)) return;
  RowsOf(dst, mask, maskOffsetX, maskOffsetY, info, y0, y1, allocateTiles, FillLineTile8);
}

void FillLineTileRows(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp1>& info, int y0, int y1, bool allocateTiles) {
  RowsOf(dst, mask, maskOffsetX, maskOffsetY, info, y0, y1, allocateTiles, FillLineTile1);
}

namespace {

// Where a whole dab's block goes (see THardDabShape and TSoftDabShape): when its
// runs lie inside the dab's box, so that the rows would cut none, the box's tiles
// are made as the rows make them and rows(tile row pointer at the window's first
// pixel, weights, weight stride, width, row count) is called for each window of
// the block and tile row it covers. A block wider than what is left of its tile
// row is read as two windows, one in each tile, from a copy with zeros either side
// of each row. False, having painted nothing, when the dab cannot go whole.
template <class TTile, class TPixel, class TShape, class TRows>
bool PlaceDabBlock(TTile* dst, CFillLineInfo<TPixel>& info, const TShape& shape, TRows rows) {
  const TClipFillInfo* clip = info.clip;
  const int width = shape.blockWidth;
  if (width == 0 || !clip) return false;
  const int xa = std::max(clip->x, 0);
  const int xb = static_cast<int>(std::min<int64_t>(int64_t(clip->x) + clip->w, dst->Width()));
  const int ya = std::max(clip->y, 0);
  const int yb = static_cast<int>(std::min<int64_t>(int64_t(clip->y) + clip->h, dst->Height()));
  if (xa >= xb || ya >= yb) return false;
  const int64_t left = int64_t(info.hardShapeX) + shape.blockLeft;
  const int64_t top = int64_t(info.hardShapeY) + shape.blockTop;
  const int64_t bottom = top + shape.blockRows - 1;
  if (left < xa || left + shape.blockSpan > xb || top < ya || bottom >= yb) return false;
  // The tiles the rows would make: every tile of the box's tile rows and columns.
  for (int tileRow = ya >> 7; tileRow <= (yb - 1) >> 7; ++tileRow) {
    int end = xb;
    if (!RowTiles(dst, info, tileRow, true, xa, end) || end != xb) return false;
  }
  struct TWindow {
    int col;
    int at;
    ptrdiff_t offset;  // of the window's first weight from the row's
  };
  TWindow windows[2];
  int count = 0;
  const uint8_t* w = shape.block.data();
  int wStride = width;
  const int at = static_cast<int>(left & (kTile - 1));
  const int col = static_cast<int>(left >> 7);
  if (at + width <= kTile) {
    windows[count++] = {col, at, 0};
  } else {
    thread_local std::vector<uint8_t> padded;
    wStride = 3 * width;
    padded.assign(static_cast<size_t>(shape.blockRows) * static_cast<size_t>(wStride), 0);
    for (int j = 0; j < shape.blockRows; ++j) {
      std::memcpy(padded.data() + static_cast<size_t>(j) * wStride + width,
                  w + static_cast<size_t>(j) * width, static_cast<size_t>(width));
    }
    w = padded.data() + width;
    const int inLeft = kTile - at;  // the block's columns in the left tile, below width
    windows[count++] = {col, kTile - width, ptrdiff_t(inLeft) - width};
    if (shape.blockSpan > inLeft) windows[count++] = {col + 1, 0, inLeft};
  }
  for (int i = 0; i < count; ++i) {
    const TWindow& window = windows[i];
    for (int y = static_cast<int>(top); y <= bottom;) {
      const int tileRow = y >> 7;
      const int last = static_cast<int>(std::min<int64_t>(bottom, int64_t(tileRow) * kTile + kTile - 1));
      uint8_t* row = dst->TileBits(window.col, tileRow) + (y & (kTile - 1)) * TTile::kRowBytes;
      rows(row, window.at, w + static_cast<ptrdiff_t>(y - top) * wStride + window.offset, wStride, width,
           last - y + 1);
      y = last + 1;
    }
  }
  return true;
}

}  // namespace

bool FillHardDabBlock8(CImageTile8* dst, CFillLineInfo<TBpp8>& info) {
  const THardDabShape* kept = info.hardShape;
  const CCircleInfo<TBpp8>* circle = info.circle;
  if (!dst || !kept || !circle || !info.maxMode || circle->softEdge || circle->dither || info.small) {
    return false;
  }
  const THardDabShape& shape = *kept;
  // The weights as HardStampRow8 makes them; the block comes with them.
  if (!info.hardStamp) {
    const int weight = info.maxValue;
    const int64_t key = int64_t(weight) | int64_t(circle->antialias) << 8;
    const uint8_t* strength = nullptr;
    if (shape.stampKey != key) {
      info.EnsureSampler();
      strength = RimStrengths(info, weight);
    }
    info.hardStamp = HardDabStamp(&shape, key, weight, strength);
  }
  return PlaceDabBlock(dst, info, shape,
                       [](uint8_t* row, int at, const uint8_t* w, int wStride, int width, int rows) {
                         MaxBlockRows8(row + at, CImageTile8::kRowBytes, w, wStride, width, rows);
                       });
}

bool FillSoftDabBlock32(CImageTile32* dst, CFillLineInfo<TBpp32>& info) {
  const TSoftDabShape* kept = info.softShape;
  const CCircleInfo<TBpp32>* circle = info.circle;
  if (!dst || !kept || !circle || !circle->softEdge || !circle->destinationAlpha || circle->dither ||
      info.small || !info.fadeByDistance || info.fadeByDistance->empty() ||
      !OwnColourBlockRows32Available()) {
    return false;
  }
  const TBpp32 colour = info.colour;
  return PlaceDabBlock(
      dst, info, *kept, [colour](uint8_t* row, int at, const uint8_t* k, int kStride, int width, int rows) {
        OwnColourBlockRows32(reinterpret_cast<TBpp32*>(row) + at, kTile, k, kStride, width, rows, colour);
      });
}

void FillLineTile32(CImageTile32* dst, const CImageTile8* mask, CFillLineInfo<TBpp32>& info, int y,
                    bool allocateTiles) {
  FillRow(dst, mask, info, y, allocateTiles);
}

void FillLineTile8(CImageTile8* dst, const CImageTile8* mask, CFillLineInfo<TBpp8>& info, int y,
                   bool allocateTiles) {
  FillRow(dst, mask, info, y, allocateTiles);
}

void FillLineTile1(CImageTile1* dst, const CImageTile8* mask, CFillLineInfo<TBpp1>& info, int y,
                   bool allocateTiles) {
  FillRow(dst, mask, info, y, allocateTiles);
}

}  // namespace sarn
