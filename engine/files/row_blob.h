#pragma once
// The row blob: the rows of a tiled image that cross an allocated tile, uncompressed,
// as overlay bitmaps and object images are stored (the packer then compresses the
// record as a whole). Each entry is a u32 little-endian row number y followed by the
// row's pixels from x = 0 over the width raised to a multiple of 64 pixels; entries
// run in increasing y with no header and no count. The width is not in the blob: the
// reader takes the image's.

#include "engine/raster/image_tile.h"
#include "engine/util/bit_stream.h"

namespace sarn {

// Bytes of one row of a row blob for an image of that width: the width raised to a
// multiple of 64 pixels, times the bytes of a pixel (an eighth of a byte for 1-bit).
template <class TTile>
int RowBlobRowBytes(int width);

// The longest row blob an image of that size has (every row written once): what a
// reader can use of a record that holds one. 0 for an empty size.
template <class TTile>
int64_t RowBlobLimit(int width, int height);

// Appends the row blob of image to stream. False only when the stream cannot grow.
template <class TTile>
bool GetPackedTile(const TTile& image, CBitStream* stream);

// Writes the rows of a row blob of length bytes into image, already sized to the
// width and height the blob was written with; rows outside the image are skipped.
// When the blob ends exactly after a row, tiles left holding nothing are dropped and
// the result is true; a cut-short last entry ends the reading with false.
template <class TTile>
bool ExtractPackedTile(TTile* image, const void* blob, int length);

extern template int RowBlobRowBytes<CImageTile32>(int);
extern template int RowBlobRowBytes<CImageTile8>(int);
extern template int RowBlobRowBytes<CImageTile1>(int);
extern template int64_t RowBlobLimit<CImageTile32>(int, int);
extern template int64_t RowBlobLimit<CImageTile8>(int, int);
extern template int64_t RowBlobLimit<CImageTile1>(int, int);
extern template bool GetPackedTile(const CImageTile32&, CBitStream*);
extern template bool GetPackedTile(const CImageTile8&, CBitStream*);
extern template bool GetPackedTile(const CImageTile1&, CBitStream*);
extern template bool ExtractPackedTile(CImageTile32*, const void*, int);
extern template bool ExtractPackedTile(CImageTile8*, const void*, int);
extern template bool ExtractPackedTile(CImageTile1*, const void*, int);

}  // namespace sarn
