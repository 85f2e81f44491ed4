// One input of the canvas through the event hub, and one command of a window on a
// document, watched for memory: a gesture or command that runs out of memory
// anywhere (a fill's page-sized buffers, a selection's mask, a filter, a transform,
// its undo record) ends with "Not enough memory" and the document as it was.
// std::bad_alloc never goes on into Qt's event loop from here.

#include <QApplication>
#include <QPointer>

#include <cstdio>
#include <exception>
#include <new>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/memory_rollback.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {
namespace {

// Runs fn; a shortage on the way (thrown here, or by a band of a threaded call) is
// noted for the watch instead of leaving. Other exceptions are programming faults;
// they end the command too, rather than the program with the user's pages.
template <class F>
bool RunCaught(F&& fn) {
  try {
    fn();
    return true;
  } catch (const std::bad_alloc&) {
    NoteMemoryShortage();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "command failed: %s\n", e.what());
  }
  return false;
}

}  // namespace

void TMDIChild::WatchMemory(std::optional<CMemoryRollback>& watch) { watch.emplace(core.get(), &undoView_, &undo); }

bool TMDIChild::EndWatch(CMemoryRollback& rollback, int flags) {
  if (!rollback.RolledBack()) return false;
  view.AddDirty();
  UpdateView();
  Dispatch(flags | fuLayerView | fuNaviResize | fuObjectResize | fuCanvasResize);
  if (!rollback.Watch().Shown()) ShowDialog(Window(), rollback.Watch().Text(), kDialogWarning, kDialogOk);
  return true;
}

void TMDIChild::DispatchGestureCall(void* gesture, int (*call)(void*), CMemoryRollback* across) {
  std::optional<CMemoryRollback> own;
  if (!across) {
    WatchMemory(own);
    across = &*own;
  }
  int flags = 0;
  if (!RunCaught([&] { flags = call(gesture); })) {
    // The hub may have been left half-way through the gesture: back to idle.
    RunCaught([this] { event.InitStates(false); });
  }
  if (!EndWatch(*across, flags)) Dispatch(flags);
}

int TMDIChild::StrokeMove(int x, int y) {
  // A stroke that ran short draws no more: what it drew goes at its release.
  if (strokeShort_ && event.mouse->buttonDown) return 0;
  const CMemoryWatch watch;
  int flags = 0;
  if (!RunCaught([&] { flags = event.OnMouseMove(buttonType, x, y, MousePressure()); })) {
    flags = 0;
  }
  // Only a move inside a press is part of a stroke; a hover that runs short has
  // changed nothing and its failure shows at the next command that needs memory.
  if (watch.Short() && pressWatch_) strokeShort_ = true;
  return flags;
}

void RunWatched(TMDIChild* child, const std::function<void()>& command) {
  // The command may close the window or give it another document: the steps are
  // only taken back on the document they were recorded on.
  QPointer<TMDIChild> alive(child);
  CMangaEngine* core = child ? child->Engine() : nullptr;
  std::optional<CMemoryRollback> rollback;
  if (core) child->WatchMemory(rollback);
  const CMemoryWatch watch;
  RunCaught(command);
  if (!watch.Short()) return;
  if (alive && rollback && alive->Engine() == core && alive->EndWatch(*rollback)) return;
  if (watch.Shown()) return;
  ShowDialog(ToViewWindow(alive ? static_cast<QWidget*>(alive.data()) : QApplication::activeWindow()), watch.Text(),
             kDialogWarning, kDialogOk);
}

}  // namespace sarn
