/*
 * Paints info->color through an 8-bit coverage row and a matching mask row into 32-bit, 8-bit or
 * 1-bit destinations. The 32-bit and 8-bit kernels weigh each pixel by MaskStrength and blend it
 * according to the code. The 1-bit kernel instead tests both rows against 128 and sets or clears
 * bits. All three reject null arguments and non-positive counts, and write nothing for a code they
 * do not handle.
 */
#include "engine/raster/blt_mask.h"

namespace sarn {
namespace {

// Strength of one pixel: floor(v * op / 255), reduced by the mask unless it is full.
// Returns 0 where the source or the mask is 0 (nothing to draw).
inline int MaskStrength(int v, int m, int op) {
  if (v == 0 || m == 0) return 0;
  const int w = Div255(v * op);
  // A full mask skips the second division: v = 255 with op = 128 gives 128, and mask 128 then
  // gives 64.
  return m == 255 ? w : Div255(m * w);
}

}  // namespace

void BltMask(const CBltInfo<TBpp32>* info, const TBpp8* src, int sx, TBpp32* dst, int dx, int count,
             const TBpp8* mask) {
  if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
  const TBpp8* s = src + sx;
  const TBpp8* m = mask + sx;
  TBpp32* d = dst + dx;
  const int op = info->opacity;
  const TBpp32 c = info->color;
  switch (info->type) {
    case kBltNormal:
      for (int i = 0; i < count; ++i) {
        if (s[i].v == 0 || m[i].v == 0) continue;
        const int w = MaskStrength(s[i].v, m[i].v, op);
        // Full strength sets only the colour channels and keeps the destination alpha.
        if (w == 255) {
          d[i].b = c.b;
          d[i].g = c.g;
          d[i].r = c.r;
        } else {
          PixelSet(&d[i], &c, static_cast<uint8_t>(w));
        }
      }
      return;
    case kBltNormalDA:
      for (int i = 0; i < count; ++i) {
        if (s[i].v == 0 || m[i].v == 0) continue;
        const int w = MaskStrength(s[i].v, m[i].v, op);
        if (c.a == 255 && w == 255) {
          d[i] = c;
        } else if (d[i].a == 0) {
          d[i] = c;
          if (w != 255) d[i].a = static_cast<uint8_t>(Div255(c.a * w));
        } else if (d[i].a == 255) {
          PixelSet(&d[i], &c, static_cast<uint8_t>(w));
        } else {
          PixelSetDA(&d[i], &c, static_cast<uint8_t>(w));
        }
      }
      return;
    case kBltErase:
      for (int i = 0; i < count; ++i) {
        if (s[i].v == 0 || m[i].v == 0) continue;
        // Alpha falls by the strength and stops at 0.
        d[i].a = static_cast<uint8_t>(std::max(0, d[i].a - MaskStrength(s[i].v, m[i].v, op)));
      }
      return;
    default:
      return;
  }
}

void BltMask(const CBltInfo<TBpp8>* info, const TBpp8* src, int sx, TBpp8* dst, int dx, int count,
             const TBpp8* mask) {
  // A missing mask draws nothing, as in the 32-bit kernel.
  if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
  if (info->type != kBltNormal && info->type != kBltColorByCoverage) return;
  const TBpp8* s = src + sx;
  const TBpp8* m = mask + sx;
  TBpp8* d = dst + dx;
  const int op = info->opacity;
  const int c = info->color.v;
  for (int i = 0; i < count; ++i) {
    if (s[i].v == 0 || m[i].v == 0) continue;
    d[i].v = static_cast<uint8_t>(MixChannel(c, d[i].v, MaskStrength(s[i].v, m[i].v, op)));
  }
}

void BltMask(const CBltInfo<TBpp1>* info, const TBpp8* src, int sx, TBpp1* dst, int dx, int count,
             const TBpp8* mask) {
  if (info == nullptr || src == nullptr || dst == nullptr || mask == nullptr || count <= 0) return;
  const TBltType t = info->type;
  if (t != kBltOr && t != kBltSub) return;
  const TBpp8* s = src + sx;
  const TBpp8* m = mask + sx;
  for (int i = 0; i < count; ++i) {
    // Both rows are thresholded at 128; weaker pixels leave the bit as it was.
    if (s[i].v < 128 || m[i].v < 128) continue;
    // dst is not offset: bit dx + i sits in byte n >> 3, lowest bit first.
    const int n = dx + i;
    const uint8_t bit = static_cast<uint8_t>(1u << (n & 7));
    if (t == kBltOr) {
      dst[n >> 3].v = static_cast<uint8_t>(dst[n >> 3].v | bit);
    } else {
      dst[n >> 3].v = static_cast<uint8_t>(dst[n >> 3].v & ~bit);
    }
  }
}

}  // namespace sarn
