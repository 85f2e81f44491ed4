#pragma once
// A one-line name entry ("Specify Name"): the caller sets the text (and the caption
// when it needs another), shows it modally and reads the text after OK.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QLineEdit;
class QPushButton;

namespace sarn {

class TFormName : public QDialog {
  Q_OBJECT

 public:
  explicit TFormName(QWidget* parent = nullptr);

  QLineEdit* EditName = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
