#pragma once
// Files brought into an open document: a native single-file document adds its
// layers, an image file becomes a new layer of its depth at the copy position.
// Unreadable or unsupported files add nothing and say nothing; neither do files
// whose pixels memory cannot hold (a CMemoryWatch tells the caller), and the
// document and its history stay as they were.

#include <string>

#include "engine/document/form_update_flag.h"
#include "engine/ops/open_image.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

class CMangaEvent;

// The image as a new layer ("Add 1bpp Image", "Add 8bpp Image", "Add 32bpp Image");
// 0x9A0, or 0 when nothing was added.
TFormUpdateFlag AddImage(CMangaEvent* event, const std::u16string& path);

// The layers of a ".vyp" document appended above the document's own under the one
// undo step "Import Layers"; a file that does not open adds nothing and records
// nothing. 0x9A0 or 0.
TFormUpdateFlag ImportLayers(CMangaEvent* event, const std::u16string& path);

// ".vyp" through ImportLayers, anything else through AddImage.
TFormUpdateFlag AddLayerFile(CMangaEvent* event, const std::u16string& path);

}  // namespace sarn
