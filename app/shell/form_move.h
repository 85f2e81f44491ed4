#pragma once
// "Amount of Movement": a horizontal and vertical distance typed in pixels,
// centimetres or inches, kept in pixels at the caller's resolution.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/util/unit_size_manager.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace sarn {

class CQtUnitCombo;
class CQtUnitEdit;

class TFormMove : public QDialog {
  Q_OBJECT

 public:
  explicit TFormMove(QWidget* parent = nullptr);
  ~TFormMove() override;

  // Both distances back to 0 pixels at a resolution; the units stay.
  void Reset(int documentDpi);
  double DistanceX() const { return sizeManager.widthPx; }
  double DistanceY() const { return sizeManager.heightPx; }

  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CUnitSizeManager sizeManager;
  int dpi = 600;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CQtUnitEdit> editX_;
  std::unique_ptr<CQtUnitEdit> editY_;
  std::unique_ptr<CQtUnitCombo> comboX_;
  std::unique_ptr<CQtUnitCombo> comboY_;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
