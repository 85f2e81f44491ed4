// Feeds arbitrary bytes to the tile-blob reader, and to the row-blob reader that
// shares its callers. The first four bytes choose the image: depth (0 1-bit, 1 8-bit,
// 2 32-bit), tile columns and rows (1 to 8 each, so that the grid is small enough to
// reach from the blob) and a width trim; the rest is the blob.

#include <cstddef>
#include <cstdint>

#include "engine/files/row_blob.h"
#include "engine/files/tile_blob.h"
#include "engine/raster/image_tile.h"

namespace {

template <class TTile>
void Run(int width, int height, const uint8_t* blob, int length) {
  TTile tiles;
  if (tiles.Resize(width, height)) sarn::ExtractPackedTile2(&tiles, blob, length);
  TTile rows;
  if (rows.Resize(width, height)) sarn::ExtractPackedTile(&rows, blob, length);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4 || size > (1u << 24)) return 0;
  const int cols = 1 + (data[1] & 7);
  const int rows = 1 + (data[2] & 7);
  const int width = cols * 128 - (data[3] & 127);
  const int height = rows * 128 - (data[3] >> 1);
  const uint8_t* blob = data + 4;
  const int length = static_cast<int>(size - 4);
  switch (data[0] % 3) {
    case 0: Run<sarn::CImageTile1>(width, height, blob, length); break;
    case 1: Run<sarn::CImageTile8>(width, height, blob, length); break;
    default: Run<sarn::CImageTile32>(width, height, blob, length); break;
  }
  return 0;
}
