// The dab functions of the round brush types.

#include <algorithm>

#include "engine/brush/fill_circle_finger.h"
#include "engine/brush/fill_circle_stamp.h"
#include "engine/brush/manga_brush.h"
#include "engine/draw/draw_line.h"
#include "engine/draw/fill_circle_tile.h"
#include "engine/draw/trunc_int.h"
#include "engine/raster/tile_blt.h"

namespace sarn {
namespace {

// The settings every round dab starts from: the record's opacity and grid, the update
// info's anti-aliasing and dither, composed onto the destination's alpha.
template <class T>
CCircleInfo<T> Circle(const CMangaBrushParam* param, T colour) {
  // Every round dab starts from these settings. Opacity is the record's alpha clamped to 0..255,
  // so an alpha of 300 gives 255 and -5 gives 0. maxMode, unionBlend and softEdge start off, and
  // power starts at 1; each Draw function turns on what its type needs.
  CCircleInfo<T> c;
  c.colour = colour;
  c.opacity = static_cast<uint8_t>(std::clamp(param->alpha, 0, 255));
  c.maxMode = false;
  c.antialias = param->info->antialias;
  c.subsample = param->subsample;
  c.stepX = param->stepX;
  c.stepY = param->stepY;
  c.destinationAlpha = true;
  c.unionBlend = false;
  c.softEdge = false;
  c.power = 1.0;
  c.dither = param->info->dither;
  return c;
}

// Grid replaces the record's subsample and step with a fixed subsample and a step of 1. The air,
// watercolour, stamp, blur and finger dabs use it, so their sampling does not follow the record's
// grid.
template <class T>
void Grid(CCircleInfo<T>& c, int subsample) {
  c.subsample = subsample;
  c.stepX = 1;
  c.stepY = 1;
}

bool Spaced(bool firstDab, double h, double spacing) { return firstDab || h >= spacing; }

// With no stroke there is no brush record, and callers fall back to defaults such as a hard edge
// or an edge width of 25.
const CBrushInfo* BrushOf(const CMangaBrushParam* param) {
  return param->stroke ? param->stroke->Info() : nullptr;
}

// 1 for ink, cleared when the stroke erases.
TBpp1 Ink1(TBpp32 colour, bool clear) {
  // Clearing bit 0 turns an ink value of 1 into 0, so the same dab code erases on 1-bit layers.
  TBpp1 v = CBrushInfo::Color1(colour);
  if (clear) v.v = static_cast<uint8_t>(v.v & ~1u);
  return v;
}

// A density dab at (cx, cy) in document coordinates; aliased hard dabs above the fast
// radius without a mask or dither take the span fill.
void DensityDab(CImageTile8* density, const CImageTile8* mask, double cx, double cy, double r,
                CCircleInfo<TBpp8>& c, double fastRadius, bool fastPath, bool threaded) {
  // The coordinates given here are already in density space, so the mask is read with a zero
  // offset. The span fill needs every condition of the first branch, and only maxMode dabs can
  // take it. Otherwise threaded picks the Auto variant.
  if (!density) return;
  if (fastPath && r > fastRadius && !c.dither && !mask && !c.antialias && c.maxMode) {
    FillCircle8Fast(density, cx, cy, r, &c);
  } else if (threaded) {
    FillCircleAA8_Auto(density, mask, 0, 0, cx, cy, r, &c);
  } else {
    FillCircleAA8(density, mask, 0, 0, cx, cy, r, &c);
  }
}

// A 1-bit dab straight into the layer; the mask is read at the layer position plus
// the mask offset.
void LayerDab1(CImageTile1* target, const CImageTile8* mask, int maskX, int maskY, double cx, double cy,
               double r, CCircleInfo<TBpp1>& c, double fastRadius, bool fastPath) {
  // Unlike DensityDab, this fast path does not check anti-aliasing or maxMode. 1-bit callers turn
  // anti-aliasing on and still reach it.
  if (!target) return;
  if (fastPath && r > fastRadius && !c.dither && !mask) {
    FillCircle1Fast(target, cx, cy, r, &c);
  } else {
    FillCircle1_Auto(target, mask, maskX, maskY, cx, cy, r, &c);
  }
}

// Drops the tiles of a scratch image under a rectangle, so it is empty for the next
// use without walking its whole tile table.
template <class TTile>
void ClearScratch(TTile& scratch, const NRECT& r) {
  // Tile indices come from shifting by 7, so tiles are 128 pixels wide. For example, x = 100 with
  // width 60 reaches pixel 159, and tiles 0 and 1 of each row are dropped. The max and min keep
  // the range inside the image.
  if (r.width <= 0 || r.height <= 0) return;
  const int c0 = std::max(r.x, 0) >> 7;
  const int r0 = std::max(r.y, 0) >> 7;
  const int c1 = static_cast<int>(std::min<int64_t>(r.Right() - 1, scratch.Width() - 1)) >> 7;
  const int r1 = static_cast<int>(std::min<int64_t>(r.Bottom() - 1, scratch.Height() - 1)) >> 7;
  for (int row = r0; row <= r1; ++row) {
    for (int col = c0; col <= c1; ++col) scratch.TileDelete(col, row);
  }
}

}  // namespace

// Marks the dab's square as changed, with a 2-pixel margin on each side. For example, r = 3 at
// (10, 10) gives n = 10 and a box at (5, 5), covering 5..14 around a dab that spans 7..13. Without
// this, the rebuild would not revisit those pixels.
void CMangaBrush::AddDab(CMangaBrushParam* param, bool& drawn) {
  const double r = param->radius;
  const int n = TruncInt(2.0 * r + 4.0);
  NRECT box(TruncInt(param->x - r - 2.0), TruncInt(param->y - r - 2.0), n, n);
  param->dirty.Add(&box);
  drawn = true;
}

void CMangaBrush::DrawPen(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushPen || !Spaced(firstDab, h, 0.1)) return;
  const double r = param->radius;
  // At 32 and 8 bits the pen only builds a full-value density with maxMode, so overlapping dabs
  // keep the larger value instead of adding up. The rebuild then composes the colour through it
  // once.
  if (depth == 32 || depth == 8) {
    CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
    c.maxMode = true;
    DensityDab(depth == 32 ? density32 : density8, depth == 32 ? mask32 : mask8, param->x + maskOffsetX,
               param->y + maskOffsetY, r, c, param->fastRadius, true, true);
  } else if (depth == 1) {
    // 1-bit layers get no density pass. The dab goes straight into the layer at layer coordinates,
    // and the mask offset is passed along.
    CCircleInfo<TBpp1> c = Circle(param, Ink1(param->info->colour, erase));
    c.antialias = true;
    LayerDab1(target1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, c, param->fastRadius, true);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawErase(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushErase) return;
  const CBrushInfo* brush = BrushOf(param);
  const bool soft = brush && brush->softEdge;
  if (!Spaced(firstDab, h, soft ? 0.15 : 0.1)) return;
  const double r = param->radius;
  // Soft erasing also uses a wider spacing of 0.15 instead of 0.1, which is checked above.
  if (depth == 32 || depth == 8) {
    // A hard eraser keeps the larger density, so the stroke removes at most its
    // opacity; soft dabs add up.
    CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
    c.maxMode = !soft;
    c.softEdge = soft;
    DensityDab(depth == 32 ? density32 : density8, depth == 32 ? mask32 : mask8, param->x + maskOffsetX,
               param->y + maskOffsetY, r, c, param->fastRadius, true, true);
  } else if (depth == 1) {
    // Clear is always true here, so a 1-bit eraser removes ink whatever the colour.
    CCircleInfo<TBpp1> c = Circle(param, Ink1(param->info->colour, true));
    c.antialias = true;
    LayerDab1(target1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, c, param->fastRadius, true);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawEdge(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushEdge || !Spaced(firstDab, h, 0.1)) return;
  const CBrushInfo* brush = BrushOf(param);
  // The inner disc's radius is r times (1 - width/100). For example, r = 20 with a width of 25
  // gives 15. The rebuild draws the outer density in the colour and the inner one in the back
  // colour over it; on 1-bit layers it ORs the outer disc and subtracts the inner one.
  const double edgeWidth = brush ? brush->property.value[0] : 25.0;
  CImageTile8* outer = depth == 32 ? density32 : depth == 8 ? density8 : depth == 1 ? density1 : nullptr;
  CImageTile8* inner = depth == 32  ? innerDensity32
                       : depth == 8 ? innerDensity8
                       : depth == 1 ? innerDensity1
                                    : nullptr;
  const CImageTile8* mask = depth == 32 ? mask32 : depth == 8 ? mask8 : depth == 1 ? mask1 : nullptr;
  const double cx = param->x + maskOffsetX;
  const double cy = param->y + maskOffsetY;
  CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
  c.maxMode = true;
  if (outer) FillCircleAA8_Auto(outer, mask, 0, 0, cx, cy, param->radius, &c);
  if (inner) FillCircleAA8_Auto(inner, mask, 0, 0, cx, cy, param->radius * (1.0 - edgeWidth / 100.0), &c);
  AddDab(param, drawn);
}

void CMangaBrush::DrawAir(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushAir || !Spaced(firstDab, h, 0.15)) return;
  const double r = param->radius;
  // The 32-bit airbrush dabs the colour itself, soft-edged, into paintWork32 in mask space. The
  // rebuild composes that image over the baseline.
  if (depth == 32) {
    // The colour itself builds up in the paint work image.
    CCircleInfo<TBpp32> c = Circle(param, param->info->colour);
    c.softEdge = true;
    Grid(c, 5);
    if (paintWork32) {
      FillCircleAA32_Auto(paintWork32, mask32, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &c);
    }
  } else if (depth == 8) {
    // At 8 bits the soft dabs combine with unionBlend into density8.
    CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
    c.softEdge = true;
    c.unionBlend = true;
    Grid(c, 5);
    if (density8)
      FillCircleAA8_Auto(density8, mask8, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &c);
  } else if (depth == 1) {
    // At 1 bit, dithering turns the soft falloff into scattered ink bits written straight into the
    // layer.
    CCircleInfo<TBpp1> c = Circle(param, Ink1(param->info->colour, erase));
    c.softEdge = true;
    c.antialias = true;
    c.dither = true;
    Grid(c, 5);
    if (target1) FillCircle1_Auto(target1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, &c);
  }
  AddDab(param, drawn);
}

bool CMangaBrush::MixWaterColor(CBrushInfo* brush, double x, double y, double r, int mixing, int refill) {
  // Samples four corners at 0.8r from the centre. For example, r = 10 at (50, 50) samples (42,
  // 42), (58, 42), (58, 58) and (42, 58). Mixing 50 gives mix = 0.1, and refill 100 gives back =
  // 0.15. The result is false at 1 bit or when an image is missing, and DrawWC then draws nothing.
  const double d = 0.8 * r;
  const int px[4] = {TruncInt(x - d), TruncInt(x + d), TruncInt(x + d), TruncInt(x - d)};
  const int py[4] = {TruncInt(y - d), TruncInt(y - d), TruncInt(y + d), TruncInt(y + d)};
  const double mix = mixing / 100.0 * 0.2;
  const double back = refill / 100.0 * 0.15;
  if (depth == 32) {
    if (!target32 || !paintWork32) return false;
    // What the canvas shows at each corner: the paint of this stroke over the layer.
    TBpp32 s[4];
    for (int i = 0; i < 4; ++i) {
      s[i] = target32->PixelGet(px[i], py[i]);
      const TBpp32 work =
          paintWork32->PixelGet(TruncInt(double(px[i]) + maskOffsetX), TruncInt(double(py[i]) + maskOffsetY));
      // Laying the stroke's paint over the layer pixel makes the mix pick up this stroke's earlier
      // dabs, not just the layer.
      PixelSetDA(&s[i], &work, 255);
    }
    brush->waterColor.Mix32(s[0], s[1], s[2], s[3], mix, back);
    return true;
  }
  if (depth == 8) {
    if (!target8) return false;
    TBpp32 s[4];
    for (int i = 0; i < 4; ++i) s[i] = TBpp32(0, 0, target8->PixelGet(px[i], py[i]).v, 0);
    brush->waterColor.Mix8(s[0], s[1], s[2], s[3], mix, back);
    return true;
  }
  return false;
}

void CMangaBrush::DrawWC(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushWaterColor || !Spaced(firstDab, h, 0.15)) return;
  CBrushInfo* brush = param->stroke ? param->stroke->Info() : nullptr;
  if (!brush) return;
  const double r = param->radius;
  // The mix has to run before the dab, because the dab's colour is read from waterColor after the
  // mix updates it.
  if (!MixWaterColor(brush, param->x, param->y, r, brush->property.value[0], brush->property.value[1])) return;
  if (depth == 32) {
    CCircleInfo<TBpp32> c = Circle(param, brush->waterColor.Color32());
    c.softEdge = brush->softEdge;
    c.power = 2.5;
    Grid(c, 5);
    FillCircleAA32_Auto(paintWork32, mask32, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &c);
  } else {
    CCircleInfo<TBpp8> c = Circle(param, TBpp8(erase ? 0 : brush->waterColor.Color8()));
    c.softEdge = brush->softEdge;
    c.power = 2.5;
    Grid(c, 5);
    FillCircleAA8_Auto(target8, mask8, maskOffsetX, maskOffsetY, param->x, param->y, r, &c);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawStamp(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushStamp || !Spaced(firstDab, h, 0.15)) return;
  const CBrushInfo* brush = BrushOf(param);
  const bool soft = brush && brush->softEdge;
  const double r = param->radius;
  if (depth == 32) {
    // The dabs build the density; the rebuild copies through it.
    CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
    c.softEdge = soft;
    if (density32)
      FillCircleAA8(density32, mask32, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, r, &c);
  } else if (depth == 8 || depth == 1) {
    // At 8 and 1 bits FillCircleStamp writes into the layer directly, reading from the brush's
    // stamp offset, which is 0 with no brush.
    const int sx = brush ? brush->stampOffsetX : 0;
    const int sy = brush ? brush->stampOffsetY : 0;
    if (depth == 8) {
      CCircleInfo<TBpp8> c = Circle(param, TBpp8(0));
      c.softEdge = soft;
      Grid(c, 4);
      FillCircleStamp(target8, mask8, maskOffsetX, maskOffsetY, param->x, param->y, r, &c, sx, sy);
    } else {
      CCircleInfo<TBpp1> c = Circle(param, TBpp1(0));
      c.softEdge = soft;
      Grid(c, 4);
      FillCircleStamp(target1, mask1, maskOffsetX, maskOffsetY, param->x, param->y, r, &c, sx, sy);
    }
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawPattern(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushPattern || !Spaced(firstDab, h, 0.15)) return;
  const CBrushInfo* brush = BrushOf(param);
  CImageTile8* density = depth == 32 ? density32 : depth == 8 ? density8 : depth == 1 ? density1 : nullptr;
  const CImageTile8* mask = depth == 32 ? mask32 : depth == 8 ? mask8 : depth == 1 ? mask1 : nullptr;
  // Pattern dabs only shape the density at every depth. The rebuild's PatternBlt reads the tip or
  // texture through it.
  CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
  c.maxMode = true;
  c.softEdge = brush && brush->softEdge;
  if (density) {
    FillCircleAA8_Auto(density, mask, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY, param->radius,
                       &c);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawBlur(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushBlur || !Spaced(firstDab, h, 0.2)) return;
  if (depth != 32 && depth != 8) return;
  // The density says how far each pixel moves toward the blurred baseline. The rebuild's
  // UpdateBlur mixes the baseline and blurWork by it.
  CCircleInfo<TBpp8> c = Circle(param, TBpp8(255));
  c.softEdge = true;
  c.dither = false;
  Grid(c, 3);
  CImageTile8* density = depth == 32 ? density32 : density8;
  if (density) {
    FillCircleAA8(density, depth == 32 ? mask32 : mask8, 0, 0, param->x + maskOffsetX, param->y + maskOffsetY,
                  param->radius, &c);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawFinger(CMangaBrushParam* param, double h, bool& drawn) {
  if (type != kBrushFinger || !Spaced(firstDab, h, 0.05)) return;
  if (depth != 32 && depth != 8) return;
  const double r = param->radius;
  // The square has a side of 2m + 1, with m = trunc(2r). For example, r = 5 gives m = 10 and a 21
  // by 21 square centred on the previous dab.
  const int m = TruncInt(2.0 * r);
  const int lastX = TruncInt(lastDabX);
  const int lastY = TruncInt(lastDabY);
  // The layer around the previous dab, taken before this dab changes it.
  NRECT square(lastX - m, lastY - m, 2 * m + 1, 2 * m + 1);
  auto c8 = [&](auto colour) {
    auto c = Circle(param, colour);
    c.softEdge = true;
    c.dither = false;
    // Opacity is capped at 250, so a single finger dab never fully replaces a pixel.
    c.opacity = static_cast<uint8_t>(std::min(param->alpha, 250));
    Grid(c, 3);
    return c;
  };
  if (depth == 32) {
    if (!target32) return;
    // Making the scratch image the layer's size lets the same coordinates address both images.
    if (scratch32_.Width() != target32->Width() || scratch32_.Height() != target32->Height()) {
      scratch32_.Resize(target32->Width(), target32->Height());
    }
    CBltInfo<TBpp32> copy;
    copy.type = kBltCopy;
    // The copy must come before FillCircleFinger, so the smudge reads the layer as it was before
    // this dab. Clearing the square afterwards leaves the scratch empty for the next dab.
    BltTT(&copy, scratch32_, square.x, square.y, *target32, square.x, square.y, square.width, square.height);
    CCircleInfo<TBpp32> c = c8(TBpp32());
    FillCircleFinger32(target32, mask32, &scratch32_, lastX, lastY, maskOffsetX, maskOffsetY, param->x,
                       param->y, r, &c, protectAlpha);
    ClearScratch(scratch32_, square);
  } else {
    if (!target8) return;
    if (scratch8_.Width() != target8->Width() || scratch8_.Height() != target8->Height()) {
      scratch8_.Resize(target8->Width(), target8->Height());
    }
    CBltInfo<TBpp8> copy;
    copy.type = kBltCopy;
    BltTT(&copy, scratch8_, square.x, square.y, *target8, square.x, square.y, square.width, square.height);
    CCircleInfo<TBpp8> c = c8(TBpp8());
    FillCircleFinger8(target8, mask8, &scratch8_, lastX, lastY, maskOffsetX, maskOffsetY, param->x, param->y,
                      r, &c);
    ClearScratch(scratch8_, square);
  }
  AddDab(param, drawn);
}

void CMangaBrush::DrawDot(CMangaBrushParam* param, int segment, bool& drawn) {
  if (type != kBrushDot && type != kBrushDotErase) return;
  if (!param->stroke) return;
  param->lineMode = true;
  // The dot line runs from the interpolated start of this segment to the start of the next one. If
  // either point can't be read, nothing is drawn and drawn is left alone.
  double x0 = 0.0, y0 = 0.0, x1 = 0.0, y1 = 0.0;
  if (!param->stroke->GetInterpolateLinear(segment, 0.0, &x0, &y0, nullptr, nullptr) ||
      !param->stroke->GetInterpolateLinear(segment + 1, 0.0, &x1, &y1, nullptr, nullptr)) {
    return;
  }
  param->lineX0 = x0;
  param->lineY0 = y0;
  param->lineX1 = x1;
  param->lineY1 = y1;
  const CBrushInfo* brush = BrushOf(param);
  // The dot size is clamped to 1..64, and it is 1 with no brush.
  const int size = std::clamp(brush ? brush->dotSize : 1, 1, 64);
  if (depth == 32 || depth == 8) {
    CImageTile8* density = depth == 32 ? density32 : density8;
    if (density) {
      DrawLineDot(density, x0 + maskOffsetX, y0 + maskOffsetY, x1 + maskOffsetX, y1 + maskOffsetY, size,
                  TBpp8(255), 255, depth == 32 ? mask32 : mask8, 0, 0);
    }
  } else if (depth == 1) {
    if (target1) {
      DrawLineDot(target1, x0, y0, x1, y1, size, Ink1(param->info->colour, erase || type == kBrushDotErase),
                  255, mask1, maskOffsetX, maskOffsetY);
    }
  }
  // AddDab is not called here; only drawn is set.
  drawn = true;
}

}  // namespace sarn
