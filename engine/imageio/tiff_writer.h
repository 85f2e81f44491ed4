#pragma once
// Writing baseline TIFF files from tiled images (page export): little-endian, one
// directory of 11 entries at offset 8, uncompressed, one strip. 24-bit RGB with every
// pixel laid over white; 8-bit and 1-bit ink stored as WhiteIsZero, so the values go
// out unchanged (a set 1-bit pixel is 1, black). The resolution is dpi / 1 per inch.
// The file is replaced only after everything was written (see CImageFileWriter).

#include <string>

#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// Note the order (image, dpi, path). True when the file was written whole; false for
// an empty image, a strip that would pass 4 GiB, or any failure to create or write
// the file. progress may be null; it cannot cancel.
bool SaveTiff24(const CImageTile32& image, int dpi, const std::u16string& path, ProgressCallback progress);
bool SaveTiff8(const CImageTile8& image, int dpi, const std::u16string& path, ProgressCallback progress);
bool SaveTiff1(const CImageTile1& image, int dpi, const std::u16string& path, ProgressCallback progress);

}  // namespace sarn
