// Each destination pixel maps back to a texel (inverse of offset, zoom and turn),
// nearest sampling. What the texel gives is a colour and a coverage, painted like a
// masked colour fill.

#include "engine/filters/filter_texture.h"

#include <algorithm>
#include <cmath>

#include "engine/draw/dither.h"

namespace sarn {
namespace {

struct TTexel {
  TBpp32 color;       // the colour painted on 32-bit layers
  int coverage = 0;   // 0..255
};

template <class TTexture, class TRead>
void Lay(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area, const CImageTile8* mask,
         const TTexture* texture, double tw, double th, const CFilterTextureInfo* info, const CDither& dither,
         TRead read) {
  if (!texture || !info || tw < 1.0 || th < 1.0 || !(info->zoom > 0.0)) return;
  const int W = dst32 ? dst32->Width() : dst8 ? dst8->Width() : dst1 ? dst1->Width() : 0;
  const int H = dst32 ? dst32->Height() : dst8 ? dst8->Height() : dst1 ? dst1->Height() : 0;
  NRECT r = area;
  r.Clip(W, H);
  if (r.width <= 0 || r.height <= 0) return;
  const double co = std::cos(-info->angle), si = std::sin(-info->angle);
  const double inv = 1.0 / info->zoom;
  const int density = std::clamp(info->density, 0, 255);
  for (int y = r.y; y < r.Bottom(); ++y) {
    for (int x = r.x; x < r.Right(); ++x) {
      const int docX = x + info->layerOffsetX, docY = y + info->layerOffsetY;
      const int m = mask ? mask->PixelGet(docX, docY).v : 255;
      if (m == 0) continue;
      const double dx = (docX + 0.5 - info->offsetX) * inv, dy = (docY + 0.5 - info->offsetY) * inv;
      double u = dx * co - dy * si, v = dx * si + dy * co;
      if (info->wrap) {
        u -= std::floor(u / tw) * tw;
        v -= std::floor(v / th) * th;
      } else if (u < 0 || v < 0 || u >= tw || v >= th) {
        continue;
      }
      const TTexel t = read(*texture, static_cast<int>(u), static_cast<int>(v));
      const int c = t.coverage * m / 255 * density / 255;
      if (c == 0) continue;
      if (dst32) {
        const TBpp32 d = dst32->PixelGet(x, y);
        const int a = d.a + (255 - d.a) * c / 255;
        auto mix = [&](int dc, int sc) {
          return a == 0 ? 0 : (sc * c + dc * d.a * (255 - c) / 255) / a;
        };
        TBpp32 out;
        out.r = static_cast<uint8_t>(mix(d.r, t.color.r));
        out.g = static_cast<uint8_t>(mix(d.g, t.color.g));
        out.b = static_cast<uint8_t>(mix(d.b, t.color.b));
        out.a = static_cast<uint8_t>(a);
        dst32->PixelSet(x, y, out);
      } else if (dst8) {
        const int ink = 255 - ARGB2Y(t.color);
        const int d = dst8->PixelGet(x, y).v;
        dst8->PixelSet(x, y, TBpp8(static_cast<uint8_t>(d + (ink - d) * c / 255)));
      } else if (dst1) {
        const int ink = (255 - ARGB2Y(t.color)) * c / 255;
        if (dither.Exists(x, y, static_cast<unsigned char>(ink))) dst1->PixelSet(x, y, TBpp1(1));
      }
    }
  }
}

}  // namespace

void FilterTexture32(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                     const CImageTile8* mask, const CImageTile32* texture, double tw, double th,
                     const CFilterTextureInfo* info, const CDither& dither) {
  Lay(dst32, dst8, dst1, area, mask, texture, tw, th, info, dither, [](const CImageTile32& t, int u, int v) {
    const TBpp32 p = t.PixelGet(u, v);
    TTexel out;
    out.color = TBpp32(p.b, p.g, p.r, 255);
    out.coverage = p.a;
    return out;
  });
}

void FilterTexture8(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                    const CImageTile8* mask, const CImageTile8* texture, double tw, double th,
                    const CFilterTextureInfo* info, const CDither& dither) {
  Lay(dst32, dst8, dst1, area, mask, texture, tw, th, info, dither, [](const CImageTile8& t, int u, int v) {
    TTexel out;
    out.color = TBpp32(0, 0, 0, 255);
    out.coverage = t.PixelGet(u, v).v;
    return out;
  });
}

void FilterTexture1(CImageTile32* dst32, CImageTile8* dst8, CImageTile1* dst1, const NRECT& area,
                    const CImageTile8* mask, const CImageTile1* texture, double tw, double th,
                    const CFilterTextureInfo* info, const CDither& dither) {
  Lay(dst32, dst8, dst1, area, mask, texture, tw, th, info, dither, [](const CImageTile1& t, int u, int v) {
    TTexel out;
    out.color = TBpp32(0, 0, 0, 255);
    out.coverage = t.PixelGet(u, v).Bit() ? 255 : 0;
    return out;
  });
}

}  // namespace sarn
