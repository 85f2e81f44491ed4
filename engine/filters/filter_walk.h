#pragma once
// The tile walk shared by the filters that change whole tiles (tone tables, colour
// filters, greyscale, channel remap, motion and radial blur), the two divisions by
// 255 the filters use, and the write rule that keeps filtered images sparse.
//
// The walk visits the tile block GetFilterRange gives for the filter rectangle,
// row by row, counting every position for progress. A visited tile is handed over
// whole: every pixel of it inside the image changes, also outside the rectangle.
// The selection mask reaches the per-tile operation as a 128 x 128 block of mask
// values, in one of three ways:
//   - no mask: the block is null;
//   - mask without offset: the mask tile at the same position (a missing mask tile
//     leaves the image tile alone);
//   - mask with an offset: the values gathered pixel by pixel at the offset
//     positions (0 outside the mask or on a missing mask tile); a block that is
//     all zero leaves the tile alone.
// Tiles are independent of one another, so the operations may run on the worker
// pool: each one writes only its own tile, which gives the same bytes as one thread.
// Progress is reported from the calling thread only.

#include <cstdint>
#include <functional>

#include "engine/filters/filter_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

// Rounded division by 255 for 0 <= v <= 65025.
constexpr int FilterDivRound255(int v) { return (v + 1 + ((v + 1) >> 8)) >> 8; }
// Truncated division by 255.
constexpr int FilterDivTrunc255(int v) { return v / 255; }

// One tile position handed to a per-tile operation.
struct TFilterTile {
  int col = 0;
  int row = 0;
  // Image position of the tile's top-left pixel.
  int x0 = 0;
  int y0 = 0;
  // Pixels of the tile that lie inside the image (1 .. 128 each).
  int w = 0;
  int h = 0;
  // The tile's pixels (128 rows of 128 pixels), null for a missing tile when the
  // walk hands those over too.
  unsigned char* bits = nullptr;
  // The mask block (128 rows of 128 values), null without a mask.
  const uint8_t* mask = nullptr;
};

// Which positions of the range a walk hands to the operation.
enum class TFilterVisit {
  // Only allocated tiles.
  kAllocated,
  // Every position inside the tile grid; missing tiles come with null bits and
  // the operation creates them when it has something other than zero to store.
  kEvery,
  // Every position inside the grid, the missing tiles created (zero) first.
  kAllocate,
  // Every position inside the grid for which `near` says yes (the blurs ask
  // whether a source tile lies close by); missing tiles come with null bits.
  kNear,
};

struct TFilterWalk {
  TFilterVisit visit = TFilterVisit::kAllocated;
  // Whether the selection mask is consulted at all (the channel remap ignores it).
  bool useMask = true;
  // For kNear: whether the position (col, row) is handed over.
  std::function<bool(int col, int row)> near;
  // Whether the operations may run on the worker pool.
  bool threaded = true;
};

// Walks img over info->rect and calls op for every position the walk selects.
// A null info or image does nothing.
void FilterTileWalk(const CFilterInfo* info, CImageTile32& img, const TFilterWalk& walk,
                    const std::function<void(const TFilterTile&)>& op);
void FilterTileWalk(const CFilterInfo* info, CImageTile8& img, const TFilterWalk& walk,
                    const std::function<void(const TFilterTile&)>& op);

// Whether the filters may use the worker pool at all (on by default). Off, every
// filter runs on the calling thread; the tests compare the two.
void SetFilterThreads(bool on);
bool FilterThreads();

// The mask values of the 128 x 128 block whose top-left image pixel is (x0, y0),
// looked up at the offset positions, into out (128 x 128). False when all are zero.
bool GatherFilterMask(const CFilterInfo* info, int x0, int y0, uint8_t* out);

// Whether any tile of img in the (2 margin + 1) square around (col, row) exists.
bool AnyTileNear(const CImageTile32& img, int col, int row, int margin);
bool AnyTileNear(const CImageTile8& img, int col, int row, int margin);

// The write rule of the filters: stores v at (x, y) inside the tile (col, row) of img
// (tile coordinates 0 .. 127),
// where bits is that tile's pixels or null when it is missing; a zero is not stored
// where there is no tile, any other value creates the tile first. Returns the tile's
// pixels afterwards (null while it is still missing). Creating a tile touches only
// its own slot, so concurrent operations on distinct tiles may call this.
unsigned char* FilterTileStore(CImageTile32& img, int col, int row, unsigned char* bits, int x, int y, TBpp32 v);
unsigned char* FilterTileStore(CImageTile8& img, int col, int row, unsigned char* bits, int x, int y, TBpp8 v);

}  // namespace sarn
