#pragma once
// The stretch dialog: horizontal and vertical scale in percent, kept equal while
// the proportions are constrained.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace sarn {

class TFormZoom : public QDialog {
  Q_OBJECT

 public:
  explicit TFormZoom(QWidget* parent = nullptr);

  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QCheckBox* CheckBoxAspect = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
