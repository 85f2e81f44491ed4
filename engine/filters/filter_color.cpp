/*
 * Colour filters share one path. A functor per model (integer HSV, floating HLS, colour balance)
 * is built once with its inputs folded into range. Apply then runs it over rows of pixels, on a
 * flat image through ApplyFlat or on each tile of the filter range through ApplyTiled. With a
 * mask, each pixel is changed on a copy and blended back at the mask's strength, and pixels with
 * mask 0 are skipped.
 */
#include "engine/filters/filter_color.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/filters/filter_walk.h"
#include "engine/raster/color_model.h"
#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// A hue turn in tenths of a degree, brought into 0 .. 3599 so that the result of a
// turn wraps once; negative and very large turns fold the same way.
int HueTurn10(double dh) {
  if (!std::isfinite(dh)) return 0;
  // Example: dh = -30.25 gives trunc(-302.5) = -302, which fmod keeps, then -302 + 3600 = 3298.
  const double t = std::fmod(std::trunc(dh * 10.0), 3600.0);
  return static_cast<int>(t < 0 ? t + 3600.0 : t);
}

// A scale factor x 1000, held to what the arithmetic can take.
int Scale1000(double f) {
  if (!(f > 0.0)) return 0;
  // Negative, zero and NaN factors give 0; the cap of 1e6 keeps f x 1000 within int, and the
  // products in THSVShift are taken in 64 bits.
  return static_cast<int>(std::min(f, 1.0e6) * 1000.0);
}

struct THSVShift {
  int dh10, si, vi;
  void operator()(TBpp32& p) const {
    int h, s, v;
    RGB2HSV_INT(p, &h, &s, &v);
    if (h != -1) {
      h += dh10;
      // With dh10 at most 3599, one subtraction wraps an incoming hue below 3600: 3500 + 200 =
      // 3700 becomes 100.
      if (h >= 3600) h -= 3600;
    }
    s = static_cast<int>(std::min<int64_t>(1000, int64_t(s) * si / 1000));
    v = static_cast<int>(std::min<int64_t>(255, int64_t(v) * vi / 1000));
    HSV2RGB_INT(h, s, v, &p);
  }
};

struct THLSShift {
  double dh, lf, sf;
  void operator()(TBpp32& p) const {
    double h, l, s;
    RGB2HLS(p, &h, &l, &s);
    if (h != -1) {
      h += dh;
      if (h >= 360.0) h -= 360.0;
    }
    l = std::min(1.0, l * lf);
    s = std::min(1.0, s * sf);
    HLS2RGB(h, l, s, &p);
  }
};

THLSShift MakeHLS(double dh, double lf, double sf) {
  // Folded like HueTurn10 but kept fractional, so -30 becomes 330.
  double turn = std::isfinite(dh) ? std::fmod(dh, 360.0) : 0.0;
  if (turn < 0) turn += 360.0;
  // Factors that are not positive or not finite become 0; large ones are not capped here, the
  // results are held to 1 instead.
  auto factor = [](double f) { return f > 0.0 && std::isfinite(f) ? f : 0.0; };
  return {turn, factor(lf), factor(sf)};
}

struct TBalance {
  TColorBalance b;
  void operator()(TBpp32& p) const {
    if (p.a != 0) ColorBalance(p, b);
  }
};

// Applies op to w x h pixels; with a mask only where m != 0, blended at strength m.
template <class TOp>
void Apply(TBpp32* px, int stride, int w, int h, const uint8_t* mask, int maskStride, const TOp& op) {
  for (int y = 0; y < h; ++y) {
    TBpp32* row = px + static_cast<ptrdiff_t>(y) * stride;
    if (!mask) {
      for (int x = 0; x < w; ++x) op(row[x]);
      continue;
    }
    const uint8_t* m = mask + static_cast<ptrdiff_t>(y) * maskStride;
    for (int x = 0; x < w; ++x) {
      if (m[x] == 0) continue;
      TBpp32 changed = row[x];
      op(changed);
      // The change is made on a copy so that PixelSet can blend it over the untouched pixel at
      // strength m[x].
      PixelSet(&row[x], &changed, m[x]);
    }
  }
}

