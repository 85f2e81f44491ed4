#pragma once
// The ARGB transform dialog: each output channel of the active 32-bit layer taken
// from one source of the pixel (a channel, its inverse, 0, 255 or the grey mean),
// previewed on the canvas at every choice.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QComboBox;
class QLabel;
class QPushButton;

namespace sarn {

class TFormFilterARGB : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterARGB(QWidget* parent = nullptr);

  // The four lists back to the identity, Reset disabled.
  void InitParam();
  // Reset is enabled exactly when the lists are not the identity.
  void UpdateControl();
  // The canvas preview with the current choice.
  void UpdateView();
  // Applies the choice to the active layer ("Filter (ARGB)").
  void Filter();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QLabel* Label4 = nullptr;
  QComboBox* ComboBoxA = nullptr;
  QComboBox* ComboBoxR = nullptr;
  QComboBox* ComboBoxG = nullptr;
  QComboBox* ComboBoxB = nullptr;
  QPushButton* ButtonReset = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void SetCombo();
  void ComboChange();
  void ButtonResetClick();
  std::unique_ptr<CRegisteredWindow> registered_;
};

// The dialog, made on first use as a child of the filter host's window.
TFormFilterARGB* FormFilterARGB();
// Filter > Color > ARGB Transform...
void FilterARGBExecute();

}  // namespace sarn
