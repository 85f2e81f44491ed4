#pragma once
// The noise dialog: strength and colour mode, previewed only inside its own box over
// a window of the layer. Every noise of one opening, previews and OK alike, starts
// from the seed taken when the dialog opened.

#include <QDialog>

#include <cstdint>
#include <functional>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/filter_preview_box.h"
#include "engine/ops/filter_road.h"
#include "engine/raster/image_view_win32.h"

class QComboBox;
class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TPaintBox;

class TFormFilterNoise : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterNoise(QWidget* parent = nullptr);

  // Noise of amount with the colour mode on 32-bit tiles (only where the tiles
  // exist), and on 8- and 1-bit tiles.
  static TFilterRun Run(double amount, int mode);
  // The entry's preparation: a new seed, the colour combo, the preview point.
  void Initialize();
  // Redraws the box, with noise when full.
  void UpdateView(bool full);
  // OK: the noise on the active layer under "Filter (Noise)".
  void Filter();

  TPaintBox* PaintBox = nullptr;
  CImageViewWin32 previewImage;
  QSlider* TrackBar = nullptr;
  QLabel* LabelStrength = nullptr;
  QLabel* LabelValue = nullptr;
  QComboBox* ComboBox = nullptr;
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  TPreviewPan pan;
  // The clock each opening takes its seed from; tests replace it.
  std::function<uint64_t()> tick;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  // Made once the controls exist, so that a translation made now finds them.
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterNoise* FormFilterNoise();
// The Filter menu's noise.
void FilterNoiseExecute();

}  // namespace sarn
