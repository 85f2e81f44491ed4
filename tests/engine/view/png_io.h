#pragma once
// Reference pictures of the view tests: 32-bit images as 8-bit RGBA PNG files.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

bool WritePng(const std::string& path, const CImage32& image);
bool ReadPng(const std::string& path, CImage32* image);

}  // namespace sarn
