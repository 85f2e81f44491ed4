#pragma once
// Square dilation and erosion of one 128 x 128 tile of a tiled 8-bit mask, for
// reaches up to one tile (1 <= n <= 128): the tile and its eight neighbours hold
// everything the window can see. Each row of the tile and of the n rows above and
// below it takes its running maximum (minimum) across, then the columns take theirs
// down; both go by doubling spans, whole vectors of bytes at a time. Pixels outside
// the image read 0, and the output holds 0 outside the image.

#include <cstddef>

#include "engine/raster/simd_level.h"

namespace sarn {

// The source tiles, row by row (cols x rows pointers, null for a missing tile), and
// the image size.
struct TMorphSource {
  const unsigned char* const* tiles = nullptr;
  int cols = 0;
  int rows = 0;
  int width = 0;
  int height = 0;
  const unsigned char* Tile(int c, int r) const {
    if (c < 0 || r < 0 || c >= cols || r >= rows) return nullptr;
    return tiles[static_cast<size_t>(r) * cols + c];
  }
};

// Largest reach MorphTile takes.
constexpr int kMorphTileMaxReach = 128;

// Bytes of scratch MorphTile needs for reach n.
size_t MorphTileScratchBytes(int n);

// Writes tile (col, row) of the dilation (dilate) or erosion of src by n into out
// (128 x 128 bytes); true when some byte of it is not 0. scratch holds
// MorphTileScratchBytes(n) bytes.
bool MorphTile(const TMorphSource& src, int col, int row, int n, bool dilate, unsigned char* scratch,
               unsigned char* out);
// The same with the rows of one instruction level; false (nothing written) when the
// processor lacks it.
bool MorphTileAt(TSimdLevel level, const TMorphSource& src, int col, int row, int n, bool dilate,
                 unsigned char* scratch, unsigned char* out, bool* nonZero);
// The same pixel by pixel, straight from the window's definition.
bool MorphTilePlain(const TMorphSource& src, int col, int row, int n, bool dilate, unsigned char* out);

// Whether every byte of a tile is 255.
bool MorphTileFull(const unsigned char* bits);

}  // namespace sarn
