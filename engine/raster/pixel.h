#pragma once
// The engine's pixel types and the per-pixel blend arithmetic.
//
// All arithmetic is 8-bit integer arithmetic whose every product of two 0..255
// quantities is reduced by floor(x / 255), never rounded to nearest: the composed
// layers, strokes and saved files depend on these exact values. Everything here
// except CBltTable is header-only, so that code below the raster library (the base
// utilities) can use the types without linking it.

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "engine/raster/blt_type.h"

namespace sarn {

static_assert(std::endian::native == std::endian::little,
              "pixel rows are exchanged as little-endian 32-bit words");

// One 32-bit pixel: bytes blue, green, red, alpha in memory, so the little-endian
// word is 0xAARRGGBB. Alpha is straight (colours are not premultiplied).
struct TBpp32 {
  uint8_t b = 0;
  uint8_t g = 0;
  uint8_t r = 0;
  uint8_t a = 0;

  constexpr TBpp32() = default;
  // Channels in memory order.
  constexpr TBpp32(uint8_t blue, uint8_t green, uint8_t red, uint8_t alpha)
      : b(blue), g(green), r(red), a(alpha) {}
  // From the word 0xAARRGGBB.
  constexpr explicit TBpp32(uint32_t word)
      : b(static_cast<uint8_t>(word)),
        g(static_cast<uint8_t>(word >> 8)),
        r(static_cast<uint8_t>(word >> 16)),
        a(static_cast<uint8_t>(word >> 24)) {}

  constexpr uint32_t Word() const {
    return uint32_t(b) | (uint32_t(g) << 8) | (uint32_t(r) << 16) | (uint32_t(a) << 24);
  }
  constexpr void SetWord(uint32_t word) { *this = TBpp32(word); }

