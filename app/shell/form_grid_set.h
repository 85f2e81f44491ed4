#pragma once
// The grid settings dialog: the grid in pixels or centimetres (one page each) and
// the emphasis unit of the pixel grid.

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/grid_set_model.h"

class QLineEdit;
class QPushButton;
class QSpinBox;
class QStatusBar;
class QTabWidget;
class QWidget;

namespace sarn {

class TFormGridSet : public QDialog {
  Q_OBJECT

 public:
  explicit TFormGridSet(QWidget* parent = nullptr);
  void SetTexts(const TGridSetTexts& texts);
  TGridSetTexts Texts() const;

  QTabWidget* PageControl = nullptr;
  QWidget* TabSheetPixel = nullptr;
  QWidget* TabSheetCm = nullptr;
  QLineEdit* EditWidthPixel = nullptr;
  QLineEdit* EditHeightPixel = nullptr;
  QPushButton* ButtonResetPixel = nullptr;
  QLineEdit* EditWidthCm = nullptr;
  QLineEdit* EditHeightCm = nullptr;
  QPushButton* ButtonResetCm = nullptr;
  QSpinBox* UpDownZoom = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  QStatusBar* StatusBar = nullptr;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
