#pragma once
// The navigator: the whole document of the active canvas reduced to fit, with a red
// frame around the part the canvas shows. A left drag moves the canvas view, a right
// drag zooms it; a small tool bar zooms, turns and mirrors the view. The status bar
// names the next undo and redo steps and, while the view is moved by hand, the time
// per frame. FormResize is the full refresh the rest of the program calls.

#include <functional>
#include <string>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/tools/navi_frame_times.h"
#include "app/palettes/palette_form.h"
#include "engine/palettes/manga_navi_view.h"

class QLabel;
class QToolButton;

namespace sarn {

class TMDIChild;

class TFormNavi : public TPaletteForm {
  Q_OBJECT

 public:
  static constexpr int kToolBarHeight = 26;
  static constexpr int kStatusHeight = 19;

  TFormNavi(IPaletteHost* host, QWidget* mainWindow);

  CMangaNaviView view;
  // The button of the last press: 1 left, 2 right, 4 middle.
  int buttonKind = 0;
  QWidget* ToolBar = nullptr;
  QToolButton* ToolButtonZoomIn = nullptr;
  QToolButton* ToolButtonZoomOut = nullptr;
  QToolButton* ToolButtonZoomDefault = nullptr;
  QToolButton* ToolButtonLeft = nullptr;
  QToolButton* ToolButtonRight = nullptr;
  QToolButton* ToolButtonFlip = nullptr;
  QToolButton* ToolButtonDefault = nullptr;
  QWidget* StatusBar = nullptr;
  QLabel* StatusPanel0 = nullptr;
  QLabel* StatusPanel1 = nullptr;
  // The simple panel that covers both while frame times are shown.
  QLabel* StatusSimple = nullptr;
  // After a zoom drag: the brush palettes show sizes at the new zoom.
  std::function<void()> afterZoomDrag;

  // Rebuilds the preview for the size and the active document, redraws when shown,
  // and refreshes the tool bar and the status texts.
  void FormResize();
  // Redraws the frame for the current view, when shown.
  void UpdateView();
  // Tool bar enabling and the undo and redo names.
  void UpdateControl();
  // Renders the preview again when the document's merged image changed.
  void CheckDirty();
  // The tool bar shows only while a canvas exists.
  void UpdateToolbar();
  // One frame time of a hand move; the mean shows in the status bar.
  void FpsCaption(int ms);
  void ClearCaption();
  // The view-drawing timings to the developer log; the timings are cleared.
  void AddLog();
  bool AlwaysHQ() const;
  void InitWindowPos() override;
  void SaveConfig() override { SavePlacement(); }
  // The simple status text, empty when the panels show.
  QString SimpleText() const;

 protected:
  void resizeEvent(QResizeEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

 private:
  TMDIChild* Canvas() const;
  QToolButton* AddButton(const char* name, int x, int icon);
  void LayOut();
  void SetSimpleText(const QString& text);
  void OnButton(int index);

  CNaviFrameTimes frames_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
