#pragma once
// Writing PNG files: a 1-bit or 8-bit layer as an 8-bit greyscale PNG (ink shows
// dark: an 8-bit value v is grey 255 - v, a set 1-bit pixel is black 0, a clear one
// white 255),
// and 32-bit pixels as RGB (alpha dropped) or RGBA. The file is replaced atomically,
// so a failed write leaves the previous file as it was. A dpi above 0 is stored in
// a pHYs chunk.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/imageio/file_replace.h"
#include "engine/raster/image32.h"
#include "engine/raster/image_tile.h"
#include "engine/util/progress.h"

namespace sarn {

// The encoded file in memory; false when the image is empty or memory runs out.
bool EncodePng8(const CImageTile8& image, int dpi, std::vector<uint8_t>* out);
bool EncodePng1(const CImageTile1& image, int dpi, std::vector<uint8_t>* out);
bool EncodePng32(const CImageTile32& image, bool alpha, int dpi, std::vector<uint8_t>* out);
bool EncodePng32(const CImage32& image, bool alpha, int dpi, std::vector<uint8_t>* out);

// Encodes and replaces the file at path. progress may be null.
bool SavePng8(const std::u16string& path, const CImageTile8& image, ProgressCallback progress, int dpi = 0);
bool SavePng1(const std::u16string& path, const CImageTile1& image, ProgressCallback progress, int dpi = 0);
bool SavePng24(const std::u16string& path, const CImageTile32& image, ProgressCallback progress, int dpi = 0);
bool SavePng32(const std::u16string& path, const CImageTile32& image, ProgressCallback progress, int dpi = 0);
bool SavePng24(const std::u16string& path, const CImage32& image, int dpi = 0);

}  // namespace sarn
