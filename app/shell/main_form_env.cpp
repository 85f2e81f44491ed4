/*
 * Runs the settings dialog against the main window's state. EnvValuesOf copies configuration,
 * shared settings and lock settings into a TEnvValues, and StoreEnvValues writes the same fields
 * back. ActionFileEnvExecute fills the one lazily made dialog from that copy, runs it, and only on
 * acceptance stores the result and refreshes the views and palettes.
 */
#include "app/shell/main_form_env.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "app/canvas/mdi_child.h"
#include "app/settings/form_env.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"

namespace sarn {

namespace {

// A QPointer reads as null once the dialog is destroyed, so FormEnv then builds a new one instead
// of returning a dangling pointer.
QPointer<TFormEnv> gFormEnv;

// A set runDialog hook decides the outcome in place of exec; otherwise only QDialog::Accepted
// counts as OK.
bool RunEnvDialog(QDialog* dialog) {
  TDocumentCommandHooks& h = DocumentCommandHooks();
  if (h.runDialog) return h.runDialog(dialog);
  return dialog->exec() == QDialog::Accepted;
}

// Counts only sub-windows that are canvas windows; a form without an MDI area yields 0, which lets
// the lock settings be edited.
int CanvasCount(const TMainForm& form) {
  int n = 0;
  if (QMdiArea* area = form.MDIArea())
    for (QMdiSubWindow* w : area->subWindowList())
      if (qobject_cast<TMDIChild*>(w)) ++n;
  return n;
}

}  // namespace

TFormEnv* FormEnv() {
  if (!gFormEnv) gFormEnv = new TFormEnv(MainForm());
  return gFormEnv;
}

TEnvValues EnvValuesOf(const TMainForm& form) {
  const CMainConfig& c = form.MainConfig;
  const CMangaSystem& s = form.MangaSystem;
  TEnvValues v;
  v.thumbSave = c.ThumbSave;
  v.thumbFolder = c.ThumbFolder;
  v.thumbFolderName = c.ThumbFolderName;
  v.thumbWidth = c.ThumbWidth;
  v.textSave = c.TextSave;
  v.autoBackup = c.AutoBackup;
  v.autoBackupFolderName = c.AutoBackupFolderName;
  // Both loops run to the TEnvValues array sizes, so the configuration arrays must hold at least
  // that many entries.
  for (size_t i = 0; i < v.paletteLabels.size(); ++i) v.paletteLabels[i] = c.PaletteLabel[i];
  for (size_t i = 0; i < v.layerNames.size(); ++i) v.layerNames[i] = c.LayerName[i];
  v.frameMarginX = s.frameMarginX;
  v.frameMarginY = s.frameMarginY;
  v.frameMarginUnit = s.frameMarginUnit;
  v.skipGrid = s.skipGrid;
  v.naviHQ = c.NaviHQ;
  v.lockEnabled = form.LockInfo.enabled;
  v.lockUser = form.LockInfo.userName;
  v.tailMode = c.TailMode;
  v.viewRotDeg = s.viewRotDeg;
  v.dragZoomType = s.dragZoomType;
  v.dragZoomDir = s.dragZoomDir;
  v.rightSpoit = s.rightSpoit;
  return v;
}

void StoreEnvValues(const TEnvValues& v, TMainForm* form) {
  CMainConfig& c = form->MainConfig;
  CMangaSystem& s = form->MangaSystem;
  c.ThumbSave = v.thumbSave;
  c.ThumbFolder = v.thumbFolder;
  c.ThumbFolderName = v.thumbFolderName;
  c.TextSave = v.textSave;
  c.AutoBackup = v.autoBackup;
  c.AutoBackupFolderName = v.autoBackupFolderName;
  c.TailMode = v.tailMode;
  form->LockInfo.enabled = v.lockEnabled;
  form->LockInfo.userName = v.lockUser;
  c.NaviHQ = v.naviHQ;
  s.frameMarginX = v.frameMarginX;
  s.frameMarginY = v.frameMarginY;
  s.frameMarginUnit = v.frameMarginUnit;
  s.skipGrid = v.skipGrid;
  s.viewRotDeg = v.viewRotDeg;
  s.dragZoomType = v.dragZoomType;
  s.dragZoomDir = v.dragZoomDir;
  s.rightSpoit = v.rightSpoit;
  c.ThumbWidth = v.thumbWidth;
  for (size_t i = 0; i < v.paletteLabels.size(); ++i) c.PaletteLabel[i] = v.paletteLabels[i];
  for (size_t i = 0; i < v.layerNames.size(); ++i) c.LayerName[i] = v.layerNames[i];
}

void ActionFileEnvExecute(TMainForm* form) {
  if (!form) return;
  TFormEnv* dialog = FormEnv();
  TEnvValues values = EnvValuesOf(*form);
  // The lock settings apply to documents as they are opened: not while any is.
  dialog->Fill(values, CanvasCount(*form) == 0);
  // Cancel returns before Store, leaving both the values and the form untouched.
  if (!RunEnvDialog(dialog)) return;
  dialog->Store(&values);
  StoreEnvValues(values, form);
  CPaletteLinks& palettes = form->Palettes();
  // The view and navigator are refreshed only when a canvas is active; the toolbar and palette
  // combo are refreshed in every case.
  if (TMDIChild* child = form->AC()) {
    child->UpdateView();
    palettes.NaviFormResize();
  }
  palettes.ToolbarReselectTool();
  palettes.PaletteUpdateCombo();
}

}  // namespace sarn
