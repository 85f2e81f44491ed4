#pragma once
// Separable Gaussian blur of a 32-bit or 8-bit tiled image inside the filter
// rectangle. Weights are integers (64 at the centre, int(exp(-k^2 / 2 sigma^2) x 64)
// at offset k, kernel radius int(3 sigma)); samples outside the rectangle or the
// image do not count and the others are renormalised, so the edges of the
// rectangle do not darken. On 32-bit images colour is weighted by alpha (transparent
// pixels lend no colour) and alpha is the plain weighted mean.
//
// With a selection mask a neighbour contributes in proportion to its mask value and
// the result fades into the unfiltered pixel by the mask value of the output pixel.
// Results are written with the filters' zero rule: a zero is never stored where no
// tile exists, so a blur over a sparse image stays sparse.
//
// The passes sum whole lines at once on the worker threads (CGaussLine8 for unmasked
// 8-bit passes, GaussPassLines for the others), with the same bytes as the
// sample-by-sample sums; progress is then reported from the calling thread between
// rounds of bands.

#include <cstdint>
#include <vector>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Blurs img in place over info->rect: a horizontal pass into a temporary image of
// the same size (first a copy of img when there is a mask), then a vertical pass
// back into img, then the all-zero tiles inside the rectangle are dropped. A
// sigma that is not finite or below 1/3 leaves the pixels as they are. A null info
// does nothing.
void GaussBlur(const CFilterInfo* info, CImageTile32& img, double sigma);
void GaussBlur(const CFilterInfo* info, CImageTile8& img, double sigma);
inline void GaussBlurAuto(const CFilterInfo* info, CImageTile32& img, double sigma) {
  GaussBlur(info, img, sigma);
}
inline void GaussBlurAuto(const CFilterInfo* info, CImageTile8& img, double sigma) {
  GaussBlur(info, img, sigma);
}

// One pass from src into dst (same depth; they should have the same size). Rows
// whose segment inside the rectangle is all zero are skipped: nothing is written
// for them. Where the output pixel's mask value m is between 0 and 255 the result
// is blended with the unfiltered pixel P by m: on 32-bit images P is src's pixel in
// both passes; on 8-bit images P is src's pixel in the horizontal pass and dst's in
// the vertical one.
void GaussBlurX(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma);
void GaussBlurX(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma);
void GaussBlurY(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma);
void GaussBlurY(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma);
inline void GaussBlurXAuto(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst,
                           double sigma) {
  GaussBlurX(info, src, dst, sigma);
}
inline void GaussBlurXAuto(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  GaussBlurX(info, src, dst, sigma);
}
inline void GaussBlurYAuto(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst,
                           double sigma) {
  GaussBlurY(info, src, dst, sigma);
}
inline void GaussBlurYAuto(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma) {
  GaussBlurY(info, src, dst, sigma);
}

// One pass summed sample by sample in 64 bits. The passes above give the same bytes
// through whole lines on the worker threads (unmasked 8-bit: boxes, CGaussLine8;
// 32-bit and masked 8-bit: GaussPassLines). Kept to check them against, and used
// where the line sums could leave 31 bits.
void GaussBlurPass8Plain(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst, double sigma,
                         bool vertical);
void GaussBlurPass32Plain(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst, double sigma,
                          bool vertical);

// The kernel for sigma: entry k is the weight of offsets +-k, entry 0 is 64. Empty
// radius (one entry) for sigma below 1/3 or not finite. The radius is held to
// maxRadius, beyond which no sample can lie inside the rectangle anyway.
std::vector<int32_t> GaussWeights(double sigma, int maxRadius);

}  // namespace sarn
