#pragma once
// Adding an image as a new layer, as the clipboard's paste and the canvas window's
// image import do, with an answer whether a layer was added (the layer stack's
// EventAddImage hands back refresh flags only).

#include <string>

#include "engine/ops/event_layer_stack.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {

class CMangaEvent;

// EventAddImage at (x, y); true when it added a layer (false, and no record, without
// a document or active layer, with a full layer table or for an empty image).
bool EventAddImageAt(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label);
bool EventAddImageAt(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label);
bool EventAddImageAt(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label);

// The same at the copy position: where the last copy of this document lay, (0, 0)
// when another document made it.
bool EventAddImage(CMangaEvent* event, const CImage32* image, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage8* image, const std::string& label);
bool EventAddImage(CMangaEvent* event, const CImage1* image, const std::string& label);

}  // namespace sarn
