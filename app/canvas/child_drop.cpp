// Files dropped on a canvas window: each becomes layers of its document.

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMetaObject>
#include <QMimeData>
#include <QUrl>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "engine/ops/image_import.h"

namespace sarn {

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
    const int flags = AddLayerFile(&event, name);
    if (flags) {
      UpdateViewDirty();
      CanvasHost().FormUpdate(flags);
    }
  }
}

void TMDIChild::AddImage(const std::u16string& path) {
  const int flags = sarn::AddImage(&event, path);
  if (!flags) return;
  UpdateViewDirty();
  CanvasHost().FormUpdate(flags);
}

}  // namespace sarn
