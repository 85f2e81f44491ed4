#pragma once
// Opens any supported image file into a 32-bit image, choosing the reader by the
// file's extension.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

// ext is the extension with its dot, in lower case (callers convert it); an
// extension without a reader gives false. *dpi is set to 600 first; only readers
// of files that state their resolution change it. dpi may be null.
bool LoadImageAuto(CImage32* image, const std::u16string& path, const std::string& ext, int* dpi);

}  // namespace sarn
