// The dab functions of the brush types that stamp an image tip: bitmap, scatter,
// scatter watercolour and bitmap watercolour. Each tip is composed straight onto the
// layer (no density, no rebuild), so overlapping tips add up.

#include <algorithm>
#include <cmath>

#include "engine/brush/manga_brush.h"
#include "engine/brush/stroke_material_multi.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/blt_rot.h"
#include "engine/raster/color_model.h"
#include "engine/raster/tile_blt.h"
#include "engine/util/angle.h"
#include "engine/util/random_value.h"

namespace sarn {
namespace {

// π, for the random and direction angles in radians.
constexpr double kPi = 3.14159265358979323846;
// The largest scratch side: a tip of the largest dab (diameter 4000) turned by 45
// degrees, with room to spare.
constexpr int kMaxScratch = 8192;
// Particles of one scatter call at most, however far the pen jumped.
constexpr int kMaxParticles = 100000;

// The first dab of a stroke always draws; after it, h (the distance since the last dab, in radii)
// must reach the spacing.
bool Spaced(bool firstDab, double h, double spacing) { return firstDab || h >= spacing; }

// Null when the param has no stroke, so every caller returns without drawing.
CBrushInfo* BrushOf(const CMangaBrushParam* param) { return param->stroke ? param->stroke->Info() : nullptr; }

}  // namespace

// Picks level i for s in (2^-(i+1), 2^-i] and draws it at s × 2^i, which lies in (0.5, 1]. For
// example, s = 0.1 fails the limits 0.25 and 0.125 and passes 0.0625, giving level 3 at scale 0.8.
// s = 0.5 gives level 1 at scale 1.0. At or below 2^-8, level 7 is drawn at s × 128.
int CMangaBrush::MipLevel(double s, double* levelScale) {
  if (s > 0.5) {
    *levelScale = s;
    return 0;
  }
  double limit = 0.25;
  for (int i = 1; i <= 7; ++i, limit *= 0.5) {
    if (s > limit) {
      *levelScale = s * static_cast<double>(1 << i);
      return i;
    }
  }
  *levelScale = s * 128.0;
  return 7;
}

// Each side is the turned box's side times scale, rounded up, raised to even, then 2 added. For
// example, 40.3 becomes 41, then 42, then 44. A product not below kMaxScratch (or NaN) becomes
// 8192, so a side is at most 8194.
void CMangaBrush::MwMh(int w, int h, double scale, double angle, int* mw, int* mh) {
  const NRECT r(0, 0, w, h);
  double rw = 0.0, rh = 0.0;
  MinRotRect(&r, angle, &rw, &rh);
  auto side = [scale](double v) {
    const double s = std::ceil(v * scale);
    int n = s < kMaxScratch ? static_cast<int>(std::max(s, 0.0)) : kMaxScratch;
    if (n % 2 != 0) ++n;
    return n + 2;
  };
  *mw = side(rw);
  *mh = side(rh);
}

// 1-bit layers keep the colour as is. The hue shift applies only to 32-bit layers.
TBpp32 CMangaBrush::JitterColour(TBpp32 colour, TBpp32 back, int colourJitter, int hueJitter) const {
  if (depth == 1) return colour;
  TBpp32 c = colour;
  if (colourJitter > 0) {
    // A random opacity up to colourJitter % of 255 for composing the background colour into c; a
    // jitter of 40 gives up to 102.
    const auto op = static_cast<uint8_t>(std::clamp(static_cast<int>(Frand() * colourJitter * 255 / 100), 0, 255));
    PixelSet(&c, &back, op);
  }
  if (hueJitter > 0 && depth == 32) {
    double hue = 0.0, s = 0.0, v = 0.0;
    if (RGB2HSV(c, &hue, &s, &v)) {
      const int f = hueJitter * 360;
      // Integer division gives a shift of int(Frand() × f/100) − f/200 degrees. With hueJitter 50,
      // f/100 = 180 and f/200 = 90, so the shift runs from −90 upwards. One 360° wrap then brings
      // the hue back into range.
      double shifted = static_cast<int>(Frand() * (f / 100)) - f / 200 + hue;
      if (shifted > 360.0) shifted -= 360.0;
      if (shifted < 0.0) shifted += 360.0;
      HSV2RGB(shifted, s, v, &c);
    }
  }
  return c;
}

// Positions are split into segment index and fraction by floor, so v + 0.01 may fall in the next
// segment. Returns 0 when the stroke is null or either point cannot be interpolated.
double CMangaBrush::WalkDirection(CBrushStroke* stroke, double v) const {
  auto at = [stroke](double pos, double* x, double* y) {
    const double seg = std::floor(pos);
    double p = 0.0, len = 0.0;
    return stroke->GetInterpolate(static_cast<int>(seg), pos - seg, x, y, &p, &len);
  };
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  if (!stroke || !at(v, &x0, &y0) || !at(v + 0.01, &x1, &y1)) return 0.0;
  return Atan3(y1 - y0, x1 - x0);
}

void CMangaBrush::TipDab(CMangaBrushParam* param, CStrokeMaterial* tip, double k, double cx, double cy, double d,
                         double angle, bool grey, TBpp32 colour, int value8, bool tint, bool& drawn) {
  if (!tip || !std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(angle)) return;
  const int side = std::max(tip->width, tip->height);
  if (side <= 0) return;
  // The tip's longer side is scaled to the diameter d, times the tip set's factor k. For example,
  // d = 40 on a 200 × 100 tip with k = 1 gives s = 0.2, which MipLevel turns into level 2 at scale
  // 0.8.
  const double s = d / side * k;
  if (!(s > 0.0) || !std::isfinite(s)) return;
  double scale = 0.0;
  const int level = MipLevel(s, &scale);
  const CImage8* level8 = grey ? tip->mip8.Level(level) : nullptr;
  const CImage32* level32 = grey ? nullptr : tip->mip32.Level(level);
  if (grey ? !level8 : !level32) return;
  const int lw = grey ? level8->width : level32->width;
  const int lh = grey ? level8->height : level32->height;
  int mw = 0, mh = 0;
  MwMh(lw, lh, scale, angle, &mw, &mh);
  const bool aa = param->info && param->info->antialias;
  // Far outside the layer the tip is not drawn, and positions stay in range.
  const double layerW = TargetWidth(), layerH = TargetHeight();
  // Culling by a full box size beyond the layer keeps the coordinates passed to TruncInt bounded.
  if (cx + mw < 0.0 || cy + mh < 0.0 || cx - mw > layerW || cy - mh > layerH) return;
  // Centres the mw × mh work box on (cx, cy); BltRot turns the level about its own centre (lw/2,
  // lh/2) into that box.
  const int x0 = TruncInt(cx - mw * 0.5);
  const int y0 = TruncInt(cy - mh * 0.5);
  NRECT box(x0, y0, mw, mh);
  // The box is added to the dirty rectangle before drawing, in layer coordinates.
  param->dirty.Add(&box);

  // The work images belong to the tip and are resized and cleared on every dab.
  CImage8& work8 = tip->work8;
  CImage32& work32 = tip->work32;
  if (grey) {
    if (!work8.Resize(mw, mh)) return;
    work8.Fill(TBpp8(0));
    BltRot(&work8, level8, angle, scale, aa, nullptr, 0, 0, mw, mh, lw / 2, lh / 2);
  } else {
    if (!work32.Resize(mw, mh)) return;
    work32.Fill(TBpp32());
    BltRot(&work32, level32, angle, scale, aa, nullptr, 0, 0, mw, mh, lw / 2, lh / 2);
  }
  // work8 holds the turned grey tip. After this step grey is false, so the mask and compose steps
  // take the colour path.
  if (tint) {
    // The paint colour with the grey tip as its alpha, composed like a colour tip.
    if (!work32.Resize(mw, mh)) return;
    work32.Fill(TBpp32());
    CBltInfo<TBpp32> paint;
    paint.type = kBltNormalDA;
    paint.color = colour;
    BltPP(&paint, &work32, 0, 0, &work8, 0, 0, mw, mh);
    grey = false;
  }

  const CImageTile8* mask = depth == 32 ? mask32 : depth == 8 ? mask8 : mask1;
  if (mask) {
    // The tip is limited by the selection read at its document position.
    if (grey) {
      CBltInfo<TBpp8> cut;
      cut.type = kBltSubInv;
      // The mask is in document coordinates, so the layer-space box is moved by the mask offset
      // before reading it.
      BltP(&cut, &work8, 0, 0, *mask, x0 + maskOffsetX, y0 + maskOffsetY, mw, mh);
    } else {
      CBltInfo<TBpp32> cut;
      cut.type = kBltInvErase;
      BltP(&cut, &work32, 0, 0, *mask, x0 + maskOffsetX, y0 + maskOffsetY, mw, mh);
    }
  }

  // param->alpha is clamped to 0..255 before it becomes the blend opacity.
  const auto opacity = static_cast<uint8_t>(std::clamp(param->alpha, 0, 255));
  if (depth == 32 && target32) {
    CBltInfo<TBpp32> put;
    // Erasing takes precedence; otherwise protect-transparency selects kBltNormal instead of
    // kBltNormalDA.
    put.type = erase ? kBltErase : protectAlpha ? kBltNormal : kBltNormalDA;
    put.opacity = opacity;
    put.color = colour;
    if (grey) {
      BltT(&put, *target32, x0, y0, &work8, 0, 0, mw, mh);
    } else {
      BltT(&put, *target32, x0, y0, &work32, 0, 0, mw, mh);
    }
  } else if (depth == 8 && target8) {
    CBltInfo<TBpp8> put;
    put.opacity = opacity;
    if (grey) {
      put.type = erase ? kBltSub : kBltColorByCoverage;
      // The ink value is value8 when given (the watercolour's 8-bit paint), else 255 − luma; black
      // ink therefore gives 255.
      put.color = TBpp8(static_cast<uint8_t>(value8 >= 0 ? value8 : 255 - ARGB2Y(colour)));
      BltT(&put, *target8, x0, y0, &work8, 0, 0, mw, mh);
    } else {
      put.type = erase ? kBltSub : kBltNormal;
      BltT(&put, *target8, x0, y0, &work32, 0, 0, mw, mh);
    }
  } else if (depth == 1 && target1) {
    CBltInfo<TBpp1> put;
    put.opacity = opacity;
    if (grey) {
      // On 1-bit layers a light colour (luma above 127) clears pixels like the eraser, and a dark
      // colour sets them.
      put.type = erase || ARGB2Y(colour) > 127 ? kBltSub : kBltOr;
      BltT(&put, *target1, x0, y0, &work8, 0, 0, mw, mh);
    } else {
      put.type = erase ? kBltSub : kBltNormal;
      BltT(&put, *target1, x0, y0, &work32, 0, 0, mw, mh);
    }
  } else {
    // Nothing is bound at this depth, so drawn stays false.
    return;
  }
  // A turned tip reaches about √2 of the radius, which widens the first-dab refresh square.
  if (angle != 0.0) param->scale = 1.42;
  drawn = true;
}

void CMangaBrush::DrawBitmap(CMangaBrushParam* param, int, double h, double v, bool& drawn) {
  if (type != kBrushBitmap) return;
  CBrushInfo* brush = BrushOf(param);
  if (!brush) return;
  const int* p = brush->property.value;
  // Spacing p[0] is a percent of the diameter, so p[0] = 50 draws once per radius.
  if (!Spaced(firstDab, h, 2.0 * p[0] / 100.0) || !brush->tips) return;
  // p[1] = 1 turns the tip against the stroke direction. p[2] = 1 replaces that with a random
  // angle in [0, 2π).
  double angle = p[1] == 1 ? -WalkDirection(param->stroke, v) : 0.0;
  if (p[2] == 1) angle = 2.0 * Frand() * kPi;
  const TBpp32 colour = JitterColour(param->info->colour, param->info->backColour, p[4], p[5]);
  double k = 1.0;
  CStrokeMaterial* tip = brush->tips->OrderSM(&k);
  TipDab(param, tip, k, param->x, param->y, 2.0 * param->radius, angle, p[3] == 1, colour, -1, false, drawn);
}

// Watercolour bitmaps need a layer the paint can mix on, so 1-bit layers draw nothing.
void CMangaBrush::DrawBitmapWC(CMangaBrushParam* param, int, double h, double v, bool& drawn) {
  if (type != kBrushBitmapWC || depth == 1) return;
  CBrushInfo* brush = BrushOf(param);
  if (!brush) return;
  const int* p = brush->property.value;
  if (!Spaced(firstDab, h, 2.0 * p[0] / 100.0) || !brush->tips) return;
  double angle = p[1] == 1 ? -WalkDirection(param->stroke, v) : 0.0;
  if (p[2] == 1) angle = 2.0 * Frand() * kPi;
  // The paint picks up the canvas before every dab. A failed mix leaves the dab undrawn, and its
  // colours replace the stroke colour.
  if (!MixWaterColor(brush, param->x, param->y, param->radius, p[3], p[4])) return;
  double k = 1.0;
  CStrokeMaterial* tip = brush->tips->OrderSM(&k);
  TipDab(param, tip, k, param->x, param->y, 2.0 * param->radius, angle, true, brush->waterColor.Color32(),
         brush->waterColor.Color8(), false, drawn);
}

namespace {

// Adds the particles of one scatter step to the running count: strength x 0.25 per
// two radii of travel, much more from strength 70 on.
void GrowScatter(CBrushInfo* brush, const CMangaBrushParam* param, int strength) {
  if (!(param->radius > 0.0)) return;
  // Strength 40 gives k = 10, so two radii of travel add 10 particles. Strength 80 gives 20 + 240
  // − 210 = 50.
  double k = strength * 0.25;
  if (strength >= 70) k += 3.0 * strength - 210.0;
  const double add = param->distance / (2.0 * param->radius) * k;
  if (std::isfinite(add)) brush->scatterDistance += add;
}

// The particle size of one scatter step.
double ParticleSize(const CMangaBrushParam* param, int size, int randomness) {
  // Size is a percent of the diameter; randomness shrinks it by up to that percent. For example,
  // radius 10, size 50 and randomness 40 give 6 to 10.
  double d = 2.0 * param->radius * size / 100.0;
  if (randomness > 0) d *= 1.0 - Frand() * randomness / 100.0;
  return d;
}

// The number of whole particles in the running count, taken from it.
int TakeParticles(CBrushInfo* brush) {
  // The fraction stays for later steps: 3.7 yields 3 particles and keeps 0.7. At the cap the whole
  // count is dropped.
  const double n = std::floor(brush->scatterDistance);
  if (!(n >= 1.0)) return 0;
  const int count = n < kMaxParticles ? static_cast<int>(n) : kMaxParticles;
  brush->scatterDistance = n < kMaxParticles ? brush->scatterDistance - count : 0.0;
  return count;
}

}  // namespace

void CMangaBrush::DrawScatter(CMangaBrushParam* param, int, double h, double, bool& drawn) {
  // Scatter steps every 0.02 radii, so the running count grows smoothly with distance travelled.
  if (type != kBrushScatter || !Spaced(firstDab, h, 0.02)) return;
  CBrushInfo* brush = BrushOf(param);
  if (!brush) return;
  const int* p = brush->property.value;
  GrowScatter(brush, param, p[0]);
  const double d = ParticleSize(param, p[1], p[2]);
  const int n = TakeParticles(brush);
  for (int i = 0; i < n; ++i) {
    double k = 1.0;
    CStrokeMaterial* tip = brush->tips ? brush->tips->RandomSM(&k) : nullptr;
    const double angle = p[3] == 1 ? 2.0 * Frand() * kPi : 0.0;
    // Each particle lands at a uniform angle and at a distance drawn uniformly from 0 to the
    // radius around the dab centre.
    const double dist = Frand() * param->radius;
    const double dir = 2.0 * Frand() * kPi;
    const TBpp32 colour = JitterColour(param->info->colour, param->info->backColour, p[5], p[6]);
    if (!tip) continue;
    TipDab(param, tip, k, param->x + dist * std::cos(dir), param->y + dist * std::sin(dir), d, angle, p[4] == 1,
           colour, -1, false, drawn);
  }
}

void CMangaBrush::DrawScatterWC(CMangaBrushParam* param, int, double h, double, bool& drawn) {
  if (type != kBrushScatterWC || depth == 1 || !Spaced(firstDab, h, 0.02)) return;
  CBrushInfo* brush = BrushOf(param);
  if (!brush || !brush->tips) return;
  const int* p = brush->property.value;
  GrowScatter(brush, param, p[0]);
  const double d = ParticleSize(param, p[1], p[2]);
  const int n = TakeParticles(brush);
  for (int i = 0; i < n; ++i) {
    // The paint mixes again at the dab centre before every particle. A failed mix or a missing tip
    // ends the whole step, not just that particle.
    if (!MixWaterColor(brush, param->x, param->y, param->radius, p[4], p[5])) return;
    double k = 1.0;
    CStrokeMaterial* tip = brush->tips->RandomSM(&k);
    if (!tip) return;
    const double angle = p[3] == 1 ? 2.0 * Frand() * kPi : 0.0;
    const double dist = Frand() * param->radius;
    const double dir = 2.0 * Frand() * kPi;
    // Tinting happens only on 32-bit layers; on 8-bit layers the grey tip is stamped with the
    // paint's 8-bit value.
    TipDab(param, tip, k, param->x + dist * std::cos(dir), param->y + dist * std::sin(dir), d, angle, true,
           brush->waterColor.Color32(), brush->waterColor.Color8(), depth == 32, drawn);
  }
}

}  // namespace sarn
