#pragma once
// The dialog that asks how many empty pages to insert before the current page.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace sarn {

class TUpDown;

class TFormProjectInsert : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProjectInsert(QWidget* parent = nullptr);
  ~TFormProjectInsert() override;

  QLineEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  QLabel* LabelPage = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
