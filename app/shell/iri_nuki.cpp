/*
 * Resets both tapers for each new stroke and turns them back on only when all four tests on the
 * tool and the brush pass.
 */
#include "app/shell/iri_nuki.h"

#include "engine/brush/brush_info.h"
#include "engine/brush/manga_control.h"
#include "engine/input/manga_tool.h"

namespace sarn {

void UpdateIriNuki(CMangaControl* control, const CMangaTool& tool) {
  // Without a control there is nothing to reset.
  if (!control) return;
  control->taperIn = 0;
  control->taperOut = 0;
  const CBrushInfo* brush = control->BrushNormal();
  if (tool.IsBrushBrush() && brush && brush->type == kBrushPen && brush->iriNuki) {
    control->taperIn = 1;
    control->taperOut = 1;
  }
}

}  // namespace sarn
