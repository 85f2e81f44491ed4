#pragma once
// What the track-bar colour dialogs (channel gain, hue/saturation/value) share: a
// change of a bar, unless the entry is setting the bars by code, updates the value
// captions and previews at once; showing the dialog does both and puts the focus on
// OK.

#include <QDialog>

class QPushButton;
class QSlider;

namespace sarn {

class TFormFilterBars : public QDialog {
 public:
  using QDialog::QDialog;

  // The value captions beside the bars.
  virtual void UpdateCaption() = 0;
  // The canvas preview with the bars' values.
  virtual void UpdateView() = 0;

  QPushButton* BitBtnOk = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  // Set while the bars are set by code: their change handler does nothing then.
  bool updating = false;

 protected:
  void WatchBar(QSlider* bar);
  // Sets a bar by code, without a preview.
  void SetQuietly(QSlider* bar, int value);
  void showEvent(QShowEvent* event) override;
};

}  // namespace sarn
