#pragma once
// The tile blob: the allocated tiles of a tiled image, each compressed on its own,
// as layer pixels are stored in packed record files. All numbers u32 little-endian:
//   tile count, then (when the count is not 0) the tile size 128, then per tile in
//   reading order of the grid: column, row, codec (0 zlib, 1 snappy), length, the
//   compressed raw tile (128 rows of the tile's bytes), zero bytes up to a multiple
//   of 4 from the blob's start.
// An image without tiles is the four bytes of a zero count.

#include "engine/raster/image_tile.h"
#include "engine/util/bit_stream.h"

namespace sarn {

constexpr uint32_t kTileCodecZlib = 0;
constexpr uint32_t kTileCodecSnappy = 1;

// Appends the tile blob of image to stream, with zlib tiles when zlib is true and
// snappy tiles otherwise. Tiles are compressed on the worker pool; the bytes are the
// same as one thread would write. False when a tile could not be compressed (it is
// then written with a length of 0) or the stream cannot grow (the blob would reach
// 2 GiB); a false result must fail the save.
template <class TTile>
bool GetPackedTile2(const TTile& image, CBitStream* stream, bool zlib);

// The longest blob that holds every tile of the image's grid once, each stream as
// long as zlib or snappy can make it: what a reader can use of a record that holds
// one.
template <class TTile>
int64_t PackedTile2Limit(const TTile& image);

// Adds the tiles of a blob of length bytes to an image that already has its size.
// True when every counted tile was placed; bytes after the last one are ignored.
// False, never reading outside the blob, for a cut-short blob, a tile size other
// than 128, a tile outside the grid, an unknown codec, or a tile that does not
// unpack to exactly one raw tile. Every tile whose bytes read stays in the image (a
// tile that does not read is left cleared, or as it was when the blob named it
// before), so a caller can keep what survived of a damaged blob; it must treat the
// image as damaged.
template <class TTile>
bool ExtractPackedTile2(TTile* image, const void* blob, int length);

extern template bool GetPackedTile2(const CImageTile32&, CBitStream*, bool);
extern template bool GetPackedTile2(const CImageTile8&, CBitStream*, bool);
extern template bool GetPackedTile2(const CImageTile1&, CBitStream*, bool);
extern template int64_t PackedTile2Limit(const CImageTile32&);
extern template int64_t PackedTile2Limit(const CImageTile8&);
extern template int64_t PackedTile2Limit(const CImageTile1&);
extern template bool ExtractPackedTile2(CImageTile32*, const void*, int);
extern template bool ExtractPackedTile2(CImageTile8*, const void*, int);
extern template bool ExtractPackedTile2(CImageTile1*, const void*, int);

}  // namespace sarn
