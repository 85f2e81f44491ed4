#pragma once
// The opacity slider of the object style dialogs: one thumb from 0 to 255 over the
// paint box PaintBoxAlpha, its value shown in LabelAlpha. The dialog says how the
// caption is made and what happens while dragging and on release.

#include <QObject>

#include <functional>
#include <string>

#include "engine/util/trackbar/multi_track_bar.h"

class QLabel;
class QWidget;

namespace sarn {

class CTrackBarWidget;

class CObjectAlphaSlider {
 public:
  using Caption = std::u16string (*)(double value);
  CObjectAlphaSlider(QWidget* parent, Caption caption);

  CTrackBarWidget* PaintBox = nullptr;
  QLabel* Label = nullptr;
  CMultiTrackBar Bar;
  // After every press, move and release the slider has seen; release says which.
  std::function<void(bool released)> onChange;

  double Value() const { return Bar.Pos(0); }
  void SetValue(double v);
  // The caption from the value, written only when it differs.
  void UpdateCaption();

 private:
  Caption caption_;
  bool dragged_ = false;
};

}  // namespace sarn
