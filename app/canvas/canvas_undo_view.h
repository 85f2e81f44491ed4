#pragma once
// The canvas window's side of an undo or redo: redraws of its view, and after a
// layer's pixels were put back the refresh of that layer, of the before-edit copy
// the next stroke is recorded against, of the view's caches and of the modified
// marks.

#include "engine/document/undo_view.h"
#include "platform/view_surface.h"

namespace sarn {

class CMangaView;

class CCanvasUndoView final : public IUndoView {
 public:
  CCanvasUndoView(CMangaView* view, ViewWindow window) : view_(view), window_(window) {}

  void AddDirty() override;
  void UpdateView() override;
  void UpdateViewPart(int x, int y, int w, int h) override;
  void SetViewCenter() override;
  void LayerEdit(CMangaLayer* layer, const NRECT* rect, bool active) override;
  void Message(const std::u16string& text) override;

 private:
  CMangaView* view_;
  ViewWindow window_;
};

}  // namespace sarn
