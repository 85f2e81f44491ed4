#pragma once
// Distributions of channel values of flat and tiled images, and their drawing as bar
// charts.
//
// A histogram is a caller-owned array of 256 32-bit counters indexed by a channel
// value. The counting functions add to the counters and never clear them (except
// GetHistogramAll, which clears its first array), so the caller zeroes an array
// before its first count. The forms with one array for a 32-bit image count red,
// green and blue into the same array: three increments per pixel.

#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

constexpr int kHistogramBins = 256;
using THistCount = uint32_t;

// Pixels with alpha 0 are not counted.
void GetHistBuf(THistCount* hist, const CImage32* img);
void GetHistBuf(THistCount* hist, const CImage8* img);
void GetHistBuf(THistCount* r, THistCount* g, THistCount* b, const CImage32* img);
// Missing tiles hold only transparent pixels and are not counted.
void GetHistBuf(THistCount* hist, const CImageTile<CImage32, 128, TBpp32, TBpp32>* img);
// Pixels of missing tiles count as value 0.
void GetHistBuf(THistCount* hist, const CImageTile<CImage8, 128, TBpp8, TBpp8>* img);
void GetHistBuf(THistCount* r, THistCount* g, THistCount* b,
                const CImageTile<CImage32, 128, TBpp32, TBpp32>* img);

// Clears all (only all), then counts every pixel whatever its alpha into all (three
// increments) and into r, g and b. mean receives the average of (R + G + B) / 3 over
// the image, 0..255; 0 for an image without pixels.
void GetHistogramAll(const CImage32* img, THistCount* all, THistCount* r, THistCount* g, THistCount* b,
                     double* mean);

// Fills img with white and draws hist as bars of color across the whole width, the
// tallest scale times the image height; columns of bins below lo or above hi are
// shaded grey.
void DrawHistogram(const THistCount* hist, CImage32* img, double scale, TBpp32 color, int lo, int hi);
// Fills img with dark grey and adds red, green and blue bars, so overlaps mix.
void DrawHistogram(const THistCount* r, const THistCount* g, const THistCount* b, CImage32* img,
                   double scale, int lo, int hi);
// One column per bin of a count-bin histogram, over the image as it is. mode 1 scales
// the tallest bin to 0.8 of the height, mode 0 the average bin to half of it; any
// other mode marks only the bottom row of each non-empty bin.
void DrawHistogram(const THistCount* hist, int count, CImage32* img, TBpp32 color, unsigned char alpha,
                   int mode);

}  // namespace sarn
