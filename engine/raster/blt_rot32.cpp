#include "engine/raster/blt_rot32.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstring>

#include "engine/raster/vector2.h"
#include "engine/raster/fixed_span.h"
#include "engine/raster/rot_blend_span.h"
#include "platform/worker_pool.h"

namespace sarn {

bool BltRotClip(int w, int h, int x, int y, int width, int height, NRECT* out) {
  int64_t x0 = x, y0 = y, ww = width, hh = height;
  if (ww < 0) {
    x0 += ww;
    ww = -ww;
  }
  if (hh < 0) {
    y0 += hh;
    hh = -hh;
  }
  const int64_t x1 = std::min<int64_t>(x0 + ww, w);
  const int64_t y1 = std::min<int64_t>(y0 + hh, h);
  x0 = std::max<int64_t>(x0, 0);
  y0 = std::max<int64_t>(y0, 0);
  if (x1 <= x0 || y1 <= y0) return false;
  out->Set(static_cast<int32_t>(x0), static_cast<int32_t>(y0), static_cast<int32_t>(x1 - x0),
           static_cast<int32_t>(y1 - y0));
  return true;
}

namespace {

constexpr double kHalfPi = 1.5707963267948966;

// The clipped rectangle and the 16.16 origin and steps of one blit. Destination
// pixel (X, Y) samples U = u0 + X * cu + Y * ru, V = v0 + X * cv + Y * rv. The
// values are 64-bit: at extreme zoom-out a step alone exceeds 32 bits.
struct TRot32 {
  NRECT rect;
  int64_t u0, v0, cu, cv, ru, rv;
  bool aa;
};

bool Prepare(const CImage32& dst, double angle, double scale, bool aa, const CVector2<double>* axis, int x,
             int y, int width, int height, int cx, int cy, TRot32* s) {
  if (scale == 0.0) return false;
  if (!BltRotClip(dst.width, dst.height, x, y, width, height, &s->rect)) return false;
  const double r = 1.0 / scale;
  const double sx = axis ? axis->x : 1.0;
  const double sy = axis ? axis->y : 1.0;
  // Values that are not finite numbers (a scale so small that its inverse
  // overflows among them) have no position to sample.
  if (!std::isfinite(r) || !std::isfinite(angle) || !std::isfinite(sx) || !std::isfinite(sy)) return false;
  // A scale so small that the 16.16 positions leave 62 bits shows nothing either
  // (only a single pixel at the very centre could reach the source).
  if (!(std::fabs(r) * std::max(std::fabs(sx), std::fabs(sy)) * (2.0 + dst.width + dst.height) * 65536.0 <
        kPositionLimit))
    return false;
  const double o = aa ? 0.0 : 0.5;
  const double c = std::cos(angle);
  const double sn = std::sin(angle);
  const double dx0 = sx * (dst.width * -0.5);
  const double dy0 = sy * (dst.height * -0.5);
  s->u0 = Fixed16(((dx0 * r) * c - (dy0 * r) * sn + (cx + o)) * 65536.0);
  s->v0 = Fixed16(((dx0 * r) * sn + (dy0 * r) * c + (cy + o)) * 65536.0);
  s->cu = Fixed16(sx * r * c * 65536.0);
  s->cv = Fixed16(sx * r * sn * 65536.0);
  s->ru = Fixed16(sy * r * std::cos(angle + kHalfPi) * 65536.0);
  s->rv = Fixed16(sy * r * std::sin(angle + kHalfPi) * 65536.0);
  s->aa = aa;
  return true;
}

// One row of the blit: its pixels and the columns [k0, k1) of the rectangle whose
// sample lies inside the source, with the position at k0.
struct TRowSpan {
  TBpp32* out;  // the rectangle's first pixel in this row
  int k0, k1;
  int64_t u, v;
};

// Columns k0 .. k1 - 1 of one row.
inline void DrawSpan(const TRowSpan& r, int k0, int k1, const TBpp32* sp, int ws, int hs, const TRot32& s) {
  int64_t u = r.u + (k0 - r.k0) * s.cu;
  int64_t v = r.v + (k0 - r.k0) * s.cv;
  const int64_t cu = s.cu, cv = s.cv;
  TBpp32* out = r.out;
  if (!s.aa) {
    for (int k = k0; k < k1; ++k, u += cu, v += cv)
      out[k] = sp[static_cast<size_t>(v >> 16) * static_cast<size_t>(ws) + static_cast<size_t>(u >> 16)];
  } else {
    RotBlendSpan32(sp, ws, hs, u, v, cu, cv, k1 - k0, out + k0);
  }
}

// Draws rows [yBegin, yEnd) of the prepared blit. Each row first finds the columns
// whose sample lies inside the source, so only those are visited and no position
// can overflow. The rows are then drawn in blocks of kBlockRows rows by kBlockCols
// columns: a turned row wanders across many source rows, and a block keeps the
// source pixels it reads in the cache for the rows below.
void DrawRows(CImage32& dst, const CImage32& src, const TRot32& s, int yBegin, int yEnd) {
  constexpr int kBlockRows = 32;
  constexpr int kBlockCols = 64;
  const TBpp32* sp = src.pixels;
  if (!sp) return;
  const int ws = src.width;
  const int hs = src.height;
  const int64_t hiU = static_cast<int64_t>(s.aa ? ws - 1 : ws) * 65536;
  const int64_t hiV = static_cast<int64_t>(s.aa ? hs - 1 : hs) * 65536;
  const int n = s.rect.width;
  TRowSpan spans[kBlockRows];
  for (int y0 = yBegin; y0 < yEnd; y0 += kBlockRows) {
    int count = 0;
    for (int y = y0; y < std::min(y0 + kBlockRows, yEnd); ++y) {
      TBpp32* row = dst.PixelAddress(0, y);
      if (!row) continue;
      const __int128 au = static_cast<__int128>(s.u0) + static_cast<__int128>(y) * s.ru +
                          static_cast<__int128>(s.rect.x) * s.cu;
      const __int128 av = static_cast<__int128>(s.v0) + static_cast<__int128>(y) * s.rv +
                          static_cast<__int128>(s.rect.x) * s.cv;
      int ka, kb, kc, kd;
      if (!FixedSpan(au, s.cu, 0, hiU, n, &ka, &kb) || !FixedSpan(av, s.cv, 0, hiV, n, &kc, &kd)) continue;
      const int k0 = std::max(ka, kc);
      const int k1 = std::min(kb, kd);
      if (k0 >= k1) continue;
      spans[count++] =
          TRowSpan{row + s.rect.x, k0, k1, static_cast<int64_t>(au + static_cast<__int128>(k0) * s.cu),
                   static_cast<int64_t>(av + static_cast<__int128>(k0) * s.cv)};
    }
    if (count == 0) continue;
    for (int c0 = 0; c0 < n; c0 += kBlockCols) {
      const int c1 = std::min(c0 + kBlockCols, n);
      for (int i = 0; i < count; ++i) {
        const int a = std::max(spans[i].k0, c0);
        const int b = std::min(spans[i].k1, c1);
        if (a < b) DrawSpan(spans[i], a, b, sp, ws, hs, s);
      }
    }
  }
}

}  // namespace

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
              const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy) {
  if (!dst || !src) return;
  TRot32 s;
  if (!Prepare(*dst, angle, scale, antialias, axis, x, y, width, height, cx, cy, &s)) return;
  DrawRows(*dst, *src, s, s.rect.y, s.rect.y + s.rect.height);
}

