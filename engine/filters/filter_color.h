#pragma once
// Colour filters of 32-bit images: hue/saturation/value and hue/lightness/saturation
// shifts and colour balance, on one flat tile and on tiled images (the allocated
// tiles of the filter range; a selection mask fades the change by the normal blend
// at strength m). Alpha is never changed.

#include "engine/filters/filter_info.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Amounts 0 .. 255 toward each of six hues, and how they are laid on: 0 mix,
// 1 add, 2 subtract.
struct TColorBalance {
  int red = 0;
  int yellow = 0;
  int green = 0;
  int cyan = 0;
  int blue = 0;
  int magenta = 0;
  int mode = 0;
};

// Moves c toward the six hues in turn, each at opacity (amount x w) >> 9 where
// w = 128 - |L - 128| and L is c's lightness; black and white (L below 2 or above
// 253) stay as they are.
void ColorBalance(TBpp32& c, const TColorBalance& b);

// Hue turned by dh degrees, saturation and value scaled by sf and vf (held to their
// ranges), in the integer colour model. Greys keep no hue.
void FilterHSV(CImage32* img, double dh, double sf, double vf);
void FilterHSV(CImage32* img, const CImage8* mask, double dh, double sf, double vf);
// The same in the floating hue/lightness/saturation model.
void FilterHLS(CImage32* img, double dh, double lf, double sf);
void FilterHLS(CImage32* img, const CImage8* mask, double dh, double lf, double sf);
// ColorBalance on every pixel that is not fully transparent.
void FilterBalance(CImage32* img, TColorBalance b);
void FilterBalance(CImage32* img, const CImage8* mask, TColorBalance b);

void FilterHSV(CFilterInfo* info, CImageTile32* img, double dh, double sf, double vf);
void FilterHLS(CFilterInfo* info, CImageTile32* img, double dh, double lf, double sf);
void FilterBalance(CFilterInfo* info, CImageTile32* img, TColorBalance b);

}  // namespace sarn
