/*
 * Draw maps each edge of the outline through its scale, angle and mirroring, and skips edges whose
 * start falls outside clipRect. It then plots one pixel, or ceil(scale) pixels along the edge when
 * the scale is 1 or more, through a writer. PutRegion hands in the caller's writer and
 * PutRegionFast one that sets image pixels; both do nothing when given none.
 */
#include "engine/view/ants_draw.h"

#include <cmath>
#include <numbers>

#include "engine/raster/image_view_win32.h"

namespace sarn {
namespace {

void Draw(CAnts& a, unsigned long phase, unsigned long colourA, unsigned long colourB, int ox, int oy,
          const std::function<void(int, int, unsigned long)>& put) {
  constexpr double kTwoPi = 2.0 * std::numbers::pi;
  if (a.angle < 0.0) a.angle += kTwoPi;
  if (a.angle >= kTwoPi) a.angle -= kTwoPi;
  if (a.segments.empty()) return;
  const double s = a.scale;
  const double ang = a.angle;
  // At no angle and a scale up to 1, points are scaled in 16.16 fixed point: scale 0.5 gives
  // 32768, and x 7 maps to 3.
  const int fixed = static_cast<int>(65536.0 * s);
  const int runs = static_cast<int>(std::ceil(s));
  const int deg = static_cast<int>(ang / std::numbers::pi * 180.0);
  const int r = deg % 360;
  // Upright means the angle, truncated to whole degrees, is within 45 of 0 or 180. At 100 degrees
  // the dash of a vertical edge follows x instead of y.
  const bool upright = !((r >= 45 && r <= 135) || (r >= 225 && r <= 315));
  const double co = std::cos(ang), si = std::sin(ang);
  const NRECT& clip = a.clipRect;

  // Bit 2 of coordinate plus phase picks the colour: with phase 0, coordinates 0 to 3 get colourA
  // and 4 to 7 get colourB.
  auto colourOf = [&](int coordinate) {
    return ((static_cast<unsigned long>(coordinate) + phase) & 4) != 0 ? colourB : colourA;
  };
  for (const TAntsData& seg : a.segments) {
    int F, E;
    if (ang == 0.0 && s <= 1.0) {
      F = static_cast<int>(static_cast<int32_t>(seg.x * fixed) >> 16);
      E = static_cast<int>(static_cast<int32_t>(seg.y * fixed) >> 16);
    } else if (ang == 0.0) {
      F = static_cast<int>(seg.x * s);
      E = static_cast<int>(seg.y * s);
    } else {
      F = static_cast<int>(seg.x * s * co - seg.y * s * si);
      E = static_cast<int>(seg.x * s * si + seg.y * s * co);
    }
    const int sx = a.offsetX + ox + (a.mirrored ? -F : F);
    const int sy = E + oy + a.offsetY;
    if (!(clip.x <= sx && sx < clip.Right() && clip.y <= sy && sy < clip.Bottom())) continue;
    // Edges on the mask's far border (a vertical edge at x == maskWidth, a horizontal one at y ==
    // maskHeight) are moved one pixel back across the edge.
    const int K = ((seg.vertical && seg.x == a.maskWidth) || (!seg.vertical && seg.y == a.maskHeight)) ? -1 : 0;
    auto plot = [&](int px, int py) {
      int coordinate;
      if (seg.vertical) coordinate = upright ? py : px;
      else coordinate = upright ? px : py;
      put(px, py, colourOf(coordinate));
    };
    if (s >= 1.0) {
      for (int t = 0; t < runs; ++t) {
        int dx, dy;
        if (seg.vertical) {
          if (ang == 0.0) {
            dx = K;
            dy = t;
          } else {
            dx = static_cast<int>(K * co - t * si);
            if (a.mirrored) dx = -dx;
            dy = static_cast<int>(K * si + t * co);
          }
        } else {
          if (ang == 0.0) {
            dx = a.mirrored ? -t : t;
            dy = K;
          } else {
            dx = static_cast<int>(t * co - K * si);
            if (a.mirrored) dx = -dx;
            dy = static_cast<int>(t * si + K * co);
          }
        }
        plot(sx + dx, sy + dy);
      }
    } else if (seg.vertical) {
      plot(sx + K, sy);
    } else {
      plot(sx, sy + K);
    }
  }
}

}  // namespace

void PutRegion(CAnts& ants, const TAntsPixelWriter& setPixel, unsigned long phase, unsigned long colourA,
               unsigned long colourB, int ox, int oy) {
  if (!setPixel) return;
  Draw(ants, phase, colourA, colourB, ox, oy, setPixel);
}

void PutRegionFast(CAnts& ants, CImageViewWin32* image, unsigned long phase, unsigned long colourA,
                   unsigned long colourB, int ox, int oy) {
  if (!image) return;
  Draw(ants, phase, colourA, colourB, ox, oy, [&](int x, int y, unsigned long c) {
    image->PixelSet(x, y, Bpp32(static_cast<uint32_t>(c)));
  });
}

}  // namespace sarn
