#pragma once
// Writing Windows bitmap files from tiled images (page export): 24-bit colour with
// every pixel laid over white, 8-bit grey with the ink inverted into a grey table,
// and 1-bit with ink black and paper white. The 40-byte information header, rows
// bottom-up and padded to 4 bytes, the resolution in pixels per metre. The file is
// replaced only after everything was written (see CImageFileWriter).

#include <string>

#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// True when the file was written whole. False for an empty image, a file that would
// pass the format's 4 GiB limit, or any failure to create or write it. progress may
// be null; it cannot cancel.
bool SaveBitmap24(const CImageTile32& image, const std::u16string& path, int dpi, ProgressCallback progress);
bool SaveBitmap8(const CImageTile8& image, const std::u16string& path, int dpi, ProgressCallback progress);
bool SaveBitmap1(const CImageTile1& image, const std::u16string& path, int dpi, ProgressCallback progress);

}  // namespace sarn
