#include "engine/raster/blt32_fast.h"

#include <array>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include <immintrin.h>

// The group helpers pass 64-byte vectors by value; they are always inlined into the
// per-instruction-set entry points, so no call with that ABI exists.
#pragma GCC diagnostic ignored "-Wpsabi"

namespace sarn {
namespace {

// Eight pixels per step: 32 bytes, widened to 32 lanes of 16 bits (one AVX-512
// register, two AVX2 or four SSE2 registers; the compiler splits as needed). Every
// intermediate of the blend arithmetic fits 16 bits unsigned: products of two 0..255
// values reach 65025, and the shift form of /255 stays below 65536 up to there.
constexpr int kGroup = 8;
typedef uint8_t VB __attribute__((vector_size(32)));
typedef uint16_t VW __attribute__((vector_size(64)));
typedef int16_t VM __attribute__((vector_size(64)));  // comparison results
typedef float VF __attribute__((vector_size(128)));
typedef int32_t VI __attribute__((vector_size(128)));

#define TAVRIK_INLINE inline __attribute__((always_inline))

TAVRIK_INLINE VB LoadBytes(const TBpp32* p) {
  VB b;
  std::memcpy(&b, p, sizeof(b));
  return b;
}
TAVRIK_INLINE VW Widen(VB b) { return __builtin_convertvector(b, VW); }
// The pixel's bytes (b, g, r, a) over all eight pixels of a group, as one broadcast
// of its word: built byte by byte, the compiler assembled it through the stack and
// the vector load stalled on the narrower stores on every call.
TAVRIK_INLINE VB RepeatPixel(TBpp32 c) {
  static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "the word's low byte is b");
  typedef uint32_t VD __attribute__((vector_size(32)));
  return (VB)(VD{} + c.Word());
}
TAVRIK_INLINE VW Load(const TBpp32* p) { return Widen(LoadBytes(p)); }

TAVRIK_INLINE void Store(TBpp32* p, VW w) {
  const VB b = __builtin_convertvector(w, VB);
  std::memcpy(static_cast<void*>(p), &b, sizeof(b));
}

// The alpha bytes of a group of eight source pixels: whether all are 0, and whether
// all are 255. Every code with a fast row leaves the destination as it is under a
// source of alpha 0, so such groups are skipped whole.
constexpr uint64_t kAlphaBytes = 0xFF000000FF000000ull;
struct TGroupAlpha {
  uint64_t any;  // alpha bytes set in some pixel
  uint64_t all;  // alpha bytes set in every pixel
};
TAVRIK_INLINE TGroupAlpha GroupAlpha(const TBpp32* sp) {
  uint64_t w[4];
  std::memcpy(w, sp, sizeof(w));
  return {(w[0] | w[1] | w[2] | w[3]) & kAlphaBytes, w[0] & w[1] & w[2] & w[3] & kAlphaBytes};
}

// floor(x / 255) for x <= 65279 (the intermediate stays below 65536).
TAVRIK_INLINE VW Div255V(VW x) { return (x + ((x + 1) >> 8) + 1) >> 8; }

// The alpha lane of each pixel copied into all four of its lanes. A pixel is one
// 64-bit lane here, so shifts do it without a general shuffle.
typedef uint64_t VQ __attribute__((vector_size(64)));
TAVRIK_INLINE VW AlphaOf(VW x) {
  VQ q = reinterpret_cast<VQ>(x) >> 48;
  q |= q << 16;
  q |= q << 32;
  return reinterpret_cast<VW>(q);
}

// All ones in the alpha lanes.
TAVRIK_INLINE VM AlphaLanes() {
  return VM{0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1,
            0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1, 0, 0, 0, -1};
}

// Lane-wise choice by a mask of all-ones or all-zero lanes, written with bit
// operations: the conditional operator on vectors is not always lowered well.
TAVRIK_INLINE VW Select(VW m, VW yes, VW no) { return (yes & m) | (no & ~m); }
TAVRIK_INLINE VW Select(VM m, VW yes, VW no) { return Select(reinterpret_cast<VW>(m), yes, no); }
TAVRIK_INLINE VW MinV(VW a, VW b) { return a < b ? a : b; }
TAVRIK_INLINE VW MaxV(VW a, VW b) { return a > b ? a : b; }
TAVRIK_INLINE VW MixV(VW f, VW d, VW k) { return Div255V(f * k + d * (255 - k)); }

// Mode values per lane, as BlendMul ... BlendDiff of pixel.h.
struct ModeNormal {
  static TAVRIK_INLINE VW F(VW s, VW) { return s; }
};
struct ModeMul {
  static TAVRIK_INLINE VW F(VW s, VW d) { return Div255V(s * d); }
};
struct ModeScreen {
  static TAVRIK_INLINE VW F(VW s, VW d) { return 255 - Div255V((255 - s) * (255 - d)); }
};
struct ModeOverlay {
  static TAVRIK_INLINE VW F(VW s, VW d) {
    const VW low = Div255V(2 * d * s);
    // 511 - 2d is at most 255 on this branch; on the other lanes the product is
    // discarded (its wrap-around is harmless in unsigned arithmetic).
    const VW high = 255 - Div255V((511 - 2 * d) * (255 - s));
    return Select(d <= 127, low, high);
  }
};
struct ModeLight {
  static TAVRIK_INLINE VW F(VW s, VW d) { return MaxV(s, d); }
};
struct ModeDark {
  static TAVRIK_INLINE VW F(VW s, VW d) { return MinV(s, d); }
};
struct ModeDiff {
  static TAVRIK_INLINE VW F(VW s, VW d) { return MaxV(s, d) - MinV(s, d); }
};

// Keep-alpha blend of a mode: k = floor(sA * op / 255), colour lanes mixed, alpha kept.
// k = 0 mixes to d exactly, so the early return of the per-pixel functions is implied.
template <class Mode>
struct KeepAlphaGroup {
  static TAVRIK_INLINE void Run(const TBpp32* sp, TBpp32* dp, const VW& op) {
    const VW s = Load(sp);
    const VW d = Load(dp);
    const VW k = Div255V(AlphaOf(s) * op);
    Store(dp, Select(AlphaLanes(), d, MixV(Mode::F(s, d), d, k)));
  }
};

struct AddGroup {
  static TAVRIK_INLINE void Run(const TBpp32* sp, TBpp32* dp, const VW& op) {
    const VW s = Load(sp);
    const VW d = Load(dp);
    const VW k = Div255V(AlphaOf(s) * op);
    Store(dp, Select(AlphaLanes(), d, MinV(d + Div255V(s * k), VW{} + 255)));
  }
};

// The inverse blend: at full strength m = 256 and w = 255 - s, and for sA = 0 w = 0,
// so one formula covers all three cases of the per-pixel rule.
struct InverseGroup {
  static TAVRIK_INLINE void Run(const TBpp32* sp, TBpp32* dp, const VW& op) {
    const VW s = Load(sp);
    const VW d = Load(dp);
    const VW m = (((AlphaOf(s) + 1) * op) >> 8) + 1;
    const VW w = ((255 - s) * m) >> 8;
    // d + trunc(w * (255 - 2d) / 255): the factor is negative from d = 128 on.
    const VM up = d <= 127;
    const VW mag = Select(up, 255 - 2 * d, 2 * d - 255);
    const VW t = Div255V(w * mag);
    Store(dp, Select(AlphaLanes(), d, Select(up, d + t, d - t)));
  }
};

// trunc(num / den) per lane, exactly, for integers 0 <= num < 2^24 and 1 <= den < 2^24
// with a quotient of at most 255 where it is used: both are exact in float, and a
// correctly rounded division of such a quotient never reaches the next integer (the
// gap 1/den is wider than half a unit in the last place there).
struct DivideQuotient {
  static TAVRIK_INLINE VW Div(VF num, VF den) {
    const VF q = num / den;
    return __builtin_convertvector(__builtin_convertvector(q, VI), VW);
  }
};

TAVRIK_INLINE VF ToFloat(VW x) { return __builtin_convertvector(__builtin_convertvector(x, VI), VF); }

// Masks built with arithmetic rather than vector comparisons, whose results the
// compiler does not always keep in vector registers when they feed bit operations.
// All ones where x (0..255) is 0:
TAVRIK_INLINE VW MaskZero(VW x) { return -((x - 1) >> 15); }
// All ones where x (0..255) is 255:
TAVRIK_INLINE VW Mask255(VW x) { return MaskZero(x ^ 255); }

// A lane permutation of a VQ: GCC's builtin takes the indices as a vector, clang's
// as constants.
#if defined(__clang__)
#define TAVRIK_SHUFFLE(q, ...) __builtin_shufflevector(q, q, __VA_ARGS__)
#else
#define TAVRIK_SHUFFLE(q, ...) __builtin_shuffle(q, VQ{__VA_ARGS__})
#endif

// True when some lane of the mask is set.
TAVRIK_INLINE bool Any(VW m) {
  // Folded in halves inside the vector registers before one scalar test.
  VQ q = reinterpret_cast<VQ>(m);
  q |= TAVRIK_SHUFFLE(q, 4, 5, 6, 7, 0, 1, 2, 3);
  q |= TAVRIK_SHUFFLE(q, 2, 3, 0, 1, 2, 3, 0, 1);
  q |= TAVRIK_SHUFFLE(q, 1, 0, 1, 0, 1, 0, 1, 0);
  return q[0] != 0;
}

// The largest lane of x, for vectors whose four lanes per pixel are equal.
TAVRIK_INLINE int MaxPixelLane(VW x) {
  x = MaxV(x, reinterpret_cast<VW>(TAVRIK_SHUFFLE(reinterpret_cast<VQ>(x), 4, 5, 6, 7, 0, 1, 2, 3)));
  x = MaxV(x, reinterpret_cast<VW>(TAVRIK_SHUFFLE(reinterpret_cast<VQ>(x), 2, 3, 0, 1, 2, 3, 0, 1)));
  x = MaxV(x, reinterpret_cast<VW>(TAVRIK_SHUFFLE(reinterpret_cast<VQ>(x), 1, 0, 1, 0, 1, 0, 1, 0)));
  return x[0];
}

// The onto-alpha normal blend of pixels whose destination alpha is neither 0 nor 255:
// colour n = (d * (255 - c) * dA + s * a) / total, alpha total / 255. Setting the
// alpha lanes of d and s to 1 makes their numerator d * wd + s * a equal to total, so
// with the divisor 255 there the one division also yields the new alpha.
TAVRIK_INLINE VW OverTranslucent(VW s, VW d, VW a, VW c, VW dA) {
  const VW wd = (255 - c) * dA;  // at most 65025
  const VF wdf = ToFloat(wd);
  const VF af = ToFloat(a);
  // d and s with 1 in their alpha lanes. Every product and sum here is an integer
  // below 2^24, so exact in float.
  const VW one = VW{} + 1;
  const VF num = ToFloat(Select(AlphaLanes(), one, d)) * wdf + ToFloat(Select(AlphaLanes(), one, s)) * af;
  const VM alpha = AlphaLanes();
  // total = a + wd, at least 1 here since dA >= 1 and c <= 255... unless c = 255 and
  // a = 0, which cannot happen together; alpha lanes divide by 255.
  const VF total = af + wdf;
  const VI alpha32 = __builtin_convertvector(reinterpret_cast<VM>(alpha), VI);
  const VI denBits =
      (reinterpret_cast<VI>(total) & ~alpha32) | (reinterpret_cast<VI>(VF{} + 255.0f) & alpha32);
  return DivideQuotient::Div(num, reinterpret_cast<VF>(denBits));
}

// Code 28: sA = 0 nothing; dA = 0 the source with alpha floor(sA * op / 255);
// dA = 255 the keep-alpha normal blend; otherwise the onto-alpha normal blend. A group
// whose pixels all take the same branch computes that branch only.
struct NormalDAGroup {
  // notTranslucent: the caller already knows that some pixel of the group is not in
  // the all-translucent case, so that test is left out.
  static TAVRIK_INLINE void Run(const TBpp32* sp, TBpp32* dp, const VW& op, bool notTranslucent = false) {
    // Opaque sources at full opacity replace the destination in every branch.
    if (op[0] == 255 && GroupAlpha(sp).all == kAlphaBytes) {
      std::memcpy(static_cast<void*>(dp), sp, kGroup * sizeof(TBpp32));
      return;
    }
    if (op[0] == 255 && GroupAlpha(dp).any == 0) {
      // Onto clear pixels at full opacity the weighted alpha is the source's own, so
      // every source pixel with some alpha replaces its destination whole; words,
      // no widening.
      uint32_t sw[kGroup], dw[kGroup];
      std::memcpy(sw, sp, sizeof(sw));
      std::memcpy(dw, dp, sizeof(dw));
      for (int i = 0; i < kGroup; ++i) dw[i] = (sw[i] >> 24) != 0 ? sw[i] : dw[i];
      std::memcpy(static_cast<void*>(dp), dw, sizeof(dw));
      return;
    }
    const VW s = Load(sp);
    const VW d = Load(dp);
    const VW sA = AlphaOf(s);
    const VM alpha = AlphaLanes();
    const VW a = sA * op;     // up to 65025
    const VW c = Div255V(a);  // also the k of the keep-alpha blend
    if (GroupAlpha(dp).any == 0) {
      // Every destination clear, a layer over an empty area: the source word with
      // alpha c where the source has alpha.
      Store(dp, Select(MaskZero(sA), d, Select(alpha, c, s)));
      return;
    }
    const VW dA = AlphaOf(d);
    // dA - 1 is at least 254 exactly for dA = 0 and 255, (sA - 1) >> 1 exactly for
    // sA = 0: a group below that everywhere is all translucent, the common case of
    // merging layers, and needs one branch only.
    if (!notTranslucent && MaxPixelLane(MaxV(dA - 1, (sA - 1) >> 1)) < 254) {
      Store(dp, OverTranslucent(s, d, a, c, dA));
      return;
    }
    const VW none = MaskZero(sA);
    const VW clear = MaskZero(dA);
    // Onto a clear pixel: the source word with alpha c (c = sA when op = 255).
    const VW ontoClear = Select(alpha, c, s);
    if (!Any(~clear)) {
      // A stroke on an empty layer: every destination clear.
      Store(dp, Select(none, d, ontoClear));
      return;
    }
    const VW opaque = Mask255(dA);
    const VW overOpaque = Select(alpha, d, MixV(s, d, c));
    if (!Any(~opaque)) {
      Store(dp, overOpaque);  // sA = 0 mixes to d exactly here
      return;
    }
    // Clear lanes would divide by zero in the translucent formula; its results there
    // are thrown away, so they get harmless values (a divisor of 255) instead.
    const VW over = OverTranslucent(s, d, Select(clear, VW{} + 0, a), Select(clear, VW{} + 0, c),
                                    Select(clear, VW{} + 1, dA));
    VW r = Select(opaque, overOpaque, over);
    r = Select(clear, ontoClear, r);
    r = Select(none, d, r);
    Store(dp, r);
  }
};

// Dodge and burn divide by a variable; the quotients of integers below 2^16 by
// divisors up to 256 are exact in float for the results below 256 that matter (see
// DivideQuotient), and larger ones only need to stay large.
struct ModeDodge {
  static TAVRIK_INLINE VW F(VW s, VW d) {
    const VW q = DivideQuotient::Div(ToFloat(d) * 256.0f, ToFloat(256 - s));  // up to 65280
    return MinV(q, VW{} + 255);
  }
};
struct ModeBurn {
  static TAVRIK_INLINE VW F(VW s, VW d) {
    const VW q = DivideQuotient::Div(ToFloat(255 - d) * 256.0f, ToFloat(s + 1));  // up to 65280
    return Select(MaskZero(q >> 8), 255 - q, VW{} + 0);
  }
};

// The mode value of an onto-alpha blend at strength c: the keep-alpha mode value
// mixed over d by c (a no-op for c = 255), or for add d + floor(s * c / 255).
template <class Mode>
struct MixedModeDA {
  static TAVRIK_INLINE VW F(VW s, VW d, VW c) { return MixV(Mode::F(s, d), d, c); }
};
struct AddModeDA {
  static TAVRIK_INLINE VW F(VW s, VW d, VW c) { return MinV(d + Div255V(s * c), VW{} + 255); }
};

// Codes 29 .. 38 but 33: sA = 0 nothing; dA = 0 the source with alpha
// floor(sA * op / 255); otherwise the onto-alpha mode blend, which MergeOpDA finishes
// by mixing the over-colour n with the mode value f by w = (total + 510) >> 8, scaled
// by dA / 255; w from 255 on keeps f, which the mix at w = 255 gives exactly.
template <class ModeDA>
struct ModeDAGroup {
  // The blend of s over d at the opacity of each lane, for lanes whose source and
  // destination alphas are not 0 (plain: no lane is clear); clear lanes come out with
  // harmless values for the caller to replace.
  static TAVRIK_INLINE VW Blend(VW s, VW d, VW op, VW clear, bool plain) {
    const VW dA = AlphaOf(d);
    const VM alpha = AlphaLanes();
    const VW a = AlphaOf(s) * op;
    const VW c = Div255V(a);
    // Clear lanes get harmless values for the division (see NormalDAGroup).
    const VW aa = plain ? a : Select(clear, VW{} + 0, a);
    const VW cc = plain ? c : Select(clear, VW{} + 0, c);
    const VW dd = plain ? dA : Select(clear, VW{} + 1, dA);
    const VW n = OverTranslucent(s, d, aa, cc, dd);  // alpha lanes: total / 255
    const VW f = ModeDA::F(s, d, c);
    const VW total = aa + (255 - cc) * dd;  // at most 65279
    // (total + 510) >> 8 without leaving 16 bits. It can reach 256; capping it at 255
    // before the scaling by dA changes no result (floor(256 * dA / 255) = dA for
    // dA < 255, and 255 keeps f as 256 does) and keeps w * dA in range of Div255V.
    VW w = (total >> 8) + (((total & 255) + 510) >> 8);
    w = Div255V(MinV(w, VW{} + 255) * dd);
    return Select(alpha, n, Div255V(n * (255 - w) + f * w));
  }

