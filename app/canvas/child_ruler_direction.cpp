// The canvas window's part in setting up the parallel ruler: the direction is picked
// by moving the pointer from an anchor until the next press (the input hub's ruler
// entry), with the snap palette and the canvas showing the ruler meanwhile.

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/manga_align.h"
#include "engine/input/manga_event_mouse.h"

namespace sarn {

void TMDIChild::StartRulerDirection(int x, int y) {
  CMangaAlign* align = core ? core->align : nullptr;
  if (!align) return;
  align->SetBrush(kAlignBrushPara);
  align->rulerEntry = true;
  align->directionStartX = x;
  align->directionStartY = y;
  CanvasHost().AlignUpdateView();
  if (!core->busy) {
    UpdateView();
    UpdateCaption();
  }
}

void TMDIChild::StartRulerDirection() {
  const double x = event.mouse ? event.mouse->pressImageX : 0.0;
  const double y = event.mouse ? event.mouse->pressImageY : 0.0;
  StartRulerDirection(static_cast<int>(x), static_cast<int>(y));
}

void TMDIChild::StartRulerNone() {
  CMangaAlign* align = core ? core->align : nullptr;
  if (!align) return;
  align->SetBrush(kAlignBrushNone);
  align->rulerEntry = false;
  CanvasHost().AlignUpdateView();
  if (!core->busy) {
    UpdateView();
    UpdateCaption();
  }
}

}  // namespace sarn
