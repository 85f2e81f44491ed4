#pragma once
// The program's own readers of Windows bitmap files: uncompressed 1-, 8- and 24-bit
// files (information header of 40 bytes or longer), into flat images (image import,
// brush textures) or tiled ones (pages of projects). Rows run bottom-up, or top-down
// when the height is negative; the pixels start at bfOffBits.
//
// 8- and 1-bit images hold ink, not brightness: a grey g becomes 255 - g, and the
// darker colour of a 1-bit file becomes the set pixel. Sizes are checked against
// 1..32760 a side and the file's length before anything is allocated: a short,
// damaged or unsupported file gives false, and the image may then have been resized
// but holds nothing to use. Progress is reported once a row; it cannot cancel.
//
// Each reader sets *dpi to 96 first and, once the headers are read, to the file's
// horizontal resolution (pixels per metre, rounded).

#include <string>

#include "engine/imageio/byte_source.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// True for a file the readers below take. *bits receives the bit count and
// *compressed whether the file is compressed as soon as "BM" matched, even when the
// file is then refused; *colourPalette whether an 8-bit file's table holds a colour
// that is not grey (false for greys and other depths). Any pointer may be null.
bool CheckBitmapHeader(const std::u16string& path, int* bits, bool* compressed, bool* colourPalette);

// 24 bits into opaque colour.
bool OpenBitmap24(CImage32& image, const std::u16string& path, int* dpi, ProgressCallback progress);
bool OpenBitmap24(CImageTile32& image, const std::u16string& path, int* dpi, ProgressCallback progress);
// 8 bits through a colour table into opaque colour.
bool OpenBitmap8Color(CImage32& image, const std::u16string& path, int* dpi, ProgressCallback progress);
bool OpenBitmap8Color(CImageTile32& image, const std::u16string& path, int* dpi, ProgressCallback progress);
// 8 bits as ink: 255 - (R + G + B) / 3 of the entry.
bool OpenBitmap8(CImage8& image, const std::u16string& path, int* dpi, ProgressCallback progress);
bool OpenBitmap8(CImageTile8& image, const std::u16string& path, int* dpi, ProgressCallback progress);
// 1 bit: the darker table colour is the set pixel (index 1 when both are as dark).
bool OpenBitmap1(CImage1& image, const std::u16string& path, int* dpi, ProgressCallback progress);
bool OpenBitmap1(CImageTile1& image, const std::u16string& path, int* dpi, ProgressCallback progress);

// The same check and readers over bytes already open (in memory, for one).
bool CheckBitmapHeader(const CByteSource& src, int* bits, bool* compressed, bool* colourPalette);
bool OpenBitmap24(CImage32& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap24(CImageTile32& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap8Color(CImage32& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap8Color(CImageTile32& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap8(CImage8& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap8(CImageTile8& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap1(CImage1& image, const CByteSource& src, int* dpi, ProgressCallback progress);
bool OpenBitmap1(CImageTile1& image, const CByteSource& src, int* dpi, ProgressCallback progress);

}  // namespace sarn
