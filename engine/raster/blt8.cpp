/*
 * Row kernels that write count pixels of an 8-bit destination from an 8-bit, 32-bit or packed
 * 1-bit source, chosen by overload. Each public Blt rejects null pointers and non-positive counts,
 * offsets the rows and hands on to a per-source kernel that switches on info->type. A code that
 * kernel does not handle returns with the row untouched.
 */
#include "engine/raster/blt8.h"

#include <cstring>

namespace sarn {
namespace {

void Blt8From8(const CBltInfo<TBpp8>* info, const TBpp8* s, TBpp8* d, int count) {
  const uint8_t op = info->opacity;
  switch (info->type) {
    case kBltCopy:
      // memmove: a blit inside one image may pass overlapping spans.
      std::memmove(d, s, static_cast<size_t>(count));
      return;
    case kBltAnd:
      for (int i = 0; i < count; ++i) d[i].v &= s[i].v;
      return;
    case kBltOr:
      for (int i = 0; i < count; ++i) d[i].v |= s[i].v;
      return;
    case kBltSub:
      for (int i = 0; i < count; ++i) PixelSetSub(&d[i], &s[i], op);
      return;
    case kBltSubInv:
      for (int i = 0; i < count; ++i) {
        // Subtracts the inverse of the source, so a source of 200 subtracts as 55.
        const TBpp8 inv(static_cast<uint8_t>(255 - s[i].v));
        PixelSetSub(&d[i], &inv, op);
      }
      return;
    case kBltNormal:
      for (int i = 0; i < count; ++i) PixelSet(&d[i], &s[i], op);
      return;
    case kBltAdd:
      for (int i = 0; i < count; ++i) PixelSetAdd(&d[i], &s[i], op);
      return;
    case kBltColorByCoverage: {
      const int c = info->color.v;
      for (int i = 0; i < count; ++i) {
        if (s[i].v == 0) continue;
        // Strength is Div255(s * op); zero coverage is skipped so those pixels are never
        // rewritten.
        d[i].v = static_cast<uint8_t>(MixChannel(c, d[i].v, Div255(s[i].v * op)));
      }
      return;
    }
    case kBltColorKey: {
      const uint8_t key = info->key.v;
      for (int i = 0; i < count; ++i) {
        if (s[i].v != key) PixelSet(&d[i], &s[i], op);
      }
      return;
    }
    case kBltKeepLarger:
      for (int i = 0; i < count; ++i) {
        // The blend is tried on a copy and kept only when it raises the value, so the destination
        // never decreases.
        TBpp8 t = d[i];
        PixelSet(&t, &s[i], op);
        if (t.v > d[i].v) d[i] = t;
      }
      return;
    default:
      return;
  }
}

void Blt8From32(const CBltInfo<TBpp8>* info, const TBpp32* s, TBpp8* d, int count) {
  const int op = info->opacity;
  switch (info->type) {
    case kBltCopy:
    case kBltInk:
      // Ink is coverage times darkness: alpha 255 with luma 55 gives 200, and alpha 0 gives 0
      // whatever the colour.
      for (int i = 0; i < count; ++i) d[i].v = static_cast<uint8_t>(Div255(s[i].a * (255 - ARGB2Y(s[i]))));
      return;
    case kBltNormal:
    case kBltNormalDA:
      for (int i = 0; i < count; ++i) {
        const TBpp8 ink(static_cast<uint8_t>(255 - ARGB2Y(s[i])));
        // The source alpha scales the opacity, so a transparent source pixel blends with strength
        // 0.
        PixelSet(&d[i], &ink, static_cast<uint8_t>(Div255(s[i].a * op)));
      }
      return;
    case kBltSub:
      for (int i = 0; i < count; ++i) {
        const TBpp8 ink(static_cast<uint8_t>(255 - ARGB2Y(s[i])));
        PixelSetSub(&d[i], &ink, static_cast<uint8_t>(Div255(s[i].a * op)));
      }
      return;
    case kBltAlpha:
      for (int i = 0; i < count; ++i) d[i].v = s[i].a;
      return;
    default:
      return;
  }
}

void Blt8From1(const CBltInfo<TBpp8>* info, const TBpp1* s, int sx, TBpp8* d, int count) {
  const TBltType t = info->type;
  if (t != kBltCopy && t != kBltOr) return;
  for (int i = 0; i < count; ++i) {
    const int n = sx + i;
    // Bits are packed lowest first: with sx = 10, pixel 0 reads bit 2 of byte 1.
    const bool bit = (s[n >> 3].v >> (n & 7)) & 1;
    if (bit) {
      d[i].v = 255;
    } else if (t == kBltCopy) {
      d[i].v = 0;
    }
  }
}

}  // namespace

void Blt(const CBltInfo<TBpp8>* info, const TBpp8* src, int sx, TBpp8* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  Blt8From8(info, src + sx, dst + dx, count);
}

void Blt(const CBltInfo<TBpp8>* info, const TBpp32* src, int sx, TBpp8* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  Blt8From32(info, src + sx, dst + dx, count);
}

void Blt(const CBltInfo<TBpp8>* info, const TBpp1* src, int sx, TBpp8* dst, int dx, int count) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  // src is not offset here, since sx counts bits; Blt8From1 locates each bit itself.
  Blt8From1(info, src, sx, dst + dx, count);
}

}  // namespace sarn
