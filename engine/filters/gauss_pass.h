#pragma once
// The Gaussian blur passes that go through whole lines at once: every 32-bit pass,
// and the 8-bit passes with a selection mask. The sums, truncations and mask rules
// are those of the sample-by-sample form (GaussBlur's own description); they are
// only ordered so that the compiler can use wide vectors, run line by line on the
// worker threads (one band per tile row or tile column, so a band creates only its
// own tiles), and skip the stretches of a line that no allocated tile reaches.

#include <cstdint>
#include <vector>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// One pass from src into dst over info->rect with kernel w (GaussWeights). False,
// with nothing done, when it does not apply: sums too large for 31 bits, images of
// different sizes, or an 8-bit pass without a mask (CGaussLine8's case).
bool GaussPassLines(const CFilterInfo* info, const CImageTile32& src, CImageTile32& dst,
                    const std::vector<int32_t>& w, bool vertical);
bool GaussPassLines(const CFilterInfo* info, const CImageTile8& src, CImageTile8& dst,
                    const std::vector<int32_t>& w, bool vertical);

}  // namespace sarn
