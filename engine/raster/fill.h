#pragma once
// Span fills of one row: Fill over whole pixels by the fill mode of the descriptor,
// FillAA over a span with fractional ends (its mode is not used).

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

void Fill(const CFillInfo<TBpp32>* info, TBpp32* row, int x, int count);
void Fill(const CFillInfo<TBpp8>* info, TBpp8* row, int x, int count);
// Packed bits; x counts bits.
void Fill(const CFillInfo<TBpp1>* info, TBpp1* row, int x, int count);

// The span between x0 and x1 (either order) of a row of width pixels; the end
// pixels get a strength that follows their coverage. 1-bit rows have no partial
// coverage.
void FillAA(const CFillInfo<TBpp32>* info, TBpp32* row, int width, double x0, double x1);
void FillAA(const CFillInfo<TBpp8>* info, TBpp8* row, int width, double x0, double x1);
void FillAA(const CFillInfo<TBpp1>* info, TBpp1* row, int width, double x0, double x1);

}  // namespace sarn
