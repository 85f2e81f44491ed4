// One input of the canvas through the event hub, watched for memory: a gesture that
// runs out of memory anywhere (a fill's page-sized buffers, a selection's mask, a
// transform, its undo record) ends with "Not enough memory" and the document as it
// was, as the menu commands do.

#include <new>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/memory_rollback.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

void TMDIChild::DispatchGesture(const std::function<int()>& gesture) {
  CMemoryRollback rollback(core.get(), &undoView_, &undo);
  int flags = 0;
  try {
    flags = gesture();
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
    // The hub may have been left half-way through the gesture: back to idle.
    ShortageSafe([this] {
      event.InitStates(false);
      return 0;
    });
  }
  if (!rollback.RolledBack()) {
    Dispatch(flags);
    return;
  }
  view.AddDirty();
  UpdateView();
  Dispatch(flags | fuLayerView | fuNaviResize | fuObjectResize | fuCanvasResize);
  if (!rollback.Watch().Shown()) ShowDialog(Window(), rollback.Watch().Text(), kDialogWarning, kDialogOk);
}

}  // namespace sarn
