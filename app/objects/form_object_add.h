#pragma once
// "Add Object": the position and size of a new rectangle-like object (rectangle,
// ellipse, frame, frame rectangle). Lengths are typed in pixels, centimetres or
// inches and kept in pixels at the document's resolution; the opener reads them.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/util/unit_size_manager.h"

class QComboBox;
class QGroupBox;
class QLineEdit;
class QPushButton;

namespace sarn {

class CQtUnitCombo;
class CQtUnitEdit;

class TFormObjectAdd : public QDialog {
  Q_OBJECT

 public:
  explicit TFormObjectAdd(QWidget* parent = nullptr);
  ~TFormObjectAdd() override;

  // Shows both pairs again at the document's resolution.
  void Initialize(int dpi);
  // The position fields are enabled only for "位置指定".
  void UpdateControl();

  QGroupBox* TabSheet = nullptr;
  QComboBox* ComboBoxPos = nullptr;
  QLineEdit* EditX = nullptr;
  QLineEdit* EditY = nullptr;
  QComboBox* ComboBoxX = nullptr;
  QComboBox* ComboBoxY = nullptr;
  QLineEdit* EditW = nullptr;
  QLineEdit* EditH = nullptr;
  QComboBox* ComboBoxW = nullptr;
  QComboBox* ComboBoxH = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  int Dpi = 600;
  CUnitSizeManager PositionUnits;
  CUnitSizeManager SizeUnits;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  std::unique_ptr<CQtUnitEdit> editX_, editY_, editW_, editH_;
  std::unique_ptr<CQtUnitCombo> comboX_, comboY_, comboW_, comboH_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

// Fills a unit list with "pixel", "cm" and "inch".
void AddLengthUnits(QComboBox* combo);

}  // namespace sarn
