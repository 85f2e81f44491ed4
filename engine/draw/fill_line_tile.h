#pragma once
// One row of a round dab in a tiled image. The caller sets the row fields of the
// CFillLineInfo (rowDX, rowDY, maskX, maskY) and calls the row function for every
// row y of the dab's clipped box.
//
// Each pixel of the box is decided at 1/8 pixel: pixels wholly inside the disc take
// the dab's weight at once, pixels cut by the rim (every pixel when r <= 3) are
// supersampled, soft-edged dabs read the fade table by squared distance. Then the
// optional mask, max mode, dither and the blend of the pixel type apply.
//
// The destination tiles of the row are created as needed (allocateTiles true); a
// tile that cannot be created ends the row there. The threaded fills pass false:
// their tiles were created beforehand, and creating one from a worker would change
// the tile table under the other workers.

#include "engine/draw/fill_line_info.h"
#include "engine/raster/image_tile.h"

namespace sarn {

void FillLineTile32(CImageTile32* dst, const CImageTile8* mask, CFillLineInfo<TBpp32>& info, int y,
                    bool allocateTiles = true);
void FillLineTile8(CImageTile8* dst, const CImageTile8* mask, CFillLineInfo<TBpp8>& info, int y,
                   bool allocateTiles = true);
void FillLineTile1(CImageTile1* dst, const CImageTile8* mask, CFillLineInfo<TBpp1>& info, int y,
                   bool allocateTiles = true);

// Rows y0 .. y1 - 1 of the dab's clipped box (info.clip), top to bottom, each with its
// row fields set: rowDX = 8 clipX - cx8, rowDY = 8 y - cy8, maskX = clipX +
// maskOffsetX, maskY = y + maskOffsetY.
void FillLineTileRows(CImageTile32* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp32>& info, int y0, int y1, bool allocateTiles);
void FillLineTileRows(CImageTile8* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp8>& info, int y0, int y1, bool allocateTiles);
void FillLineTileRows(CImageTile1* dst, const CImageTile8* mask, int maskOffsetX, int maskOffsetY,
                      CFillLineInfo<TBpp1>& info, int y0, int y1, bool allocateTiles);

// A whole plain hard dab of an 8-bit maximum from its kept shape's block: the pixels
// and tiles FillLineTileRows gives over the dab's whole box, creating tiles, when the
// shape has a block, lies inside the box and its block inside one tile column.
// False, having painted nothing, otherwise.
bool FillHardDabBlock8(CImageTile8* dst, CFillLineInfo<TBpp8>& info);

// A whole plain soft dab onto the destination's alpha from its kept weights' block,
// under the same conditions (and a processor with vector rows for it).
bool FillSoftDabBlock32(CImageTile32* dst, CFillLineInfo<TBpp32>& info);

}  // namespace sarn
