#pragma once
// The hue, saturation and value dialog: the active 32-bit layer's hue turned by
// 0 .. 360 degrees and its saturation and value scaled by 1 .. 200 %, previewed on the
// canvas at every step of a track bar.

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/form_filter_bars.h"

class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TFormFilterHSV : public TFormFilterBars {
  Q_OBJECT

 public:
  explicit TFormFilterHSV(QWidget* parent = nullptr);

  // H 0, S 100 %, V 100 %, without previews.
  void InitParam();
  void UpdateCaption() override;
  void UpdateView() override;
  // "Filter (HSV)" on the active layer.
  void Filter();

  QLabel* LabelHue = nullptr;
  QLabel* LabelSaturation = nullptr;
  QLabel* LabelValue = nullptr;
  QSlider* TrackBarH = nullptr;
  QSlider* TrackBarS = nullptr;
  QSlider* TrackBarV = nullptr;
  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterHSV* FormFilterHSV();
// Filter > Color > Hue...
void FilterHSVExecute();

}  // namespace sarn
