#include "engine/raster/blt32.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include "engine/raster/blt32_fast.h"

namespace sarn {
namespace {

using PixelFn = void (*)(TBpp32*, const TBpp32*, uint8_t);

// The keep-alpha function of codes 7..16 (11 excepted), nullptr for other codes.
PixelFn KeepAlphaFn(TBltType t) {
  switch (t) {
    case kBltAdd:
      return PixelSetAdd;
    case kBltMul:
      return PixelSetMul;
    case kBltOverlay:
      return PixelSetOverlay;
    case kBltScreen:
      return PixelSetScreen;
    case kBltLight:
      return PixelSetLight;
    case kBltDark:
      return PixelSetDark;
    case kBltDiff:
      return PixelSetDiff;
    case kBltDodge:
      return PixelSetDodge;
    case kBltBurn:
      return PixelSetBurn;
    default:
      return nullptr;
  }
}

// The onto-alpha function of codes 29..38.
PixelFn OntoAlphaFn(TBltType t) {
  switch (t) {
    case kBltMulDA:
      return PixelSetMulDA;
    case kBltAddDA:
      return PixelSetAddDA;
    case kBltOverlayDA:
      return PixelSetOverlayDA;
    case kBltScreenDA:
      return PixelSetScreenDA;
    case kBltInvDA:
      return PixelSetInvDA;
    case kBltLightDA:
      return PixelSetLightDA;
    case kBltDarkDA:
      return PixelSetDarkDA;
    case kBltDiffDA:
      return PixelSetDiffDA;
    case kBltDodgeDA:
      return PixelSetDodgeDA;
    case kBltBurnDA:
      return PixelSetBurnDA;
    default:
      return nullptr;
  }
}

// The row loop of a per-pixel function: the function is a template argument so that
// it is inlined into the loop and nothing is dispatched per pixel.
template <PixelFn Fn>
void KeepAlphaRow(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  for (int i = 0; i < count; ++i) Fn(&d[i], &s[i], op);
}

template <PixelFn Fn>
void OntoAlphaRow(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  for (int i = 0; i < count; ++i) {
    const int sA = s[i].a;
    if (sA == 0) continue;
    if (d[i].a == 0) {
      d[i] = s[i];
      if (op != 255) d[i].a = static_cast<uint8_t>(Div255(sA * op));
      continue;
    }
    Fn(&d[i], &s[i], op);
  }
}

// Erase by e: full strength clears the alpha, otherwise it is lowered by e.
inline void ErasePixel(TBpp32* d, int e) {
  d->a = static_cast<uint8_t>(e >= 255 ? 0 : std::max(0, d->a - e));
}

// d + trunc(w * (255 - 2d) / 255), the step of the inverse blends toward 255 - d.
inline uint8_t InvertToward(int d, int w) { return static_cast<uint8_t>(d + w * (255 - 2 * d) / 255); }

void InverseRow32(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  for (int i = 0; i < count; ++i) {
    const int sA = s[i].a;
    if (sA == 0) continue;
    if (sA == 255 && op == 255) {
      d[i].b = InvertToward(d[i].b, 255 - s[i].b);
      d[i].g = InvertToward(d[i].g, 255 - s[i].g);
      d[i].r = InvertToward(d[i].r, 255 - s[i].r);
    } else {
      const int m = (((sA + 1) * op) >> 8) + 1;
      d[i].b = InvertToward(d[i].b, ((255 - s[i].b) * m) >> 8);
      d[i].g = InvertToward(d[i].g, ((255 - s[i].g) * m) >> 8);
      d[i].r = InvertToward(d[i].r, ((255 - s[i].r) * m) >> 8);
    }
  }
}

void NormalDARow32(const TBpp32* s, TBpp32* d, int count, uint8_t op) {
  for (int i = 0; i < count; ++i) {
    const int sA = s[i].a;
    if (sA == 0) continue;
    const int dA = d[i].a;
    if (dA == 0) {
      d[i] = s[i];
      if (op != 255) d[i].a = static_cast<uint8_t>(Div255(sA * op));
    } else if (dA == 255) {
      PixelSet(&d[i], &s[i], op);
    } else {
      PixelSetDA(&d[i], &s[i], op);
    }
  }
}

// Channels of C at full strength, alpha kept.
inline void SetColour(TBpp32* d, const TBpp32& c) {
  d->b = c.b;
  d->g = c.g;
  d->r = c.r;
}

// (c * h + d * (256 - h)) >> 8 per colour channel: the shift-mixed normal blend of
// coverage sources onto an opaque destination.
inline void ShiftMix(TBpp32* d, const TBpp32& c, int h) {
  d->b = static_cast<uint8_t>((c.b * h + d->b * (256 - h)) >> 8);
  d->g = static_cast<uint8_t>((c.g * h + d->g * (256 - h)) >> 8);
  d->r = static_cast<uint8_t>((c.r * h + d->r * (256 - h)) >> 8);
}

void Blt32From32(const CBltInfo<TBpp32>* info, const TBpp32* s, TBpp32* d, int count) {
  const uint8_t op = info->opacity;
  const TBltType t = info->type;
  // The vectorised groups first; the per-pixel loops below finish the row.
  const int done = BltRow32Fast(t, s, d, count, op);
  s += done;
  d += done;
  count -= done;
  if (count == 0) return;
  switch (t) {
    case kBltCopy:
      // memmove: a blit inside one image may pass overlapping spans.
      std::memmove(d, s, static_cast<size_t>(count) * sizeof(TBpp32));
      return;
    case kBltAnd:
      for (int i = 0; i < count; ++i) d[i].SetWord(d[i].Word() & s[i].Word());
      return;
    case kBltOr:
      for (int i = 0; i < count; ++i) d[i].SetWord(d[i].Word() | s[i].Word());
      return;
    case kBltNormal:
      KeepAlphaRow<PixelSet>(s, d, count, op);
      return;
    case kBltAdd:
      KeepAlphaRow<PixelSetAdd>(s, d, count, op);
      return;
    case kBltMul:
      KeepAlphaRow<PixelSetMul>(s, d, count, op);
      return;
    case kBltOverlay:
      KeepAlphaRow<PixelSetOverlay>(s, d, count, op);
      return;
    case kBltScreen:
      KeepAlphaRow<PixelSetScreen>(s, d, count, op);
      return;
    case kBltInverse:
      InverseRow32(s, d, count, op);
      return;
    case kBltLight:
      KeepAlphaRow<PixelSetLight>(s, d, count, op);
      return;
    case kBltDark:
      KeepAlphaRow<PixelSetDark>(s, d, count, op);
      return;
    case kBltDiff:
      KeepAlphaRow<PixelSetDiff>(s, d, count, op);
      return;
    case kBltDodge:
      KeepAlphaRow<PixelSetDodge>(s, d, count, op);
      return;
    case kBltBurn:
      KeepAlphaRow<PixelSetBurn>(s, d, count, op);
      return;
    case kBltErase:
      for (int i = 0; i < count; ++i) {
        if (s[i].a != 0) ErasePixel(&d[i], Div255(s[i].a * op));
      }
      return;
    case kBltInvErase:
      for (int i = 0; i < count; ++i) {
        if (s[i].a != 255) ErasePixel(&d[i], Div255((255 - s[i].a) * op));
      }
      return;
    case kBltColorKey: {
      const uint32_t key = info->key.Word();
      for (int i = 0; i < count; ++i) {
        if (s[i].Word() != key) PixelSet(&d[i], &s[i], op);
      }
      return;
    }
    case kBltNormalDA:
      NormalDARow32(s, d, count, op);
      return;
    case kBltMulDA:
      OntoAlphaRow<PixelSetMulDA>(s, d, count, op);
      return;
    case kBltAddDA:
      OntoAlphaRow<PixelSetAddDA>(s, d, count, op);
      return;
    case kBltOverlayDA:
      OntoAlphaRow<PixelSetOverlayDA>(s, d, count, op);
      return;
    case kBltScreenDA:
      OntoAlphaRow<PixelSetScreenDA>(s, d, count, op);
      return;
    case kBltInvDA:
      // The invert mode composes also onto a transparent destination.
      for (int i = 0; i < count; ++i) {
        if (s[i].a != 0) PixelSetInvDA(&d[i], &s[i], op);
      }
      return;
    case kBltLightDA:
      OntoAlphaRow<PixelSetLightDA>(s, d, count, op);
      return;
    case kBltDarkDA:
      OntoAlphaRow<PixelSetDarkDA>(s, d, count, op);
      return;
    case kBltDiffDA:
      OntoAlphaRow<PixelSetDiffDA>(s, d, count, op);
      return;
    case kBltDodgeDA:
      OntoAlphaRow<PixelSetDodgeDA>(s, d, count, op);
      return;
    case kBltBurnDA:
      OntoAlphaRow<PixelSetBurnDA>(s, d, count, op);
      return;
    default:
      return;
  }
}

// Per-row weights of the inverse blend of a coverage source: floor((255 - C.c) * op / 255).
struct InverseWeights {
  int b, g, r;
  InverseWeights(const TBpp32& c, int op)
      : b(Div255((255 - c.b) * op)), g(Div255((255 - c.g) * op)), r(Div255((255 - c.r) * op)) {}
};

void Blt32From8(const CBltInfo<TBpp32>* info, const TBpp8* s, TBpp32* d, int count) {
  const int op = info->opacity;
  const uint8_t op8 = info->opacity;
  // A zero colour paints opaque black in this kernel only.
  const TBpp32 c = info->color.Word() == 0 ? TBpp32(0xFF000000u) : info->color;
  const TBltType t = info->type;
  switch (t) {
    case kBltPalette: {
      const TBpp32* pal = info->palette;
      if (pal == nullptr) return;
      for (int i = 0; i < count; ++i) PixelSet(&d[i], &pal[s[i].v], op8);
      return;
    }
    case kBltNormal: {
      // The vectorised groups first; the loop below finishes the row.
      const int done = BltRow32From8Fast(t, c, s, d, count, op8);
      s += done;
      d += done;
      count -= done;
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 0) continue;
        const int w = Div255(v * op);
        if (w == 255) {
          SetColour(&d[i], c);
        } else {
          PixelSet(&d[i], &c, static_cast<uint8_t>(w));
        }
      }
      return;
    }
    case kBltAdd:
    case kBltMul:
    case kBltOverlay:
    case kBltScreen:
    case kBltLight:
    case kBltDark:
    case kBltDiff:
    case kBltDodge:
    case kBltBurn: {
      const PixelFn fn = KeepAlphaFn(t);
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v != 0) fn(&d[i], &c, static_cast<uint8_t>(Div255(v * op)));
      }
      return;
    }
    case kBltInverse: {
      const InverseWeights wc(c, op);
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 0) continue;
        if (v == 255 && op == 255) {
          d[i].b = InvertToward(d[i].b, wc.b);
          d[i].g = InvertToward(d[i].g, wc.g);
          d[i].r = InvertToward(d[i].r, wc.r);
        } else {
          const int m = Div255(v * op) + 1;
          d[i].b = InvertToward(d[i].b, (m * wc.b) >> 8);
          d[i].g = InvertToward(d[i].g, (m * wc.g) >> 8);
          d[i].r = InvertToward(d[i].r, (m * wc.r) >> 8);
        }
      }
      return;
    }
    case kBltNormalDA: {
      // The vectorised groups first; the loop below finishes the row.
      const int done = BltRow32From8Fast(t, c, s, d, count, op8);
      s += done;
      d += done;
      count -= done;
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 0) continue;
        const int k = (v * (op + 1)) >> 8;
        const int dA = d[i].a;
        if (dA == 0) {
          d[i] = c;
          d[i].a = static_cast<uint8_t>(k);
        } else if (c.a == 255 && op == 255 && v == 255) {
          d[i] = c;
        } else if (dA == 255) {
          ShiftMix(&d[i], c, k);
        } else {
          PixelSetDA(&d[i], &c, static_cast<uint8_t>(k));
        }
      }
      return;
    }
    case kBltMulDA:
    case kBltAddDA:
    case kBltOverlayDA:
    case kBltScreenDA:
    case kBltInvDA:
    case kBltLightDA:
    case kBltDarkDA:
    case kBltDiffDA:
    case kBltDodgeDA:
    case kBltBurnDA: {
      const int done = BltRow32From8Fast(t, c, s, d, count, op8);
      s += done;
      d += done;
      count -= done;
      const PixelFn fn = OntoAlphaFn(t);
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 0) continue;
        const int k = (v * (op + 1)) >> 8;
        if (d[i].a == 0) {
          d[i] = c;
          d[i].a = static_cast<uint8_t>(k);
        } else {
          fn(&d[i], &c, static_cast<uint8_t>(k));
        }
      }
      return;
    }
    case kBltColorByInvCoverage:
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 255) continue;
        const int q = (255 - v) * op;
        if (q == 65025) {
          d[i] = c;
        } else {
          PixelSet(&d[i], &c, static_cast<uint8_t>(Div255(q)));
        }
      }
      return;
    case kBltErase:
      for (int i = 0; i < count; ++i) {
        if (s[i].v != 0) ErasePixel(&d[i], Div255(s[i].v * op));
      }
      return;
    case kBltInvErase:
      for (int i = 0; i < count; ++i) {
        if (s[i].v != 255) ErasePixel(&d[i], Div255((255 - s[i].v) * op));
      }
      return;
    case kBltTowardGrey:
      for (int i = 0; i < count; ++i) {
        const int v = s[i].v;
        if (v == 0) continue;
        const int g = Div255(Div255(v * op) * 127);
        auto toward = [g](uint8_t x) { return static_cast<uint8_t>(x < 128 ? x + g : x - g); };
        d[i] = TBpp32(toward(d[i].b), toward(d[i].g), toward(d[i].r), toward(d[i].a));
      }
      return;
    default:
      return;
  }
}

