#pragma once
// The histograms the Levels dialog shows over its arrows: counted from the active
// layer at the first of its levels whose half fits 768 x 768 (a 4000 x 3000 layer
// from mip level 2), and drawn with the part outside the input arrows shaded.

#include <array>

#include "engine/raster/histogram.h"
#include "engine/raster/image32.h"

namespace sarn {

class CMangaLayer;

struct TLevelHistograms {
  // R, G and B of a 32-bit layer in one table (three counts a pixel), or an 8-bit
  // layer's values.
  std::array<THistCount, kHistogramBins> all{};
  std::array<THistCount, kHistogramBins> r{};
  std::array<THistCount, kHistogramBins> g{};
  std::array<THistCount, kHistogramBins> b{};
};

// Counts the layer's pixels into the tables (refreshing the layer's own copy of
// them); every table stays zero for other kinds or without a layer.
void LevelHistograms(CMangaLayer* layer, TLevelHistograms* h);

// choice 0: the combined table in black; otherwise red, green and blue together.
// Bins below trunc(lo) or above trunc(hi + 1) are shaded.
void DrawLevelHistogram(const TLevelHistograms& h, int choice, double lo, double hi, CImage32* image);

}  // namespace sarn