  static TAVRIK_INLINE void Run(const TBpp32* sp, TBpp32* dp, const VW& op) {
    const VW s = Load(sp);
    const VW d = Load(dp);
    const VW sA = AlphaOf(s);
    const VM alpha = AlphaLanes();
    const TGroupAlpha da = GroupAlpha(dp);
    if (da.all == kAlphaBytes) {
      // Onto opaque pixels the total is at least 255 * 255, so w is 255 and the new
      // alpha 255: the mode value at strength c, which sA = 0 leaves at d.
      Store(dp, Select(alpha, d, ModeDA::F(s, d, Div255V(sA * op))));
      return;
    }
    const VW none = MaskZero(sA);
    if (da.any == 0) {
      // Every destination clear: the source with alpha floor(sA * op / 255), no blend.
      Store(dp, Select(none, d, Select(alpha, Div255V(sA * op), s)));
      return;
    }
    const VW clear = MaskZero(AlphaOf(d));
    const bool plain = !Any(none | clear);
    VW r = Blend(s, d, op, clear, plain);
    if (!plain) {
      r = Select(clear, Select(alpha, Div255V(sA * op), s), r);
      r = Select(none, d, r);
    }
    Store(dp, r);
  }
};

// Coverage sources painting one colour C, eight pixels at a time, with the rules of
// the per-pixel kernel: v = 0 nothing; k = floor(v * (op + 1) / 256); onto alpha 0 the
// colour with alpha k. Otherwise, for code 28: an opaque colour at full opacity and
// full coverage the colour itself; onto alpha 255 the shift mix
// (C * k + d * (256 - k)) >> 8 of the colour lanes; else the onto-alpha blend of C at
// opacity k. For the other onto-alpha modes, the mode blend of C at opacity k.
typedef uint8_t VB8 __attribute__((vector_size(8)));

// The coverage of eight pixels, each value in the four lanes of its pixel; false when
// all eight are 0.
TAVRIK_INLINE bool LoadCoverage(const TBpp8* sp, VW* v) {
  uint64_t bytes;
  std::memcpy(&bytes, sp, sizeof(bytes));
  if (bytes == 0) return false;
  VB8 vb;
  std::memcpy(&vb, sp, sizeof(vb));
  VQ q = __builtin_convertvector(vb, VQ);
  q |= q << 16;
  q |= q << 32;
  *v = reinterpret_cast<VW>(q);
  return true;
}

struct NormalDAFrom8Group {
  static TAVRIK_INLINE void Run(const TBpp8* sp, TBpp32* dp, const VW& color, const VW& op1, bool colorFull,
                                uint32_t rgb) {
    if (GroupAlpha(dp).any == 0) {
      // Every destination clear, as on an empty layer: the colour with alpha k where
      // there is coverage. Words, no widening.
      uint32_t dw[kGroup];
      std::memcpy(dw, dp, sizeof(dw));
      const uint32_t o1 = op1[0];
      for (int i = 0; i < kGroup; ++i) {
        const uint32_t v = sp[i].v;
        dw[i] = v != 0 ? rgb | (((v * o1) >> 8) << 24) : dw[i];
      }
      std::memcpy(static_cast<void*>(dp), dw, sizeof(dw));
      return;
    }
    VW v;
    if (!LoadCoverage(sp, &v)) return;
    const VW k = (v * op1) >> 8;  // v * (op + 1) is at most 65280
    const VW d = Load(dp);
    const VM alpha = AlphaLanes();
    const VW none = MaskZero(v);
    const VW dA = AlphaOf(d);
    const VW clear = MaskZero(dA);
    const VW opaque = Mask255(dA);
    const VW full = colorFull ? Mask255(v) : VW{};
    // color * k + d * (256 - k) is at most 255 * 256.
    const VW shiftMix = Select(alpha, d, (color * k + d * (256 - k)) >> 8);
    if (!Any(~opaque)) {
      // Every destination opaque, the common case once a page has a background: no
      // division at all.
      Store(dp, Select(none, d, Select(full, color, shiftMix)));
      return;
    }
    // The onto-alpha blend with the colour's alpha times k as its weight; clear lanes
    // get harmless values for the division (their result is replaced below).
    const VW a = AlphaOf(color) * k;
    const VW c = Div255V(a);
    VW r = OverTranslucent(color, d, Select(clear, VW{} + 0, a), Select(clear, VW{} + 0, c),
                           Select(clear, VW{} + 1, dA));
    r = Select(opaque, shiftMix, r);
    r = Select(full, color, r);
    r = Select(clear, Select(alpha, k, color), r);
    Store(dp, Select(none, d, r));
  }
};

// Code 6 (keep alpha): w = floor(v * op / 255); full coverage (w = 255) sets the
// colour's channels whatever its alpha, otherwise the colour mixes in by
// k = floor(cA * w / 255) (k = 0, as for v = 0, mixes to d exactly).
struct NormalFrom8Group {
  static TAVRIK_INLINE void Run(const TBpp8* sp, TBpp32* dp, const VW& color, const VW& op1, bool, uint32_t) {
    VW v;
    if (!LoadCoverage(sp, &v)) return;
    const VW w = Div255V(v * (op1 - 1));
    const VW k = Div255V(AlphaOf(color) * w);
    const VW d = Load(dp);
    const VW r = Select(Mask255(w), color, MixV(color, d, k));
    Store(dp, Select(AlphaLanes(), d, r));
  }
};

template <class ModeDA>
struct ModeDAFrom8Group {
  static TAVRIK_INLINE void Run(const TBpp8* sp, TBpp32* dp, const VW& color, const VW& op1, bool, uint32_t) {
    VW v;
    if (!LoadCoverage(sp, &v)) return;
    const VW k = (v * op1) >> 8;
    const VW d = Load(dp);
    const VM alpha = AlphaLanes();
    const VW none = MaskZero(v);
    const TGroupAlpha da = GroupAlpha(dp);
    if (da.all == kAlphaBytes) {
      // Onto opaque pixels: the mode value of the colour at strength
      // floor(cA * k / 255), as in ModeDAGroup (no coverage gives d).
      Store(dp, Select(alpha, d, ModeDA::F(color, d, Div255V(AlphaOf(color) * k))));
      return;
    }
    if (da.any == 0) {
      // Every destination clear: the colour with alpha k where there is coverage.
      Store(dp, Select(none, d, Select(alpha, k, color)));
      return;
    }
    const VW clear = MaskZero(AlphaOf(d));
    const bool plain = !Any(none | clear);
    VW r = ModeDAGroup<ModeDA>::Blend(color, d, k, clear, plain);
    if (!plain) {
      r = Select(clear, Select(alpha, k, color), r);
      r = Select(none, d, r);
    }
    Store(dp, r);
  }
};

template <class Group>
TAVRIK_INLINE int RunFrom8Groups(TBpp32 color, const TBpp8* s, TBpp32* d, int count, uint8_t op) {
  const VW colorv = Widen(RepeatPixel(color));
  const VW op1 = VW{} + static_cast<uint16_t>(op + 1);
  const bool colorFull = color.a == 255 && op == 255;
  const int n = count - count % kGroup;
  const uint32_t rgb = color.Word() & 0x00FFFFFFu;
  for (int i = 0; i < n; i += kGroup) Group::Run(s + i, d + i, colorv, op1, colorFull, rgb);
  return n;
}

TAVRIK_INLINE int RunFrom8(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count, uint8_t op) {
  switch (t) {
    case kBltNormal:
      return RunFrom8Groups<NormalFrom8Group>(color, s, d, count, op);
    case kBltNormalDA:
      return RunFrom8Groups<NormalDAFrom8Group>(color, s, d, count, op);
    case kBltMulDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeMul>>>(color, s, d, count, op);
    case kBltAddDA:
      return RunFrom8Groups<ModeDAFrom8Group<AddModeDA>>(color, s, d, count, op);
    case kBltOverlayDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeOverlay>>>(color, s, d, count, op);
    case kBltScreenDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeScreen>>>(color, s, d, count, op);
    case kBltLightDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeLight>>>(color, s, d, count, op);
    case kBltDarkDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeDark>>>(color, s, d, count, op);
    case kBltDiffDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeDiff>>>(color, s, d, count, op);
    case kBltDodgeDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeDodge>>>(color, s, d, count, op);
    case kBltBurnDA:
      return RunFrom8Groups<ModeDAFrom8Group<MixedModeDA<ModeBurn>>>(color, s, d, count, op);
    default:
      return 0;
  }
}

// Normal keeping the destination's alpha, at full opacity, of a group of opaque
// sources: the mix at weight 255 gives the source's colour exactly, so the colour
// bytes are copied over and the alpha bytes stay (layers are mostly opaque paint).
TAVRIK_INLINE void CopyColourKeepAlpha(const TBpp32* sp, TBpp32* dp) {
  uint64_t sw[4];
  uint64_t dw[4];
  std::memcpy(sw, sp, sizeof(sw));
  std::memcpy(dw, dp, sizeof(dw));
  for (int k = 0; k < 4; ++k) dw[k] = (sw[k] & ~kAlphaBytes) | (dw[k] & kAlphaBytes);
  std::memcpy(static_cast<void*>(dp), dw, sizeof(dw));
}

template <class Group>
TAVRIK_INLINE int RunGroups(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  const VW opv = VW{} + op;
  const int n = count - count % kGroup;
  for (int i = 0; i < n; i += kGroup) {
    const TGroupAlpha ga = GroupAlpha(s + i);
    if (ga.any == 0) continue;
    if constexpr (std::is_same_v<Group, KeepAlphaGroup<ModeNormal>>) {
      if (op == 255 && ga.all == kAlphaBytes) {
        CopyColourKeepAlpha(s + i, d + i);
        continue;
      }
    }
    if constexpr (std::is_same_v<Group, NormalDAGroup>) {
      // Onto opaque pixels the onto-alpha blend is the keep-alpha one.
      if (GroupAlpha(d + i).all == kAlphaBytes) {
        if (op == 255 && ga.all == kAlphaBytes) {
          CopyColourKeepAlpha(s + i, d + i);
        } else {
          KeepAlphaGroup<ModeNormal>::Run(s + i, d + i, opv);
        }
        continue;
      }
    }
    Group::Run(s + i, d + i, opv);
  }
  return n;
}

TAVRIK_INLINE int RunCode(TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  switch (t) {
    case kBltNormal:
      return RunGroups<KeepAlphaGroup<ModeNormal>>(s, d, count, op);
    case kBltAdd:
      return RunGroups<AddGroup>(s, d, count, op);
    case kBltMul:
      return RunGroups<KeepAlphaGroup<ModeMul>>(s, d, count, op);
    case kBltOverlay:
      return RunGroups<KeepAlphaGroup<ModeOverlay>>(s, d, count, op);
    case kBltScreen:
      return RunGroups<KeepAlphaGroup<ModeScreen>>(s, d, count, op);
    case kBltInverse:
      return RunGroups<InverseGroup>(s, d, count, op);
    case kBltLight:
      return RunGroups<KeepAlphaGroup<ModeLight>>(s, d, count, op);
    case kBltDark:
      return RunGroups<KeepAlphaGroup<ModeDark>>(s, d, count, op);
    case kBltDiff:
      return RunGroups<KeepAlphaGroup<ModeDiff>>(s, d, count, op);
    case kBltDodge:
      return RunGroups<KeepAlphaGroup<ModeDodge>>(s, d, count, op);
    case kBltBurn:
      return RunGroups<KeepAlphaGroup<ModeBurn>>(s, d, count, op);
    case kBltNormalDA:
      return RunGroups<NormalDAGroup>(s, d, count, op);
    case kBltMulDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeMul>>>(s, d, count, op);
    case kBltAddDA:
      return RunGroups<ModeDAGroup<AddModeDA>>(s, d, count, op);
    case kBltOverlayDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeOverlay>>>(s, d, count, op);
    case kBltScreenDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeScreen>>>(s, d, count, op);
    case kBltLightDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeLight>>>(s, d, count, op);
    case kBltDarkDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeDark>>>(s, d, count, op);
    case kBltDiffDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeDiff>>>(s, d, count, op);
    case kBltDodgeDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeDodge>>>(s, d, count, op);
    case kBltBurnDA:
      return RunGroups<ModeDAGroup<MixedModeDA<ModeBurn>>>(s, d, count, op);
    default:
      return 0;
  }
}

// The checker merge: opaque groups stay, clear groups take the pattern whole, others
// mix per lane (every product sum is at most 255 * 255).
TAVRIK_INLINE int MergeUnderRun(TBpp32* d, const TBpp32* under, int count) {
  const int n = count - count % kGroup;
  for (int i = 0; i < n; i += kGroup) {
    const TGroupAlpha ga = GroupAlpha(d + i);
    if (ga.all == kAlphaBytes) continue;
    if (ga.any == 0) {
      std::memcpy(static_cast<void*>(d + i), under + i, kGroup * sizeof(TBpp32));
      continue;
    }
    const VW p = Load(d + i);
    const VW u = Load(under + i);
    const VW a = AlphaOf(p);
    const VW mixed = Select(AlphaLanes(), VW{} + 255, Div255V(p * a + u * (255 - a)));
    Store(d + i, Select(MaskZero(a), u, mixed));
  }
  return n;
}

// One copy of the rows per instruction set; the widest one the processor has is
// chosen once.
#define TAVRIK_TARGET_AVX512 __attribute__((target("avx512f,avx512bw,avx512vl,avx2,fma")))

// floor(x / 255) for 16-bit lanes x: (x * 0x8081) >> 23, exact over 0 .. 65535, in
// two instructions where Div255V takes four.
TAVRIK_TARGET_AVX512 inline __attribute__((always_inline)) __m512i Div255W(__m512i x) {
  return _mm512_srli_epi16(_mm512_mulhi_epu16(x, _mm512_set1_epi16(static_cast<int16_t>(0x8081))), 7);
}

// KeepAlphaGroup<ModeNormal> on AVX-512: k = floor(sA * op / 255), which is sA itself
// at full opacity; colour lanes floor((s * k + d * (255 - k)) / 255), alpha kept.
TAVRIK_TARGET_AVX512 inline __attribute__((always_inline)) void KeepAlphaNormalGroup(const TBpp32* sp, TBpp32* dp,
                                                                                     __m512i op16, bool full) {
  const __m512i s = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(sp)));
  const __m512i d = _mm512_cvtepu8_epi16(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(dp)));
  __m512i k = _mm512_shufflehi_epi16(_mm512_shufflelo_epi16(s, 0xFF), 0xFF);
  if (!full) k = Div255W(_mm512_mullo_epi16(k, op16));
  // s * k + d * (255 - k) is at most 255 * 255: whole in 16 bits.
  const __m512i sum = _mm512_add_epi16(_mm512_mullo_epi16(s, k),
                                       _mm512_mullo_epi16(d, _mm512_sub_epi16(_mm512_set1_epi16(255), k)));
  const __m512i r = _mm512_mask_mov_epi16(Div255W(sum), 0x88888888u, d);
  _mm256_storeu_si256(reinterpret_cast<__m256i*>(dp), _mm512_cvtepi16_epi8(r));
}

