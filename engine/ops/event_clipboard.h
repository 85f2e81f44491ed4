#pragma once
// Copy, copy merged, cut and paste of pixels between the active document and the
// clipboard. Each copy puts one bitmap of the image's depth and our private marker
// on the clipboard and remembers where the copied rectangle lay, so that a paste
// into the same document lands at the same place.

#include "engine/document/form_update_flag.h"
#include "engine/raster/rect.h"
#include "engine/util/show_dialog.h"

namespace sarn {

class CMangaEvent;

// The selected pixels of the active layer (the whole layer without a selection).
void EventCopy(CMangaEvent* event);
// The composite of every layer. While another operation holds the lock the
// clipboard is left as it was.
void EventCopyCombined(CMangaEvent* event);
// Copies the selected pixels and erases them from the layer, under one "Cut" record;
// 0x121, or 0 without a selection, on another layer kind or a locked layer, or when
// the clipboard refused the bitmap (then the layer is untouched).
TFormUpdateFlag EventCut(CMangaEvent* event);
// A bitmap of 1, 8, 16, 24 or 32 bits becomes a new layer: 0x9A0, or 0 when the
// clipboard holds none. A 32-bit bitmap from another program asks "Keep the
// opacity?" (owned by parent); anything but Yes makes it opaque. When memory runs
// out the result is 0 with the document and its history as they were; a
// CMemoryWatch around the call tells that from an empty clipboard.
TFormUpdateFlag EventPaste(CMangaEvent* event, ViewWindow parent);

// The exact bounds of the selected pixels; false when nothing is selected.
bool SelectedRect(CMangaEvent* event, NRECT* rect);

}  // namespace sarn