  // Whole pixels compare as one word (all four bytes).
  friend constexpr bool operator==(const TBpp32& x, const TBpp32& y) { return x.Word() == y.Word(); }
};
static_assert(sizeof(TBpp32) == 4 && alignof(TBpp32) == 1);

// One byte: ink of an 8-bit layer, coverage of a mask, a grey level or an alpha.
struct TBpp8 {
  uint8_t v = 0;
  constexpr TBpp8() = default;
  constexpr explicit TBpp8(uint8_t value) : v(value) {}
  friend constexpr bool operator==(const TBpp8&, const TBpp8&) = default;
};
static_assert(sizeof(TBpp8) == 1);

// The unpacked value of a 1-bit pixel: only bit 0 counts. The other bits are kept as
// given, so comparisons must look at bit 0 alone (Bit()).
struct TBpp1 {
  uint8_t v = 0;
  constexpr TBpp1() = default;
  constexpr explicit TBpp1(uint8_t value) : v(value) {}
  constexpr int Bit() const { return v & 1; }
};
static_assert(sizeof(TBpp1) == 1);

// floor(x / 255) for 0 <= x <= 65789, by shifts.
constexpr int Div255(int x) { return (x + ((x + 1) >> 8) + 1) >> 8; }

// ---------------------------------------------------------------------------
// Constructors and conversions

constexpr TBpp32 Bpp32(unsigned long v) { return TBpp32(static_cast<uint32_t>(v)); }
constexpr TBpp8 Bpp8(unsigned char v) { return TBpp8(v); }
constexpr TBpp1 Bpp1(unsigned char v) { return TBpp1(v); }

// Luma; the weights add up to 65535 so that white gives 255. Alpha is ignored.
constexpr int ARGB2Y(const TBpp32& p) { return (19595 * p.r + 38469 * p.g + 7471 * p.b) / 65535; }
constexpr int ARGB2Y(const TBpp32* p) { return ARGB2Y(*p); }
constexpr int ARGB2Y2(const TBpp32& p) { return (p.r + p.g + p.b) / 3; }
constexpr int ARGB2Y2(const TBpp32* p) { return ARGB2Y2(*p); }
constexpr int ARGB2L(const TBpp32& p) { return (std::max({p.r, p.g, p.b}) + std::min({p.r, p.g, p.b})) / 2; }

constexpr void RGB2BGR(TBpp32& p) { std::swap(p.r, p.b); }
constexpr void RGB2BGR(TBpp32* p) { std::swap(p->r, p->b); }
constexpr void RGB2BGR(uint32_t* w) { *w = (*w & 0xFF00FF00u) | ((*w & 0xFFu) << 16) | ((*w >> 16) & 0xFFu); }

// ---------------------------------------------------------------------------
// Distances

constexpr int Distance(const TBpp32& x, const TBpp32& y) {
  const int dr = x.r - y.r, dg = x.g - y.g, db = x.b - y.b;
  return dr * dr + dg * dg + db * db;
}
constexpr int Distance(const TBpp8& x, const TBpp8& y) { return x.v > y.v ? x.v - y.v : y.v - x.v; }
constexpr int Distance(const TBpp1& x, const TBpp1& y) { return x.Bit() != y.Bit() ? 255 : 0; }
constexpr int Distance(const TBpp32&, const TBpp8&) { return 0; }

constexpr int AbsDiff(int x, int y) { return x > y ? x - y : y - x; }

constexpr int DistanceM(const TBpp32& x, const TBpp32& y) {
  const int s = AbsDiff(x.a, y.a) + AbsDiff(x.r, y.r) + AbsDiff(x.g, y.g) + AbsDiff(x.b, y.b);
  return s == 0 ? 0 : std::clamp(s / 3, 1, 255);
}
constexpr int DistanceM(const TBpp8& x, const TBpp8& y) { return AbsDiff(x.v, y.v); }
constexpr int DistanceM(const TBpp1& x, const TBpp1& y) { return x.Bit() != y.Bit() ? 255 : 0; }
constexpr int DistanceM3(const TBpp32& x, const TBpp32& y) {
  const int s = AbsDiff(x.r, y.r) + AbsDiff(x.g, y.g) + AbsDiff(x.b, y.b);
  return s == 0 ? 0 : std::max(s / 3, 1);
}

// ---------------------------------------------------------------------------
// Mode values of one colour channel (s source, d destination, both 0..255).

constexpr int BlendMul(int s, int d) { return Div255(s * d); }
// 511, not 510, on the upper branch: a white destination under black gives 254.
constexpr int BlendOverlay(int s, int d) {
  return d <= 127 ? Div255(2 * d * s) : 255 - Div255((511 - 2 * d) * (255 - s));
}
constexpr int BlendScreen(int s, int d) { return 255 - Div255((255 - s) * (255 - d)); }
constexpr int BlendLight(int s, int d) { return s > d ? s : d; }
constexpr int BlendDark(int s, int d) { return s < d ? s : d; }
constexpr int BlendDiff(int s, int d) { return s > d ? s - d : d - s; }
constexpr int BlendDodge(int s, int d) { return std::min(255, 256 * d / (256 - s)); }
constexpr int BlendBurn(int s, int d) {
  const int q = 256 * (255 - d) / (s + 1);
  return q > 255 ? 0 : 255 - q;
}
// floor((f * k + d * (255 - k)) / 255): f at strength k over d.
constexpr int MixChannel(int f, int d, int k) { return Div255(f * k + d * (255 - k)); }

// ---------------------------------------------------------------------------
// 32-bit blends that keep the destination alpha: strength k = floor(sA * op / 255),
// each colour channel becomes the mode value f at strength k over d.

template <int (*Mode)(int, int)>
inline void PixelSetMode(TBpp32* d, const TBpp32* s, uint8_t op) {
  const int k = Div255(s->a * op);
  if (k == 0) return;
  d->b = static_cast<uint8_t>(MixChannel(Mode(s->b, d->b), d->b, k));
  d->g = static_cast<uint8_t>(MixChannel(Mode(s->g, d->g), d->g, k));
  d->r = static_cast<uint8_t>(MixChannel(Mode(s->r, d->r), d->r, k));
}

constexpr int BlendNormal(int s, int) { return s; }

inline void PixelSet(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendNormal>(d, s, op); }
inline void PixelSetMul(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendMul>(d, s, op); }
inline void PixelSetOverlay(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendOverlay>(d, s, op); }
inline void PixelSetScreen(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendScreen>(d, s, op); }
inline void PixelSetLight(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendLight>(d, s, op); }
inline void PixelSetDark(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendDark>(d, s, op); }
inline void PixelSetDiff(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendDiff>(d, s, op); }
inline void PixelSetDodge(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendDodge>(d, s, op); }
inline void PixelSetBurn(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetMode<BlendBurn>(d, s, op); }

// Add and subtract scale the source by k instead of mixing.
inline void PixelSetAdd(TBpp32* d, const TBpp32* s, uint8_t op) {
  const int k = Div255(s->a * op);
  if (k == 0) return;
  d->b = static_cast<uint8_t>(std::min(255, d->b + Div255(s->b * k)));
  d->g = static_cast<uint8_t>(std::min(255, d->g + Div255(s->g * k)));
  d->r = static_cast<uint8_t>(std::min(255, d->r + Div255(s->r * k)));
}
inline void PixelSetSub(TBpp32* d, const TBpp32* s, uint8_t op) {
  const int k = Div255(s->a * op);
  if (k == 0) return;
  d->b = static_cast<uint8_t>(std::max(0, d->b - Div255(s->b * k)));
  d->g = static_cast<uint8_t>(std::max(0, d->g - Div255(s->g * k)));
  d->r = static_cast<uint8_t>(std::max(0, d->r - Div255(s->r * k)));
}

// ---------------------------------------------------------------------------
// 32-bit blends onto a destination with its own alpha (the DA family).
// a = sA * op (undivided), c = floor(a / 255), total = a + 255 * dA - c * dA; a zero
// total (a = 0 and dA = 0) leaves the pixel unchanged. The new alpha is total / 255.

// The plain "over" composition.
inline void PixelSetDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  const int a = s->a * op;
  const int c = Div255(a);
  const int dA = d->a;
  const int total = a + 255 * dA - c * dA;
  if (total == 0) return;
  const int wd = (255 - c) * dA;
  d->b = static_cast<uint8_t>((d->b * wd + s->b * a) / total);
  d->g = static_cast<uint8_t>((d->g * wd + s->g * a) / total);
  d->r = static_cast<uint8_t>((d->r * wd + s->r * a) / total);
  d->a = static_cast<uint8_t>(Div255(total));
}