inline bool BitAt(const TBpp1* row, int n) { return (row[n >> 3].v >> (n & 7)) & 1; }

constexpr int kCoverageChunk = 256;

void Blt32From1Span(const CBltInfo<TBpp32>* info, const TBpp1* s, int sx, TBpp32* d, int count) {
  const int op = info->opacity;
  const uint8_t op8 = info->opacity;
  const TBpp32 c = info->color;  // used unchanged: a zero colour is transparent black
  const TBltType t = info->type;
  const TBpp32 black(0xFF000000u);
  const TBpp32 white(0xFFFFFFFFu);
  switch (t) {
    case kBltCopy:
      for (int i = 0; i < count; ++i) d[i] = BitAt(s, sx + i) ? black : white;
      return;
    case kBltOr:
      for (int i = 0; i < count; ++i) {
        if (BitAt(s, sx + i)) d[i] = black;
      }
      return;
    case kBltXor:
      for (int i = 0; i < count; ++i) {
        if (!BitAt(s, sx + i)) continue;
        const TBpp32 inv(~d[i].Word());
        if (op == 255) {
          d[i] = inv;
        } else {
          PixelSet(&d[i], &inv, op8);
        }
      }
      return;
    case kBltNormal: {
      const bool full = c.a == 255 && op == 255;
      const int h = (c.a * (op + 1)) >> 8;
      for (int i = 0; i < count; ++i) {
        if (!BitAt(s, sx + i) || d[i].a == 0) continue;
        if (full) {
          SetColour(&d[i], c);
        } else {
          ShiftMix(&d[i], c, h);
        }
      }
      return;
    }
    case kBltAdd:
    case kBltMul:
    case kBltOverlay:
    case kBltScreen:
    case kBltLight:
    case kBltDark:
    case kBltDiff:
    case kBltDodge:
    case kBltBurn: {
      const PixelFn fn = KeepAlphaFn(t);
      for (int i = 0; i < count; ++i) {
        if (BitAt(s, sx + i)) fn(&d[i], &c, op8);
      }
      return;
    }
    case kBltInverse: {
      const InverseWeights wc(c, op);
      for (int i = 0; i < count; ++i) {
        if (!BitAt(s, sx + i)) continue;
        d[i].b = InvertToward(d[i].b, wc.b);
        d[i].g = InvertToward(d[i].g, wc.g);
        d[i].r = InvertToward(d[i].r, wc.r);
      }
      return;
    }
    case kBltNormalDA: {
      const int h = (c.a * (op + 1)) >> 8;
      for (int i = 0; i < count; ++i) {
        if (!BitAt(s, sx + i)) continue;
        const int dA = d[i].a;
        if (dA == 0) {
          d[i] = c;
          if (op != 255) d[i].a = static_cast<uint8_t>(h);
        } else if (c.a == 255 && op == 255) {
          d[i] = c;
        } else if (dA == 255) {
          ShiftMix(&d[i], c, h);
        } else {
          PixelSetDA(&d[i], &c, op8);
        }
      }
      return;
    }
    case kBltMulDA:
    case kBltAddDA:
    case kBltOverlayDA:
    case kBltScreenDA:
    case kBltInvDA:
    case kBltLightDA:
    case kBltDarkDA:
    case kBltDiffDA:
    case kBltDodgeDA:
    case kBltBurnDA: {
      const PixelFn fn = OntoAlphaFn(t);
      for (int i = 0; i < count; ++i) {
        if (BitAt(s, sx + i)) fn(&d[i], &c, op8);
      }
      return;
    }
    case kBltErase:
    case kBltInvErase: {
      // Erase acts on set bits, inverse erase on clear ones.
      const bool on = t == kBltErase;
      for (int i = 0; i < count; ++i) {
        if (BitAt(s, sx + i) == on) ErasePixel(&d[i], op);
      }
      return;
    }
    default:
      return;
  }
}

