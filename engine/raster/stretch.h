#pragma once
// Scaling of a whole source image onto a whole destination image of another size:
// thumbnails, the navigator, resampled layers and selections.
//
// The whole source always maps onto the whole destination; the window (x, y, w, h)
// only chooses which destination pixels are written, so a caller can redraw part
// of a stretched picture. Positions step in 16.16 fixed point: destination pixel
// (j, i) starts at source position (j * stepX, i * stepY) with
// stepX = trunc(srcW / dstW * 65536). The chosen method is used only when the
// source is more than half the destination in both directions; enlargements by 2
// or more always take the nearest pixel.
//
// A flat destination gets plain stores; a tiled destination never gets a tile for
// a zero. Every function returns true; progress is reported once per row and
// cannot cancel.

#include <cstdint>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// The resampling method. A plain integer because callers pass it through as a
// number; values other than these write nothing.
using TStretchType = int32_t;

constexpr TStretchType kStretchNearest = 0;
// Every source pixel under the destination pixel, weighted by its covered part.
constexpr TStretchType kStretchAverage = 1;
// The mean of six samples, three across and two down.
constexpr TStretchType kStretchSixSample = 3;

// 32-bit with straight alpha (the window-backed image passes as a CImage32).
bool Stretch32(CImage32* dst, const CImage32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress);
bool Stretch32(CImage32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress);
bool Stretch32(CImageTile32* dst, const CImageTile32* src, int x, int y, int w, int h, TStretchType type,
               ProgressCallback progress);

bool Stretch8(CImage8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              ProgressCallback progress);
bool Stretch8(CImageTile8* dst, const CImageTile8* src, int x, int y, int w, int h, TStretchType type,
              ProgressCallback progress);

// 1-bit source into 8 bits: a set pixel counts as 255.
bool Stretch1to8(CImage8* dst, const CImageTile1* src, int x, int y, int w, int h, TStretchType type,
                 ProgressCallback progress);

// 1-bit to 1-bit, nearest pixel only.
bool Stretch1(CImageTile1* dst, const CImageTile1* src, int x, int y, int w, int h,
              ProgressCallback progress);

}  // namespace sarn
