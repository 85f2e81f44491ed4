/*
 * Applies 256-entry lookup tables to pixel channels. Map32 and Map8 do the row work for both flat
 * images and 128-pixel tiles. The TableTransform overloads run them over a whole flat image. The
 * Filter functions build tables from their parameters with the tone table helpers and hand them to
 * FilterTable, which walks the tiles of info's range. With a mask, the mapped value is blended in
 * through PixelSet at the mask's strength.
 */
#include "engine/filters/filter_table.h"

#include <cstring>

#include "engine/filters/filter_walk.h"
#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// w x h pixels at px (row stride in pixels), mask values at mask (its own stride)
// or null.
void Map32(TBpp32* px, int stride, int w, int h, const uint8_t* mask, int maskStride, const uint8_t* tR,
           const uint8_t* tG, const uint8_t* tB) {
  for (int y = 0; y < h; ++y) {
    TBpp32* row = px + static_cast<ptrdiff_t>(y) * stride;
    if (!mask) {
      // Whole words: one load and one store a pixel.
      for (int x = 0; x < w; ++x) {
        uint32_t v;
        std::memcpy(&v, static_cast<const void*>(row + x), 4);
        // Keeps the top byte as alpha and looks up the next three bytes as red, green and blue.
        v = (v & 0xFF000000u) | (uint32_t(tR[(v >> 16) & 255]) << 16) | (uint32_t(tG[(v >> 8) & 255]) << 8) |
            tB[v & 255];
        std::memcpy(static_cast<void*>(row + x), &v, 4);
      }
      continue;
    }
    const uint8_t* m = mask + static_cast<ptrdiff_t>(y) * maskStride;
    for (int x = 0; x < w; ++x) {
      // A zero mask value leaves the pixel untouched without calling PixelSet.
      if (m[x] == 0) continue;
      TBpp32& p = row[x];
      const TBpp32 mapped(tB[p.b], tG[p.g], tR[p.r], p.a);
      PixelSet(&p, &mapped, m[x]);
    }
  }
}

void Map8(uint8_t* px, int stride, int w, int h, const uint8_t* mask, int maskStride, const uint8_t* t) {
  for (int y = 0; y < h; ++y) {
    uint8_t* row = px + static_cast<ptrdiff_t>(y) * stride;
    if (!mask) {
      for (int x = 0; x < w; ++x) row[x] = t[row[x]];
      continue;
    }
    const uint8_t* m = mask + static_cast<ptrdiff_t>(y) * maskStride;
    for (int x = 0; x < w; ++x) {
      const TBpp8 v(t[row[x]]);
      // Here every mask value, zero included, is passed to PixelSet.
      PixelSet(reinterpret_cast<TBpp8*>(row + x), &v, m[x]);
    }
  }
}

}  // namespace

void TableTransform(CImage32* img, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB) {
  if (!img || !img->pixels || !tR || !tG || !tB) return;
  // The image stride is in bytes, so it is divided by 4 to step in 32-bit pixels; the 8-bit calls
  // pass it as is.
  Map32(img->pixels, img->stride / 4, img->width, img->height, nullptr, 0, tR, tG, tB);
}

void TableTransform(CImage32* img, const CImage8* mask, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB) {
  if (!mask) return TableTransform(img, tR, tG, tB);
  if (!img || !img->pixels || !mask->pixels || !tR || !tG || !tB) return;
  // Only the overlap of image and mask is mapped, and the mask keeps its own byte stride.
  Map32(img->pixels, img->stride / 4, std::min(img->width, mask->width), std::min(img->height, mask->height),
        &mask->pixels->v, mask->stride, tR, tG, tB);
}

void TableTransform(CImage8* img, const uint8_t* t) {
  if (!img || !img->pixels || !t) return;
  Map8(&img->pixels->v, img->stride, img->width, img->height, nullptr, 0, t);
}

void TableTransform(CImage8* img, const CImage8* mask, const uint8_t* t) {
  if (!mask) return TableTransform(img, t);
  if (!img || !img->pixels || !mask->pixels || !t) return;
  Map8(&img->pixels->v, img->stride, std::min(img->width, mask->width), std::min(img->height, mask->height),
       &mask->pixels->v, mask->stride, t);
}