// Four translucent pixels, one 32-bit lane per channel: the new pixels as 32-bit lanes.
TAVRIK_TARGET_AVX512 inline __attribute__((always_inline)) __m512i NormalDATranslucent4(
    __m512i sx, __m512i dx, __m512i sA, __m512i dA, __m512i op) {
  const __mmask16 alpha = 0x8888;
  const __m512i one = _mm512_set1_epi32(1);
  // a = sA * op and wd = (255 - c) * dA stay below 2^16, so the 16-bit multiply gives
  // them whole in the 32-bit lanes; c = floor(a / 255) in the shift form.
  const __m512i a = _mm512_mullo_epi16(sA, op);
  const __m512i a1 = _mm512_add_epi32(a, one);
  const __m512i c =
      _mm512_srli_epi32(_mm512_add_epi32(_mm512_add_epi32(a, _mm512_srli_epi32(a1, 8)), one), 8);
  const __m512i wd = _mm512_mullo_epi16(_mm512_sub_epi32(_mm512_set1_epi32(255), c), dA);
  const __m512 af = _mm512_cvtepi32_ps(a);
  const __m512 wdf = _mm512_cvtepi32_ps(wd);
  const __m512 fone = _mm512_set1_ps(1.0f);
  const __m512 df = _mm512_mask_mov_ps(_mm512_cvtepi32_ps(dx), alpha, fone);
  const __m512 sf = _mm512_mask_mov_ps(_mm512_cvtepi32_ps(sx), alpha, fone);
  const __m512 num = _mm512_fmadd_ps(df, wdf, _mm512_mul_ps(sf, af));
  const __m512 den = _mm512_mask_mov_ps(_mm512_add_ps(af, wdf), alpha, _mm512_set1_ps(255.0f));
  return _mm512_cvttps_epi32(_mm512_div_ps(num, den));
}

