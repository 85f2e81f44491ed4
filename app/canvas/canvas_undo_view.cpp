#include "app/canvas/canvas_undo_view.h"

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/util/show_dialog.h"
#include "engine/view/manga_view.h"

namespace sarn {

void CCanvasUndoView::AddDirty() { view_->AddDirty(); }

void CCanvasUndoView::UpdateView() { view_->UpdateView(window_); }

void CCanvasUndoView::UpdateViewPart(int x, int y, int w, int h) {
  CUpdateViewState st = CUpdateViewState::Default();
  view_->UpdateViewPart(window_, x, y, w, h, st);
}

void CCanvasUndoView::SetViewCenter() { view_->SetViewCenter(); }

void CCanvasUndoView::LayerEdit(CMangaLayer* layer, const NRECT* rect, bool active) {
  CMangaEngine* doc = view_->document;
  if (!layer || !doc) return;
  if (rect) {
    layer->OnUpdate(rect->x, rect->y, rect->width, rect->height);
    // The next stroke records its undo against this copy: it must hold what the
    // layer holds now, not what it held before the undo.
    if (layer == doc->ActiveLayer()) doc->UpdateCopy(rect->x, rect->y, rect->width, rect->height);
    view_->AddDirty(rect->x + layer->ofsx, rect->y + layer->ofsy, rect->width, rect->height);
  } else {
    layer->OnUpdate();
    if (active && layer == doc->ActiveLayer()) doc->UpdateCopy();
    view_->AddDirty();
  }
  doc->modified = true;
  layer->Edit();
}

void CCanvasUndoView::Message(const std::u16string& text) {
  ShowDialog(window_, text, kDialogWarning, kDialogOk);
}

}  // namespace sarn
