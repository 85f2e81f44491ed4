/*
 * Draws the finger dab on 32-bit and 8-bit tiles through one template, and mixes single 32-bit
 * pixels. The template clips the dab box and builds the fade table and the sampler once. For each
 * row it pushes the layer row and works out each pixel's coverage and opacity. It then reads the
 * snapshot at the offset position and mixes that pixel into the row. A row is popped back only
 * when a pixel in it changed.
 */
#include "engine/brush/fill_circle_finger.h"

#include <algorithm>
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

template <class TTile, class TPixel>
bool Finger(TTile* layer, const CImageTile8* mask, const TTile* snapshot, int lastX, int lastY, int maskX,
            int maskY, double cx, double cy, double r, const CCircleInfo<TPixel>* info, bool protectAlpha) {
  constexpr bool k32 = std::is_same_v<TPixel, TBpp32>;
  if (!layer || !info || !snapshot) return false;
  TClipFillInfo box;
  if (!DabClipBox(layer->Width(), layer->Height(), cx, cy, r, &box)) return false;
  if (snapshot->Width() <= 0 || snapshot->Height() <= 0) return false;
  const bool small = r <= 3.0;
  TRoundDabGeometry g;
  g.Init(cx, cy, r, 8);
  // Radius in 1/8-pixel units of a circle inside which pixels count as fully covered without
  // corner tests; for r <= 2 it is -1, which turns the shortcut off. For example, r = 5 gives
  // inner 24 and inner2 576.
  const int64_t inner = r > 2.0 ? static_cast<int64_t>((r - 2.0) * 8.0) : -1;
  const int64_t inner2 = inner >= 0 ? inner * inner : -1;
  std::vector<int32_t> fade;
  if (info->softEdge) fade = CDistanceTable::CreateFadeTable(r, info->opacity, info->power);
  CCircleSampler sampler;
  sampler.Init(info->subsample, info->stepX, info->stepY, cx, cy, r);
  // Offset from the dab centre to the previous position, with both truncated toward zero by the
  // casts; it is added to each layer coordinate to find the snapshot source.
  const int64_t dx = int64_t(lastX) - static_cast<int64_t>(cx);
  const int64_t dy = int64_t(lastY) - static_cast<int64_t>(cy);
  const int64_t sw = snapshot->Width();
  const int64_t sh = snapshot->Height();
  if constexpr (k32) {
    // A 32-bit dab without destinationAlpha reports success but writes nothing.
    if (!info->destinationAlpha) return true;
  }

  TPixel* buf = layer->SharedBuffer();
  if (!buf) return true;
  for (int y = box.y; y < box.y + box.h; ++y) {
    TPixel* row = layer->CachePush(buf, box.x, y, box.w);
    if (!row) continue;
    sampler.SetRow(y);
    // The source row is held inside the snapshot, so rows beyond its edges repeat the edge row.
    const int sy = static_cast<int>(std::clamp<int64_t>(int64_t(y) + dy, 0, sh - 1));
    bool changed = false;
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool edge = false;
      int u = info->opacity;
      if (info->softEdge) {
        const int64_t d2 = g.Distance2(x, y, 4, 4);  // the pixel centre
        if (d2 >= g.radius2) continue;
        const int64_t index = g.FadeIndex(d2);
        if (index < 0 || index >= static_cast<int64_t>(fade.size())) continue;
        // With a soft edge, the fade value replaces the opacity; only small dabs then also take
        // the supersampled coverage.
        u = fade[static_cast<size_t>(index)];
        if (u <= 0) continue;
        edge = small;
      } else if (small) {
        edge = true;
      } else if (inner2 >= 0 && g.Distance2(x, y, 0, 0) < inner2) {
        edge = false;
      } else {
        const int corners = g.CornersInside(x, y, g.radius2);
        if (corners == 0) continue;
        edge = corners != 4;
      }
      if (mask) {
        const int64_t mx = int64_t(x) + maskX;
        const int64_t my = int64_t(y) + maskY;
        if (mx < 0 || my < 0 || mx >= mask->Width() || my >= mask->Height()) continue;
        const int m = mask->PixelGet(static_cast<int>(mx), static_cast<int>(my)).v;
        if (m == 0) continue;
        // The mask scales the opacity: m = 128 with u = 255 gives (128 * 256) >> 8 = 128, while m
        // = 255 leaves u unchanged.
        u = (m * (u + 1)) >> 8;
      }
      if (edge) {
        int c = sampler.Coverage(x);
        if (!info->antialias) {
          // Without antialiasing the coverage becomes all or nothing, split at the half.
          if (c < 128) continue;
          c = 255;
        }
        u = u * c / 255;
      }
      if (u <= 0) continue;
      const int sx = static_cast<int>(std::clamp<int64_t>(int64_t(x) + dx, 0, sw - 1));
      const TPixel s = snapshot->PixelGet(sx, sy);
      TPixel& d = row[x];
      if constexpr (k32) {
        FingerMix32(&d, s, u, protectAlpha);
      } else {
        if (info->maxMode && d.v == 255) continue;
        if (info->dither) {
          if (u >= DitherTableGet(x, y)) d = s;
        } else {
          d.v = static_cast<uint8_t>(Div255(d.v * (255 - u) + u * s.v));
        }
      }
      changed = true;
    }
    // Only rows in which some pixel was written go back through CachePop.
    if (changed) layer->CachePop(row, box.x, y, box.w);
  }
  return true;
}

}  // namespace

