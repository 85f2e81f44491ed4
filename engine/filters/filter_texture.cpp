// Every destination pixel maps to a texture position in 16.16 fixed point, anchored
// to the destination's origin. Positions are kept in 64 bits: with the step sizes
// bounded below, no sum over a destination of int-sized coordinates can overflow.

#include "engine/filters/filter_texture.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/draw/dither.h"
#include "engine/raster/color_model.h"
#include "engine/raster/pixel.h"
#include "engine/raster/pixel_get_aa.h"

namespace sarn {
namespace {

// Textures of more pixels than this get no hue cache.
constexpr int64_t kMaxCachePixels = 65535;
// Largest step per destination pixel (16.16): a zoom so small that one pixel spans
// more than 8192 texels draws nothing. Keeps x * step + start within 63 bits.
constexpr double kMaxStep = double(int64_t(1) << 29);
// Largest start offset (16.16) accepted.
constexpr double kMaxStart = double(int64_t(1) << 52);

bool HueShiftWanted(const CFilterTextureInfo* info) {
  return info && info->hue != 0.0 && std::isfinite(info->hue);
}

// Adds the hue in HLS; grey keeps its value, alpha is kept.
void ShiftHue(TBpp32* c, double hue) {
  double h = 0, l = 0, s = 0;
  RGB2HLS(*c, &h, &l, &s);
  if (h < 0) return;
  h = std::fmod(h + hue, 360.0);
  if (h < 0) h += 360.0;
  HLS2RGB(h, l, s, c);
}

// K scaled by a: rounded division by 255, only when a is not 255.
int Scale(int k, int a) { return a == 255 ? k : Div255(k * a); }

// Euclidean remainder.
int64_t Wrap(int64_t v, int64_t n) {
  const int64_t r = v % n;
  return r < 0 ? r + n : r;
}

// Composites c at opacity k onto a 32-bit destination pixel.
void Write32(CImageTile32* dst, int x, int y, TBpp32 c, int k, bool protectAlpha) {
  if (k <= 0) return;
  CImage32* tile = dst->TileGet(x >> 7, y >> 7);
  const uint8_t op = static_cast<uint8_t>(k);
  if (protectAlpha) {
    if (tile) tile->PixelSet(x & 127, y & 127, c, op);
    return;
  }
  if (!tile) {
    // Onto nothing the result is c with its alpha scaled: skip when that is zero.
    TBpp32 r = c;
    if (op != 255) r.a = static_cast<uint8_t>((op + 1) * c.a / 256);
    if (r.Word() == 0) return;
    tile = dst->TileAlloc(x >> 7, y >> 7);
    if (!tile) return;
  }
  tile->PixelSetDA(x & 127, y & 127, c, op);
}

// Stores value v at coverage k into an 8-bit destination pixel.
void Write8(CImageTile8* dst, int x, int y, int v, int k, bool bilevel) {
  if (bilevel) {
    v = v >= 128 ? 255 : 0;
    k = k >= 128 ? 255 : 0;
  }
  if (k <= 0) return;
  CImage8* tile = dst->TileGet(x >> 7, y >> 7);
  const uint8_t op = static_cast<uint8_t>(k);
  if (!tile) {
    if ((op == 255 ? v : MixChannel(v, 0, op)) == 0) return;
    tile = dst->TileAlloc(x >> 7, y >> 7);
    if (!tile) return;
  }
  tile->PixelSet(x & 127, y & 127, TBpp8(static_cast<uint8_t>(v)), op);
}

// The walk over the destination, shared by the three texture depths. Sample (u, v,
// out) reads the texture at a 16.16 position (already wrapped when looping) and says
// whether there is something there; Emit (x, y, sample, K) writes one pixel.
template <class TTexture, class TSample, class SampleFn, class EmitFn>
void Walk(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect, const CImageTile8* mask,
          const TTexture* texture, double texW, double texH, const CFilterTextureInfo* info, SampleFn sample,
          EmitFn emit) {
  if (!texture || !info) return;
  const int W = dst32 ? dst32->Width() : dst8 ? dst8->Width() : dst1 ? dst1->Width() : 0;
  const int H = dst32 ? dst32->Height() : dst8 ? dst8->Height() : dst1 ? dst1->Height() : 0;
  const double zoom = info->zoom;
  if (!(zoom > 0.0) || !std::isfinite(zoom) || !(texW > 0.0) || !std::isfinite(texW) || !(texH > 0.0) ||
      !std::isfinite(texH) || !std::isfinite(info->scale) || !std::isfinite(info->angle))
    return;
  const int64_t tw = std::max(1, texture->Width());
  const int64_t th = std::max(1, texture->Height());

  // Rows and columns outside the destination write nothing, so they are not visited.
  const int64_t x0 = std::max<int64_t>(rect.x, 0);
  const int64_t x1 = std::min<int64_t>(int64_t(rect.x) + rect.width, W);
  const int64_t y0 = std::max<int64_t>(rect.y, 0);
  const int64_t y1 = std::min<int64_t>(int64_t(rect.y) + rect.height, H);
  if (x0 >= x1 || y0 >= y1) return;

  const double ox = info->originX * info->scale * 65536.0;
  const double oy = info->originY * info->scale * 65536.0;
  if (std::fabs(ox) >= kMaxStart || std::fabs(oy) >= kMaxStart) return;
  // u(x, y) = base + x * dux + y * duy, likewise v.
  double dux, dvx, duy, dvy;
  int64_t uBase, vBase;
  const bool fast = info->angle == 0.0 && !info->smooth;
  if (fast) {
    dux = std::trunc(65536.0 / zoom * tw / texW);
    dvy = std::trunc(th / texH * 65536.0 / zoom);
    dvx = duy = 0;
    if (dux >= kMaxStep || dvy >= kMaxStep) return;
    uBase = static_cast<int64_t>(ox);
    vBase = static_cast<int64_t>(oy);
  } else {
    const double D = std::cos(info->angle) / zoom;
    const double C = -std::sin(info->angle) / zoom;
    dux = std::trunc(D * 65536.0);
    dvx = std::trunc(C * 65536.0);
    duy = std::trunc(-C * 65536.0);
    dvy = dux;
    if (std::fabs(dux) >= kMaxStep || std::fabs(dvx) >= kMaxStep) return;
    const double su = 65536.0 * (rect.x * D - rect.y * C);
    const double sv = 65536.0 * (rect.x * C + rect.y * D);
    if (std::fabs(su) >= kMaxStart || std::fabs(sv) >= kMaxStart) return;
    // The start lies at (rect.x, rect.y); other pixels add whole steps to it.
    const int64_t uStart = static_cast<int64_t>(ox) + static_cast<int64_t>(su);
    const int64_t vStart = static_cast<int64_t>(oy) + static_cast<int64_t>(sv);
    uBase = uStart - int64_t(rect.x) * int64_t(dux) - int64_t(rect.y) * int64_t(duy);
    vBase = vStart - int64_t(rect.x) * int64_t(dvx) - int64_t(rect.y) * int64_t(dvy);
  }
  const int64_t iDux = static_cast<int64_t>(dux), iDvx = static_cast<int64_t>(dvx);
  const int64_t iDuy = static_cast<int64_t>(duy), iDvy = static_cast<int64_t>(dvy);
  const bool loop = info->loop, smooth = info->smooth;
  constexpr int64_t kIntMax = std::numeric_limits<int>::max();
  constexpr int64_t kIntMin = std::numeric_limits<int>::min();

  for (int64_t y = y0; y < y1; ++y) {
    for (int64_t x = x0; x < x1; ++x) {
      int K = 255;
      if (mask) {
        const int64_t mx = x + info->ofsx, my = y + info->ofsy;
        if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()) continue;
        K = mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
        if (K == 0) continue;
      }
      int64_t u = uBase + x * iDux + y * iDuy;
      int64_t v = vBase + x * iDvx + y * iDvy;
      TSample s{};
      if (smooth) {
        if (loop) {
          u = Wrap(u, tw << 16);
          v = Wrap(v, th << 16);
        }
        if (u > kIntMax || v > kIntMax || u < kIntMin || v < kIntMin) continue;
      } else {
        int64_t iu = u >> 16, iv = v >> 16;
        if (loop) {
          iu = Wrap(iu, tw);
          iv = Wrap(iv, th);
        } else if (iu < 0 || iv < 0 || iu >= tw || iv >= th) {
          continue;
        }
        u = iu;
        v = iv;
      }
      if (!sample(static_cast<int>(u), static_cast<int>(v), s)) continue;
      emit(static_cast<int>(x), static_cast<int>(y), s, K);
    }
    CallbackPercent(info->callback, static_cast<int>(y - rect.y), rect.height);
  }
}

}  // namespace

