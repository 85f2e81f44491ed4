/*
 * Three stretched row kernels write count pixels of a 32-bit row, each walking its 16.16 source
 * position with ForEachSample and switching on the record's blend code. The 32-bit source is
 * sampled pixel by pixel. The 8-bit source gives a coverage that becomes the alpha of, or weights,
 * the record's colour. The 1-bit source gives a bit that picks black or white, or decides whether
 * the colour is drawn.
 */
#include "engine/raster/blt_str.h"

namespace sarn {
namespace {

// Walks the 16.16 source positions of a row; 64-bit so that a long row with a large
// step cannot overflow the position.
template <class Fn>
void ForEachSample(int count, int pos, int step, Fn fn) {
  int64_t p = pos;
  for (int i = 0; i < count; ++i, p += step) fn(i, p);
}

}  // namespace

void BltStr(const CBltInfo<TBpp32>* info, const TBpp32* src, TBpp32* dst, int dx, int count, int pos,
            int /*srcW*/, int step) {
  // Nothing is drawn for a null record, source or row, or for a count of zero or less.
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  TBpp32* d = dst + dx;
  const uint8_t op = info->opacity;
  switch (info->type) {
    case kBltCopy:
      ForEachSample(count, pos, step, [&](int i, int64_t p) { d[i] = src[p >> 16]; });
      return;
    case kBltNormal:
      ForEachSample(count, pos, step, [&](int i, int64_t p) { PixelSet(&d[i], &src[p >> 16], op); });
      return;
    case kBltNormalDA:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        const TBpp32& s = src[p >> 16];
        // A fully transparent sample leaves the destination pixel untouched.
        if (s.a == 0) return;
        if (d[i].a == 0) {
          // Onto an empty pixel the sample is copied whole; below full opacity its alpha is scaled
          // by (op + 1) / 256, e.g. s.a 200 and op 127 give 200 * 128 >> 8 = 100.
          d[i] = s;
          // A shift here, unlike the division of the unstretched kernel.
          if (op != 255) d[i].a = static_cast<uint8_t>((s.a * (op + 1)) >> 8);
        } else if (s.a == 255 && op == 255) {
          d[i] = s;
        } else if (d[i].a == 255) {
          PixelSet(&d[i], &s, op);
        } else {
          PixelSetDA(&d[i], &s, op);
        }
      });
      return;
    default:
      return;
  }
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp8* src, TBpp32* dst, int dx, int count, int pos,
            int /*srcW*/, int step) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  TBpp32* d = dst + dx;
  const int op = info->opacity;
  const TBpp32 c = info->color;
  switch (info->type) {
    case kBltCopy:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        d[i] = c;
        // Copy gives the record's colour with the sample as its alpha, whatever alpha the colour
        // had.
        d[i].a = src[p >> 16].v;
      });
      return;
    case kBltNormal:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        const int v = src[p >> 16].v;
        if (v == 0) return;
        // Coverage and opacity combine into one blend weight; only a full 255 copies the colour
        // outright.
        const int l = Div255(v * op);
        if (l == 255) {
          d[i] = c;
        } else {
          PixelSet(&d[i], &c, static_cast<uint8_t>(l));
        }
      });
      return;
    case kBltNormalDA:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        const int v = src[p >> 16].v;
        if (v != 0) PixelSetDA(&d[i], &c, static_cast<uint8_t>(Div255(v * op)));
      });
      return;
    default:
      return;
  }
}

void BltStr(const CBltInfo<TBpp32>* info, const TBpp1* src, TBpp32* dst, int dx, int count, int pos,
            int /*srcW*/, int step) {
  if (info == nullptr || src == nullptr || dst == nullptr || count <= 0) return;
  TBpp32* d = dst + dx;
  const uint8_t op = info->opacity;
  const TBpp32 c = info->color;
  // Position 10.5 (10 << 16 | 0x8000) reads bit 10 & 7 = 2 of byte p >> 19 = 1.
  auto bit = [src](int64_t p) { return (src[p >> 19].v >> ((p >> 16) & 7)) & 1; };
  switch (info->type) {
    case kBltCopy:
      ForEachSample(count, pos, step,
                    [&](int i, int64_t p) { d[i] = bit(p) ? TBpp32(0xFF000000u) : TBpp32(0xFFFFFFFFu); });
      return;
    case kBltNormal:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        // A clear bit leaves the destination pixel as it was.
        if (bit(p)) PixelSet(&d[i], &c, op);
      });
      return;
    case kBltNormalDA:
      ForEachSample(count, pos, step, [&](int i, int64_t p) {
        if (bit(p)) PixelSetDA(&d[i], &c, op);
      });
      return;
    default:
      return;
  }
}

}  // namespace sarn
