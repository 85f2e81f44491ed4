#pragma once
// The stroke rebuild's compose of a row onto pixels it has just cleared (an empty
// part of the before-stroke copy): what the plain clear-then-blit gives there,
// written at once without clearing and reading the destination first.

#include "engine/raster/blt_info.h"
#include "engine/raster/pixel.h"

namespace sarn {

// Code 28 of a coverage row onto n clear pixels: the colour (opaque black for a
// zero colour) with alpha (v (op + 1)) >> 8 where v is not 0, and 0 elsewhere.
// False, with nothing written, for other codes.
bool ComposeOntoClear(const CBltInfo<TBpp32>* blt, const TBpp8* s, TBpp32* d, int n);
// Code 28 of a 32-bit row at full opacity onto n clear pixels: the source pixel
// where its alpha is not 0, and 0 elsewhere. False, with nothing written, for other
// codes and opacities.
bool ComposeOntoClear(const CBltInfo<TBpp32>* blt, const TBpp32* s, TBpp32* d, int n);

}  // namespace sarn
