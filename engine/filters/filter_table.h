#pragma once
// Tone filters through lookup tables: levels, posterize, channel gain, tone curve
// and homogenise, on one flat tile and on tiled images.
//
// The 32-bit filters map red, green and blue through a table each (alpha kept) on
// the allocated tiles of the filter range; a selection mask fades the change by the
// normal blend at strength m. The 8-bit filters also fill the missing tiles of the
// range (a table may map 0 to something else) and drop the tiles that stayed zero
// at the end, over the whole image.

#include <cstdint>

#include "engine/filters/filter_info.h"
#include "engine/filters/tone_table.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// One flat image. Without a mask every pixel is mapped; with one (an 8-bit image
// of the same size) only where m != 0, blended at strength m.
void TableTransform(CImage32* img, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB);
void TableTransform(CImage32* img, const CImage8* mask, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB);
void TableTransform(CImage8* img, const uint8_t* t);
void TableTransform(CImage8* img, const CImage8* mask, const uint8_t* t);

// Tiled images over info->rect.
void FilterTable(CFilterInfo* info, CImageTile32* img, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB);
void FilterTable(CFilterInfo* info, CImageTile8* img, const uint8_t* t);
void FilterLevel(CFilterInfo* info, CImageTile32* img, const TLevelTableInfo* r, const TLevelTableInfo* g,
                 const TLevelTableInfo* b);
// Uses only the first record.
void FilterLevel(CFilterInfo* info, CImageTile8* img, const TLevelTableInfo* r, const TLevelTableInfo* g,
                 const TLevelTableInfo* b);
void FilterPoster(CFilterInfo* info, CImageTile32* img, int n);
void FilterPoster(CFilterInfo* info, CImageTile8* img, int n);
void FilterMul(CFilterInfo* info, CImageTile32* img, int r, int g, int b);
void FilterCurve(CFilterInfo* info, CImageTile32* img, const double* r, const double* g, const double* b);
void FilterCurve(CFilterInfo* info, CImageTile8* img, const double* curve);
// Every non-zero value becomes v.
void FilterHomogen(CFilterInfo* info, CImageTile8* img, unsigned char v);

}  // namespace sarn