void FingerMix32(TBpp32* d, const TBpp32& s, int u, bool protectAlpha) {
  // With protected alpha, the colour goes through PixelSetDA at opacity u and the old alpha is
  // restored afterwards.
  if (protectAlpha) {
    const uint8_t alpha = d->a;
    PixelSetDA(d, &s, static_cast<uint8_t>(u));
    d->a = alpha;
    return;
  }
  // w and b are the source's weighted alpha and the destination's alpha in 255*255 units, and a
  // and e are the same in 0..255 units. When w + b equals a * e, no weight is left and the pixel
  // stays as it is; this happens, for example, with d.a = 0 and s.a = 0 or u = 0.
  const int w = s.a * u;
  const int a = Div255(w);
  const int b = d->a * 255;
  const int e = Div255(b);
  if (w + b == a * e) return;
  // total is the composite alpha and keep is the destination's share. For example, d.a = s.a = 255
  // and u = 128 give w = 32640, total = 65025 and keep = 32385, so each channel lands near the
  // midpoint. Equal channels are kept as they are.
  const int total = b + w - a * e;
  const int keep = e * (255 - a);
  auto mix = [&](uint8_t dc, uint8_t sc) {
    return dc == sc ? dc : static_cast<uint8_t>((keep * dc + w * sc) / total);
  };
  d->b = mix(d->b, s.b);
  d->g = mix(d->g, s.g);
  d->r = mix(d->r, s.r);
  // The alpha moves linearly toward s.a by u, separately from the colour weights.
  d->a = static_cast<uint8_t>(Div255(d->a * (255 - u) + u * s.a));
}

bool FillCircleFinger32(CImageTile32* layer, const CImageTile8* mask, const CImageTile32* snapshot, int lastX,
                        int lastY, int maskX, int maskY, double cx, double cy, double r,
                        const CCircleInfo<TBpp32>* info, bool protectAlpha) {
  return Finger(layer, mask, snapshot, lastX, lastY, maskX, maskY, cx, cy, r, info, protectAlpha);
}

bool FillCircleFinger8(CImageTile8* layer, const CImageTile8* mask, const CImageTile8* snapshot, int lastX,
                       int lastY, int maskX, int maskY, double cx, double cy, double r,
                       const CCircleInfo<TBpp8>* info) {
  // 8-bit layers have no alpha to protect, so false is passed.
  return Finger(layer, mask, snapshot, lastX, lastY, maskX, maskY, cx, cy, r, info, false);
}

}  // namespace sarn
