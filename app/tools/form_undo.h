#pragma once
// The undo buttons: a small borderless window with Undo and Redo for the active
// canvas window, each enabled only while its side of the history holds a step. The
// buttons act on press; a press anywhere else (the grip at the left in particular)
// drags the window.

#include <QPoint>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/palettes/palette_form.h"

class QToolBar;
class QToolButton;

namespace sarn {

class TFormUndo : public TPaletteForm {
  Q_OBJECT

 public:
  // control: the tool options window it places itself below (may be null).
  TFormUndo(IPaletteHost* host, QWidget* mainWindow, QWidget* control);

  QWidget* Image = nullptr;
  QToolBar* ToolBar = nullptr;
  QToolButton* ToolButtonUndo = nullptr;
  QToolButton* ToolButtonRedo = nullptr;

  void UpdateControl();
  void InitWindowPos() override;
  void ToolButtonUndoMouseDown();
  void ToolButtonRedoMouseDown();

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  void Run(const char* item, int which);

  QWidget* control_;
  // Following the pointer where the window system does not move the window itself.
  bool following_ = false;
  QPoint grab_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