// Code 28 on AVX-512: four pixels per 32-bit-lane register, so that the translucent
// case (all destination alphas 1..254, no source alpha 0) goes from bytes to floats
// and back without passing through 16-bit lanes; the same exact arithmetic as
// OverTranslucent. Other groups take the portable NormalDAGroup.
TAVRIK_TARGET_AVX512 inline __attribute__((always_inline)) bool NormalDATranslucent4x2(const TBpp32* sp,
                                                                                       TBpp32* dp,
                                                                                       __m512i op) {
  const __m512i s0 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp)));
  const __m512i s1 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(sp + 4)));
  const __m512i d0 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dp)));
  const __m512i d1 = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dp + 4)));
  const __m512i sA0 = _mm512_shuffle_epi32(s0, _MM_PERM_DDDD);
  const __m512i sA1 = _mm512_shuffle_epi32(s1, _MM_PERM_DDDD);
  const __m512i dA0 = _mm512_shuffle_epi32(d0, _MM_PERM_DDDD);
  const __m512i dA1 = _mm512_shuffle_epi32(d1, _MM_PERM_DDDD);
  // dA - 1 (unsigned) is at least 254 exactly for dA = 0 and 255.
  const __m512i one = _mm512_set1_epi32(1);
  const __m512i limit = _mm512_set1_epi32(254);
  const __mmask16 bad = _mm512_cmpge_epu32_mask(_mm512_sub_epi32(dA0, one), limit) |
                        _mm512_cmpge_epu32_mask(_mm512_sub_epi32(dA1, one), limit) |
                        _mm512_cmpeq_epi32_mask(sA0, _mm512_setzero_si512()) |
                        _mm512_cmpeq_epi32_mask(sA1, _mm512_setzero_si512());
  if (bad != 0) return false;
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dp),
                   _mm512_cvtepi32_epi8(NormalDATranslucent4(s0, d0, sA0, dA0, op)));
  _mm_storeu_si128(reinterpret_cast<__m128i*>(dp + 4),
                   _mm512_cvtepi32_epi8(NormalDATranslucent4(s1, d1, sA1, dA1, op)));
  return true;
}