void BltRot32(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
              const CVector2<double>* axis, int cx, int cy) {
  if (!dst) return;
  BltRot32(dst, src, angle, scale, antialias, axis, 0, 0, dst->width, dst->height, cx, cy);
}

uint32_t BltRot32ThreadProc(void* record) {
  auto* rec = static_cast<TBltRot32ThreadInfo*>(record);
  if (!rec || !rec->dst || !rec->src) return 0;
  TRot32 s;
  if (!Prepare(*rec->dst, rec->angle, rec->scale, rec->antialias, rec->axis, rec->x, rec->y, rec->width,
               rec->height, rec->cx, rec->cy, &s))
    return 0;
  rec->x = s.rect.x;
  rec->y = s.rect.y;
  rec->width = s.rect.width;
  rec->height = s.rect.height;
  const int count = std::max(rec->count, 1);
  if (rec->index < 0 || rec->index >= count) return 0;
  const int64_t band = (static_cast<int64_t>(s.rect.height) + count - 1) / count;
  const int64_t end = static_cast<int64_t>(s.rect.y) + s.rect.height;
  const int64_t y0 = s.rect.y + rec->index * band;
  const int64_t y1 = std::min(y0 + band, end);
  if (y0 < y1) DrawRows(*rec->dst, *rec->src, s, static_cast<int>(y0), static_cast<int>(y1));
  return 0;
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy) {
  constexpr int kBands = 16;
  TBltRot32ThreadInfo records[kBands];
  for (int i = 0; i < kBands; ++i) {
    TBltRot32ThreadInfo& r = records[i];
    r.index = i;
    r.count = kBands;
    r.dst = dst;
    r.src = src;
    r.angle = angle;
    r.scale = scale;
    r.antialias = antialias;
    r.axis = axis;
    r.x = x;
    r.y = y;
    r.width = width;
    r.height = height;
    r.cx = cx;
    r.cy = cy;
  }
  // The pool runs every band (on the calling thread if need be) and returns only
  // when all have ended. Each thread takes the next band nobody has taken, so a
  // thread held up by other work leaves its bands to the others.
  CWorkerPool::Global().RunChunks(kBands, [&records](int band, int) { BltRot32ThreadProc(&records[band]); });
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int cx, int cy) {
  if (!dst) return;
  BltRot32MT(dst, src, angle, scale, antialias, axis, 0, 0, dst->width, dst->height, cx, cy);
}

}  // namespace sarn
