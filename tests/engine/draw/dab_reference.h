/*
 * Gives the fill tests an oracle they can compare against. Load copies a dense picture into a
 * tiled image, and Dab applies one dab to the dense copy. Dense and FirstDifference then compare a
 * tiled result with that copy. TMaskRef reads mask bytes across 128-pixel tiles, NaiveCoverage
 * gives partly covered pixels their sampled coverage, and Dab finds a weight k and a corner count
 * l for each pixel before blending.
 */
#pragma once
// A plain, pixel-by-pixel model of the round dab on a tiled image, written straight
// from the rules (box, 1/8-pixel corner tests, fade index, naive sample count,
// mask, max mode, dither, blends) with no spans or shortcuts. The fills are checked
// against it pixel for pixel.

#include <algorithm>
#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/draw/circle_info.h"
#include "engine/draw/distance_table.h"
#include "engine/draw/dither_table.h"
#include "engine/raster/image_tile.h"

namespace sarn::dabref {

// mask must be non-null whenever At is called; the offsets move image coordinates into mask
// coordinates.
struct TMaskRef {
  const CImageTile8* mask = nullptr;
  int offsetX = 0;
  int offsetY = 0;
  // -1 when the position is off the grid of tiles or in a missing tile.
  int At(int x, int y) const {
    const int64_t mx = int64_t(x) + offsetX;
    const int64_t my = int64_t(y) + offsetY;
    // The bound is the whole tile grid (Cols() * 128), not the mask's width, so points in the
    // unused part of an edge tile still read bytes.
    if (mx < 0 || my < 0 || mx >= int64_t(mask->Cols()) * 128 || my >= int64_t(mask->Rows()) * 128) return -1;
    const unsigned char* bits = mask->TileBits(int(mx / 128), int(my / 128));
    if (!bits) return -1;
    return bits[(my % 128) * 128 + (mx % 128)];
  }
};

// Scales the pixel and the centre by s and takes the points of an s by s cell in steps of stepX
// and stepY, counting those strictly inside the circle; e.g. s 5, stepX 1, stepY 5 gives j = 0
// only and five points, and 3 inside give 255 * 3 / 5 = 153.
inline int NaiveCoverage(int x, int y, int s, int stepX, int stepY, double cx, double cy, double r) {
  // Clamping keeps s within 1..256 and the steps at least 1, so both loops end and n is never
  // zero.
  s = std::clamp(s, 1, 256);
  stepX = std::max(stepX, 1);
  stepY = std::max(stepY, 1);
  const auto rs = static_cast<int64_t>(s * r);
  const auto cxs = static_cast<int64_t>(s * cx);
  const auto cys = static_cast<int64_t>(s * cy);
  int64_t n = 0, inside = 0;
  for (int64_t j = 0; j * stepY < s; ++j) {
    for (int64_t i = 0; i * stepX < s; ++i) {
      const int64_t sx = int64_t(s) * x - cxs + i * stepX;
      const int64_t sy = int64_t(s) * y - cys + j * stepY;
      ++n;
      if (sx * sx + sy * sy < rs * rs) ++inside;
    }
  }
  return static_cast<int>(255 * inside / n);
}

// Applies one dab to the dense image `img` (width x height, row-major) the way the
// tiled fills should. T is TBpp32, TBpp8 or TBpp1 (stored as its bit 0).
template <class T>
void Dab(std::vector<T>& img, int width, int height, const TMaskRef* mask, double cx, double cy, double r,
         const CCircleInfo<T>& info) {
  constexpr bool k8 = std::is_same_v<T, TBpp8>;
  constexpr bool k1 = std::is_same_v<T, TBpp1>;
  // The box starts at int(cx - r), truncated toward zero, and is int(2r + 2) wide, then is clipped
  // to the image; a box wholly outside leaves the loops empty.
  int bx = static_cast<int>(cx - r), by = static_cast<int>(cy - r);
  const int bw = static_cast<int>(2 * r + 2);
  int x1 = bx + bw, y1 = by + bw;
  bx = std::max(bx, 0);
  by = std::max(by, 0);
  x1 = std::min(x1, width);
  y1 = std::min(y1, height);
  const int64_t cx8 = static_cast<int>(8 * cx), cy8 = static_cast<int>(8 * cy);
  const int64_t r8 = static_cast<int>(8 * r);
  const int64_t radius2 = r8 * r8;
  // The inner radius is r - 2 in eighths: a pixel whose top-left corner lies inside it counts as
  // fully covered with no corner tests, and for r <= 2 no pixel does.
  const int64_t i8 = r - 2 > 0 ? static_cast<int>(8 * (r - 2)) : 0;
  const int64_t inner2 = i8 * i8;
  // For r <= 3 the soft index uses the full distance, and hard pixels always get l = 1, so every
  // one of them is sampled.
  const bool small = r <= 3.0;
  const int64_t fadeScale = static_cast<int>(4 * r);
  std::vector<int32_t> table;
  // The table is built only for soft edges; table.at throws if an index runs past its end.
  if (info.softEdge) table = CDistanceTable::CreateFadeTable(r, info.opacity, info.power);
  const bool maxMode = k8 && info.maxMode;
  int maxValue = 0;
  // maxValue is the colour scaled by opacity, e.g. 200 * 128 / 255 = 100.
  if constexpr (k8) maxValue = info.colour.v * info.opacity / 255;

  for (int y = by; y < y1; ++y) {
    for (int x = bx; x < x1; ++x) {
      T& b = img[size_t(y) * width + x];
      int m = 255;
      if (mask) {
        m = mask->At(x, y);
        if (m < 0) continue;
      }
      if constexpr (k8) {
        // A pixel already at or above the max-mode target cannot change, so it is skipped before
        // any distance work.
        if (maxMode && b.v >= maxValue) continue;
      }
      int k = 0, l = 0;
      if (info.softEdge) {
        // Soft distance is measured to the pixel's centre, 8x + 4 in eighths.
        const int64_t px = cx8 - (8 * int64_t(x) + 4), py = cy8 - (8 * int64_t(y) + 4);
        const int64_t p = px * px + py * py;
        if (p >= radius2) continue;
        int64_t index;
        if (small) {
          // Larger dabs divide both p and radius2 by 256 first; e.g. r 10 gives radius2 6400 and
          // fadeScale 40, and p 1600 gives 6 * 40 / 25 = 9, where the exact form would give 10.
          index = radius2 ? p * fadeScale / radius2 : 0;
        } else {
          index = (radius2 / 256) ? (p / 256) * fadeScale / (radius2 / 256) : 0;
        }
        if (index < 0) continue;
        k = table.at(size_t(index));
        if (k == 0) continue;
        // Small soft dabs (not 1-bit) keep l = 1 so that sampled coverage still scales the fade;
        // otherwise the fade weight alone is used.
        l = (small && !k1) ? 1 : 4;
      } else {
        k = maxMode ? maxValue : info.opacity;
        if (small) {
          l = 1;
        } else {
          // dx and dy run from the centre to the pixel's top-left corner in eighths, and the four
          // corners tested are that corner and the ones 8 further in x, in y, or in both.
          const int64_t dx = 8 * int64_t(x) - cx8, dy = 8 * int64_t(y) - cy8;
          if (dx * dx + dy * dy < inner2) {
            l = 4;
          } else {
            for (int64_t ex : {dx, dx + 8})
              for (int64_t ey : {dy, dy + 8}) l += ex * ex + ey * ey < radius2;
          }
          if (l == 0) continue;
        }
      }
      if constexpr (k1) {
        // In 1-bit mode a mask byte below 128 blocks the pixel, and partly covered pixels need at
        // least half coverage; only bit 0 of the colour is written.
        if (m < 128) continue;
        if (l != 4 && NaiveCoverage(x, y, info.subsample, info.stepX, info.stepY, cx, cy, r) < 128) continue;
        if (info.dither && (k == 0 || DitherTableGet(x, y) > k)) continue;
        b.v = info.colour.v & 1;
      } else {
        if (m == 0) continue;
        // The mask scales the weight, e.g. m 128 and k 255 give (128 * 256) >> 8 = 128.
        if (m != 255) k = (m * (k + 1)) >> 8;
        if (l != 4) {
          int c = NaiveCoverage(x, y, info.subsample, info.stepX, info.stepY, cx, cy, r);
          if (!info.antialias) {
            if (c < 128) continue;
            c = 255;
          }
          // E.g. k 200 with coverage 153 gives 200 * 153 / 255 = 120.
          k = k * c / 255;
        }
        if (k == 0) continue;
        if (info.dither) {
          // A dithered pixel is either dropped, when the table byte is above k, or drawn at full
          // weight 255.
          if (DitherTableGet(x, y) > k) continue;
          k = 255;
        }
        if constexpr (k8) {
          const int v = info.colour.v;
          if (maxMode) {
            b.v = static_cast<uint8_t>(std::max<int>(b.v, k));
          } else if (k == 255) {
            b.v = static_cast<uint8_t>(v);
          } else if (info.unionBlend) {
            // Union blend, e.g. k 128, v 200, b 100: (25600 + 25500 - 100 * 100) / 255 = 161,
            // against 150 for the plain blend below.
            b.v = static_cast<uint8_t>((k * v + 255 * b.v - (k * v / 255) * b.v) / 255);
          } else {
            b.v = static_cast<uint8_t>((k * v + (255 - k) * b.v) / 255);
          }
        } else {
          const TBpp32 c = info.colour;
          // Without destination alpha, the colour's alpha scales the weight and the pixel's own
          // alpha is left as it was.
          if (!info.destinationAlpha) {
            const int kk = c.a * k / 255;
            b.b = static_cast<uint8_t>((c.b * kk + b.b * (255 - kk)) / 255);
            b.g = static_cast<uint8_t>((c.g * kk + b.g * (255 - kk)) / 255);
            b.r = static_cast<uint8_t>((c.r * kk + b.r * (255 - kk)) / 255);
          } else {
            // n is the paint's alpha in 255-squared units and a is the same in 0..255; a clear
            // pixel takes the colour's channels outright.
            const int n = c.a * k, a = n / 255, dA = b.a;
            if (dA == 0) {
              b = c;
              b.a = static_cast<uint8_t>(a);
            } else if (dA == 255) {
              b.b = static_cast<uint8_t>((c.b * a + b.b * (255 - a)) / 255);
              b.g = static_cast<uint8_t>((c.g * a + b.g * (255 - a)) / 255);
              b.r = static_cast<uint8_t>((c.r * a + b.r * (255 - a)) / 255);
            } else {
              // w is the combined alpha times 255, and the channels are weighted by each side's
              // share; e.g. c.a 255, k 128, dA 100 gives n 32640, a 128, w 45340, and new alpha
              // 177.
              const int w = n + (255 - a) * dA;
              b.b = static_cast<uint8_t>((b.b * (255 - a) * dA + c.b * n) / w);
              b.g = static_cast<uint8_t>((b.g * (255 - a) * dA + c.g * n) / w);
              b.r = static_cast<uint8_t>((b.r * (255 - a) * dA + c.r * n) / w);
              b.a = static_cast<uint8_t>(w / 255);
            }
          }
        }
      }
    }
  }
}

// The dense picture of a tiled image (missing tiles read 0).
template <class TTile>
std::vector<typename TTile::PixelType> Dense(const TTile& img) {
  // Pixels are laid out at y * width + x, the same order Dab indexes.
  std::vector<typename TTile::PixelType> out(size_t(img.Width()) * img.Height());
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) out[size_t(y) * img.Width() + x] = img.PixelGet(x, y);
  return out;
}

// Writes a dense picture into a tiled image (zeros create no tiles).
template <class TTile>
void Load(TTile& img, const std::vector<typename TTile::PixelType>& pixels) {
  for (int y = 0; y < img.Height(); ++y)
    for (int x = 0; x < img.Width(); ++x) img.PixelSet(x, y, pixels[size_t(y) * img.Width() + x]);
}

inline bool Same(const TBpp32& a, const TBpp32& b) { return a == b; }
inline bool Same(const TBpp8& a, const TBpp8& b) { return a.v == b.v; }
inline bool Same(const TBpp1& a, const TBpp1& b) { return a.Bit() == b.Bit(); }

// Index of the first differing pixel, or -1.
template <class T>
long FirstDifference(const std::vector<T>& a, const std::vector<T>& b) {
  // b must hold at least as many pixels as a.
  for (size_t i = 0; i < a.size(); ++i)
    if (!Same(a[i], b[i])) return long(i);
  return -1;
}

}  // namespace sarn::dabref