// Line art is mostly clear bits. Every code but copy and inverse erase acts on set
// bits only, so whole clear bytes (eight bytes at a time where the row allows) are
// passed over and the runs of bytes holding set bits go to the span kernel.
// Where a set bit blends exactly as full 8-bit coverage does (k = op; see
// CoverageRowsMatch), the row goes through the vectorised coverage rows in chunks of
// whole bytes, clear chunks passed over; the ends that are not whole bytes take the
// span kernel.
void Blt32From1ByCoverage(const CBltInfo<TBpp32>* info, const TBpp1* s, int sx, TBpp32* d, int count) {
  int i = std::min(count, (8 - (sx & 7)) & 7);
  if (i > 0) Blt32From1Span(info, s, sx, d, i);
  // An opaque colour at full opacity replaces every pixel under a set bit whatever
  // it held, so the whole bytes need no blending at all.
  if (info->type == kBltNormalDA && info->color.a == 255 && info->opacity == 255) {
    const int bytes = (count - i) / 8;
    PaintBits(s + ((sx + i) >> 3), bytes, info->color, d + i);
    i += 8 * bytes;
    if (i < count) Blt32From1Span(info, s, sx + i, d + i, count - i);
    return;
  }
  alignas(8) TBpp8 coverage[kCoverageChunk];
  while (count - i >= 8) {
    const int n = std::min((count - i) & ~7, kCoverageChunk);
    if (ExpandBitsToCoverage(s + ((sx + i) >> 3), n / 8, coverage)) {
      const int done = BltRow32From8Fast(info->type, info->color, coverage, d + i, n, info->opacity);
      if (done < n) Blt32From1Span(info, s, sx + i + done, d + i + done, n - done);
    }
    i += n;
  }
  if (i < count) Blt32From1Span(info, s, sx + i, d + i, count - i);
}

