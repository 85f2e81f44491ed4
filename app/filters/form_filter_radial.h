#pragma once
// The radial blur dialog: strength, and a thumbnail of the whole layer on which the
// centre is picked and the blur previewed at thumbnail scale. The canvas shows the
// layer unchanged while it is open.

#include <QDialog>

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_blur_values.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"

class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TPaintBox;

class TFormFilterRadial : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterRadial(QWidget* parent = nullptr);

  // The blur of strength around (cx, cy) on the 32- and 8-bit tiles.
  static TFilterRun Run(double strength, int cx, int cy);
  // The entry's preparation: centre and thumbnail.
  void Initialize();
  // Redraws the preview box: the blurred thumbnail and the centre marker.
  void UpdateView();
  // OK: the blur on the active layer under "Filter (RadialBlur)".
  void Filter();
  // A press or move with the button held (phase 0, 1) in the preview box.
  void PaintBoxMouse(int x, int y, int phase);

  TPaintBox* PaintBox = nullptr;
  CImageViewWin32 previewImage;
  QSlider* TrackBarStrength = nullptr;
  QLabel* LabelStrength = nullptr;
  QLabel* LabelStrengthValue = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;

  int centerX = 0;
  int centerY = 0;
  CImage32 thumb32;
  CImage8 thumb8;
  TThumbPlace place;
  // The active layer's kind when the thumbnail was made (-1: none).
  int thumbKind = -1;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterRadial* FormFilterRadial();
// The Filter menu's radial blur.
void FilterRadialExecute();

}  // namespace sarn
