/*
 * Fills discs on flat 32-, 8- and 1-bit images, deciding each pixel of the clipped box in integer
 * fixed point. The anti-aliased fill weighs a pixel by the opacity or a distance fade, then by
 * dither, then by the sampler's coverage for pixels the rim cuts. The 1-bit fill only keeps or
 * drops pixels. Both set up one CCircleSampler per disc and move it to each row with SetRow before
 * asking for coverage in that row.
 */
#include "engine/draw/fill_circle_flat.h"

#include <cstdint>
#include <vector>

#include "engine/draw/circle_sampler.h"
#include "engine/draw/dab_box.h"
#include "engine/draw/distance_table.h"
#include "engine/draw/dither_table.h"

namespace sarn {
namespace {

// Number of the corners (x0 + {0, e}, y0 + {0, e}) strictly inside radius2.
int CornersInside(int64_t x0, int64_t y0, int64_t e, int64_t radius2) {
  const int64_t xa = x0 * x0, xb = (x0 + e) * (x0 + e);
  const int64_t ya = y0 * y0, yb = (y0 + e) * (y0 + e);
  return int(xa + ya < radius2) + int(xb + ya < radius2) + int(xa + yb < radius2) + int(xb + yb < radius2);
}

}  // namespace

template <class T, class TPixel>
bool FillCircleAA(T* image, double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  if (!image || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(image->width, image->height, cx, cy, r, &box)) return false;
  std::vector<int32_t> fade;
  if (info->softEdge) fade = CDistanceTable::CreateFadeTable(r, info->opacity, info->power);
  const auto fadeCount = static_cast<int64_t>(fade.size());

  // 1/32-pixel units, in 64 bits: int(32 r) squared passes 2^31 from r = 1449 on.
  const auto r32 = static_cast<int64_t>(32.0 * r);
  const int64_t radius2 = r32 * r32;
  const auto cx32 = static_cast<int64_t>(32.0 * cx);
  const auto cy32 = static_cast<int64_t>(32.0 * cy);
  // The fade index is p * 4r / radius2, computed with p and radius2 each cut by 256 first. It runs
  // from 0 at the centre toward 4r at the rim, growing with the square of the distance. For r =
  // 10: radius2 = 102400, fadeDivisor = 400 and fadeScale = 40, so a pixel centre 5 pixels away (p
  // = 25600) gives 100 * 40 / 400 = 10.
  const auto fadeScale = static_cast<int64_t>(4.0 * r);
  const int64_t fadeDivisor = radius2 / 256;
  const bool cornerTest = r > 3.0;
  CCircleSampler sampler;
  sampler.Init(info->subsample, info->stepX, info->stepY, cx, cy, r);

  for (int y = box.y; y < box.y + box.h; ++y) {
    sampler.SetRow(y);
    const int64_t y0 = int64_t(32) * y - cy32;
    const int64_t py = cy32 - (int64_t(32) * y + 16);
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool full = false;
      if (cornerTest) {
        // A pixel with no corner inside is skipped even if the rim grazes it. With all four
        // corners inside, the disc's convexity puts the whole pixel inside, so the sampler is not
        // asked.
        const int inside = CornersInside(int64_t(32) * x - cx32, y0, 32, radius2);
        if (inside == 0) continue;
        full = inside == 4;
      }
      int k = info->opacity;
      if (info->softEdge) {
        const int64_t px = cx32 - (int64_t(32) * x + 16);
        const int64_t p = px * px + py * py;
        // p is the squared distance of the pixel centre in 1/1024 pixel² units. Centres on or
        // beyond the rim are skipped, and so is every pixel when radius2 is under 256, because
        // fadeDivisor is then 0.
        if (p >= radius2 || fadeDivisor == 0) continue;
        const int64_t index = (p / 256) * fadeScale / fadeDivisor;
        if (index < 0 || index >= fadeCount) continue;
        k = fade[static_cast<size_t>(index)];
      }
      // A zero weight paints nothing, also where the dither byte is 0.
      if (k == 0) continue;
      if (info->dither) {
        if (DitherTableGet(x, y) > k) continue;
        k = 255;
      }
      int w = k;
      if (!full) {
        int c = sampler.Coverage(x);
        if (!info->antialias) {
          if (c < 128) continue;
          c = 255;
        }
        w = k * c / 255;
      }
      if (w == 0) continue;
      if (info->destinationAlpha) {
        image->PixelSetDA(x, y, info->colour, static_cast<uint8_t>(w));
      } else {
        image->PixelSetPA(x, y, info->colour, static_cast<uint8_t>(w));
      }
    }
  }
  return true;
}

bool FillCircle1(CImage1* image, double cx, double cy, double r, CCircleInfo<TBpp1>* info) {
  if (!image || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(image->width, image->height, cx, cy, r, &box)) return false;
  const auto r8 = static_cast<int64_t>(8.0 * r);
  const int64_t radius2 = r8 * r8;
  // A pixel whose top-left corner lies within r - 2 of the centre is wholly inside, since none of
  // its points is more than sqrt 2 farther away; such pixels skip the corner test. Up to r = 2,
  // inner2 is 0 and no pixel passes this test.
  const auto i8 = r > 2.0 ? static_cast<int64_t>(8.0 * (r - 2.0)) : int64_t(0);
  const int64_t inner2 = i8 * i8;
  const auto cx8 = static_cast<int64_t>(8.0 * cx);
  const auto cy8 = static_cast<int64_t>(8.0 * cy);
  const bool cornerTest = r > 3.0;
  CCircleSampler sampler;
  sampler.Init(info->subsample, info->stepX, info->stepY, cx, cy, r);

  for (int y = box.y; y < box.y + box.h; ++y) {
    sampler.SetRow(y);
    const int64_t dy = int64_t(8) * y - cy8;
    for (int x = box.x; x < box.x + box.w; ++x) {
      bool full = false;
      if (cornerTest) {
        const int64_t dx = int64_t(8) * x - cx8;
        if (dx * dx + dy * dy < inner2) {
          full = true;
        } else {
          const int inside = CornersInside(dx, dy, 8, radius2);
          if (inside == 0) continue;
          full = inside == 4;
        }
      }
      // With dither, opacity 0 drops every pixel; otherwise a pixel survives only where its dither
      // byte is at most the opacity.
      if (info->dither && (info->opacity == 0 || DitherTableGet(x, y) > info->opacity)) continue;
      if (!full && sampler.Coverage(x) < 128) continue;
      image->PixelSet(x, y, info->colour);
    }
  }
  return true;
}

template bool FillCircleAA<CImageViewWin32, TBpp32>(CImageViewWin32*, double, double, double, CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImage32, TBpp32>(CImage32*, double, double, double, CCircleInfo<TBpp32>*);
template bool FillCircleAA<CImage8, TBpp8>(CImage8*, double, double, double, CCircleInfo<TBpp8>*);

}  // namespace sarn
