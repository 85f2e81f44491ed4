#pragma once
// The operations on the layer table and on whole layers: growing and shrinking the
// drawn area of 1- and 8-bit layers, drops and one-step moves in the stack (folder
// aware), duplicating, removing, merging, converting, adding layers and adding an
// image as a layer or an image object. Each records one undo step.

#include <cstdint>
#include <string>

#include "engine/document/form_update_flag.h"
#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// Grows (shrinks) the drawn area of a 1- or 8-bit active layer by n pixels; other
// kinds are only refreshed. Refused while the document-operation lock is held, and
// on a locked layer, as every command here that changes the active layer is.
void EventLayerExtend(CMangaEvent* event, int n, ProgressCallback progress);
void EventLayerShrink(CMangaEvent* event, int n, ProgressCallback progress);

// Sets every drawn (non-zero) pixel of an 8-bit active layer to level, the selection
// scaling the effect; other kinds are only refreshed. Refused while the lock is held.
void EventLayerHomogen(CMangaEvent* event, uint8_t level, ProgressCallback progress);

// The drop of a layer-palette drag: the layer at `from` (a folder with its contents)
// goes to insert position `to` of the table as it is before the move; parent -1
// lets the drop point decide the folder. A folder dropped inside its own block is
// refused. Always answers fuNaviResize | fuCanvasView | fuLayerResize.
TFormUpdateFlag EventLayerInsert(CMangaEvent* event, int to, int from, int parent);
// One step up or down for the active layer, entering and leaving folders on the way.
void EventLayerInsertUpper(CMangaEvent* event);
void EventLayerInsertLower(CMangaEvent* event);

void EventLayerDuplicate(CMangaEvent* event);
void EventLayerRemove(CMangaEvent* event);
void EventLayerMergeDown(CMangaEvent* event);
void EventLayerMergeFolder(CMangaEvent* event);
void EventLayerConvert1(CMangaEvent* event);
void EventLayerConvert8(CMangaEvent* event, bool colorToInk);
void EventLayerConvert32(CMangaEvent* event);
// kind: 0 folder, 1, 8, 32 bits, -1 vector, -2 text.
void EventLayerAdd(CMangaEvent* event, int kind);

// The image becomes a new layer of its depth above the active one, placed at (x, y)
// (the layer grows to hold it), or an image object when a vector layer is active.
int EventAddImage(CMangaEvent* event, const CImage32* image, int x, int y, const std::string& label);
int EventAddImage(CMangaEvent* event, const CImage8* image, int x, int y, const std::string& label);
int EventAddImage(CMangaEvent* event, const CImage1* image, int x, int y, const std::string& label);

}  // namespace sarn
