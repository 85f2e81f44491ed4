#pragma once
// "Move Item": a destination chosen from a list; OK is offered only for a
// destination other than where the item already is.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QComboBox;
class QPushButton;

namespace sarn {

class TFormMoveItem : public QDialog {
  Q_OBJECT

 public:
  explicit TFormMoveItem(QWidget* parent = nullptr);
  void UpdateControl();

  QComboBox* ComboBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  int currentIndex = 0;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
