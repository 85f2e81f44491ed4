#pragma once
// The distance dialog of the selection commands (expand, contract, blur): pixels
// 1 .. 100 and the same distance in millimetres at the active document's dpi.

#include <QDialog>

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
  void showEvent(QShowEvent* event) override;
};

}  // namespace sarn
