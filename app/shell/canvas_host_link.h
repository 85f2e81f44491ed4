#pragma once
// The main window as the canvas windows' host: their refreshes go to its dispatcher,
// their status texts to its status bar, and their busy tests ask its progress window
// and palettes.

#include "app/canvas/canvas_host.h"

namespace sarn {

class TMainForm;

class CShellCanvasHost final : public ICanvasHost {
 public:
  explicit CShellCanvasHost(TMainForm* form) : form_(form) {}
  // Restores the default host when this one is installed.
  ~CShellCanvasHost() override;
  void Install();

  void FormUpdate(int flags) override;
  void SetStatusText(int panel, const std::u16string& text) override;
  bool ProgressVisible() const override;
  bool LayerPreviewShowing() const override;
  // The taper of the stroke a press on a canvas may start.
  void UpdateIriNuki() override;
  void NaviUpdateView() override;
  void NaviUpdateControl() override;
  void UndoUpdateControl() override;
  void ObjectAddText(int x, int y) override;
  void ObjectPopupProp(int index) override;
  void LayerPopupProp(int index) override;
  void AlignUpdateView() override;
  void NaviFpsCaption(int ms) override;
  void NaviClearCaption() override;
  void NaviAddLog() override;
  // The snap palette's state once the palette exists.
  CMangaAlign* Align() override;
  // The fixed canvas rectangle of the configuration.
  QRect ChildPlacement() const override;

 private:
  TMainForm* form_;
  bool installed_ = false;
};

}  // namespace sarn