// Finishes a mode blend of the family: mixes the over-colour n with the mode values
// r, g, b by a weight that follows the destination's coverage, and writes the pixel
// whole. On return r, g, b hold the written colours and total the written alpha.
inline void MergeOpDA(int& dA, int& c, int& a, int& total, int& r, int& g, int& b, TBpp32* d,
                      const TBpp32* s) {
  int w = (total + 510) >> 8;  // a shift, not a division by 255
  if (dA != 255) w = Div255(w * dA);
  if (w <= 254) {
    const int wd = (255 - c) * dA;
    const int nb = (d->b * wd + s->b * a) / total;
    const int ng = (d->g * wd + s->g * a) / total;
    const int nr = (d->r * wd + s->r * a) / total;
    b = Div255(nb * (255 - w) + b * w);
    g = Div255(ng * (255 - w) + g * w);
    r = Div255(nr * (255 - w) + r * w);
  }
  total = Div255(total);
  d->b = static_cast<uint8_t>(b);
  d->g = static_cast<uint8_t>(g);
  d->r = static_cast<uint8_t>(r);
  d->a = static_cast<uint8_t>(total);
}

template <int (*Mode)(int, int)>
inline void PixelSetModeDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  int a = s->a * op;
  int c = Div255(a);
  int dA = d->a;
  int total = a + 255 * dA - c * dA;
  if (total == 0) return;
  int b = Mode(s->b, d->b), g = Mode(s->g, d->g), r = Mode(s->r, d->r);
  if (c < 255) {
    b = MixChannel(b, d->b, c);
    g = MixChannel(g, d->g, c);
    r = MixChannel(r, d->r, c);
  }
  MergeOpDA(dA, c, a, total, r, g, b, d, s);
}

inline void PixelSetAddDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  int a = s->a * op;
  int c = Div255(a);
  int dA = d->a;
  int total = a + 255 * dA - c * dA;
  if (total == 0) return;
  int b = std::min(255, d->b + Div255(s->b * c));
  int g = std::min(255, d->g + Div255(s->g * c));
  int r = std::min(255, d->r + Div255(s->r * c));
  MergeOpDA(dA, c, a, total, r, g, b, d, s);
}
inline void PixelSetMulDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendMul>(d, s, op); }
inline void PixelSetOverlayDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  PixelSetModeDA<BlendOverlay>(d, s, op);
}
inline void PixelSetScreenDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  PixelSetModeDA<BlendScreen>(d, s, op);
}
inline void PixelSetLightDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendLight>(d, s, op); }
inline void PixelSetDarkDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendDark>(d, s, op); }
inline void PixelSetDiffDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendDiff>(d, s, op); }
inline void PixelSetDodgeDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendDodge>(d, s, op); }
inline void PixelSetBurnDA(TBpp32* d, const TBpp32* s, uint8_t op) { PixelSetModeDA<BlendBurn>(d, s, op); }

