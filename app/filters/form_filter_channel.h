#pragma once
// The channel amplifier dialog: red, green and blue of the active 32-bit layer scaled
// by 0 .. 300 %, previewed on the canvas at every step of a track bar.

#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/filters/form_filter_bars.h"

class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TFormFilterChannel : public TFormFilterBars {
  Q_OBJECT

 public:
  explicit TFormFilterChannel(QWidget* parent = nullptr);

  // The three bars back to 100 %, without previews.
  void InitParam();
  // The percentages beside the bars.
  void UpdateCaption() override;
  void UpdateView() override;
  // "Filter (Channel)" on the active layer.
  void Filter();

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QLabel* Label3 = nullptr;
  QSlider* TrackBarR = nullptr;
  QSlider* TrackBarG = nullptr;
  QSlider* TrackBarB = nullptr;
  QLabel* LabelR = nullptr;
  QLabel* LabelG = nullptr;
  QLabel* LabelB = nullptr;
  QPushButton* ButtonR = nullptr;
  QPushButton* ButtonG = nullptr;
  QPushButton* ButtonB = nullptr;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

TFormFilterChannel* FormFilterChannel();
// Filter > Color > Channel Amplifier...
void FilterChannelExecute();

}  // namespace sarn
