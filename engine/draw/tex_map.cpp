/*
 * Draws a texture into an image across a polygon of up to CTexMapVertex::kMax corners, each corner
 * pairing a destination position with a texture position. Quad copies the corners and links
 * consecutive ones into sides. For each destination row it crosses the row's centre line with the
 * sides. It then walks the span between the first two crossings in 16.16 fixed point, sampling the
 * texture and handing each texel to the TexelSet overload for the destination type. Rect builds
 * the four corners of a scaled, turned source rectangle and passes them to Quad; the public Texmap
 * overloads only choose the destination and texture pairing.
 */
#include "engine/draw/tex_map.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/raster/bicubic_float.h"
#include "engine/raster/fixed_span.h"
#include "engine/raster/pixel_get_aa.h"

namespace sarn {

// ---------------------------------------------------------------------------
// Corners and sides

bool CTexMapVertex::Add(double x, double y, double u, double v) {
  // A negative or full count rejects the vertex and leaves the list unchanged.
  if (count < 0 || count >= kMax) return false;
  vertex[count] = TTexMapVertex{x, y, u, v};
  ++count;
  return true;
}

void CTexMapVertex::GetDest(double* x, double* y, int i) const {
  // Out-of-range indices yield (0, 0) rather than reading past the table.
  const bool ok = i >= 0 && i < std::min<int>(count, kMax);
  *x = ok ? vertex[i].x : 0.0;
  *y = ok ? vertex[i].y : 0.0;
}

void CTexMapVertex::Get(TTexMapVertex* out, int i) const {
  *out = i >= 0 && i < std::min<int>(count, kMax) ? vertex[i] : TTexMapVertex();
}

// Only the pointers are kept, so the vertices must outlive every later Get or Intersection call.
bool CTexMapSide::Add(TTexMapVertex* a, TTexMapVertex* b) {
  // Four sides is all a quad has; a fifth would write past the table.
  if (count < 0 || count >= kMax) return false;
  side_[count] = TSide{a, b};
  ++count;
  return true;
}

void CTexMapSide::Get(TTexMapVertex** a, TTexMapVertex** b, int i) const {
  const bool ok = i >= 0 && i < count;
  *a = ok ? side_[i].a : nullptr;
  *b = ok ? side_[i].b : nullptr;
}

// Gives the side's x, u and v where it crosses the line at height y, interpolating linearly
// between its ends, so that u and v follow the side.
bool CTexMapSide::Intersection(int i, double y, double* x, double* u, double* v) const {
  if (i < 0 || i >= count || !side_[i].a || !side_[i].b) return false;
  const TTexMapVertex& a = *side_[i].a;
  const TTexMapVertex& b = *side_[i].b;
  // A horizontal side never crosses a row; the sloped sides at its ends supply that row's
  // crossings instead.
  if (a.y == b.y) return false;
  // The test uses y shifted by a small constant; when the shifted height equals an endpoint
  // exactly, that endpoint's values are taken as they are.
  const double yy = y + 0.00123456789;
  if (yy < std::min(a.y, b.y) || yy > std::max(a.y, b.y)) return false;
  if (yy == a.y) {
    *x = a.x;
    *u = a.u;
    *v = a.v;
  } else if (yy == b.y) {
    *x = b.x;
    *u = b.u;
    *v = b.v;
  } else {
    const TTexMapVertex& lo = a.y < b.y ? a : b;
    const TTexMapVertex& hi = a.y < b.y ? b : a;
    // Example: a at (0, 0), b at (20, 10), y = 4.5 gives t of about 0.45012 and x of about 9.0025.
    const double t = (yy - lo.y) / (hi.y - lo.y);
    *x = lo.x + (hi.x - lo.x) * t;
    *u = lo.u + (hi.u - lo.u) * t;
    *v = lo.v + (hi.v - lo.v) * t;
  }
  return true;
}

// ---------------------------------------------------------------------------
// Texels

void TexelSet(CImage32* dst, int x, int y, TBpp32 texel, const CTexmapInfo* info) {
  // A 32-bit texel is drawn as it is, weighted by the opacity.
  dst->PixelSetDA(x, y, texel, info->opacity);
}

void TexelSet(CImage32* dst, int x, int y, TBpp8 texel, const CTexmapInfo* info) {
  // An 8-bit texel becomes the alpha of the fill colour.
  dst->PixelSetDA(x, y, TBpp32(info->colour.b, info->colour.g, info->colour.r, texel.v), info->opacity);
}

void TexelSet(CImage32* dst, int x, int y, TBpp1 texel, const CTexmapInfo* info) {
  // A set bit draws the fill colour fully opaque; a clear bit draws it with alpha 0.
  const uint8_t a = texel.Bit() ? 255 : 0;
  dst->PixelSetDA(x, y, TBpp32(info->colour.b, info->colour.g, info->colour.r, a), info->opacity);
}

void TexelSet(CImageTile32* dst, int x, int y, TBpp32 texel, const CTexmapInfo* info) {
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(dst->Width()) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(dst->Height()))
    return;
  constexpr int kSize = CImageTile32::kTileSize;
  CImage32* tile = dst->TileGet(x / kSize, y / kSize);
  if (!tile) {
    // An absent tile is allocated only when the texel's word is nonzero; a zero texel leaves it
    // absent.
    if (texel.Word() == 0) return;
    tile = dst->TileAllocNC(x / kSize, y / kSize);
    if (!tile) return;
  }
  tile->PixelSetDA(x % kSize, y % kSize, texel, info->opacity);
}

