/*
 * Implements the palettes' host interface on top of the main window. Almost every member forwards
 * to the TMainForm given at construction or reads its MainConfig, so the form must outlive this
 * host. The host also collects the open canvases, lends the layer palette the main window's layer
 * dialogs through one shared adapter, and runs the zoom, move and open dialogs when a palette asks
 * for a stretch, a distance or an image file.
 */
#include "app/shell/palette_host_link.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>

#include <QLineEdit>

#include "app/canvas/mdi_child.h"
#include "app/layers/layer_dialogs.h"
#include "app/shell/file_types.h"
#include "app/shell/form_move.h"
#include "app/shell/form_zoom.h"
#include "app/shell/main_form_document.h"
#include "app/shell/open_preview.h"
#include "app/shell/shell_dialogs.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_commands.h"
#include "app/shell/main_form_document.h"

namespace sarn {

// Thin forwarders to the form; nothing is cached here, so each call sees the form's current state.
TMDIChild* CShellPaletteHost::AC() { return form_->AC(); }
void CShellPaletteHost::FormUpdate(int flags) { form_->FormUpdate(flags); }
void CShellPaletteHost::RefreshAll() { form_->RefreshAll(); }
bool CShellPaletteHost::EndTransforming() { return form_->EndTransforming(); }
void CShellPaletteHost::OnWheneverKeydown(int virtualKey) { form_->OnWheneverKeydown(virtualKey); }
void CShellPaletteHost::OnWheneverKeyup(int virtualKey) { form_->OnWheneverKeyup(virtualKey); }
// Without a settings folder nothing is kept.
CConfigFile* CShellPaletteHost::Config() {
  // The form's store is handed out by address; the caller does not own it.
  return form_->SettingsFolder.empty() ? nullptr : &form_->MainConfig.ConfigStore;
}
CMangaSystem& CShellPaletteHost::MangaSystem() { return form_->MangaSystem; }
QRect CShellPaletteHost::MainRect() const { return form_->frameGeometry(); }
int CShellPaletteHost::MainStatusBarHeight() const { return form_->statusBar()->height(); }
int CShellPaletteHost::MaxTop(int y) const { return form_->MaxTop(y); }
bool CShellPaletteHost::LayerPreviewEnabled() const { return form_->MangaSystem.layerPreview; }
CFontList* CShellPaletteHost::Fonts() { return &form_->FontList; }

std::u16string CShellPaletteHost::SettingsFolder() const { return form_->SettingsFolder; }

// A slot outside the label list gives an empty string instead of reading past the end.
std::u16string CShellPaletteHost::PaletteLabel(int slot) const {
  const auto& labels = form_->MainConfig.PaletteLabel;
  return slot >= 0 && slot < static_cast<int>(labels.size()) ? labels[static_cast<size_t>(slot)] : std::u16string();
}

}  // namespace sarn

namespace sarn {

bool CShellPaletteHost::NaviHQ() const { return form_->MainConfig.NaviHQ; }

void CShellPaletteHost::SetView(int kind) { sarn::SetView(*form_, kind); }
// Only sub-windows that are canvas windows are listed. When none are found, as when there is no
// MDI area, the active canvas alone is returned if there is one.
std::vector<TMDIChild*> CShellPaletteHost::Canvases() {
  std::vector<TMDIChild*> out;
  if (QMdiArea* area = form_->MDIArea())
    for (QMdiSubWindow* w : area->subWindowList())
      if (auto* child = qobject_cast<TMDIChild*>(w)) out.push_back(child);
  if (out.empty() && form_->AC()) out.push_back(form_->AC());
  return out;
}

std::array<std::u16string, 10>* CShellPaletteHost::RecentFonts() { return &form_->MainConfig.RecentFont; }

namespace {

// The document dialogs as the layer palette's commands borrow them.
class CShellLayerDialogs final : public ILayerDialogs {
 public:
  bool LayerSize(CMangaEngine* doc, int width, int height, double* newWidth, double* newHeight) override {
    return LayerSizeDialog(doc, width, height, newWidth, newHeight);
  }
  bool LayerDistance(int captionId, int* pixels) override { return LayerDistanceDialog(captionId, pixels); }
  bool LayerHomogen(TBpp32 color, int* value) override { return LayerHomogenDialog(color, value); }
  void RotateLayer(int n) override { sarn::RotateLayer(n); }
  void RotateLayerRad() override { sarn::RotateLayerRad(); }
};

}  // namespace

ILayerDialogs* CShellPaletteHost::LayerDialogs() {
  // One function-local adapter, built on first use and shared by every host; it holds no state, so
  // sharing it is harmless.
  static CShellLayerDialogs dialogs;
  return &dialogs;
}

// Preset numbers are 1-based: number 1 reads LayerName[0]. Numbers outside the list fall back to
// the interface's default name.
std::u16string CShellPaletteHost::LayerNamePreset(int number) const {
  const auto& names = form_->MainConfig.LayerName;
  return number >= 1 && number <= static_cast<int>(names.size()) ? names[static_cast<size_t>(number - 1)]
                                                                  : IPaletteHost::LayerNamePreset(number);
}

// x and y are in/out: the dialog starts with their text and returns the edited text on OK. On
// cancel they are left as they were and the result is false.
bool CShellPaletteHost::AskStretch(const std::u16string& caption, std::u16string* x, std::u16string* y) {
  TFormZoom* zoom = FormZoom();
  zoom->EditX->setText(QString::fromStdU16String(*x));
  zoom->EditY->setText(QString::fromStdU16String(*y));
  zoom->setWindowTitle(QString::fromStdU16String(caption));
  if (zoom->exec() != QDialog::Accepted) return false;
  *x = zoom->EditX->text().toStdU16String();
  *y = zoom->EditY->text().toStdU16String();
  return true;
}

// The move dialog is reset for the given resolution before it is shown; dx and dy are written only
// on OK.
bool CShellPaletteHost::AskMove(int dpi, double* dx, double* dy) {
  TFormMove& move = FormMove();
  move.Reset(dpi);
  if (move.exec() != QDialog::Accepted) return false;
  *dx = move.DistanceX();
  *dy = move.DistanceY();
  return true;
}

// A filterIndex of 0 starts on the first filter. Only the first chosen file is returned, and an
// empty string on cancel.
std::u16string CShellPaletteHost::ChooseImageFile() {
  int filterIndex = 0;
  const QStringList files = OpenPictureDialog(form_, QString(), QtNameFilters(ImportImageFilter()), &filterIndex);
  return files.isEmpty() ? std::u16string() : files.first().toStdU16String();
}

}  // namespace sarn