bool IsFillTextureSlow(const CImageTile32* texture, const CFilterTextureInfo* info) {
  return texture && HueShiftWanted(info) && int64_t(texture->Width()) * texture->Height() > kMaxCachePixels;
}

bool CreateFilterTextureCache(CImageTile32& cache, const CImageTile32* texture, const CFilterTextureInfo* info) {
  if (!texture || !HueShiftWanted(info)) return false;
  if (int64_t(texture->Width()) * texture->Height() > kMaxCachePixels) return false;
  if (!cache.Resize(texture->Width(), texture->Height())) return false;
  // Missing tiles are transparent black, which is grey and stays as it is.
  for (int row = 0; row < texture->Rows(); ++row) {
    for (int col = 0; col < texture->Cols(); ++col) {
      const CImage32* src = texture->TileGet(col, row);
      if (!src) continue;
      CImage32* dst = cache.TileAlloc(col, row);
      if (!dst) continue;
      for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
          TBpp32 c = *src->PixelAddress(x, y);
          ShiftHue(&c, info->hue);
          *dst->PixelAddress(x, y) = c;
        }
      }
    }
  }
  return true;
}

void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                     const CImageTile8* mask, const CImageTile32* texture, double texW, double texH,
                     const CFilterTextureInfo* info, const CDither& dither) {
  if (!texture || !info) return;
  CImageTile32 cache;
  const bool cached = CreateFilterTextureCache(cache, texture, info);
  const CImageTile32* tex = cached ? &cache : texture;
  const bool shiftEach = !cached && HueShiftWanted(info);
  const bool smooth = info->smooth, loop = info->loop;
  const int alpha = std::clamp(info->alpha, 0, 255);
  auto sample = [&](int u, int v, TBpp32& c) {
    if (!smooth) {
      c = tex->PixelGet(u, v);
    } else if (loop) {
      PixelGetAALoop(tex, u, v, c);
    } else if (!PixelGetAA(tex, u, v, c)) {
      return false;
    }
    if (shiftEach) ShiftHue(&c, info->hue);
    return true;
  };
  auto emit = [&](int x, int y, const TBpp32& c, int K) {
    if (dst32) {
      Write32(dst32, x, y, c, Scale(K, alpha), info->protectAlpha);
    } else if (dst8) {
      Write8(dst8, x, y, 255 - ARGB2Y(c), Scale(Scale(K, c.a), alpha), info->bilevel);
    } else if (dst1) {
      const int k = Scale(Scale(K, c.a), alpha);
      if (k < 128) return;
      if (dither.Exists(x, y, static_cast<unsigned char>(255 - ARGB2Y(c)))) {
        dst1->PixelSet(x, y, TBpp1(1));
      } else {
        dst1->PixelSet(x, y, TBpp1(0));  // only stored on an existing tile
      }
    }
  };
  Walk<CImageTile32, TBpp32>(dst32, dst8, dst1, rect, mask, tex, texW, texH, info, sample, emit);
}

