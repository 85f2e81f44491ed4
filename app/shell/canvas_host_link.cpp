/*
 * Forwards the canvas host interface to the main form. Refresh flags go to its FormUpdate, status
 * text goes to two status-bar panels, and navigator, undo, object, layer and snap requests go to
 * its palettes. Install registers this object as the canvas host. The destructor unregisters it
 * only while it is still the registered one, so a host installed later is not cleared. Every call
 * goes through the form pointer, so the form must outlive this object.
 */
#include "app/shell/canvas_host_link.h"

#include <QLabel>

#include "app/shell/main_form.h"
#include "app/shell/iri_nuki.h"
#include "app/shell/progress.h"
#include "engine/input/manga_tool.h"

namespace sarn {

CShellCanvasHost::~CShellCanvasHost() {
  // Both the flag and the identity check are needed: a host that was never installed, or that was
  // since replaced, leaves the registration alone.
  if (installed_ && &CanvasHost() == this) SetCanvasHost(nullptr);
}

void CShellCanvasHost::Install() {
  SetCanvasHost(this);
  installed_ = true;
}

void CShellCanvasHost::FormUpdate(int flags) { form_->FormUpdate(flags); }

void CShellCanvasHost::SetStatusText(int panel, const std::u16string& text) {
  // Only panels 0 and 1 are served, and any other index is dropped.
  if (panel != 0 && panel != 1) return;
  QLabel* label = form_->StatusPanel(panel);
  const QString value = QString::fromStdU16String(text);
  // Written only when it changes: this runs on every pointer move.
  if (label && label->text() != value) label->setText(value);
}

bool CShellCanvasHost::ProgressVisible() const { return sarn::ProgressVisible(); }
bool CShellCanvasHost::LayerPreviewShowing() const { return form_->Palettes().LayerPreviewShowing(); }
void CShellCanvasHost::UpdateIriNuki() { sarn::UpdateIriNuki(Control(), MangaTool()); }
void CShellCanvasHost::NaviUpdateView() { form_->Palettes().NaviUpdateView(); }
void CShellCanvasHost::NaviUpdateControl() { form_->Palettes().NaviUpdateControl(); }
void CShellCanvasHost::UndoUpdateControl() { form_->Palettes().UndoUpdateControl(); }
void CShellCanvasHost::ObjectAddText(int x, int y) { form_->Palettes().ObjectAddText(x, y); }
void CShellCanvasHost::ObjectPopupProp(int index) { form_->Palettes().ObjectPopupProp(index); }
void CShellCanvasHost::LayerPopupProp(int index) { form_->Palettes().LayerPopupProp(index); }
void CShellCanvasHost::AlignUpdateView() { form_->Palettes().AlignUpdateView(); }
void CShellCanvasHost::NaviFpsCaption(int ms) { form_->Palettes().NaviFpsCaption(ms); }
void CShellCanvasHost::NaviClearCaption() { form_->Palettes().NaviClearCaption(); }
void CShellCanvasHost::NaviAddLog() { form_->Palettes().NaviAddLog(); }
CMangaAlign* CShellCanvasHost::Align() {
  CMangaAlign* align = form_->Palettes().Align();
  // Until the palette has an align object, the base class's Align is returned instead.
  return align ? align : ICanvasHost::Align();
}
QRect CShellCanvasHost::ChildPlacement() const {
  const CMainConfig& c = form_->MainConfig;
  return QRect(c.ChildLeft, c.ChildTop, c.ChildWidth, c.ChildHeight);
}

}  // namespace sarn
