#pragma once
// The object tool's rubber band on a vector layer: selects the objects with an
// anchor inside the band (client pixels); a band that catches none selects the
// object under its corner, or else the object whose anchor lies nearest its centre.
// A selection change records no undo step.

#include "engine/document/form_update_flag.h"

namespace sarn {

class CMangaEvent;

// mode 0 replaces the selection, 1 adds to it, 2 toggles. Answers fuObjectView |
// fuCanvasView when the layer was a vector layer with objects, else 0.
TFormUpdateFlag EventPathRect(CMangaEvent* event, int x, int y, int w, int h, int mode);

}  // namespace sarn