template <class TOp>
void ApplyFlat(CImage32* img, const CImage8* mask, const TOp& op) {
  if (!img || !img->pixels) return;
  if (mask && !mask->pixels) return;
  // With a mask, only the overlap of image and mask is processed, both from their top-left corner.
  const int w = mask ? std::min(img->width, mask->width) : img->width;
  const int h = mask ? std::min(img->height, mask->height) : img->height;
  // stride / 4 turns the image's byte stride into a stride in 32-bit pixels; the mask's stride is
  // passed unchanged.
  Apply(img->pixels, img->stride / 4, w, h, mask ? &mask->pixels->v : nullptr, mask ? mask->stride : 0, op);
}

template <class TOp>
void ApplyTiled(CFilterInfo* info, CImageTile32* img, const TOp& op) {
  if (!info || !img) return;
  FilterTileWalk(info, *img, TFilterWalk{}, [&](const TFilterTile& t) {
    // Image and mask tiles are both 128 pixels wide, so both strides are 128.
    Apply(reinterpret_cast<TBpp32*>(t.bits), 128, t.w, t.h, t.mask, 128, op);
  });
}

THSVShift MakeHSV(double dh, double sf, double vf) { return {HueTurn10(dh), Scale1000(sf), Scale1000(vf)}; }

}  // namespace

void ColorBalance(TBpp32& c, const TColorBalance& b) {
  const int l = ARGB2L(c);
  if (l < 2 || l > 253) return;
  // w peaks at 128 for L = 128 and falls toward 0 at the ends, so each amount acts most on
  // midtones.
  const int w = 128 - std::abs(l - 128);
  const struct {
    int amount;
    TBpp32 colour;
  } steps[] = {
      {b.red, TBpp32(0, 0, 255, 255)},   {b.yellow, TBpp32(0, 255, 255, 255)}, {b.green, TBpp32(0, 255, 0, 255)},
      {b.cyan, TBpp32(255, 255, 0, 255)}, {b.blue, TBpp32(255, 0, 0, 255)},     {b.magenta, TBpp32(255, 0, 255, 255)},
  };
  // The steps run in order, each on the result of the last, so later hues act on colour already
  // moved.
  for (const auto& s : steps) {
    if (s.amount <= 0) continue;
    // Example: amount 255 at L = 128 gives 255 x 128 >> 9 = 63, about a quarter opacity at most.
    const int opacity = std::min(255, (std::min(s.amount, 255) * w) >> 9);
    const auto op = static_cast<uint8_t>(opacity);
    switch (b.mode) {
      case 0: PixelSet(&c, &s.colour, op); break;
      case 1: PixelSetAdd(&c, &s.colour, op); break;
      case 2: PixelSetSub(&c, &s.colour, op); break;
      default: break;
    }
  }
}

void FilterHSV(CImage32* img, double dh, double sf, double vf) { ApplyFlat(img, nullptr, MakeHSV(dh, sf, vf)); }
void FilterHSV(CImage32* img, const CImage8* mask, double dh, double sf, double vf) {
  ApplyFlat(img, mask, MakeHSV(dh, sf, vf));
}
void FilterHLS(CImage32* img, double dh, double lf, double sf) { ApplyFlat(img, nullptr, MakeHLS(dh, lf, sf)); }
void FilterHLS(CImage32* img, const CImage8* mask, double dh, double lf, double sf) {
  ApplyFlat(img, mask, MakeHLS(dh, lf, sf));
}
void FilterBalance(CImage32* img, TColorBalance b) { ApplyFlat(img, nullptr, TBalance{b}); }
void FilterBalance(CImage32* img, const CImage8* mask, TColorBalance b) { ApplyFlat(img, mask, TBalance{b}); }

void FilterHSV(CFilterInfo* info, CImageTile32* img, double dh, double sf, double vf) {
  ApplyTiled(info, img, MakeHSV(dh, sf, vf));
}
void FilterHLS(CFilterInfo* info, CImageTile32* img, double dh, double lf, double sf) {
  ApplyTiled(info, img, MakeHLS(dh, lf, sf));
}
void FilterBalance(CFilterInfo* info, CImageTile32* img, TColorBalance b) { ApplyTiled(info, img, TBalance{b}); }

}  // namespace sarn
