#pragma once
// The motion blur dialog: strength and direction, a preview box over a window of the
// layer, a direction box, and an optional canvas preview that waits until the
// parameters rest.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_preview_box.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image_view_win32.h"

class QCheckBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class CDeferredPreview;
class TPaintBox;

class TFormFilterMotion : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterMotion(QWidget* parent = nullptr);

  // The blur of strength along angle on the 32- and 8-bit tiles.
  static TFilterRun Run(double strength, double angle);
  // The entry's preparation: the preview point.
  void Initialize();
  // Redraws the preview box (blurred when full) and the direction box.
  void UpdateView(bool full);
  // The canvas preview, the strength scaled to the view's level.
  void UpdateChild();
  // OK: the blur on the active layer under "Filter (MotionBlur)".
  void Filter();
  // A press or move (phase 0, 1) or the release (2) in the direction box.
  void PaintBoxDirMouse(int x, int y, int phase);

  TPaintBox* PaintBox = nullptr;
  TPaintBox* PaintBoxDir = nullptr;
  CImageViewWin32 previewImage;
  CImageViewWin32 directionImage;
  QSlider* TrackBarStrength = nullptr;
  QLabel* LabelStrength = nullptr;
  QLabel* LabelStrengthValue = nullptr;
  QLabel* LabelDir = nullptr;
  QCheckBox* CheckBoxPreview = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CDeferredPreview* Timer = nullptr;

  double angle = 0;
  double shownAngle = 0;
  int shownStrength = 4;
  TPreviewPan pan;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterMotion* FormFilterMotion();
// The Filter menu's motion blur.
void FilterMotionExecute();

}  // namespace sarn
