#include "app/filters/filter_entry.h"

#include <QDialog>
#include <QPointer>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_host.h"
#include "engine/view/manga_view_filter.h"

namespace sarn {
namespace {

// Layer palette view and navigator resize.
constexpr int kFilterRefresh = 0x21;

bool RunModal(QDialog* dialog) {
  TFilterHost& h = FilterHost();
  if (h.runDialog) return h.runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

}  // namespace

bool RunFilterDialog(const TFilterDialogRoad& road) {
  // The canvas could close while the dialog is up (a script, a hand-off): hold it
  // weakly.
  QPointer<TMDIChild> child = FilterCanvas();
  if (!child || !road.dialog) return false;
  if (CMangaViewFilter* work = child->view.filter.get()) work->WorkUpdate();
  if (road.prepare) road.prepare();
  const bool ok = RunModal(road.dialog);
  if (ok) {
    if (road.filter) road.filter();
    if (FilterHost().formUpdate) FilterHost().formUpdate(kFilterRefresh);
  }
  if (road.finish) road.finish();
  if (!child) return ok;
  if (CMangaViewFilter* work = child->view.filter.get()) work->WorkClear();
  child->UpdateViewDirty();
  return ok;
}

}  // namespace sarn
