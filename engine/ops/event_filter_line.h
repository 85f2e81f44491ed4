#pragma once
// The final road of the effect-line dialogs (concentration lines, flash, speed lines):
// the lines are drawn once more, at full scale, into a fresh document-sized coverage
// mask, which is painted into the active layer with the foreground colour under one
// undo record.

#include <functional>
#include <string>

#include "engine/raster/image_tile.h"
#include "engine/raster/pixel.h"

namespace sarn {

class CMangaEvent;

// draw fills the mask (the document's size). halftoneLpi > 0 paints a 1-bit layer
// through a halftone screen of that many lines per inch. False, with nothing drawn
// or recorded, without a document, on a locked layer or on a layer that is not 1-,
// 8- or 32-bit.
bool EventFilterLine(CMangaEvent* event, const std::string& label, TBpp32 colour, int halftoneLpi,
                     const std::function<void(CImageTile8& mask)>& draw);

}  // namespace sarn
