/*
 * Draws the clone stamp dab on 8-bit and 1-bit tiles through one template. For each pixel of the
 * clipped box it tests the disc at 1/32 pixel and takes either the fade or the dab opacity. It
 * then applies dither, and folds the mask and the rim coverage into a single opacity. Finally it
 * copies the wrapped source pixel from the layer itself through PixelGet and PixelSet.
 */
#include "engine/brush/fill_circle_stamp.h"

#include <cstdint>
#include <type_traits>
#include <vector>

#include "engine/brush/round_dab_geometry.h"
#include "engine/draw/circle_sampler.h"
#include "engine/draw/dab_box.h"
#include "engine/draw/distance_table.h"
#include "engine/draw/dither_table.h"

namespace sarn {
namespace {

// v mod m in [0, m) for any v.
int64_t Wrap(int64_t v, int64_t m) {
  // C++ % keeps the sign of v, so with m = 10, -3 % 10 is -3 and is moved to 7; m must not be 0.
  const int64_t r = v % m;
  return r < 0 ? r + m : r;
}

template <class TTile, class TPixel>
bool Stamp(TTile* layer, const CImageTile8* mask, int maskX, int maskY, double cx, double cy, double r,
           const CCircleInfo<TPixel>* info, int stampX, int stampY) {
  if (!layer || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(layer->Width(), layer->Height(), cx, cy, r, &box)) return false;
  const int64_t width = layer->Width();
  const int64_t height = layer->Height();
  const bool small = r <= 3.0;
  TRoundDabGeometry g;
  g.Init(cx, cy, r, 32);
  std::vector<int32_t> fade;
  if (info->softEdge) fade = CDistanceTable::CreateFadeTable(r, info->opacity, info->power);
  CCircleSampler sampler;
  sampler.Init(info->subsample, info->stepX, info->stepY, cx, cy, r);

  for (int y = box.y; y < box.y + box.h; ++y) {
    sampler.SetRow(y);
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool full = false;
      // Small dabs skip the corner test and treat every pixel as rim, so each of them goes through
      // the supersampled coverage.
      if (!small) {
        const int corners = g.CornersInside(x, y, g.radius2);
        if (corners == 0) continue;
        full = corners == 4;
      }
      int a = info->opacity;
      if (info->softEdge) {
        // The point an eighth of a pixel in from the top-left corner.
        const int64_t d2 = g.Distance2(x, y, 4, 4);
        if (d2 >= g.radius2) continue;
        const int64_t index = g.FadeIndex(d2);
        if (index < 0 || index >= static_cast<int64_t>(fade.size())) continue;
        a = fade[static_cast<size_t>(index)];
        if (a <= 0) continue;
        // On large dabs a soft-edge pixel counts as full, so the fade alone shapes the edge
        // without the coverage.
        full = !small;
      }
      if (info->dither) {
        // Dither makes the opacity all or nothing: the pixel is copied at full strength where a
        // reaches the threshold from DitherTableGet.
        if (a < DitherTableGet(x, y)) continue;
        a = 255;
      }
      int m = 255;
      if (mask) {
        const int64_t mx = int64_t(x) + maskX;
        const int64_t my = int64_t(y) + maskY;
        if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()) continue;
        m = mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
        if (m == 0) continue;
      }
      // The opacity enters once: scaled by the mask and, on the rim, the coverage.
      int op;
      if (full) {
        op = m * a / 255;
      } else {
        int c = sampler.Coverage(x);
        if (!info->antialias) {
          if (c < 128) continue;
          c = 255;
        }
        // Integer division truncates at each step: c = 128, a = 255 and m = 255 give 128 * 255 /
        // 255 = 128, then 128 * 255 / 255 = 128.
        op = c * a / 255 * m / 255;
      }
      if (op <= 0) continue;
      // The source is read from the layer being written, so it may be a pixel that an earlier
      // iteration of this same loop has already stamped.
      const TPixel src = layer->PixelGet(static_cast<int>(Wrap(int64_t(x) + stampX, width)),
                                         static_cast<int>(Wrap(int64_t(y) + stampY, height)));
      if constexpr (std::is_same_v<TPixel, TBpp8>) {
        TBpp8 d = layer->PixelGet(x, y);
        // PixelSet blends the source at op into a copy of the destination, and the copy is then
        // written back to the layer.
        PixelSet(&d, &src, static_cast<uint8_t>(op));
        layer->PixelSet(x, y, d);
      } else {
        // A 1-bit pixel takes the source bit when the opacity reaches half (over the
        // destination), or whenever it is not zero (plain set).
        if (info->destinationAlpha && op < 128) continue;
        layer->PixelSet(x, y, src);
      }
    }
  }
  return true;
}

}  // namespace

bool FillCircleStamp(CImageTile8* layer, const CImageTile8* mask, int maskX, int maskY, double cx, double cy,
                     double r, const CCircleInfo<TBpp8>* info, int stampX, int stampY) {
  return Stamp(layer, mask, maskX, maskY, cx, cy, r, info, stampX, stampY);
}

bool FillCircleStamp(CImageTile1* layer, const CImageTile8* mask, int maskX, int maskY, double cx, double cy,
                     double r, const CCircleInfo<TBpp1>* info, int stampX, int stampY) {
  return Stamp(layer, mask, maskX, maskY, cx, cy, r, info, stampX, stampY);
}

}  // namespace sarn