// The invert layer mode, computed in one piece with truncating divisions.
inline void PixelSetInvDA(TBpp32* d, const TBpp32* s, uint8_t op) {
  const int a = s->a * op;
  const int c = Div255(a);
  const int dA = d->a;
  const int total = a + 255 * dA - c * dA;
  if (total == 0) return;
  const int t = Div255(total);
  // (65025 - a) / 255 is one less than 255 - c whenever a is not a multiple of 255.
  const int wd = ((65025 - a) / 255) * dA;
  const int w = Div255(dA * t);
  auto channel = [&](int dc, int sc) {
    const int n = (dc * wd + sc * a) / total;
    const int v = dc + Div255((255 - sc) * c) * (255 - 2 * dc) / 255;  // truncates toward zero
    return static_cast<uint8_t>(Div255(n * (255 - w) + v * w));
  };
  const uint8_t nb = channel(d->b, s->b);
  const uint8_t ng = channel(d->g, s->g);
  const uint8_t nr = channel(d->r, s->r);
  *d = TBpp32(nb, ng, nr, static_cast<uint8_t>(t));
}

// ---------------------------------------------------------------------------
// 8-bit blends

inline void PixelSet(TBpp8* d, const TBpp8* s, uint8_t op) {
  if (op == 0) return;
  if (op == 255) {
    d->v = s->v;
    return;
  }
  d->v = static_cast<uint8_t>(MixChannel(s->v, d->v, op));
}
inline void PixelSetAdd(TBpp8* d, const TBpp8* s, uint8_t op) {
  d->v = static_cast<uint8_t>(std::min(255, d->v + Div255(s->v * op)));
}
inline void PixelSetSub(TBpp8* d, const TBpp8* s, uint8_t op) {
  d->v = static_cast<uint8_t>(std::max(0, d->v - Div255(s->v * op)));
}

// ---------------------------------------------------------------------------
// 2 x 2 reducers of the block p[0], p[1], p[stride], p[stride + 1]

// Colours weighted by alpha; fully transparent blocks give the all-zero pixel.
inline TBpp32 PixelGetAverage2x2(const TBpp32* p, int stride) {
  const TBpp32& p0 = p[0];
  const TBpp32& p1 = p[1];
  const TBpp32& p2 = p[stride];
  const TBpp32& p3 = p[stride + 1];
  const int sa = p0.a + p1.a + p2.a + p3.a;
  if (sa == 0) return TBpp32();
  auto avg = [&](uint8_t TBpp32::*ch) {
    return static_cast<uint8_t>((p0.*ch * p0.a + p1.*ch * p1.a + p2.*ch * p2.a + p3.*ch * p3.a) / sa);
  };
  return TBpp32(avg(&TBpp32::b), avg(&TBpp32::g), avg(&TBpp32::r), static_cast<uint8_t>(sa / 4));
}

// Plain average of the colours; the result is opaque whatever the alphas are.
inline TBpp32 PixelGetAverage2x2Fast(const TBpp32* p, int stride) {
  const TBpp32& p0 = p[0];
  const TBpp32& p1 = p[1];
  const TBpp32& p2 = p[stride];
  const TBpp32& p3 = p[stride + 1];
  return TBpp32(static_cast<uint8_t>((p0.b + p1.b + p2.b + p3.b) / 4),
                static_cast<uint8_t>((p0.g + p1.g + p2.g + p3.g) / 4),
                static_cast<uint8_t>((p0.r + p1.r + p2.r + p3.r) / 4), 255);
}

inline TBpp8 PixelGetAverage2x2(const TBpp8* p, int stride) {
  return TBpp8(static_cast<uint8_t>((p[0].v + p[1].v + p[stride].v + p[stride + 1].v) / 4));
}

// ---------------------------------------------------------------------------
// The global blend table: a gamma curve and a block of noise. It is built during
// static initialisation, which reseeds the shared random generator with 0.

class CBltTable {
 public:
  static constexpr int kGammaSize = 256;
  static constexpr int kNoiseSize = 1024;

  CBltTable();
  CBltTable(const CBltTable&) = delete;
  CBltTable& operator=(const CBltTable&) = delete;

  // Reseeds the shared generator and refills the noise.
  void Randomize(int seed);

  // Entry i is trunc(255 * (i / 255)^2.2).
  const uint8_t* Gamma() const { return gamma_.get(); }
  // Each byte is Rand() % 255, so 0..254.
  const uint8_t* Noise() const { return noise_.get(); }

 private:
  std::unique_ptr<uint8_t[]> gamma_;
  std::unique_ptr<uint8_t[]> noise_;
};

CBltTable& BltTable();

}  // namespace sarn
