#pragma once
// The homogenise dialog: the opacity 1 .. 255 every non-zero pixel of the layer gets.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace sarn {

class TFormHomo : public QDialog {
  Q_OBJECT

 public:
  explicit TFormHomo(QWidget* parent = nullptr);
  // The first value from the drawing colour.
  void Init(unsigned int argb);
  int Value() const;
  int Per() const;

  QLineEdit* EditValue = nullptr;
  QSlider* TrackBar = nullptr;
  QLabel* LabelValue = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void UpdateLabel();

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
