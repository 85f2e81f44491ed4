#pragma once
// "Polygon": a gear-shaped polygon to add, by diameter (pixels, centimetres or
// inches at the document's resolution), roundness and number of teeth, with a
// preview of its shape in the drawing colour.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/raster/image32.h"
#include "engine/util/unit_size_manager.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSlider;

namespace sarn {

class CQtUnitCombo;
class CQtUnitEdit;
class TPaintBox;
class TUpDown;

class TFormObjectAddPolygon : public QDialog {
  Q_OBJECT

 public:
  static constexpr int kPreviewSize = 100;

  explicit TFormObjectAddPolygon(QWidget* parent = nullptr);
  ~TFormObjectAddPolygon() override;

  // Radius in pixels (half the diameter), roundness 0.01 .. 1 and the tooth count;
  // false when the count in its box is not a whole number from 3 to 200.
  bool GetGear(double* radius, double* roundness, int* count) const;
  // The preview as it is drawn into PreviewView.
  void UpdatePreview();

  QGroupBox* TabSheetGear = nullptr;
  TPaintBox* PaintBox = nullptr;
  QLineEdit* EditR = nullptr;
  QComboBox* ComboBox = nullptr;
  QSlider* TrackBar = nullptr;
  QLabel* LabelPer = nullptr;
  QLineEdit* EditNum = nullptr;
  TUpDown* UpDown = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  int Dpi = 600;
  CUnitSizeManager DiameterUnits;
  CImage32 PreviewView;

 private:
  std::unique_ptr<CQtUnitEdit> editR_;
  std::unique_ptr<CQtUnitCombo> comboR_;
  std::unique_ptr<CRegisteredWindow> registered_;
};

// The tooth count typed into the box: a whole number from 3 to 200, else false.
bool ParseGearCount(const QString& text, int* count);

}  // namespace sarn
