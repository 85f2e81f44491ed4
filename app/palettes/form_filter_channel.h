#pragma once
// The channel amplifier dialog: red, green and blue of the active 32-bit layer scaled
// by 0 .. 300 %, previewed on the canvas at every step of a track bar.

#include <QDialog>

#include "app/l10n/translate/registered_window.h"

class QLabel;
class QPushButton;
class QSlider;

namespace sarn {

class TFormFilterChannel : public QDialog {
  Q_OBJECT

 public:
  explicit TFormFilterChannel(QWidget* parent = nullptr);

  // The three bars back to 100 %, without previews.
  void InitParam();
  // The percentages beside the bars.
  void UpdateCaption();
  void UpdateView();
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
  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  // Set while the bars are set by code: their change handler does nothing then.
  bool updating = false;

 protected:
  void showEvent(QShowEvent* event) override;

 private:
  void TrackBarChange();
  CRegisteredWindow registered_{"FormFilterChannel", this};
};

TFormFilterChannel* FormFilterChannel();
// Filter > Color > Channel Amplifier...
void FilterChannelExecute();

}  // namespace sarn
