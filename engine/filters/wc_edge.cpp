/*
 * Builds the watercolour rim of a 32-bit tiled layer in three stages over 128-pixel tiles.
 * GetWcEdge reads each pixel's alpha and its four neighbours' alphas and writes a strength into an
 * 8-bit mask. ExtendBlur8 widens that mask in two separable passes: across into a scratch image,
 * then down back into the mask, each pass only raising values. ApplyWcEdge walks the mask's tiles
 * and recolours the matching picture pixels. Each stage first clips its rectangle with MakeWalk,
 * so every loop runs over half-open ranges inside the images.
 */
#include "engine/filters/wc_edge.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/raster/color_model.h"
#include "engine/raster/pixel.h"

namespace sarn {
namespace {

// The fast detector and all direct tile indexing below assume every tile is kTile pixels square,
// with a row stride of kTile.
constexpr int kTile = 128;

// Falloff of the soft dilation by distance 0..n, for n = 1..10.
constexpr uint8_t kFalloff[10][11] = {
    {255, 128},
    {255, 255, 127},
    {255, 255, 170, 85},
    {255, 255, 255, 170, 85},
    {255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 189, 126, 63},
    {255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 204, 153, 102, 51},
    {255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
    {255, 255, 255, 255, 255, 255, 210, 168, 126, 84, 42},
};
// Equals the number of rows in kFalloff. ExtendBlur8 rejects a larger n before it picks row n - 1,
// and each row has n + 1 entries, one for each |d| from 0 to n.
constexpr int kMaxExtend = 10;

// The tiles and pixels an operation visits: the pixels of the rectangle (or of the
// whole image) inside the image, and the tiles that hold them. Half-open ranges.
struct TWalk {
  int tx0 = 0, ty0 = 0, tx1 = 0, ty1 = 0;
  int px0 = 0, py0 = 0, px1 = 0, py1 = 0;
};

// Clips in 64-bit so that Right() and Bottom() near the int limit cannot overflow. Example: a rect
// with x -10 and width 300 on a 200-wide image gives px0 0, px1 200, tx0 0 and tx1 199 / 128 + 1 =
// 2.
bool MakeWalk(int width, int height, const NRECT* rect, TWalk* w) {
  int64_t x0 = 0, y0 = 0, x1 = width, y1 = height;
  if (rect) {
    x0 = std::max<int64_t>(rect->x, 0);
    y0 = std::max<int64_t>(rect->y, 0);
    x1 = std::min<int64_t>(rect->Right(), width);
    y1 = std::min<int64_t>(rect->Bottom(), height);
  }
  if (x0 >= x1 || y0 >= y1) return false;
  w->px0 = static_cast<int>(x0);
  w->py0 = static_cast<int>(y0);
  w->px1 = static_cast<int>(x1);
  w->py1 = static_cast<int>(y1);
  w->tx0 = w->px0 / kTile;
  w->ty0 = w->py0 / kTile;
  w->tx1 = (w->px1 - 1) / kTile + 1;
  w->ty1 = (w->py1 - 1) / kTile + 1;
  return true;
}

int Alpha(const CImageTile32* p, int x, int y) { return p->PixelGet(x, y).a; }

// Example: l 255, r 0 and u = d = 255 give s 255, plus 255 for the transparent neighbour, which
// clamps to table[255]. For l 200, r 100 and u = d = 150, s is 100, and table[100] from
// MakeWcEdgeTable is 24, so a soft interior gradient barely registers.
int EdgeFromAlphas(int l, int r, int u, int d, const int* table) {
  int s = std::abs(l - r) + std::abs(u - d);
  if (s == 0) return 0;
  if (l == 0 || r == 0 || u == 0 || d == 0) s += 255;
  return table[std::min(s, 255)];
}

// Raises the pixel to v (v > 0), creating its tile when needed.
void StoreMax(CImageTile8* img, int x, int y, uint8_t v) {
  if (static_cast<unsigned>(x) >= static_cast<unsigned>(img->Width()) ||
      static_cast<unsigned>(y) >= static_cast<unsigned>(img->Height())) {
    return;
  }
  unsigned char* bits = img->TileBits(x / kTile, y / kTile);
  if (!bits) {
    if (!img->TileAlloc(x / kTile, y / kTile)) return;
    bits = img->TileBits(x / kTile, y / kTile);
    if (!bits) return;
  }
  unsigned char& p = bits[(y % kTile) * kTile + (x % kTile)];
  // Keeping the larger value makes overlapping spreads from different source pixels combine as a
  // maximum, whatever the order they are visited in.
  if (v > p) p = v;
}

// Hard mode returns the source value at every distance, a plain box dilation. Soft mode scales it
// by the falloff entry for |d| and integer-divides by 255; the product is at most 255 * 255, which
// fits in int.
uint8_t Spread(uint8_t u, int d, bool soft, const uint8_t* table) {
  if (!soft) return u;
  return static_cast<uint8_t>(table[d < 0 ? -d : d] * u / 255);
}

}  // namespace

void MakeWcEdgeTable(int* table) {
  for (int i = 0; i < 256; ++i) table[i] = static_cast<int>(std::pow(i / 255.0, 2.5) * 255.0);
}

int DetectWcEdge(const CImageTile32* picture, int x, int y, const int* table) {
  // Zero-alpha pixels never get an edge, so the rim lies on the painted side of the boundary.
  if (!picture || Alpha(picture, x, y) == 0) return 0;
  return EdgeFromAlphas(Alpha(picture, x - 1, y), Alpha(picture, x + 1, y), Alpha(picture, x, y - 1),
                        Alpha(picture, x, y + 1), table);
}

int DetectWcEdgeFast(const CImage32* tile, int x, int y, const int* table) {
  // Neighbours are read at offsets of plus or minus 1 and plus or minus kTile in the tile's own
  // buffer, which is why callers restrict x and y to 1..126.
  const TBpp32* p = tile->pixels + y * kTile + x;
  if (p->a == 0) return 0;
  return EdgeFromAlphas(p[-1].a, p[1].a, p[-kTile].a, p[kTile].a, table);
}

void GetWcEdge(const CImageTile32* picture, CImageTile8* edge, const NRECT* rect, int threshold) {
  if (!picture || !edge) return;
  TWalk w;
  if (!MakeWalk(picture->Width(), picture->Height(), rect, &w)) return;
  int table[256];
  MakeWcEdgeTable(table);
  for (int ty = w.ty0; ty < w.ty1; ++ty) {
    for (int tx = w.tx0; tx < w.tx1; ++tx) {
      const CImage32* tile = picture->TileGet(tx, ty);
      // Missing tiles and tiles that are not kTile square are skipped, because the fast path
      // indexes with a fixed kTile stride.
      if (!tile || tile->width != kTile || tile->height != kTile) continue;
      const int x0 = std::max(w.px0, tx * kTile), x1 = std::min(w.px1, tx * kTile + kTile);
      const int y0 = std::max(w.py0, ty * kTile), y1 = std::min(w.py1, ty * kTile + kTile);
      for (int y = y0; y < y1; ++y) {
        const int ly = y - ty * kTile;
        const bool innerRow = ly >= 1 && ly <= kTile - 2;
        for (int x = x0; x < x1; ++x) {
          const int lx = x - tx * kTile;
          // Only the tile's border pixels need neighbours from other tiles.
          const int c = innerRow && lx >= 1 && lx <= kTile - 2 ? DetectWcEdgeFast(tile, lx, ly, table)
                                                               : DetectWcEdge(picture, x, y, table);
          // Mask pixels at or below the threshold are left as they were rather than cleared, which
          // is why the mask is cleared before this call.
          if (c > threshold) edge->PixelSet(x, y, TBpp8(static_cast<uint8_t>(std::min(c, 255))));
        }
      }
    }
  }
}

void ApplyWcEdgeTile(const CImage8* edgeTile, CImageTile32* picture, int tileX, int tileY, int x0, int y0,
                     int x1, int y1, int kind, int strength) {
  if (!edgeTile || !picture || !edgeTile->pixels) return;
  if (edgeTile->width != kTile || edgeTile->height != kTile) return;
  if (tileX < 0 || tileY < 0 || tileX % kTile != 0 || tileY % kTile != 0) return;
  unsigned char* bits = picture->TileBits(tileX / kTile, tileY / kTile);
  if (!bits) return;
  strength = std::clamp(strength, 0, 255);
  x0 = std::max(x0, tileX);
  y0 = std::max(y0, tileY);
  // The range is cut to this one tile and to the picture, so every write below stays inside the
  // single tile buffer.
  x1 = std::min({x1, tileX + kTile, picture->Width()});
  y1 = std::min({y1, tileY + kTile, picture->Height()});
  const TBpp32 black(0, 0, 0, 255);
  auto* pixels = reinterpret_cast<TBpp32*>(bits);
  for (int y = y0; y < y1; ++y) {
    const int ly = y - tileY;
    for (int x = x0; x < x1; ++x) {
      const int lx = x - tileX;
      const int a = edgeTile->pixels[ly * kTile + lx].v;
      if (a == 0) continue;
      // Strength scales the mask value, and 255 uses it unchanged. Example: strength 128 with mask
      // 200 gives c of about 100.
      const int c = strength == 255 ? a : Div255(strength * a);
      TBpp32 p = pixels[ly * kTile + lx];
      double h = 0.0, s = 0.0, v = 0.0;
      RGB2HSV(p, &h, &s, &v);
      // Saturation rises only when the hue is non-negative, by at most 0.25 at c 255. Otherwise
      // only the darkening step can change the pixel.
      if (h >= 0.0) {
        s = std::min(1.0, s + c / 255.0 * 0.25);
        HSV2RGB(h, s, v, &p);
      }
      // Example: c 200 gives opacity 66 for kind 1 and 20 for kind 0. A c below 3 for kind 1, or
      // below 10 for kind 0, gives 0 and skips the blend.
      const int opacity = kind == 1 ? c / 3 : kind == 0 ? c / 10 : 0;
      if (opacity > 0) PixelSet(&p, &black, static_cast<uint8_t>(opacity));
      pixels[ly * kTile + lx] = p;
    }
  }
}

void ApplyWcEdge(const CImageTile8* edge, CImageTile32* picture, int kind, int strength, const NRECT* rect) {
  if (!edge || !picture) return;
  TWalk w;
  // The walk uses the smaller size on each axis, so it visits no pixel that either image lacks.
  if (!MakeWalk(std::min(edge->Width(), picture->Width()), std::min(edge->Height(), picture->Height()), rect,
                &w)) {
    return;
  }
  for (int ty = w.ty0; ty < w.ty1; ++ty) {
    for (int tx = w.tx0; tx < w.tx1; ++tx) {
      const CImage8* tile = edge->TileGet(tx, ty);
      if (!tile) continue;
      ApplyWcEdgeTile(tile, picture, tx * kTile, ty * kTile, w.px0, w.py0, w.px1, w.py1, kind, strength);
    }
  }
}

bool ExtendBlur8(CImageTile8* edge, int n, bool soft, const NRECT* rect) {
  if (!edge || n > kMaxExtend) return false;
  if (n <= 0) return true;  // a pixel's own value is all it can spread to itself
  TWalk w;
  if (!MakeWalk(edge->Width(), edge->Height(), rect, &w)) return true;
  const uint8_t* table = kFalloff[n - 1];
  CImageTile8 work;
  // The scratch image holds the horizontal result. It starts with no tiles, so StoreMax allocates
  // tiles only where spreading lands.
  if (!work.Resize(edge->Width(), edge->Height())) return false;

  // Across: rows inside the rectangle, every pixel of those rows in the tiles.
  for (int ty = w.ty0; ty < w.ty1; ++ty) {
    for (int tx = w.tx0; tx < w.tx1; ++tx) {
      const unsigned char* bits = edge->TileBits(tx, ty);
      if (!bits) continue;
      const int y0 = std::max(w.py0, ty * kTile), y1 = std::min(w.py1, ty * kTile + kTile);
      const int xEnd = std::min(kTile, edge->Width() - tx * kTile);
      for (int y = y0; y < y1; ++y) {
        const unsigned char* row = bits + (y - ty * kTile) * kTile;
        // The whole tile row is read, not only the rectangle's columns, so pixels just left or
        // right of the rectangle still spread into it.
        for (int lx = 0; lx < xEnd; ++lx) {
          const uint8_t u = row[lx];
          if (u == 0) continue;
          const int x = tx * kTile + lx;
          for (int d = -n; d <= n; ++d) {
            const uint8_t ch = Spread(u, d, soft, table);
            if (ch > 0) StoreMax(&work, x + d, y, ch);
          }
        }
      }
    }
  }

  // Down: columns inside the rectangle, every row of the work tiles, back into the
  // mask keeping the larger value.
  for (int ty = w.ty0; ty < w.ty1; ++ty) {
    for (int tx = w.tx0; tx < w.tx1; ++tx) {
      const unsigned char* bits = work.TileBits(tx, ty);
      if (!bits) continue;
      const int x0 = std::max(w.px0, tx * kTile), x1 = std::min(w.px1, tx * kTile + kTile);
      const int yEnd = std::min(kTile, edge->Height() - ty * kTile);
      // Every row of the work tile is scanned. Only rows written by the first pass hold non-zero
      // values; the rest fall to the u == 0 test.
      for (int ly = 0; ly < yEnd; ++ly) {
        const unsigned char* row = bits + ly * kTile;
        const int y = ty * kTile + ly;
        for (int x = x0; x < x1; ++x) {
          const uint8_t u = row[x - tx * kTile];
          if (u == 0) continue;
          for (int d = -n; d <= n; ++d) {
            const uint8_t ch = Spread(u, d, soft, table);
            // StoreMax writes back into the mask, so each pixel ends as the larger of its original
            // value and the two-pass spread.
            if (ch > 0) StoreMax(edge, x, y + d, ch);
          }
        }
      }
    }
  }
  return true;
}

}  // namespace sarn
