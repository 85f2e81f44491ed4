// Files dropped on a canvas window: each becomes layers of its document.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/ops/image_import.h"
#include "engine/util/memory_shortage.h"
#include "engine/util/show_dialog.h"
#include "platform/qt/qt_view_surface.h"

namespace sarn {

namespace {

// A file that memory could not hold added nothing; unlike a file that is not read,
// that is said.
void TellShortage(QWidget* owner, const CMemoryWatch& watch, const std::u16string& path) {
  if (watch.Short() && !watch.Shown())
    ShowDialog(ToViewWindow(owner), watch.Text() + u"\n\n" + path, kDialogWarning, kDialogOk);
}

}  // namespace

void TMDIChild::dragEnterEvent(QDragEnterEvent* e) {
  if (e->mimeData()->hasUrls()) e->acceptProposedAction();
}

void TMDIChild::dropEvent(QDropEvent* e) {
  std::vector<std::u16string> names;
  for (const QUrl& url : e->mimeData()->urls()) {
    if (url.isLocalFile()) names.push_back(url.toLocalFile().toStdU16String());
  }
  e->acceptProposedAction();
  // Added once the drop has ended (an unreadable file shows a message box); a window
  // closed meanwhile takes the call with it.
  QMetaObject::invokeMethod(this, [this, names] { WMDROPFILES(names); }, Qt::QueuedConnection);
}

void TMDIChild::WMDROPFILES(const std::vector<std::u16string>& names) {
  for (const std::u16string& name : names) {
    const CMemoryWatch watch;
    const int flags = AddLayerFile(&event, name);
    if (flags) {
      UpdateViewDirty();
      CanvasHost().FormUpdate(flags);
    } else {
      TellShortage(this, watch, name);
    }
  }
}

void TMDIChild::AddImage(const std::u16string& path) {
  const CMemoryWatch watch;
  const int flags = ShortageSafe([&] { return sarn::AddImage(&event, path); }, 0);
  if (!flags) {
    TellShortage(this, watch, path);
    return;
  }
  UpdateViewDirty();
  CanvasHost().FormUpdate(flags);
}

}  // namespace sarn