void FilterTable(CFilterInfo* info, CImageTile32* img, const uint8_t* tR, const uint8_t* tG, const uint8_t* tB) {
  if (!info || !img || !tR || !tG || !tB) return;
  FilterTileWalk(info, *img, TFilterWalk{}, [&](const TFilterTile& t) {
    // Tile bits and mask rows are 128 pixels apart, and the default walk visits allocated tiles
    // only.
    Map32(reinterpret_cast<TBpp32*>(t.bits), 128, t.w, t.h, t.mask, 128, tR, tG, tB);
  });
}

void FilterTable(CFilterInfo* info, CImageTile8* img, const uint8_t* table) {
  if (!info || !img || !table) return;
  TFilterWalk walk;
  // Missing tiles are allocated because a table may map 0 to a non-zero value; Optimize afterwards
  // drops the tiles that stayed zero.
  walk.visit = TFilterVisit::kAllocate;
  FilterTileWalk(info, *img, walk,
                 [&](const TFilterTile& t) { Map8(t.bits, 128, t.w, t.h, t.mask, 128, table); });
  img->Optimize();
}

void FilterLevel(CFilterInfo* info, CImageTile32* img, const TLevelTableInfo* r, const TLevelTableInfo* g,
                 const TLevelTableInfo* b) {
  // A null record ends the call before any table is built; info and img are checked inside
  // FilterTable.
  if (!r || !g || !b) return;
  uint8_t tR[256], tG[256], tB[256];
  MakeLevelTable(tR, r);
  MakeLevelTable(tG, g);
  MakeLevelTable(tB, b);
  FilterTable(info, img, tR, tG, tB);
}

// Only the first record builds the table; the other two parameters are unnamed and never read.
void FilterLevel(CFilterInfo* info, CImageTile8* img, const TLevelTableInfo* r, const TLevelTableInfo*,
                 const TLevelTableInfo*) {
  if (!r) return;
  uint8_t t[256];
  MakeLevelTable(t, r);
  FilterTable(info, img, t);
}

// One table serves all three channels.
void FilterPoster(CFilterInfo* info, CImageTile32* img, int n) {
  uint8_t t[256];
  MakePosterTable(t, n);
  FilterTable(info, img, t, t, t);
}

void FilterPoster(CFilterInfo* info, CImageTile8* img, int n) {
  uint8_t t[256];
  MakePosterTable(t, n);
  FilterTable(info, img, t);
}

// Each channel gets its own gain table.
void FilterMul(CFilterInfo* info, CImageTile32* img, int r, int g, int b) {
  uint8_t tR[256], tG[256], tB[256];
  MakeMulTable(tR, r);
  MakeMulTable(tG, g);
  MakeMulTable(tB, b);
  FilterTable(info, img, tR, tG, tB);
}

// Any null curve ends the call before a table is built.
void FilterCurve(CFilterInfo* info, CImageTile32* img, const double* r, const double* g, const double* b) {
  if (!r || !g || !b) return;
  uint8_t tR[256], tG[256], tB[256];
  MakeCurveTable(tR, r);
  MakeCurveTable(tG, g);
  MakeCurveTable(tB, b);
  FilterTable(info, img, tR, tG, tB);
}

void FilterCurve(CFilterInfo* info, CImageTile8* img, const double* curve) {
  if (!curve) return;
  uint8_t t[256];
  MakeCurveTable(t, curve);
  FilterTable(info, img, t);
}

// t[0] stays 0, so empty pixels and freshly allocated tiles stay zero and can be dropped by
// Optimize; with v = 200, values 1 and 255 both become 200.
void FilterHomogen(CFilterInfo* info, CImageTile8* img, unsigned char v) {
  uint8_t t[256];
  t[0] = 0;
  for (int i = 1; i < 256; ++i) t[i] = v;
  FilterTable(info, img, t);
}

}  // namespace sarn
