/*
 * Fills round dabs on tiled images by two routes. FillDab clips the dab, sets up a CFillLineInfo
 * and attaches a shared row shape: a hard shape for plain hard dabs, a soft shape for soft dabs
 * weighed by distance alone. It tries a whole-block writer for 32-bit destination-alpha soft dabs
 * and for 8-bit maximum hard dabs, and otherwise fills each row of the box with FillLineTileRows.
 * The public fills forward to FillDab, and the _Auto forms hand a dab to the threaded fill when
 * DabOnWorkers accepts it. FillFast draws aliased discs as one span per row through the span
 * writer it is given.
 */
#include "engine/draw/fill_circle_tile.h"

#include <algorithm>
#include <cmath>
#include <type_traits>

#include "engine/draw/dab_box.h"
#include "engine/draw/fill_circle_mt.h"
#include "engine/draw/fill_line_info.h"
#include "engine/draw/fill_line_tile.h"
#include "engine/draw/hard_dab_shape.h"
#include "engine/draw/soft_dab_shape.h"

namespace sarn {
namespace {

template <class TDst, class TPixel>
bool FillDab(TDst* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx, double cy,
             double r, CCircleInfo<TPixel>* info) {
  if (!dst || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(dst->Width(), dst->Height(), cx, cy, r, &box)) return false;
  // A plain hard dab reads its rows from the shape its placement within the pixel
  // shares with the dabs before it. An 8-bit maximum whose shape is kept reads its
  // pixel weights from the shape too, and then needs no sampler (its rows set it up
  // should the weights have to be made).
  const bool hard = !mask && !info->softEdge && !info->dither;
  const bool maximum = std::is_same_v<TPixel, TBpp8> && info->maxMode;
  // The soft rows that weigh by distance alone (as FillRow picks them) read the
  // weights the dab's placement shares with the dabs before it, and need no sampler.
  const bool softPlain = !std::is_same_v<TPixel, TBpp1> && !mask && info->softEdge && !info->dither &&
                         !(std::is_same_v<TPixel, TBpp8> && (info->maxMode || info->unionBlend));
  CFillLineInfo<TPixel> line;
  // The last Init argument is cleared for the kept-shape maximum and for plain soft dabs. The
  // steps below call EnsureSampler on the paths that still read coverage.
  line.Init(info, &box, cx, cy, r, !(hard && maximum) && !softPlain);
  // The soft shape needs a dab that is not small and a non-empty fade table. Without them, the
  // plain soft dab takes the general row fill with a sampler.
  if (softPlain && !line.small && line.fadeByDistance && !line.fadeByDistance->empty()) {
    line.softShape = SoftDabShape(line.cx8, line.cy8, line.radius2, line.fadeByDistance);
    // The shape's origin is the pixel that holds the centre; cx8 >> 3 turns the 1/8-pixel
    // coordinate into that pixel, so cx8 = 83 gives 10.
    line.hardShapeX = line.cx8 >> 3;
    line.hardShapeY = line.cy8 >> 3;
    if constexpr (std::is_same_v<TPixel, TBpp32>) {
      if (info->destinationAlpha && FillSoftDabBlock32(dst, line)) return true;
    }
    // The final true lets this fill create destination tiles. The threaded workers pass false
    // because their tiles are made before they start.
    FillLineTileRows(dst, mask, maskOffsetX, maskOffsetY, line, box.y, box.y + box.h, true);
    return true;
  }
  if (softPlain) line.EnsureSampler();
  if (hard && !line.small) {
    const THardDabShape* shape = nullptr;
    // Only maximum mode asks for a kept shape. A null result falls through to HardDabShape, which
    // is built with the sampler.
    if (maximum) {
      shape = KeptHardDabShape(line.cx8, line.cy8, line.radius2, line.cxS, line.cyS, line.radiusS2,
                               line.subsample, line.stepX, line.stepY);
    }
    if (!shape) {
      line.EnsureSampler();
      shape = HardDabShape(line.cx8, line.cy8, line.radius2, line.cxS, line.cyS, line.radiusS2, line.subsample,
                           line.stepX, line.stepY, line.sampler);
    }
    line.hardShape = shape;
    line.hardShapeX = line.cx8 >> 3;
    line.hardShapeY = line.cy8 >> 3;
    if constexpr (std::is_same_v<TPixel, TBpp8>) {
      // A false result from a block writer is not a failure: the dab is then filled row by row
      // with the shape set above.
      if (maximum && FillHardDabBlock8(dst, line)) return true;
    }
  }
  // Every route except the maximum one with a shape reads coverage from the sampler, so the
  // sampler is made here if no earlier step made it.
  if (!line.hardShape || !maximum) line.EnsureSampler();
  FillLineTileRows(dst, mask, maskOffsetX, maskOffsetY, line, box.y, box.y + box.h, true);
  return true;
}

// The aliased disc: one span per row, from the row's top edge.
template <class TDst, class TPixel, class TSpan>
bool FillFast(TDst* dst, double cx, double cy, double r, CCircleInfo<TPixel>* info, TSpan span) {
  if (!dst || !info) return false;
  TClipFillInfo box;
  if (!DabClipBox(dst->Width(), dst->Height(), cx, cy, r, &box)) return false;
  const int width = dst->Width();
  for (int y = box.y; y < box.y + box.h; ++y) {
    // Rows are tested at their integer top edge, so a row the disc reaches only below that edge
    // draws nothing. For example, cy = 10 and r = 5 at y = 5 give d2 = 0.
    const double d2 = r * r - (y - cy) * (y - cy);
    if (d2 <= 0.0) continue;
    const double s = std::sqrt(d2);
    // The box bounds the disc, so these stay well inside the int range.
    int right = static_cast<int>(cx + s);
    // The casts truncate toward zero. With cx = 10, r = 5 and y = cy - 3, s = 4 and the span runs
    // from 6 to 14; a left end between -1 and 0 becomes 0.
    int left = static_cast<int>(cx - s);
    if (right < 0 || left >= width) continue;
    left = std::max(left, 0);
    right = std::min(right, width);
    span(left, right, y);
  }
  return true;
}

}  // namespace

// Because the mask parameter uses std::type_identity_t, TMask is never deduced from the argument
// and stays at its default unless it is named. All three forms reach the same FillDab.
template <class TDst, class TMask, class TPixel>
bool FillCircleAA32(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                    double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  return FillDab(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

template <class TDst, class TMask, class TPixel>
bool FillCircleAA8(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                   double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  return FillDab(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

template <class TDst, class TMask, class TPixel>
bool FillCircle1(TDst* dst, const std::type_identity_t<TMask>* mask, int maskOffsetX, int maskOffsetY,
                 double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  return FillDab(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

// A null info skips the worker test and reaches the single-threaded fill, which returns false.
bool FillCircleAA32_Auto(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                         double cx, double cy, double r, CCircleInfo<TBpp32>* info) {
  if (info && DabOnWorkers(mask, *info, r)) return FillCircleAA32_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
  return FillCircleAA32(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

bool FillCircleAA8_Auto(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                        double cx, double cy, double r, CCircleInfo<TBpp8>* info) {
  if (info && DabOnWorkers(mask, *info, r)) return FillCircleAA8_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
  return FillCircleAA8(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

bool FillCircle1_Auto(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY, double cx,
                      double cy, double r, CCircleInfo<TBpp1>* info) {
  if (info && DabOnWorkers(mask, *info, r)) return FillCircle1_MT(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
  return FillCircle1(dst, mask, maskOffsetX, maskOffsetY, cx, cy, r, info);
}

template <class TDst, class TPixel>
bool FillCircle8Fast(TDst* dst, double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  return FillFast(dst, cx, cy, r, info, [&](int left, int right, int y) {
    if (info->maxMode) {
      dst->DrawXLineAbove(left, right, y, info->colour, info->opacity);
    } else {
      dst->DrawXLine(left, right, y, info->colour, info->opacity);
    }
  });
}

template <class TDst, class TPixel>
bool FillCircle1Fast(TDst* dst, double cx, double cy, double r, CCircleInfo<TPixel>* info) {
  return FillFast(dst, cx, cy, r, info,
                  [&](int left, int right, int y) { dst->DrawXLine(left, right, y, info->colour, 255); });
}

template bool FillCircleAA32<CImageTile32, CImageTile8, TBpp32>(CImageTile32*, const CImageTile8*, int, int, double,
                                                               double, double, CCircleInfo<TBpp32>*);
template bool FillCircleAA8<CImageTile8, CImageTile8, TBpp8>(CImageTile8*, const CImageTile8*, int, int, double,
                                                            double, double, CCircleInfo<TBpp8>*);
template bool FillCircle1<CImageTile1, CImageTile8, TBpp1>(CImageTile1*, const CImageTile8*, int, int, double,
                                                          double, double, CCircleInfo<TBpp1>*);
template bool FillCircle8Fast<CImageTile8, TBpp8>(CImageTile8*, double, double, double, CCircleInfo<TBpp8>*);
template bool FillCircle1Fast<CImageTile1, TBpp1>(CImageTile1*, double, double, double, CCircleInfo<TBpp1>*);

}  // namespace sarn
