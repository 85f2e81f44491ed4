#pragma once
// The Gaussian blur dialog: one strength slider whose sigma it shows, and a canvas
// preview that waits until the slider rests.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "engine/ops/filter_road.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class CDeferredPreview;

class TFormFilterGauss : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterGauss(QWidget* parent = nullptr);

  // The blur of sigma on the 32- and 8-bit tiles.
  static TFilterRun Run(double sigma);
  // The canvas preview at the slider's sigma, scaled to the view's level.
  void UpdateChild();
  // OK: the blur on the active layer under "Filter (Gauss)".
  void Filter();
  // LabelPixel from the slider.
  void UpdateLabel();

  QSlider* TrackBarValue = nullptr;
  QLabel* LabelStrength = nullptr;
  QLabel* LabelPixel = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CDeferredPreview* TimerUpdate = nullptr;
  // The slider position last previewed.
  int shownValue = 2;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

// The dialog, made on first use and kept until the program ends.
TFormFilterGauss* FormFilterGauss();
// The Filter menu's Gaussian blur.
void FilterGaussExecute();

}  // namespace sarn
