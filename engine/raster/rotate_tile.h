#pragma once
// Quarter and half turns and whole-image flips of tiled images, in place. The
// picture is first copied (the turns into work, supplied by the caller, which holds
// the picture as it was before the turn on return; the flips into a temporary of
// their own), then the image is emptied and every stored tile of the copy is
// written back pixel by pixel to its new place. Tiles without storage are skipped
// whole and zeros never create a tile, so sparse layers stay sparse; tiles that end
// up holding only zeros are kept (Optimize drops them). If the copy cannot be made
// the image is left untouched. Progress is reported once per tile row of the copy
// and cannot cancel.
//
// The mappings of the turns are those of the flat turns (rotate.h); MirrorTile
// takes (x, y) to (w - 1 - x, y), UpsideDownTile to (x, h - 1 - y).

#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

void Rot180Tile(CImageTile32& image, CImageTile32& work, ProgressCallback progress);
void Rot180Tile(CImageTile8& image, CImageTile8& work, ProgressCallback progress);
void Rot180Tile(CImageTile1& image, CImageTile1& work, ProgressCallback progress);
void RotLeftTile(CImageTile32& image, CImageTile32& work, ProgressCallback progress);
void RotLeftTile(CImageTile8& image, CImageTile8& work, ProgressCallback progress);
void RotLeftTile(CImageTile1& image, CImageTile1& work, ProgressCallback progress);
void RotRightTile(CImageTile32& image, CImageTile32& work, ProgressCallback progress);
void RotRightTile(CImageTile8& image, CImageTile8& work, ProgressCallback progress);
void RotRightTile(CImageTile1& image, CImageTile1& work, ProgressCallback progress);

void MirrorTile(CImageTile32& image, ProgressCallback progress);
void MirrorTile(CImageTile8& image, ProgressCallback progress);
void MirrorTile(CImageTile1& image, ProgressCallback progress);
void UpsideDownTile(CImageTile32& image, ProgressCallback progress);
void UpsideDownTile(CImageTile8& image, ProgressCallback progress);
void UpsideDownTile(CImageTile1& image, ProgressCallback progress);

// The turn (0 quarter right, 1 quarter left, 4 half) or flip (2 mirror, 3 upside
// down) of image made into out, image left as it is, for a caller that changes
// nothing until every image it turns is whole: false when memory ran out on the way
// (out is then to be dropped) or for an unknown turn.
bool TurnedTile(const CImageTile32& image, int turn, CImageTile32& out);
bool TurnedTile(const CImageTile8& image, int turn, CImageTile8& out);
bool TurnedTile(const CImageTile1& image, int turn, CImageTile1& out);

}  // namespace sarn
