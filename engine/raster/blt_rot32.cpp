#include "engine/raster/blt_rot32.h"

#include <algorithm>
#include <cmath>
#include <cstddef>

#include "engine/draw/vector2.h"
#include "engine/raster/fixed_span.h"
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

bool Prepare(const CImage32& dst, double angle, double scale, bool aa, const CVector2<double>* axis, int x, int y,
             int width, int height, int cx, int cy, TRot32* s) {
  if (scale == 0.0) return false;
  if (!BltRotClip(dst.width, dst.height, x, y, width, height, &s->rect)) return false;
  const double r = 1.0 / scale;
  const double sx = axis ? axis->x : 1.0;
  const double sy = axis ? axis->y : 1.0;
  // A value that is not a number has no position to sample.
  if (std::isnan(r) || !std::isfinite(angle) || std::isnan(sx) || std::isnan(sy)) return false;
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

// Bilinear blend of four opaque-treated pixels; the weights add up to 255.
inline TBpp32 Blend(const TBpp32* p, int stride, int64_t u, int64_t v) {
  const TBpp32 p00 = p[0], p10 = p[1], p01 = p[stride], p11 = p[stride + 1];
  if (p00 == p10 && p00 == p01 && p00 == p11) return p00;
  const int fx = static_cast<int>((u >> 8) & 255);
  const int fy = static_cast<int>((v >> 8) & 255);
  const int w00 = ((256 - fx) * (255 - fy)) >> 8;
  const int w10 = ((fx + 1) * (255 - fy)) >> 8;
  const int w01 = ((256 - fx) * fy) >> 8;
  const int w11 = 255 - w00 - w10 - w01;
  auto ch = [&](uint8_t TBpp32::*c) {
    return static_cast<uint8_t>((w00 * p00.*c + w10 * p10.*c + w01 * p01.*c + w11 * p11.*c + 510) >> 8);
  };
  return TBpp32(ch(&TBpp32::b), ch(&TBpp32::g), ch(&TBpp32::r), 255);
}

// Draws rows [yBegin, yEnd) of the prepared blit. Each row first finds the columns
// whose sample lies inside the source, then steps through them only.
void DrawRows(CImage32& dst, const CImage32& src, const TRot32& s, int yBegin, int yEnd) {
  const TBpp32* sp = src.pixels;
  if (!sp) return;
  const int ws = src.width;
  const int hs = src.height;
  const int64_t hiU = static_cast<int64_t>(s.aa ? ws - 1 : ws) * 65536;
  const int64_t hiV = static_cast<int64_t>(s.aa ? hs - 1 : hs) * 65536;
  const int n = s.rect.width;
  for (int y = yBegin; y < yEnd; ++y) {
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
    int64_t u = static_cast<int64_t>(au + static_cast<__int128>(k0) * s.cu);
    int64_t v = static_cast<int64_t>(av + static_cast<__int128>(k0) * s.cv);
    const int64_t cu = s.cu, cv = s.cv;
    TBpp32* out = row + s.rect.x + k0;
    const int count = k1 - k0;
    if (!s.aa) {
      for (int i = 0; i < count; ++i) {
        out[i] = sp[static_cast<size_t>(v >> 16) * static_cast<size_t>(ws) + static_cast<size_t>(u >> 16)];
        u += cu;
        v += cv;
      }
    } else {
      for (int i = 0; i < count; ++i) {
        const TBpp32* p = sp + static_cast<size_t>(v >> 16) * static_cast<size_t>(ws) + static_cast<size_t>(u >> 16);
        out[i] = Blend(p, ws, u, v);
        u += cu;
        v += cv;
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
  // when all have ended.
  CWorkerPool::Global().Run(kBands, [&records](int band) { BltRot32ThreadProc(&records[band]); });
}

void BltRot32MT(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int cx, int cy) {
  if (!dst) return;
  BltRot32MT(dst, src, angle, scale, antialias, axis, 0, 0, dst->width, dst->height, cx, cy);
}

}  // namespace sarn