TAVRIK_TARGET_AVX512 int NormalDARowAvx512(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  const __m512i op32 = _mm512_set1_epi32(op);
  const __m512i op16 = _mm512_set1_epi16(op);
  const VW opv = VW{} + op;
  const int n = count - count % kGroup;
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i < n; i += kGroup) {
    // The alpha tests of GroupAlpha on the vector unit.
    const __m256i group = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_testz_si256(group, alphaBytes)) continue;
    if (op == 255 && _mm256_testc_si256(group, alphaBytes)) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), group);
      continue;
    }
    // Onto opaque pixels, the usual case under the top layers of a page, the blend is
    // the keep-alpha mix.
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    if (_mm256_testc_si256(dst, alphaBytes)) {
      KeepAlphaNormalGroup(s + i, d + i, op16, op == 255);
      continue;
    }
    if (op == 255 && _mm256_testz_si256(dst, alphaBytes)) {
      // Onto clear pixels at full opacity every source pixel with some alpha
      // replaces its destination whole.
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          _mm256_mask_mov_epi32(dst, _mm256_test_epi32_mask(group, alphaBytes), group));
      continue;
    }
    if (!NormalDATranslucent4x2(s + i, d + i, op32)) NormalDAGroup::Run(s + i, d + i, opv, true);
  }
  return n;
}