// Whether a set bit blends exactly as full 8-bit coverage does, so that the row may
// go through the vectorised coverage rows: codes 28 to 38 but 33 in an opaque colour
// (full coverage gives the weight op, which these codes take for a set bit); for the
// mode codes (29 on) onto a clear pixel both give the colour with alpha op, except at
// opacity 0, where a set bit leaves the pixel and coverage would recolour it.
bool CoverageRowsMatch(const CBltInfo<TBpp32>* info) {
  if (info->color.a != 255) return false;
  const TBltType t = info->type;
  if (t == kBltNormalDA) return true;
  return t >= kBltMulDA && t <= kBltBurnDA && t != kBltInvDA && info->opacity != 0;
}

void Blt32From1(const CBltInfo<TBpp32>* info, const TBpp1* s, int sx, TBpp32* d, int count) {
  if (info->type == kBltCopy || info->type == kBltInvErase) {
    Blt32From1Span(info, s, sx, d, count);
    return;
  }
  if (CoverageRowsMatch(info)) {
    Blt32From1ByCoverage(info, s, sx, d, count);
    return;
  }
  int i = std::min(count, (8 - (sx & 7)) & 7);  // up to a byte boundary
  if (i > 0) Blt32From1Span(info, s, sx, d, i);
  while (i < count) {
    const TBpp1* byte = s + ((sx + i) >> 3);
    if (count - i >= 64) {
      uint64_t word;
      std::memcpy(&word, byte, sizeof(word));
      if (word == 0) {
        i += 64;
        continue;
      }
    }
    if (byte->v == 0) {
      i += 8;
      continue;
    }
    int n = 8;
    while (i + n < count && s[(sx + i + n) >> 3].v != 0) n += 8;
    n = std::min(n, count - i);
    Blt32From1Span(info, s, sx + i, d + i, n);
    i += n;
  }
}

}  // namespace

void Blt(const CBltInfo<TBpp32>* info, const TBpp32* src, int sx, TBpp32* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  Blt32From32(info, src + sx, dst + dx, count);
}

void Blt(const CBltInfo<TBpp32>* info, const TBpp8* src, int sx, TBpp32* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  Blt32From8(info, src + sx, dst + dx, count);
}

void Blt(const CBltInfo<TBpp32>* info, const TBpp1* src, int sx, TBpp32* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  Blt32From1(info, src, sx, dst + dx, count);
}

}  // namespace sarn
