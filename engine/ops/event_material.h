#pragma once
// The materials of a raster layer (pictures and frame rectangles laid over it) and
// their undoable edits: add, delete, reset, move up and down, merge into the pixels;
// and the bracket every raster filter runs inside: EventFilterBefore records the
// area the filter may change, EventFilterAfter tidies and refreshes it.

#include <string>

#include "engine/raster/image32.h"

namespace sarn {

class CMangaEvent;

// False on a layer that is not 1-, 8- or 32-bit, or when the layer holds the most
// materials it can (nothing recorded then). On 1- and 8-bit layers the picture is
// made grey in place first.
bool EventAddMaterial(CMangaEvent* event, CImage32* image, int x, int y, const std::string& name);
bool EventAddMaterialKoma(CMangaEvent* event, int x, int y, int w, int h, int lineWidth, bool useForeground,
                          const std::string& name);
void EventDeleteMaterial(CMangaEvent* event, const std::string& name);
void EventResetMaterial(CMangaEvent* event, bool resetZoom, bool resetRotation, const std::string& label);
void EventUpperMaterial(CMangaEvent* event, const std::string& label);
void EventLowerMaterial(CMangaEvent* event, const std::string& label);
// False when nothing was merged (also on a locked layer).
bool EventMergeMaterial(CMangaEvent* event, const std::string& label);

void EventFilterBefore(CMangaEvent* event, const std::string& label);
void EventFilterAfter(CMangaEvent* event);

}  // namespace sarn
