/*
 * Remaps 32-bit pixels tile by tile through FilterTileWalk. ArgbSourceValue turns one source code
 * into a channel value, and FilterARGB builds each output pixel from four such codes.
 * FilterExtractingLines turns opaque pixels into black ink whose alpha is the darkness of their
 * levelled colour.
 */
#include "engine/filters/filter_argb.h"

#include "engine/filters/filter_walk.h"
#include "engine/raster/pixel.h"

namespace sarn {

int ArgbSourceValue(const TBpp32& p, int code) {
  switch (code) {
    case kArgbA: return p.a;
    case kArgbR: return p.r;
    case kArgbG: return p.g;
    case kArgbB: return p.b;
    case kArgbInvA: return 255 - p.a;
    case kArgbInvR: return 255 - p.r;
    case kArgbInvG: return 255 - p.g;
    case kArgbInvB: return 255 - p.b;
    case kArgbZero: return 0;
    case kArgbFull: return 255;
    case kArgbMean: return (p.r + p.g + p.b) / 3;
    case kArgbInvMean: return 255 - (p.r + p.g + p.b) / 3;
    default: return 0;
  }
}

void FilterARGB(CFilterInfo* info, CImageTile32* img, int a, int r, int g, int b) {
  if (!info || !img) return;
  TFilterWalk walk;
  // With alpha taken from alpha or zero, a missing tile stays fully transparent and can be
  // skipped; any other alpha code may give empty pixels a visible alpha, so every tile is visited.
  walk.visit = (a == kArgbA || a == kArgbZero) ? TFilterVisit::kAllocated : TFilterVisit::kEvery;
  walk.useMask = false;
  FilterTileWalk(info, *img, walk, [&](const TFilterTile& t) {
    unsigned char* bits = t.bits;
    for (int y = 0; y < t.h; ++y) {
      for (int x = 0; x < t.w; ++x) {
        // A missing tile reads as a default pixel; bits is replaced by what FilterTileStore
        // returns, so later reads use that tile.
        const TBpp32 p = bits ? reinterpret_cast<const TBpp32*>(bits)[y * 128 + x] : TBpp32();
        const TBpp32 out(static_cast<uint8_t>(ArgbSourceValue(p, b)), static_cast<uint8_t>(ArgbSourceValue(p, g)),
                         static_cast<uint8_t>(ArgbSourceValue(p, r)), static_cast<uint8_t>(ArgbSourceValue(p, a)));
        bits = FilterTileStore(*img, t.col, t.row, bits, x, y, out);
      }
    }
  });
}

void FilterExtractingLines(CFilterInfo* info, const TLevelTableInfo* lt, CImageTile32* img) {
  if (!info || !lt || !img) return;
  uint8_t table[256];
  MakeLevelTable(table, lt);
  CFilterInfo quiet = *info;
  // The walk runs on a copy without the callback, so no progress is reported and the caller's info
  // is left alone.
  quiet.callback = nullptr;
  FilterTileWalk(&quiet, *img, TFilterWalk{}, [&](const TFilterTile& t) {
    TBpp32* px = reinterpret_cast<TBpp32*>(t.bits);
    for (int y = 0; y < t.h; ++y) {
      for (int x = 0; x < t.w; ++x) {
        TBpp32& p = px[y * 128 + x];
        if (p.a != 255) continue;
        // The mask selects here; it does not fade.
        if (t.mask && t.mask[y * 128 + x] < 128) continue;
        const TBpp32 mapped(table[p.b], table[p.g], table[p.r], 255);
        // Alpha is the inverse of the levelled luma: a pixel whose luma is 200 gets alpha 55.
        p = TBpp32(0, 0, 0, static_cast<uint8_t>(255 - ARGB2Y(mapped)));
      }
    }
  });
}

}  // namespace sarn