// Code 6 on AVX-512: RunGroups<KeepAlphaGroup<ModeNormal>> with the group's alpha
// tests on the vector unit, and the opaque copy as one byte blend keeping the
// destination's alpha bytes.
TAVRIK_TARGET_AVX512 int NormalRowAvx512(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  const __m512i op16 = _mm512_set1_epi16(op);
  const int n = count - count % kGroup;
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  for (int i = 0; i < n; i += kGroup) {
    const __m256i group = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
    if (_mm256_testz_si256(group, alphaBytes)) continue;
    if (op == 255 && _mm256_testc_si256(group, alphaBytes)) {
      auto* dp = reinterpret_cast<__m256i*>(d + i);
      _mm256_storeu_si256(dp, _mm256_mask_blend_epi8(0x88888888u, group, _mm256_loadu_si256(dp)));
      continue;
    }
    KeepAlphaNormalGroup(s + i, d + i, op16, op == 255);
  }
  return n;
}

TAVRIK_TARGET_AVX512 int RunCodeAvx512(TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  if (t == kBltNormal) return NormalRowAvx512(s, d, count, op);
  if (t == kBltNormalDA) return NormalDARowAvx512(s, d, count, op);
  return RunCode(t, s, d, count, op);
}

// Code 28 of a coverage source on AVX-512: a group of mixed destination alphas (the
// edge of earlier translucent strokes) is done in 32-bit lanes, the onto-alpha blend
// of the colour at weight k = v * (op + 1) >> 8 as NormalDATranslucent4 and the
// other cases of NormalDAFrom8Group chosen lane by lane; groups whose destinations
// are all clear or all opaque take that group's cheaper forms, in 16- and 32-bit
// lanes.
TAVRIK_TARGET_AVX512 int NormalDAFrom8RowAvx512(TBpp32 color, const TBpp8* s, TBpp32* d, int count,
                                                uint8_t op) {
  const bool colorFull = color.a == 255 && op == 255;
  const uint32_t rgb = color.Word() & 0x00FFFFFFu;
  const __m512i color32 = _mm512_cvtepu8_epi32(_mm_set1_epi32(static_cast<int>(color.Word())));
  const __m512i colorA = _mm512_set1_epi32(color.a);
  const __m512i op1 = _mm512_set1_epi32(op + 1);
  // Each of four coverage bytes repeated over the four channels of its pixel.
  const __m128i spread0 = _mm_setr_epi8(0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3);
  const __m128i spread1 = _mm_setr_epi8(4, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 7, 7, 7, 7);
  const int n = count - count % kGroup;
  const __m512i zero = _mm512_setzero_si512();
  const __m512i c255 = _mm512_set1_epi32(255);
  const __m512i c256 = _mm512_set1_epi32(256);
  const __m512i color16 = _mm512_cvtepu8_epi16(_mm256_set1_epi32(static_cast<int>(color.Word())));
  const __m512i op1w = _mm512_set1_epi16(static_cast<int16_t>(op + 1));
  const __m512i w255 = _mm512_set1_epi16(255);
  const __m512i w256 = _mm512_set1_epi16(256);
  const __m256i alphaBytes = _mm256_set1_epi32(static_cast<int>(0xFF000000u));
  const __m256i rgb32 = _mm256_set1_epi32(static_cast<int>(rgb));
  const __m256i op1v32 = _mm256_set1_epi32(op + 1);
  for (int i = 0; i < n; i += kGroup) {
    uint64_t bytes;
    std::memcpy(&bytes, s + i, sizeof(bytes));
    if (bytes == 0) continue;
    // All opaque and all clear destinations have cheaper forms.
    const __m256i dst = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i));
    if (_mm256_testc_si256(dst, alphaBytes)) {
      // NormalDAFrom8Group onto opaque destinations, in 16-bit lanes: the shift mix,
      // or the colour itself where a full colour has full coverage (v = 0 mixes to d
      // exactly). Each coverage byte is widened to its pixel's four lanes by shifts
      // of 64-bit lanes.
      __m512i v = _mm512_cvtepu8_epi64(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
      v = _mm512_or_si512(v, _mm512_slli_epi64(v, 16));
      v = _mm512_or_si512(v, _mm512_slli_epi64(v, 32));
      const __m512i k = _mm512_srli_epi16(_mm512_mullo_epi16(v, op1w), 8);
      const __m512i dw = _mm512_cvtepu8_epi16(dst);
      const __m512i mix = _mm512_srli_epi16(
          _mm512_add_epi16(_mm512_mullo_epi16(color16, k), _mm512_mullo_epi16(dw, _mm512_sub_epi16(w256, k))), 8);
      __m512i r = _mm512_mask_mov_epi16(mix, 0x88888888u, dw);
      if (colorFull) r = _mm512_mask_mov_epi16(r, _mm512_cmpeq_epi16_mask(v, w255), color16);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm512_cvtepi16_epi8(r));
      continue;
    }
    if (_mm256_testz_si256(dst, alphaBytes)) {
      // Every destination clear, as on an empty layer: the colour with alpha k where
      // there is coverage.
      const __m256i v = _mm256_cvtepu8_epi32(_mm_cvtsi64_si128(static_cast<long long>(bytes)));
      const __m256i k = _mm256_srli_epi32(_mm256_mullo_epi32(v, op1v32), 8);
      const __m256i word = _mm256_or_si256(rgb32, _mm256_slli_epi32(k, 24));
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i),
                          _mm256_mask_mov_epi32(dst, _mm256_test_epi32_mask(v, v), word));
      continue;
    }
    // Mixed destinations, lane by lane with the portable group's rules: no coverage
    // keeps the pixel, a clear one takes the colour with alpha k, a full coverage of
    // a full colour takes the colour, an opaque one the shift mix, the rest the
    // translucent blend (worked out for every lane, the others then replaced).
    const __m128i v8 = _mm_cvtsi64_si128(static_cast<long long>(bytes));
    const __m128i spreads[2] = {spread0, spread1};
    for (int h = 0; h < 2; ++h) {
      TBpp32* dp = d + i + 4 * h;
      const __m512i dx = _mm512_cvtepu8_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(dp)));
      const __m512i dA = _mm512_shuffle_epi32(dx, _MM_PERM_DDDD);
      const __m512i v = _mm512_cvtepu8_epi32(_mm_shuffle_epi8(v8, spreads[h]));
      const __m512i k = _mm512_srli_epi32(_mm512_mullo_epi16(v, op1), 8);
      __m512i r = NormalDATranslucent4(color32, dx, colorA, dA, k);
      // color * k + d * (256 - k): each product below 2^16, whole in the 16-bit multiply.
      const __m512i mix = _mm512_srli_epi32(
          _mm512_add_epi32(_mm512_mullo_epi16(color32, k), _mm512_mullo_epi16(dx, _mm512_sub_epi32(c256, k))), 8);
      r = _mm512_mask_mov_epi32(r, _mm512_cmpeq_epi32_mask(dA, c255), _mm512_mask_mov_epi32(mix, 0x8888, dx));
      if (colorFull) r = _mm512_mask_mov_epi32(r, _mm512_cmpeq_epi32_mask(v, c255), color32);
      r = _mm512_mask_mov_epi32(r, _mm512_cmpeq_epi32_mask(dA, zero), _mm512_mask_mov_epi32(color32, 0x8888, k));
      r = _mm512_mask_mov_epi32(r, _mm512_cmpeq_epi32_mask(v, zero), dx);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(dp), _mm512_cvtepi32_epi8(r));
    }
  }
  return n;
}

