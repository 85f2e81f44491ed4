#pragma once
// Line-sampling blurs of tiled images: the motion blur averages each pixel with
// samples along one direction, the radial (zoom) blur along the line through a
// centre, longer the farther the pixel lies from it. Samples sit at half-pixel
// steps in 16.16 fixed point; only samples inside the image on allocated tiles
// count. Whole tiles change (the tile walk of the filters), read from a copy of the
// image; a selection mask fades the result into the unblurred pixel (truncated).

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// n = (int)(2 distance) half-pixel steps on each side of the pixel, at angle (radians,
// clockwise on the screen since y grows downward). A distance that is negative or
// not finite changes nothing; very long ones are held so that the fixed-point sums
// stay in range. Always true.
bool MotionBlur(CFilterInfo* info, CImageTile32& img, double distance, double angle);
bool MotionBlur(CFilterInfo* info, CImageTile8& img, double distance, double angle);
// The pass itself: reads src, writes dst (the same size and depth).
bool MotionBlur(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double distance, double angle);
bool MotionBlur(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double distance, double angle);

// A pixel at distance d from (cx, cy) takes n = (int)(min(1, d / diagonal) x 2
// strength) half-pixel steps each way along the radius; the centre stays. Every mode
// is the zoom blur. A strength that is negative or not finite changes nothing.
// Always true.
bool RadialBlur(CFilterInfo* info, CImageTile32& img, double strength, int cx, int cy, int mode);
bool RadialBlur(CFilterInfo* info, CImageTile8& img, double strength, int cx, int cy, int mode);
bool RadialBlur(CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double strength, int cx, int cy,
                int mode);
bool RadialBlur(CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double strength, int cx, int cy,
                int mode);

// The largest number of half-pixel steps on each side.
constexpr int kMaxBlurSteps = 16384;

}  // namespace sarn
