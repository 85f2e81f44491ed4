#pragma once
// The swatch dialog: a swatch's name and its red, green and blue as typed numbers.

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class CRegisteredWindow;

class TFormPaletteProp : public QDialog {
  Q_OBJECT

 public:
  explicit TFormPaletteProp(QWidget* parent);
  ~TFormPaletteProp() override;

  QLabel* LabelName = nullptr;
  QLineEdit* EditName = nullptr;
  QLineEdit* EditR = nullptr;
  QLineEdit* EditG = nullptr;
  QLineEdit* EditB = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  CRegisteredWindow* registered_ = nullptr;
};

}  // namespace sarn