TAVRIK_TARGET_AVX512 int RunFrom8Avx512(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count,
                                        uint8_t op) {
  if (t == kBltNormalDA) return NormalDAFrom8RowAvx512(color, s, d, count, op);
  return RunFrom8(t, color, s, d, count, op);
}

__attribute__((target("avx2,fma"))) int RunFrom8Avx2(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d,
                                                     int count, uint8_t op) {
  return RunFrom8(t, color, s, d, count, op);
}

int RunFrom8Base(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count, uint8_t op) {
  return RunFrom8(t, color, s, d, count, op);
}

__attribute__((target("avx2,fma"))) int RunCodeAvx2(TBltType t, const TBpp32* s, TBpp32* d, int count,
                                                    uint8_t op) {
  return RunCode(t, s, d, count, op);
}

int RunCodeBase(TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  return RunCode(t, s, d, count, op);
}

TAVRIK_TARGET_AVX512 int MergeUnderAvx512(TBpp32* d, const TBpp32* under, int count) {
  return MergeUnderRun(d, under, count);
}
__attribute__((target("avx2,fma"))) int MergeUnderAvx2(TBpp32* d, const TBpp32* under, int count) {
  return MergeUnderRun(d, under, count);
}
int MergeUnderBase(TBpp32* d, const TBpp32* under, int count) { return MergeUnderRun(d, under, count); }

using MergeUnderFn = int (*)(TBpp32*, const TBpp32*, int);

MergeUnderFn MergeUnderFor(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return MergeUnderAvx512;
    case TSimdLevel::Avx2:
      return MergeUnderAvx2;
    default:
      return MergeUnderBase;
  }
}

using RunFn = int (*)(TBltType, const TBpp32*, TBpp32*, int, uint8_t);

RunFn RunFor(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return RunCodeAvx512;
    case TSimdLevel::Avx2:
      return RunCodeAvx2;
    default:
      return RunCodeBase;
  }
}

using RunFrom8Fn = int (*)(TBltType, TBpp32, const TBpp8*, TBpp32*, int, uint8_t);

RunFrom8Fn RunFrom8For(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return RunFrom8Avx512;
    case TSimdLevel::Avx2:
      return RunFrom8Avx2;
    default:
      return RunFrom8Base;
  }
}

// The eight bits of each byte value as eight coverage bytes 0 or 255, lowest bit
// first, in one little-endian word.
constexpr auto kExpandedBits = [] {
  std::array<uint64_t, 256> table{};
  for (int v = 0; v < 256; ++v) {
    for (int k = 0; k < 8; ++k) {
      if ((v >> k) & 1) table[static_cast<size_t>(v)] |= uint64_t{0xFF} << (8 * k);
    }
  }
  return table;
}();