void TexelSet(CImageTile8* dst, int x, int y, TBpp8 texel, const CTexmapInfo*) {
  // A zero texel leaves the pixel as it is, so it needs no tile.
  if (texel.v == 0) return;
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(dst->Width()) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(dst->Height()))
    return;
  constexpr int kSize = CImageTile8::kTileSize;
  if (CImage8* tile = dst->TileAllocNC(x / kSize, y / kSize))
    tile->PixelSet(x % kSize, y % kSize, TBpp8(255), texel.v);
}

void TexelSet(CImageTile1* dst, int x, int y, TBpp1 texel, const CTexmapInfo*) {
  // Only set bits are written, so clear texels leave the destination as it is.
  if (texel.Bit()) dst->PixelSet(x, y, TBpp1(1));
}

// ---------------------------------------------------------------------------
// The quad

namespace {

template <class Tex>
using TTexel = typename Tex::PixelType;

// Positions further out than this lie beyond every texture; clamping them keeps a
// whole row of steps inside 64 bits.
constexpr int64_t kFar = int64_t(1) << 60;

// True when v fits in int32_t.
inline bool FitsInt(int64_t v) { return v >= INT32_MIN && v <= INT32_MAX; }

// Positions are 16.16 fixed point. Filtered sampling passes the position itself to the sampler;
// any other sampling and every 1-bit texture read the texel at the integer part. Out-of-range
// positions give a default texel.
template <class Tex>
TTexel<Tex> Sample(const Tex& tex, int64_t u, int64_t v, int sampling) {
  using P = TTexel<Tex>;
  if constexpr (!std::is_same_v<P, TBpp1>) {
    if (sampling == kTexmapBilinear || sampling == kTexmapBicubic) {
      P out;
      // The samplers take 32-bit positions; anything beyond lies outside the texture.
      if (!FitsInt(u) || !FitsInt(v)) return P();
      if (sampling == kTexmapBicubic) {
        PixelGetBC(&tex, static_cast<int>(u), static_cast<int>(v), out, false);
      } else {
        PixelGetAA(&tex, static_cast<int>(u), static_cast<int>(v), out);
      }
      return out;
    }
  }
  const int64_t px = u >> 16, py = v >> 16;
  if (!FitsInt(px) || !FitsInt(py)) return P();
  return tex.PixelGet(static_cast<int>(px), static_cast<int>(py));
}

template <class Dst>
int HeightOf(const Dst& d) {
  if constexpr (std::is_same_v<Dst, CImage32>) {
    return d.height;
  } else {
    return d.Height();
  }
}
template <class Dst>
int WidthOf(const Dst& d) {
  if constexpr (std::is_same_v<Dst, CImage32>) {
    return d.width;
  } else {
    return d.Width();
  }
}

// Returns false only for null corners or fewer than three of them; every other input, including
// null images, bad sampling, non-finite corners or an empty destination, returns true with nothing
// drawn.
template <class Dst, class Tex>
bool Quad(Dst* dst, const Tex* tex, const CTexMapVertex* corners, const CTexmapInfo* info) {
  if (!corners) return false;
  const int n = std::min<int>(corners->count, CTexMapVertex::kMax);
  if (n < 3) return false;
  if (!dst || !tex || !info) return true;
  constexpr bool kBits = std::is_same_v<TTexel<Tex>, TBpp1>;
  if (!kBits && (info->sampling < 0 || info->sampling > 2)) return true;

  // Local copies: the sides point at them.
  TTexMapVertex v[CTexMapVertex::kMax];
  double minY = 0.0, maxY = 0.0;
  for (int i = 0; i < n; ++i) {
    corners->Get(&v[i], i);
    if (!std::isfinite(v[i].x) || !std::isfinite(v[i].y) || !std::isfinite(v[i].u) || !std::isfinite(v[i].v))
      return true;
    minY = i == 0 ? v[i].y : std::min(minY, v[i].y);
    maxY = i == 0 ? v[i].y : std::max(maxY, v[i].y);
  }
  const int w = WidthOf(*dst), h = HeightOf(*dst);
  if (w <= 0 || h <= 0) return true;
  // Clamps a height to a valid row index, so a polygon above or below the image still yields a row
  // range inside it.
  auto row = [h](double y) {
    return static_cast<int>(std::clamp(std::trunc(y), 0.0, static_cast<double>(h - 1)));
  };
  const int first = row(minY), last = row(maxY);
  if (first > last) return true;

  CTexMapSide sides;
  for (int i = 0; i < n; ++i) sides.Add(&v[i], &v[(i + 1) % n]);
  // Filtered modes sample half a texel earlier: 32768 is 0.5 in 16.16.
  const bool lower = info->sampling > 0;

  for (int y = first; y <= last; ++y) {
    double cx[2], cu[2], cv[2];
    int found = 0;
    // The first two sides crossing the row, in side order, bound the span.
    for (int i = 0; i < sides.count && found < 2; ++i)
      if (sides.Intersection(i, y + 0.5, &cx[found], &cu[found], &cv[found])) ++found;
    if (found < 2 || cx[0] == cx[1]) continue;
    const int a = cx[0] < cx[1] ? 0 : 1, b = 1 - a;
    double xa = cx[a], ua = cu[a], va = cv[a], xb = cx[b];
    const double du = (cu[b] - ua) / (xb - xa);
    const double dv = (cv[b] - va) / (xb - xa);
    // The negated comparisons also skip rows whose steps are NaN.
    if (!(std::fabs(du) <= 1000.0) || !(std::fabs(dv) <= 1000.0)) continue;  // seen almost edge-on
    // Clipping at the left edge advances u and v by the part of the span cut off.
    if (xa < 0) {
      ua -= du * xa;
      va -= dv * xa;
      xa = 0;
    }
    if (xb > w) xb = w;
    if (xa >= w || xb <= 0) continue;  // wholly beside the destination
    // Moves the start to the centre of pixel x0. Example: xa = 3.25 and du = 2 give x0 = 3 and
    // centre = 0.25, so ua grows by 0.5 and samples at x = 3.5.
    const double k = std::trunc(xa);
    const double centre = 0.5 - (xa - k);
    ua += centre * du;
    va += centre * dv;
    const int x0 = static_cast<int>(k);
    const int x1 = static_cast<int>(std::trunc(xb));  // last pixel x1 - 1
    if (x1 <= x0) continue;
    // Clamping to kFar, together with per-pixel steps of at most 1000 texels, keeps u and v within
    // 64 bits across a whole row.
    int64_t u = std::clamp(Fixed16(ua * 65536.0), -kFar, kFar);
    int64_t vv = std::clamp(Fixed16(va * 65536.0), -kFar, kFar);
    if (lower) {
      u -= 32768;
      vv -= 32768;
    }
    const int64_t su = Fixed16(du * 65536.0), sv = Fixed16(dv * 65536.0);
    for (int x = x0; x < x1; ++x, u += su, vv += sv)
      TexelSet(dst, x, y, Sample(*tex, u, vv, info->sampling), info);
  }
  return true;
}

// Centres the srcW x srcH source area, scaled, on (x, y) and turns it by angle there. Its corners
// run from the top-left in the order top-right, bottom-right, bottom-left, each tied to the
// matching corner of the source area. Example: srcW = 10 and scaleX = 2 give a half-width of 10,
// so unturned corners lie at x - 10 and x + 10.
template <class Dst, class Tex>
bool Rect(Dst* dst, int x, int y, double angle, double scaleX, double scaleY, const Tex* tex, int srcX,
          int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  const double c = std::cos(angle), s = std::sin(angle);
  const double hw = srcW * 0.5 * scaleX, hh = srcH * 0.5 * scaleY;
  const double ox[4] = {-hw, hw, hw, -hw}, oy[4] = {-hh, -hh, hh, hh};
  const double tu[4] = {double(srcX), double(srcX) + srcW, double(srcX) + srcW, double(srcX)};
  const double tv[4] = {double(srcY), double(srcY), double(srcY) + srcH, double(srcY) + srcH};
  CTexMapVertex corners;
  for (int i = 0; i < 4; ++i) corners.Add(ox[i] * c - oy[i] * s + x, ox[i] * s + oy[i] * c + y, tu[i], tv[i]);
  return Quad(dst, tex, &corners, info);
}

}  // namespace

// Each overload pairs a destination with a texture of its own kind, or draws any texture kind into
// a plain 32-bit image.
bool Texmap(CImageTile32* dst, const CImageTile32* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}
bool Texmap(CImageTile8* dst, const CImageTile8* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}
bool Texmap(CImageTile1* dst, const CImageTile1* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}
bool Texmap(CImage32* dst, const CImageTile32* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}
bool Texmap(CImage32* dst, const CImageTile8* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}
bool Texmap(CImage32* dst, const CImageTile1* texture, const CTexMapVertex* corners,
            const CTexmapInfo* info) {
  return Quad(dst, texture, corners, info);
}

bool Texmap(CImageTile32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile32* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile8* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile8* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImageTile1* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile1* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile32* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile8* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}
bool Texmap(CImage32* dst, int x, int y, double angle, double scaleX, double scaleY,
            const CImageTile1* texture, int srcX, int srcY, int srcW, int srcH, const CTexmapInfo* info) {
  return Rect(dst, x, y, angle, scaleX, scaleY, texture, srcX, srcY, srcW, srcH, info);
}

}  // namespace sarn
