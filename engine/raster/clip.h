#pragma once
// Clipping of blits, stretched blits, fill rectangles and segments to image sizes.
// Each returns false when nothing is left to draw.

#include <cstdint>

#include "engine/raster/rect.h"

namespace sarn {

struct TClipSize {
  int32_t w = 0;
  int32_t h = 0;
};

// A w x h source rectangle at (srcX, srcY) drawn at (dstX, dstY); clipped in place.
struct TClipBltInfo {
  int32_t srcX = 0;
  int32_t srcY = 0;
  int32_t w = 0;
  int32_t h = 0;
  int32_t dstX = 0;
  int32_t dstY = 0;
};

// Source and destination rectangles of a stretched blit; ratioX and ratioY (source
// pixels per destination pixel) are written by the clipper.
struct TClipBltStrInfo {
  double srcX = 0.0;
  double srcY = 0.0;
  double srcW = 0.0;
  double srcH = 0.0;
  double dstX = 0.0;
  double dstY = 0.0;
  double dstW = 0.0;
  double dstH = 0.0;
  double ratioX = 0.0;
  double ratioY = 0.0;
};

struct TClipFillInfo {
  int32_t x = 0;
  int32_t y = 0;
  int32_t w = 0;
  int32_t h = 0;
};

// Clips the source rectangle to src and its destination to dst, keeping them aligned.
bool ClipBltInfo(const TClipSize* src, const TClipSize* dst, TClipBltInfo* r);
bool ClipBltStrInfo(const TClipSize* src, const TClipSize* dst, TClipBltStrInfo* r);
bool ClipFillInfo(const TClipSize* size, TClipFillInfo* r);
// Clips a segment along its major axis only to rect, whose right and bottom bounds
// x + w and y + h are inclusive; the minor coordinate of the ends may stay outside.
// swapped tells whether the ends were exchanged to run in increasing order, xMajor
// which axis was clipped.
bool ClipLine(double& x0, double& y0, double& x1, double& y1, const NRECT* rect, bool* swapped, bool* xMajor);

}  // namespace sarn
