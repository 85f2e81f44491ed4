#pragma once
// The Qt implementation of the standard dialogs: QMessageBox, QColorDialog and the
// folder chooser of QFileDialog. The owner handle is a QWidget* (see
// qt_view_surface.h).

#include <QMessageBox>

#include "platform/dialog_services.h"

namespace sarn {

class CQtDialogServices final : public IDialogServices {
 public:
  CQtDialogServices();
  // Restores the headless services when these are the installed ones.
  ~CQtDialogServices() override;

  // Makes these the engine's dialog services.
  void Install();

  int MessageBox(ViewWindow owner, const std::u16string& caption, const std::u16string& text,
                 uint32_t style) override;
  bool ChooseColor(ViewWindow owner, uint32_t flags, uint32_t* colour, uint32_t* custom) override;
  bool BrowseFolder(ViewWindow owner, const std::u16string& title, std::u16string* path) override;

  // The pieces of a message box for a style, and the answer for the button that
  // closed it (0 for a button no style offers).
  static QMessageBox::Icon IconForStyle(uint32_t style);
  static QMessageBox::StandardButtons ButtonsForStyle(uint32_t style);
  static int AnswerForButton(int standardButton);

 private:
  bool installed_ = false;
};

}  // namespace sarn
