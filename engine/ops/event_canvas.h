#pragma once
// The Edit menu's commands on the whole canvas or on the whole selected area of the
// active layer: trimming to the selection, rotating and flipping the document,
// flattening without the text layers, deleting the draft layers, filling, bordering
// and clearing the selection. Results are refresh flags (TFormUpdateFlag).

#include "engine/document/form_update_flag.h"
#include "engine/raster/pixel.h"
#include "engine/util/progress.h"

namespace sarn {

class CMangaEvent;

// Cuts the canvas to the exact bounds of the selected pixels. A selection without a
// selected pixel changes nothing (0); the caller records its "Trimming" step only
// when CanTrim says so.
TFormUpdateFlag EventTrim(CMangaEvent* event, ProgressCallback progress);
bool CanTrim(CMangaEvent* event);
// type: 0 quarter right, 1 quarter left, 2 mirror, 3 upside down, 4 half turn.
TFormUpdateFlag EventRotate(CMangaEvent* event, int type);
TFormUpdateFlag EventMergeWithoutTextLayer(CMangaEvent* event);
// Removes every draft layer (and every layer inside a draft folder); refused (0, no
// record) when no layer would survive.
TFormUpdateFlag EventDraftDelete(CMangaEvent* event);
// Some layer is a draft and some layer would survive its deletion.
bool CanDraftDelete(CMangaEvent* event);
TFormUpdateFlag EventFillSelect(CMangaEvent* event, TBpp32 color);
TFormUpdateFlag EventFillSelect(CMangaEvent* event);
// mode 0 inside, 1 outside, 2 across the selection's edge; width in pixels.
TFormUpdateFlag EventFillSelectBorder(CMangaEvent* event, TBpp32 color, int mode, int width,
                                      ProgressCallback progress);
TFormUpdateFlag EventClearSelect(CMangaEvent* event);

}  // namespace sarn
