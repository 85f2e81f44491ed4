#pragma once
// Channel remaps of 32-bit images: each output channel taken from one source code
// of the input pixel, and line extraction (dark lines of an opaque scan kept as
// black ink on transparency).

#include "engine/filters/filter_info.h"
#include "engine/filters/tone_table.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Source codes of FilterARGB, one per output channel.
enum TArgbSource {
  kArgbA = 0,
  kArgbR = 1,
  kArgbG = 2,
  kArgbB = 3,
  kArgbInvA = 4,
  kArgbInvR = 5,
  kArgbInvG = 6,
  kArgbInvB = 7,
  kArgbZero = 8,
  kArgbFull = 9,
  kArgbMean = 10,
  kArgbInvMean = 11,
};

// The value of source code `code` for pixel p (0 for an unknown code).
int ArgbSourceValue(const TBpp32& p, int code);

// Output alpha, red, green and blue from codes a, r, g, b over every tile of the
// filter range; missing tiles too when a is neither kArgbA nor kArgbZero (the alpha
// of an empty pixel can then be other than 0). The selection mask is not consulted.
void FilterARGB(CFilterInfo* info, CImageTile32* img, int a, int r, int g, int b);

// Maps blue, green and red of every opaque pixel through the levels table of lt and
// stores black with alpha 255 - luma; other pixels, and with a mask those whose
// mask value is below 128, stay. No progress is reported.
void FilterExtractingLines(CFilterInfo* info, const TLevelTableInfo* lt, CImageTile32* img);

}  // namespace sarn
