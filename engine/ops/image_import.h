#pragma once
// Files brought into an open document: a native single-file document adds its
// layers, an image file becomes a new layer of its depth at the copy position.
// Unreadable or unsupported files add nothing and say nothing.

#include <string>

#include "engine/document/form_update_flag.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

class CMangaEvent;

// Reads an image by the lower-case extension of its path into the image of its
// depth: *depth 8 for a greyscale PNG (ink density 255 - grey), 32 for every other
// PNG; 0 and false when nothing was read. The other image formats are not read by
// this build yet; ".psd" is never imported this way.
bool OpenImage(const std::u16string& path, CImage32& image32, CImage8& image8, CImage1& image1, int* depth);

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
