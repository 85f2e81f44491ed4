#pragma once
// Tiled images through the clipboard as device-independent bitmaps, bottom-up and
// uncompressed, with the private block that marks the copy as our own:
//   32-bit: B, G, R, A as stored (the fourth byte carries the straight alpha),
//           behind a version 5 header whose bit-field masks say so;
//   8-bit:  the stored value as the index into an inverted grey table (entry k is
//           grey 255 - k), so other programs see the ink as dark;
//   1-bit:  most significant bit first, a set pixel as 0 (black), a clear one as 1.
// Missing tiles read as 0; row padding is 0. Pasting turns each of these back into
// the pixels that were copied.

#include <cstdint>
#include <vector>

#include "engine/raster/image_tile.h"

namespace sarn {

// The packed bitmap of an image (header, table, rows); empty when it cannot be made.
// A null image gives a 0 x 0 bitmap.
std::vector<uint8_t> GetGlobalHandle32(const CImageTile32* image);
std::vector<uint8_t> GetGlobalHandle8(const CImageTile8* image);
std::vector<uint8_t> GetGlobalHandle1(const CImageTile1* image);

// Empty the clipboard and put the bitmap of the image on it, then our private block
// (kind bitmap, no payload). True when the bitmap was accepted; when it cannot be
// made the clipboard is left as it was.
bool SetClipboard(const CImageTile32* image);
bool SetClipboard(const CImageTile8* image);
bool SetClipboard(const CImageTile1* image);

// Reads the clipboard's bitmap by its bit count: 1 bit into image1, 8 bits into
// image8, 16, 24 or 32 bits into image32 (16 and 24 bits opaque), each resized to the
// bitmap; *bpp receives 1, 8 or 32. True also when the matching image is null. False
// when there is no bitmap, it does not check, it has another bit count, or the image
// cannot take its size.
bool GetClipImage(CImage32* image32, CImage8* image8, CImage1* image1, int* bpp);

}  // namespace sarn
