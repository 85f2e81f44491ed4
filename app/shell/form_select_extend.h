#pragma once
// The distance dialog of the selection commands (expand, contract, blur): pixels
// 1 .. 100 and the same distance in millimetres at the active document's dpi.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"

class QLabel;
class QPushButton;
class QSpinBox;
class QStatusBar;

namespace sarn {

class TFormSelectExtend : public QDialog {
  Q_OBJECT

 public:
  explicit TFormSelectExtend(QWidget* parent = nullptr);
  // The millimetre label for the active canvas window's dpi; kept without one.
  void UpdateCaption();
  int Position() const;

  QSpinBox* UpDownPixel = nullptr;
  QLabel* LabelMm = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  // The controls only: a dialog built on this one adds its own and then registers
  // under its own instance name.
  struct TUnregistered {};
  TFormSelectExtend(QWidget* parent, TUnregistered);
  void RegisterAs(const char* instanceName) { registered_ = std::make_unique<CRegisteredWindow>(instanceName, this); }
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
