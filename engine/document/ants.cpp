// The outline is found tile by tile: inside a tile every pixel is compared with its
// left and upper neighbours in the tile's own memory, and the first column and row
// are compared across the tile border. Tile positions away from every allocated
// tile cannot hold an edge and are not visited.

#include "engine/document/ants.h"

namespace sarn {
namespace {

constexpr int kTile = 128;

bool Selected(const CImageTile8* mask, int x, int y) { return mask->PixelGet(x, y).v != 0; }

// Whether the tile exists and holds one value throughout; the value goes to *v.
bool FlatTile(const CImageTile8* mask, int col, int row, bool* allocated, TBpp8* v) {
  const CImage8* tile = mask->TileGet(col, row);
  *allocated = tile != nullptr;
  return tile != nullptr && tile->IsFlat(v);
}

}  // namespace

void CAnts::GetRegion(const CImageTile8* mask) {
  segments.clear();
  if (!mask) return;
  maskWidth = mask->Width();
  maskHeight = mask->Height();
  const NRECT r = mask->AllocatedRect();
  if (r.IsNull()) return;

  const int row0 = r.y / kTile;
  const int row1 = row0 + r.height / kTile + 1;
  const int col0 = r.x / kTile;
  const int col1 = col0 + r.width / kTile + 1;
  for (int i = row0; i <= row1; ++i) {
    for (int j = col0; j <= col1; ++j) {
      bool own = false, left = false, above = false;
      TBpp8 vo, vl, va;
      const bool flatOwn = FlatTile(mask, j, i, &own, &vo);
      const bool flatLeft = FlatTile(mask, j - 1, i, &left, &vl);
      const bool flatAbove = FlatTile(mask, j, i - 1, &above, &va);
      if (!own && !left && !above) continue;
      // Three uniform tiles that agree on being selected or not have no edge on
      // this tile's first column and row nor inside it. Uniform tiles that disagree
      // still have their border edges, so they are scanned.
      if (flatOwn && flatLeft && flatAbove && (vo.v != 0) == (vl.v != 0) && (vo.v != 0) == (va.v != 0)) {
        continue;
      }
      const int X0 = kTile * j;
      const int Y0 = kTile * i;
      if (const unsigned char* bits = mask->TileBits(j, i)) {
        for (int k = 1; k < kTile; ++k) {
          const unsigned char* row = bits + k * kTile;
          const unsigned char* up = row - kTile;
          for (int l = 1; l < kTile; ++l) {
            const bool a = row[l] != 0;
            if (a != (row[l - 1] != 0)) segments.push_back({X0 + l, Y0 + k, true});
            if (a != (up[l] != 0)) segments.push_back({X0 + l, Y0 + k, false});
          }
        }
      }
      for (int y = Y0; y < Y0 + kTile; ++y) {
        const bool s = Selected(mask, X0, y);
        if (s != Selected(mask, X0 - 1, y)) segments.push_back({X0, y, true});
        if (s != Selected(mask, X0, y - 1)) segments.push_back({X0, y, false});
      }
      for (int x = X0 + 1; x < X0 + kTile; ++x) {
        const bool s = Selected(mask, x, Y0);
        if (s != Selected(mask, x - 1, Y0)) segments.push_back({x, Y0, true});
        if (s != Selected(mask, x, Y0 - 1)) segments.push_back({x, Y0, false});
      }
    }
  }

  // The canvas border closes the outline of anything touching it.
  const int W = maskWidth;
  const int H = maskHeight;
  for (int x = 0; x < W; ++x) {
    if (Selected(mask, x, 0)) segments.push_back({x, 0, false});
    if (Selected(mask, x, H - 1)) segments.push_back({x, H, false});
  }
  for (int y = 0; y < H; ++y) {
    if (Selected(mask, 0, y)) segments.push_back({0, y, true});
    if (Selected(mask, W - 1, y)) segments.push_back({W, y, true});
  }
}

void CAnts::GetRegionRect(const CImageTile8* mask, int x, int y, int w, int h) {
  segments.clear();
  if (mask) {
    maskWidth = mask->Width();
    maskHeight = mask->Height();
  }
  if (w <= 0 || h <= 0) return;
  segments.reserve(2 * static_cast<size_t>(w) + 2 * static_cast<size_t>(h));
  for (int i = x; i < x + w; ++i) {
    segments.push_back({i, y, false});
    segments.push_back({i, y + h, false});
  }
  for (int j = y; j < y + h; ++j) {
    segments.push_back({x, j, true});
    segments.push_back({x + w, j, true});
  }
}

}  // namespace sarn
