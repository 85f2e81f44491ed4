/*
 * Draws lines and rings into flat, view and tiled images. It offers a stepped line, an
 * anti-aliased line whose opacity runs from one end's alpha to the other's, a doubled anti-aliased
 * line, a trail of stamped squares optionally weighted by a mask, and a sampled circle outline.
 * Each line routine first rejects non-finite ends, then clips against the image with ClipLine,
 * which also reports whether the ends were swapped and which axis is major. Every pixel goes
 * through a PutPixel overload chosen by the image type, which drops zero weights and deals with
 * tiles.
 */
#include "engine/draw/draw_line.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "engine/draw/trunc_int.h"
#include "engine/raster/clip.h"
#include "engine/util/angle.h"

namespace sarn {
namespace {

// The tile side that the tiled PutPixel uses to split a coordinate into a tile and a position
// inside it.
constexpr int kTile = 128;

// Flat images give their size through fields and tiled ones through accessors; these overloads let
// the same template code take either.
int WidthOf(const CImageBase& img) { return img.width; }
int HeightOf(const CImageBase& img) { return img.height; }
template <class TI, int TS, class TP, class TP2>
int WidthOf(const CImageTile<TI, TS, TP, TP2>& img) {
  return img.Width();
}
template <class TI, int TS, class TP, class TP2>
int HeightOf(const CImageTile<TI, TS, TP, TP2>& img) {
  return img.Height();
}

// A flat image blends through its own PixelSetDA (which skips positions outside).
template <class T>
void PutPixel(T* img, int x, int y, typename T::PixelType colour, int alpha) {
  if (alpha <= 0) return;
  img->PixelSetDA(x, y, colour, static_cast<uint8_t>(alpha));
}

// An opaque colour at full opacity replaces the pixel whatever it held (as
// PixelSetDA would), without the blend's tests: line art is drawn this way.
void PutPixel(CImage32* img, int x, int y, TBpp32 colour, int alpha) {
  if (alpha <= 0) return;
  // An opaque draw at full strength skips the blend; a null address skips the pixel.
  if (alpha == 255 && colour.a == 255) {
    if (TBpp32* p = img->PixelAddress(x, y)) *p = colour;
    return;
  }
  img->PixelSetDA(x, y, colour, static_cast<uint8_t>(alpha));
}

// A tiled image is written in place: a zero colour never creates a tile, and a tile
// that cannot be created skips the pixel.
template <class TI, int TS, class TP, class TP2>
void PutPixel(CImageTile<TI, TS, TP, TP2>* img, int x, int y, TP colour, int alpha) {
  using Tile = CImageTile<TI, TS, TP, TP2>;
  if (alpha <= 0) return;
  // The unsigned casts turn negative coordinates into huge values, so one comparison per axis
  // rejects both sides.
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(img->Width()) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(img->Height())) {
    return;
  }
  // Integer division picks the tile and % picks the position inside it; x = 300 is column 44 of
  // tile 2.
  TI* tile = img->TileGet(x / kTile, y / kTile);
  if (!tile) {
    // A zero colour would leave a fresh tile zero anyway, so no tile is allocated for it.
    if (Tile::IsZero(colour)) return;
    tile = img->TileAllocNC(x / kTile, y / kTile);
    if (!tile) return;
  }
  tile->PixelSetDA(x % kTile, y % kTile, colour, static_cast<uint8_t>(alpha));
}

bool AllFinite(double a, double b, double c, double d) {
  return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

template <class T>
bool ClipToImage(const T& image, double& x1, double& y1, double& x2, double& y2, bool* swapped, bool* xMajor) {
  // Non-finite ends fail here, before ClipLine, which takes the ends by reference together with
  // the swap and major-axis flags that the callers read.
  if (!AllFinite(x1, y1, x2, y2)) return false;
  const NRECT rect(0, 0, WidthOf(image), HeightOf(image));
  return ClipLine(x1, y1, x2, y2, &rect, swapped, xMajor);
}

}  // namespace

template <class T>
bool DrawLine(T* image, double x1, double y1, double x2, double y2, typename T::PixelType colour,
              unsigned char alpha) {
  if (!image) return false;
  bool swapped = false;
  bool xMajor = true;
  if (!ClipToImage(*image, x1, y1, x2, y2, &swapped, &xMajor)) return false;
  // The major axis advances one pixel per step, and the minor coordinate follows by the slope,
  // rounded with +0.5. From (0, 0) to (4, 2), y runs 0, 0.5, 1, 1.5, 2 and is drawn at 0, 1, 1, 2,
  // 2.
  if (xMajor) {
    // Equal ends give a slope of 0 and n = 0, so a single pixel is drawn.
    const double slope = x2 != x1 ? (y2 - y1) / (x2 - x1) : 0.0;
    const int n = std::abs(TruncInt(x1 - x2));
    const int x0 = TruncInt(x1);
    double y = y1;
    for (int k = 0; k <= n; ++k) {
      PutPixel(image, x0 + k, TruncInt(y + 0.5), colour, alpha);
      y += slope;
    }
  } else {
    const double slope = y2 != y1 ? (x2 - x1) / (y2 - y1) : 0.0;
    const int n = std::abs(TruncInt(y1 - y2));
    const int y0 = TruncInt(y1);
    double x = x1;
    for (int k = 0; k <= n; ++k) {
      PutPixel(image, TruncInt(x + 0.5), y0 + k, colour, alpha);
      x += slope;
    }
  }
  return true;
}

template <class T>
bool DrawLineAA(T* image, double x1, double y1, unsigned char alpha1, double x2, double y2, unsigned char alpha2,
                typename T::PixelType colour) {
  if (!image) return false;
  bool swapped = false;
  bool xMajor = true;
  if (!ClipToImage(*image, x1, y1, x2, y2, &swapped, &xMajor)) return false;
  // Each alpha stays with its end point.
  int64_t aS = alpha1;
  int64_t aE = alpha2;
  if (swapped) std::swap(aS, aE);
  // 64-bit fixed point: the same values as 16.16 in 32 bits, without overflow for
  // coordinates beyond 32767.
  const int64_t ix1 = TruncInt(x1);
  const int64_t iy1 = TruncInt(y1);
  const int64_t ix2 = TruncInt(x2);
  const int64_t iy2 = TruncInt(y2);
  const int64_t major1 = xMajor ? ix1 : iy1;
  const int64_t major2 = xMajor ? ix2 : iy2;
  const int64_t minor1 = xMajor ? iy1 : ix1;
  const int64_t minor2 = xMajor ? iy2 : ix2;
  int64_t dMinor = 0;
  int64_t dAlpha = 0;
  if (major2 != major1) {
    // These are the per-step increments in 16.16 fixed point; going from minor 0 to 3 over 4 steps
    // gives dMinor = 3 * 65536 / 4 = 49152, that is 0.75.
    dMinor = ((minor2 - minor1) * 65536) / (major2 - major1);
    dAlpha = ((aE - aS) * 65536) / (major2 - major1);
  }
  int64_t m = minor1 * 65536;
  int64_t a = aS * 65536;
  const int64_t n = major2 >= major1 ? major2 - major1 : major1 - major2;
  for (int64_t k = 0; k <= n; ++k) {
    const int alpha = static_cast<int>(a >> 16);
    // The top 8 bits of the fraction split alpha between the two minor pixels: at 0.75 (f = 192)
    // with alpha 255, wLo = 63 and wHi = 192.
    const int f = static_cast<int>((m >> 8) & 255);
    const int at = static_cast<int>(major1 + k);
    const int lo = static_cast<int>(m >> 16);
    const int wLo = (255 - f) * alpha / 255;
    const int wHi = f * alpha / 255;
    if (xMajor) {
      PutPixel(image, at, lo, colour, wLo);
      PutPixel(image, at, lo + 1, colour, wHi);
    } else {
      PutPixel(image, lo, at, colour, wLo);
      PutPixel(image, lo + 1, at, colour, wHi);
    }
    m += dMinor;
    a += dAlpha;
  }
  return true;
}

template <class T>
bool DrawLineAA2(T* image, double x1, double y1, double x2, double y2, typename T::PixelType colour,
                 unsigned char alpha) {
  if (!image || !AllFinite(x1, y1, x2, y2)) return false;
  // The ends are truncated first, so this pass draws the thin line through integer points. The
  // second pass draws the same line shifted one pixel along its minor axis, which doubles its
  // width.
  DrawLineAA(image, TruncInt(x1), TruncInt(y1), alpha, TruncInt(x2), TruncInt(y2), alpha, colour);
  if (std::fabs(x1 - x2) > std::fabs(y1 - y2)) {
    y1 += 1.0;
    y2 += 1.0;
  } else {
    x1 += 1.0;
    x2 += 1.0;
  }
  return DrawLineAA(image, TruncInt(x1), TruncInt(y1), alpha, TruncInt(x2), TruncInt(y2), alpha, colour);
}

template <class T>
bool DrawLineDot(T* image, double x1, double y1, double x2, double y2, int size, typename T::PixelType colour,
                 unsigned char alpha, const CImageTile8* mask, int maskOffsetX, int maskOffsetY) {
  if (!image) return false;
  bool swapped = false;
  bool xMajor = true;
  if (!ClipToImage(*image, x1, y1, x2, y2, &swapped, &xMajor)) return false;
  // Stamps advance a fifth of a pixel along the line, so neighbouring squares overlap. A zero
  // length becomes 0.1 to avoid dividing by zero; its steps are 0, so the do-while stamps once at
  // the start.
  double len = Distance(x2 - x1, y2 - y1);
  if (len == 0.0) len = 0.1;
  const double stepX = (x2 - x1) / len / 5.0;
  const double stepY = (y2 - y1) / len / 5.0;
  const int64_t width = WidthOf(*image);
  const int64_t height = HeightOf(*image);

  auto stamp = [&](double px, double py) {
    if (size <= 0) return;
    const int64_t sx = TruncInt(px);
    const int64_t sy = TruncInt(py);
    // Only the part of the square inside the image is visited.
    const int64_t i0 = std::max<int64_t>(0, -sx);
    // i1 stops at the right edge: sx = width - 3 with a size of 5 gives i1 = 3.
    const int64_t i1 = std::min<int64_t>(size, width - sx);
    const int64_t j0 = std::max<int64_t>(0, -sy);
    const int64_t j1 = std::min<int64_t>(size, height - sy);
    for (int64_t j = j0; j < j1; ++j) {
      const int y = static_cast<int>(sy + j);
      for (int64_t i = i0; i < i1; ++i) {
        const int x = static_cast<int>(sx + i);
        int w = alpha;
        // The mask byte at the offset position (0 outside the mask) scales alpha; a mask of 128
        // with an alpha of 200 gives 100.
        if (mask) {
          const int64_t mx = int64_t(x) + maskOffsetX;
          const int64_t my = int64_t(y) + maskOffsetY;
          int m = 0;
          if (mx >= 0 && mx < mask->Width() && my >= 0 && my < mask->Height()) {
            m = mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
          }
          w = m * alpha / 255;
        }
        PutPixel(image, x, y, colour, w);
      }
    }
  };

  double px = x1;
  double py = y1;
  do {
    stamp(px, py);
    px += stepX;
    py += stepY;
  } while (xMajor ? (x1 < px && px < x2) : (y1 < py && py < y2));
  return true;
}

template <class T>
bool DrawLineCircle(T* image, int cx, int cy, int r, typename T::PixelType colour, unsigned char alpha) {
  // Every path returns true, including a null image and a ring that draws nothing.
  if (!image) return true;
  const double radius = r;
  // Samples along the ring are 2/3 of a pixel apart; r = 10 gives n = 94.
  const double samples = 9.42477796076938 * radius;  // 3 pi r
  // A negative r gives a negative count and draws nothing.
  if (samples < 0.0) return true;
  // The count is capped at INT_MAX before the conversion to int, so a huge radius still converts
  // to a representable value.
  const int n = static_cast<int>(std::min(samples, static_cast<double>(INT_MAX)));
  if (n == 0) return true;
  // A ring whose box misses the image draws nothing; skip its samples.
  const double reach = radius + 2.0;
  if (cx + reach < 0.0 || cy + reach < 0.0 || cx - reach > WidthOf(*image) || cy - reach > HeightOf(*image)) {
    return true;
  }
  constexpr double kTwoPi = 6.283185307179586;
  int firstX = 0;
  int firstY = 0;
  int prevX = 0;
  int prevY = 0;
  bool prevVertical = true;
  for (int k = 0; k <= n; ++k) {
    const double theta = k * kTwoPi / n;
    const int x = TruncInt(cx + 0.5 + radius * std::cos(theta));
    const int y = TruncInt(cy + 0.5 + radius * std::sin(theta));
    if (k == 0) {
      firstX = x;
      firstY = y;
    } else if (x == firstX && y == firstY) {
      // Samples that land back on the first pixel, such as the last one at theta = 2 pi, are
      // skipped so that pixel is not blended twice.
      continue;  // back at the start: the previous sample stays the previous one
    }
    const int64_t dx = int64_t(x) - prevX;
    const int64_t dy = int64_t(y) - prevY;
    const bool vertical = std::llabs(dy) > std::llabs(dx);
    const bool moved = vertical ? dy != 0 : dx != 0;
    // A sample that repeats the previous pixel (dx = dy = 0) counts as neither vertical nor moved,
    // so it is drawn only when the step before was vertical. Every sample that moves is drawn.
    if (k == 0 || vertical != prevVertical || moved) PutPixel(image, x, y, colour, alpha);
    prevX = x;
    prevY = y;
    prevVertical = vertical;
  }
  return true;
}

// Only these image and pixel pairs are built, so another image type needs its own line here.
template bool DrawLine<CImageViewWin32>(CImageViewWin32*, double, double, double, double, TBpp32, unsigned char);
template bool DrawLine<CImage32>(CImage32*, double, double, double, double, TBpp32, unsigned char);
template bool DrawLine<CImageTile1>(CImageTile1*, double, double, double, double, TBpp1, unsigned char);
template bool DrawLine<CImageTile32>(CImageTile32*, double, double, double, double, TBpp32, unsigned char);
template bool DrawLineAA<CImageViewWin32>(CImageViewWin32*, double, double, unsigned char, double, double,
                                          unsigned char, TBpp32);
template bool DrawLineAA<CImageTile8>(CImageTile8*, double, double, unsigned char, double, double, unsigned char,
                                      TBpp8);
template bool DrawLineAA<CImageTile32>(CImageTile32*, double, double, unsigned char, double, double, unsigned char,
                                       TBpp32);
template bool DrawLineAA2<CImageViewWin32>(CImageViewWin32*, double, double, double, double, TBpp32, unsigned char);
template bool DrawLineDot<CImageTile8>(CImageTile8*, double, double, double, double, int, TBpp8, unsigned char,
                                       const CImageTile8*, int, int);
template bool DrawLineDot<CImageTile1>(CImageTile1*, double, double, double, double, int, TBpp1, unsigned char,
                                       const CImageTile8*, int, int);
template bool DrawLineCircle<CImage32>(CImage32*, int, int, int, TBpp32, unsigned char);

}  // namespace sarn
