#pragma once
// Fills a rectangle of an image with a two-point gradient: linear from the first
// point to the second, or circular around the first point with the second on its
// rim (see CGradientRamp). An optional 8-bit mask (the selection) limits and weights
// the fill; the progress callback hears of every row and can cancel, leaving the
// rows above drawn.

#include "engine/draw/gradient_ramp.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/raster/rect.h"
#include "engine/util/progress.h"

namespace sarn {

class CDither;

// Draws into image (flat 32-bit, or tiled 32- or 8-bit) over rect; a null rect means
// the whole image. The mask pixel of image pixel (X, Y) is (maskX + X, maskY + Y); 0
// there (also outside the mask or in a missing mask tile) keeps the pixel. The
// colours' own alpha acts; alpha1 and alpha2 are accepted for the callers' sake and
// not read. With protectAlpha only pixels that already have alpha (flat 32-bit) or
// already stored tiles are drawn and no tile is allocated.
//
// False when the two points coincide (nothing drawn) or the callback asked to stop.
// Types outside the three kinds draw nothing and give true; fill values outside the
// two kinds write nothing but still report progress.
//
// Instances: (CImage32, CImage8), (CImageTile32, CImageTile8), (CImageTile8,
// CImageTile8).
template <class D, class M>
bool DrawGrad(D& image, M* mask, const NRECT* rect, int x1, int y1, typename D::PixelType colour1,
              unsigned char alpha1, int x2, int y2, typename D::PixelType colour2, unsigned char alpha2,
              int maskX, int maskY, TGradationType type, TGradationWrap wrap, TGradationFill fill,
              bool protectAlpha, ProgressCallback progress);

// The 1-bit form: the grey value from value1 to value2 becomes dots through dither.
// A pixel is drawn only where the mask value is at least 128. Fill 0 sets each bit
// to the dither's answer (so it can clear dots); fill 1 only adds dots. A zero bit
// never allocates a tile. False as DrawGrad, and also (nothing drawn) without a
// dither.
bool DrawGrad1(CImageTile1& image, CImageTile8* mask, const NRECT* rect, int x1, int y1, unsigned char value1,
               int x2, int y2, unsigned char value2, int maskX, int maskY, TGradationType type,
               TGradationWrap wrap, TGradationFill fill, const CDither* dither, ProgressCallback progress);

extern template bool DrawGrad<CImage32, CImage8>(CImage32&, CImage8*, const NRECT*, int, int, TBpp32, unsigned char,
                                                 int, int, TBpp32, unsigned char, int, int, TGradationType,
                                                 TGradationWrap, TGradationFill, bool, ProgressCallback);
extern template bool DrawGrad<CImageTile32, CImageTile8>(CImageTile32&, CImageTile8*, const NRECT*, int, int, TBpp32,
                                                         unsigned char, int, int, TBpp32, unsigned char, int, int,
                                                         TGradationType, TGradationWrap, TGradationFill, bool,
                                                         ProgressCallback);
extern template bool DrawGrad<CImageTile8, CImageTile8>(CImageTile8&, CImageTile8*, const NRECT*, int, int, TBpp8,
                                                        unsigned char, int, int, TBpp8, unsigned char, int, int,
                                                        TGradationType, TGradationWrap, TGradationFill, bool,
                                                        ProgressCallback);

}  // namespace sarn