bool ExpandBitsBase(const TBpp1* bits, int count, TBpp8* coverage) {
  uint64_t any = 0;
  for (int j = 0; j < count; ++j) {
    const uint64_t word = kExpandedBits[bits[j].v];
    std::memcpy(static_cast<void*>(coverage + 8 * j), &word, sizeof(word));
    any |= word;
  }
  return any != 0;
}

// Sixty-four pixels a step: the bits are a byte mask as they stand, lowest bit
// first.
TAVRIK_TARGET_AVX512 bool ExpandBitsAvx512(const TBpp1* bits, int count, TBpp8* coverage) {
  uint64_t any = 0;
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    uint64_t mask;
    std::memcpy(&mask, bits + j, sizeof(mask));
    any |= mask;
    _mm512_storeu_si512(static_cast<void*>(coverage + 8 * j), _mm512_movm_epi8(mask));
  }
  return ExpandBitsBase(bits + j, count - j, coverage + 8 * j) || any != 0;
}

// Set bits take the colour, clear ones leave the pixel. Line art is mostly clear,
// so whole clear words are passed over.
void PaintBitsBase(const TBpp1* bits, int count, TBpp32 color, TBpp32* d) {
  int j = 0;
  for (; j < count; ++j) {
    if (j + 8 <= count && (j & 7) == 0) {
      uint64_t word;
      std::memcpy(&word, bits + j, sizeof(word));
      if (word == 0) {
        j += 7;
        continue;
      }
    }
    const unsigned b = bits[j].v;
    for (int k = 0; k < 8; ++k)
      if ((b >> k) & 1) d[8 * j + k] = color;
  }
}

// Eight pixels a step, the byte's bits widened to a lane mask.
__attribute__((target("avx2,fma"))) void PaintBitsAvx2(const TBpp1* bits, int count, TBpp32 color, TBpp32* d) {
  const __m256i c = _mm256_set1_epi32(static_cast<int>(color.Word()));
  const __m256i select = _mm256_setr_epi32(1, 2, 4, 8, 16, 32, 64, 128);
  for (int j = 0; j < count; ++j) {
    const int b = bits[j].v;
    if (b == 0) continue;
    if (b == 0xFF) {
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + 8 * j), c);
      continue;
    }
    const __m256i m = _mm256_cmpeq_epi32(_mm256_and_si256(_mm256_set1_epi32(b), select), select);
    _mm256_maskstore_epi32(reinterpret_cast<int*>(d + 8 * j), m, c);
  }
}

// Sixteen pixels a step: two bytes of bits are the store's lane mask as they stand.
TAVRIK_TARGET_AVX512 void PaintBitsAvx512(const TBpp1* bits, int count, TBpp32 color, TBpp32* d) {
  const __m512i c = _mm512_set1_epi32(static_cast<int>(color.Word()));
  int j = 0;
  for (; j + 8 <= count; j += 8) {
    uint64_t word;
    std::memcpy(&word, bits + j, sizeof(word));
    for (int q = 0; word != 0; ++q, word >>= 16)
      _mm512_mask_storeu_epi32(d + 8 * j + 16 * q, static_cast<__mmask16>(word & 0xFFFF), c);
  }
  const __m256i c8 = _mm256_set1_epi32(static_cast<int>(color.Word()));
  for (; j < count; ++j)
    if (const int b = bits[j].v) _mm256_mask_storeu_epi32(d + 8 * j, static_cast<__mmask8>(b), c8);
}

using PaintBitsFn = void (*)(const TBpp1*, int, TBpp32, TBpp32*);

PaintBitsFn PaintBitsFor(TSimdLevel level) {
  switch (level) {
    case TSimdLevel::Avx512:
      return PaintBitsAvx512;
    case TSimdLevel::Avx2:
      return PaintBitsAvx2;
    default:
      return PaintBitsBase;
  }
}

using ExpandBitsFn = bool (*)(const TBpp1*, int, TBpp8*);

ExpandBitsFn ExpandBitsFor(TSimdLevel level) {
  return level == TSimdLevel::Avx512 ? ExpandBitsAvx512 : ExpandBitsBase;
}

// Whether the fast rows may run: whole groups, and rows that are the same or apart.
bool FastRowAllowed(const TBpp32* s, const TBpp32* d, int count) {
  if (count < kGroup) return false;
  if (s == d) return true;
  const auto sb = reinterpret_cast<uintptr_t>(s);
  const auto db = reinterpret_cast<uintptr_t>(d);
  const uintptr_t bytes = static_cast<uintptr_t>(count) * sizeof(TBpp32);
  return !(sb < db + bytes && db < sb + bytes);
}

}  // namespace

int BltRow32Fast(TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  if (!FastRowAllowed(s, d, count)) return 0;
  static const RunFn run = RunFor(SimdLevelBest());
  return run(t, s, d, count, op);
}

int BltRow32From8Fast(TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count, uint8_t op) {
  if (count < kGroup) return 0;
  static const RunFrom8Fn run = RunFrom8For(SimdLevelBest());
  return run(t, color, s, d, count, op);
}

int MergeUnderRowFast(TBpp32* d, const TBpp32* under, int count) {
  if (count < kGroup) return 0;
  static const MergeUnderFn run = MergeUnderFor(SimdLevelBest());
  return run(d, under, count);
}

bool ExpandBitsToCoverage(const TBpp1* bits, int count, TBpp8* coverage) {
  static const ExpandBitsFn run = ExpandBitsFor(SimdLevelBest());
  return run(bits, count, coverage);
}

void PaintBits(const TBpp1* bits, int count, TBpp32 color, TBpp32* d) {
  static const PaintBitsFn run = PaintBitsFor(SimdLevelBest());
  run(bits, count, color, d);
}

bool PaintBitsAt(TSimdLevel level, const TBpp1* bits, int count, TBpp32 color, TBpp32* d) {
  if (!SimdLevelAvailable(level)) return false;
  PaintBitsFor(level)(bits, count, color, d);
  return true;
}

bool ExpandBitsToCoverageAt(TSimdLevel level, const TBpp1* bits, int count, TBpp8* coverage) {
  if (!SimdLevelAvailable(level)) return false;
  return ExpandBitsFor(level)(bits, count, coverage);
}

int MergeUnderRowFastAt(TSimdLevel level, TBpp32* d, const TBpp32* under, int count) {
  if (!SimdLevelAvailable(level) || count < kGroup) return 0;
  return MergeUnderFor(level)(d, under, count);
}

int BltRow32From8FastAt(TSimdLevel level, TBltType t, TBpp32 color, const TBpp8* s, TBpp32* d, int count,
                        uint8_t op) {
  if (!SimdLevelAvailable(level) || count < kGroup) return 0;
  return RunFrom8For(level)(t, color, s, d, count, op);
}

int BltRow32FastAt(TSimdLevel level, TBltType t, const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  if (!SimdLevelAvailable(level) || !FastRowAllowed(s, d, count)) return 0;
  return RunFor(level)(t, s, d, count, op);
}

}  // namespace sarn
