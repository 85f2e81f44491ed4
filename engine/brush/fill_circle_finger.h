#pragma once
// The finger's dab: smudges by painting into a disc the pixels that lay around the
// previous dab position. The source of layer pixel (x, y) is the snapshot pixel at
// (x + lastX - int(cx), y + lastY - int(cy)), each coordinate held to the snapshot
// (a missing snapshot tile reads 0). Coverage as the round dabs: at 1/8 pixel, full
// pixels inside the inner circle or with all four corners inside, supersampled rim
// pixels (every pixel when r <= 3), an optional soft edge from the fade table; the
// mask scales the opacity (a mask pixel that is 0, missing or outside skips the
// layer pixel).
//
// On 32-bit layers the colour mixes like an over-composite of the source, while the
// alpha moves linearly toward the source's alpha, so smudging transparency into
// paint makes it transparent; with protectAlpha the layer's alpha stays. Only a
// CCircleInfo with destinationAlpha set writes 32-bit pixels. Rows are read and
// written through the layer's row buffer, so untouched tiles are not allocated.

#include "engine/draw/circle_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// False when r is not in (0, 2000], the centre is absurd, the dab misses the layer,
// or there is no snapshot; true otherwise. Runs on the calling thread.
bool FillCircleFinger32(CImageTile32* layer, const CImageTile8* mask, const CImageTile32* snapshot, int lastX,
                        int lastY, int maskX, int maskY, double cx, double cy, double r,
                        const CCircleInfo<TBpp32>* info, bool protectAlpha);
// The 8-bit form: in max mode pixels already at 255 are skipped; the pixel moves
// toward the source by the opacity, or with dither becomes the source where the
// opacity reaches the dither threshold.
bool FillCircleFinger8(CImageTile8* layer, const CImageTile8* mask, const CImageTile8* snapshot, int lastX,
                       int lastY, int maskX, int maskY, double cx, double cy, double r,
                       const CCircleInfo<TBpp8>* info);

// The 32-bit smudge of one pixel: s at opacity u (0..255) into d.
void FingerMix32(TBpp32* d, const TBpp32& s, int u, bool protectAlpha);

}  // namespace sarn
