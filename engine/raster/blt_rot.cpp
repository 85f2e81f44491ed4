/*
 * Rotates and scales a source image into a rectangle of the destination, using 16.16 source
 * positions that RotGeometry and RotRowStart give per row. Rot serves flat images: it writes
 * through row pointers and asks RowSpan for the columns whose position falls inside the source
 * window, then samples nearest or bilinear. RotSlow serves flat and tiled images through
 * ImagePixelGet and samples only where a 2 x 2 block can touch the source. It lays non-zero
 * samples over the destination and reports progress per row. The public overloads only forward to
 * these templates.
 */
#include "engine/raster/blt_rot.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/raster/vector2.h"
#include "engine/raster/image_access.h"
#include "engine/raster/pixel_get_aa.h"
#include "engine/raster/rot_geometry.h"

namespace sarn {
namespace {

// The columns of row span g.rect.width whose position lies in the window.
bool RowSpan(const TRotGeometry& g, int64_t u, int64_t v, int64_t loU, int64_t hiU, int64_t loV, int64_t hiV,
             int* k0, int* k1) {
  return RotRowSpan(g, u, v, loU, hiU, loV, hiV, g.rect.width, k0, k1);
}

template <class Img>
void Rot(Img* dst, const Img* src, double angle, double scale, bool antialias, const CVector2<double>* axis,
         int x, int y, int width, int height, int cx, int cy) {
  using P = typename Img::PixelType;
  if (!dst || !src) return;
  TRotGeometry g;
  // When RotGeometry fails nothing is drawn.
  if (!RotGeometry(dst->width, dst->height, angle, scale, axis, x, y, width, height, cx, cy, &g)) return;
  const int64_t ws = src->width, hs = src->height;
  for (int row = g.rect.y; row < g.rect.y + g.rect.height; ++row) {
    P* out = dst->PixelAddress(0, row);
    if (!out) continue;
    // Columns k are counted from the rectangle's left edge.
    out += g.rect.x;
    int64_t u, v;
    RotRowStart(g, row, &u, &v);
    int k0 = 0, k1 = 0;
    if (!antialias) {
      // Without antialias only columns inside the source window are written; the rest keep their
      // pixels.
      if (!RowSpan(g, u, v, 0, ws * 65536, 0, hs * 65536, &k0, &k1)) continue;
      // The position is moved from column 0 to column k0 in one step.
      u += k0 * g.du;
      v += k0 * g.dv;
      for (int k = k0; k < k1; ++k, u += g.du, v += g.dv)
        out[k] = ImagePixelGet(*src, static_cast<int>(u >> 16), static_cast<int>(v >> 16));
    } else {
      // The bilinear sample is 0 wherever its block lies wholly outside.
      const bool any = RowSpan(g, u, v, -65536, ws * 65536, -65536, hs * 65536, &k0, &k1);
      // With no column in reach, k0 = k1 = 0 and the fill below clears the whole row.
      if (!any) k0 = k1 = 0;
      std::fill(out, out + k0, P());
      u += k0 * g.du;
      v += k0 * g.dv;
      for (int k = k0; k < k1; ++k, u += g.du, v += g.dv)
        PixelGetAA(src, static_cast<int>(u), static_cast<int>(v), out[k]);
      // Columns after the span are cleared too, so every column of the row is written.
      std::fill(out + k1, out + g.rect.width, P());
    }
  }
}

// Lays a non-zero sample over the destination pixel.
void LayOver(CImage32& dst, int x, int y, TBpp32 v) { dst.PixelSetDA(x, y, v, 255); }

template <class I, int S, class P, class P2>
void LayOver(CImageTile<I, S, P, P2>& dst, int x, int y, P v) {
  // With S = 64, x = 70 lands in tile column 1 at pixel 6; a null tile drops the sample.
  if (I* tile = dst.TileAllocNC(x / S, y / S)) tile->PixelSetDA(x % S, y % S, v, 255);
}

template <class Img, class P>
P Sample(const Img& src, int u, int v, bool antialias) {
  // 1-bit images never antialias and always take the nearest pixel.
  if constexpr (!std::is_same_v<P, TBpp1>) {
    if (antialias) {
      P out;
      PixelGetAA(&src, u, v, out);
      return out;
    }
  }
  return ImagePixelGet(src, u >> 16, v >> 16);
}

template <class Img>
void RotSlow(Img* dst, const Img* src, double angle, double scale, bool antialias,
             const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
             ProgressCallback progress) {
  using P = std::remove_cvref_t<decltype(ImagePixelGet(*src, 0, 0))>;
  if (!dst || !src) return;
  TRotGeometry g;
  if (!RotGeometry(ImageWidth(*dst), ImageHeight(*dst), angle, scale, axis, x, y, width, height, cx, cy, &g))
    return;
  const int64_t ws = ImageWidth(*src), hs = ImageHeight(*src);
  for (int row = g.rect.y; row < g.rect.y + g.rect.height; ++row) {
    int64_t u, v;
    RotRowStart(g, row, &u, &v);
    // Only where the 2 x 2 block can touch the source can a sample be non-zero.
    int k0, k1;
    if (RowSpan(g, u, v, -65536, ws * 65536, -65536, hs * 65536, &k0, &k1)) {
      u += k0 * g.du;
      v += k0 * g.dv;
      for (int k = k0; k < k1; ++k, u += g.du, v += g.dv) {
        const P sample = Sample<Img, P>(*src, static_cast<int>(u), static_cast<int>(v), antialias);
        // LayOver takes destination coordinates, so the rectangle's origin is added back.
        if (!PixelIsZero(sample)) LayOver(*dst, g.rect.x + k, row, sample);
      }
    }
    // Progress counts rows done out of the rectangle's height, including rows with no span.
    CallbackPercent(progress, row - g.rect.y, g.rect.height);
  }
}

}  // namespace

void BltRot(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
            const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy) {
  Rot(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy);
}

void BltRot(CImage8* dst, const CImage8* src, double angle, double scale, bool antialias,
            const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy) {
  Rot(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy);
}

void BltRotSlow(CImage32* dst, const CImage32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress) {
  RotSlow(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy, progress);
}

void BltRotSlow(CImageTile32* dst, const CImageTile32* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress) {
  RotSlow(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy, progress);
}

void BltRotSlow(CImageTile8* dst, const CImageTile8* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress) {
  RotSlow(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy, progress);
}

void BltRotSlow(CImageTile1* dst, const CImageTile1* src, double angle, double scale, bool antialias,
                const CVector2<double>* axis, int x, int y, int width, int height, int cx, int cy,
                ProgressCallback progress) {
  RotSlow(dst, src, angle, scale, antialias, axis, x, y, width, height, cx, cy, progress);
}

}  // namespace sarn
