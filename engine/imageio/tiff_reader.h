#pragma once
// Reading uncompressed little-endian TIFF files of one image: 1-bit bilevel, 8-bit
// grey, and 8-bit-per-sample RGB (an alpha sample is kept), into flat images (image
// import) or tiled ones (pages of projects). The pixels may lie in any number of
// strips (RowsPerStrip), and the directory anywhere in the file.
//
// 8- and 1-bit images hold ink: WhiteIsZero values are taken as they are,
// BlackIsZero ones inverted, so a round trip through the writers keeps every value.

#include <string>

#include "engine/imageio/byte_source.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

constexpr int kTiffMaxSide = 32760;

// The file's kind decides which image is filled: *bpp receives 24 (colour, into the
// 32-bit image), 8 or 1, or 0 for a kind that is not decoded. Any image pointer may
// be null; bpp too. *dpi is written only on success and only when the file states a
// resolution in inches or centimetres (the later of XResolution and YResolution
// wins), so callers preset it.
//
// False, with no image touched, for a file that is missing, big-endian, compressed,
// planar, of a kind not decoded, damaged or short (every strip is checked against
// the file's length first), larger than 32760 a side, or whose kind's image is null;
// false also when the image cannot be allocated. progress may be null; it cannot
// cancel.
bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bpp, const std::u16string& path,
              ProgressCallback progress);
bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bpp,
              const std::u16string& path, ProgressCallback progress);
// The same over bytes already open.
bool OpenTiff(CImage32* image32, CImage8* image8, CImage1* image1, int* dpi, int* bpp, const CByteSource& src,
              ProgressCallback progress);
bool OpenTiff(CImageTile32* image32, CImageTile8* image8, CImageTile1* image1, int* dpi, int* bpp,
              const CByteSource& src, ProgressCallback progress);

// Any kind into one 32-bit image, for loading by extension: 8-bit files show as
// grey, 1-bit files as black on white. dpi may be null.
bool LoadTiff32(CImage32* image, const std::u16string& path, int* dpi);

}  // namespace sarn
