// The two fills of the active layer the menus and keys reach: the selection with
// the foreground colour, or the pattern fill panel.

#include <QGuiApplication>

#include "app/canvas/mdi_child.h"
#include "app/palettes/palette_links.h"
#include "app/shell/main_form.h"
#include "engine/ops/event_canvas.h"

namespace sarn {

void TMainForm::LayerFill(int kind) {
  TMDIChild* child = AC();
  if (!child || !child->core) return;
  if (kind == 1) {
    // The palette holds the wait cursor itself while it loads the pattern, so the
    // cursor is normal again over the panel.
    Palettes().BrushPropPopupTexture();
    return;
  }
  QGuiApplication::setOverrideCursor(Qt::WaitCursor);
  const int flags = EventFillSelect(&child->event);
  QGuiApplication::restoreOverrideCursor();
  FormUpdate(flags);
}

}  // namespace sarn
