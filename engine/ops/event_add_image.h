#pragma once
// Adding an image as a new layer of its depth above the active layer, its top-left
// corner at a document position, under one undo record. The clipboard's paste and
// the canvas window's image import both end here.

#include <string>

#include "engine/document/form_update_flag.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

class CMangaEvent;

// False (nothing added, no record) without a document, with a full layer table or
// for an empty image. The part of the image beyond the canvas is not kept.
bool EventAddImage(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label);

// The same at the copy position: where the last copy of this document lay, (0, 0)
// when another document made it.
bool EventAddImage(CMangaEvent* event, const CImage32* image, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage8* image, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage1* image, const std::string& label);

}  // namespace sarn