void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile8* texture, double texW, double texH,
                    const CFilterTextureInfo* info, const CDither& dither) {
  if (!texture || !info) return;
  const bool smooth = info->smooth, loop = info->loop;
  const int alpha = std::clamp(info->alpha, 0, 255);
  auto sample = [&](int u, int v, TBpp8& t) {
    if (!smooth) {
      t = texture->PixelGet(u, v);
    } else if (loop) {
      PixelGetAALoop(texture, u, v, t);
    } else if (!PixelGetAA(texture, u, v, t)) {
      return false;
    }
    return t.v != 0;
  };
  auto emit = [&](int x, int y, const TBpp8& t, int K) {
    if (dst32) {
      Write32(dst32, x, y, TBpp32(0xFF000000u), Scale(Scale(K, alpha), t.v), info->protectAlpha);
    } else if (dst8) {
      Write8(dst8, x, y, 255, Scale(Scale(K, t.v), alpha), info->bilevel);
    } else if (dst1) {
      const int k = Scale(Scale(K, t.v), alpha);
      if (dither.Exists(x, y, static_cast<unsigned char>(k))) dst1->PixelSet(x, y, TBpp1(1));
    }
  };
  Walk<CImageTile8, TBpp8>(dst32, dst8, dst1, rect, mask, texture, texW, texH, info, sample, emit);
}

void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& rect,
                    const CImageTile8* mask, const CImageTile1* texture, double texW, double texH,
                    const CFilterTextureInfo* info, const CDither& /*dither*/) {
  if (!texture || !info) return;
  const bool smooth = info->smooth, loop = info->loop;
  const int alpha = std::clamp(info->alpha, 0, 255);
  // The sample is the coverage: 255 for a set bit, the bilinear coverage when smooth
  // (a smooth sample counts as set, its coverage scaling K).
  auto sample = [&](int u, int v, int& t) {
    if (!smooth) {
      t = texture->PixelGet(u, v).Bit() ? 255 : 0;
    } else {
      TBpp8 c;
      if (loop) {
        PixelGetAALoop1(texture, u, v, c);
      } else if (!PixelGetAA1(texture, u, v, c)) {
        return false;
      }
      t = c.v;
    }
    return t != 0;
  };
  auto emit = [&](int x, int y, int t, int K) {
    if (dst32) {
      Write32(dst32, x, y, TBpp32(0xFF000000u), Scale(Scale(K, alpha), t), info->protectAlpha);
    } else if (dst8) {
      Write8(dst8, x, y, 255, Scale(Scale(K, alpha), t), info->bilevel);
    } else if (dst1) {
      if (Scale(K, t) >= 128) dst1->PixelSet(x, y, TBpp1(1));
    }
  };
  Walk<CImageTile1, int>(dst32, dst8, dst1, rect, mask, texture, texW, texH, info, sample, emit);
}

}  // namespace sarn
