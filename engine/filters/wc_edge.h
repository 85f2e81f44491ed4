#pragma once
// The watercolour edge of 32-bit layers and the soft dilation it uses. The edge mask
// marks the rim of painted areas, found from the alpha channel; the dilation widens
// and softens it; applying it darkens and saturates the picture along the rim, so
// painted areas look like dried watercolour.
//
// For one layer: clear the edge mask; GetWcEdge (picture, mask, rect widened by the
// edge width + 1, 16); for a width w of 2 or more ExtendBlur8 (mask, w - 1, true,
// same rect); copy the picture into the display image; ApplyWcEdge (mask, display
// image, kind, strength, rect).
//
// A rectangle, where one is taken, selects the tiles it touches (aligned outward to
// whole tiles) and the pixels inside it; null means the whole image.

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"

namespace sarn {

// table[i] = (int)(pow(i / 255, 2.5) * 255): weak alpha differences fade out,
// strong ones stay.
void MakeWcEdgeTable(int* table);

// The edge strength at (x, y): 0 outside the picture, on a missing tile or where
// alpha is 0; else from r = |left - right| + |up - down| of the neighbours' alphas,
// plus 255 when one of them is transparent (the outer rim is always strong), the
// table entry of min(r, 255). An r of 0 gives 0.
int DetectWcEdge(const CImageTile32* picture, int x, int y, const int* table);
// The same for a pixel at (x, y) of a 128 x 128 tile, 1 <= x, y <= 126, reading the
// neighbours from the tile itself.
int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* table);

// Stores the edge strengths above the threshold into the mask (allocating its tiles
// as needed); weaker ones are not written.
void GetWcEdge(const CImageTile32* picture, CImageTile8* edge, const NRECT* rect, int threshold);

// Saturates and darkens the picture where the mask is non-zero. Kind 0 darkens by
// black at a tenth of the edge strength, kind 1 at a third, other kinds not at all;
// strength (0..255, clamped) scales the effect. Alpha is kept.
void ApplyWcEdge(const CImageTile8* edge, CImageTile32* picture, int kind, int strength, const NRECT* rect);
// One tile of ApplyWcEdge: edgeTile is the 128 x 128 mask tile whose top-left pixel
// is (tileX, tileY) of the picture; only pixels in [x0, x1) x [y0, y1) change, and
// nothing does where the picture has no tile.
void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* picture, int tileX, int tileY, int x0, int y0,
                     int x1, int y1, int kind, int strength);

// Widens the mask by n pixels each way: every pixel takes the largest of its
// neighbours' values within n, weighted (when soft) by a falloff over |dx| and |dy|,
// never less than its own value. False, with the mask unchanged, for n above 10 or
// when the work image cannot be allocated; n of 0 or less spreads nothing.
bool ExtendBlur8(CImageTile8* edge, int n, bool soft, const NRECT* rect);

}  // namespace sarn
