/*
 * Stores and recalls the active document's ruler presets. SaveSnap copies the canvas host's ruler
 * into a named CSnapData, and LoadSnap writes a stored entry back into that ruler. Both return
 * false before changing anything when no child window or core is active.
 */
#include "app/shell/snap_presets.h"

#include <QLineEdit>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/l10n/main_str.h"
#include "app/shell/form_name.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_dialogs.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/snap_data.h"

namespace sarn {

bool SaveSnap(TMainForm& form) {
  TMDIChild* child = form.AC();
  if (!child || !child->core) return false;
  TFormName& dialog = FormName();
  dialog.EditName->setText(QString::fromStdU16String(MainStr(39)));
  if (!RunDialog(dialog)) return false;
  CSnapData data;
  // Without a ruler, the preset keeps CSnapData's default state but is still saved under the
  // chosen name.
  if (const CMangaAlign* align = CanvasHost().Align()) data.Get(*align);
  data.name = dialog.EditName->text().toStdU16String();
  SaveSnapData(child->core->snaps, data);
  return true;
}

bool LoadSnap(TMainForm& form, int index) {
  TMDIChild* child = form.AC();
  CMangaAlign* align = CanvasHost().Align();
  if (!child || !child->core || !align) return false;
  if (!ApplySnapData(child->core->snaps, index, *align)) return false;
  // The palette's controls follow the ruler only after this refresh, which is skipped when the
  // apply fails.
  form.Palettes().AlignUpdateControl();
  return true;
}

}  // namespace sarn
