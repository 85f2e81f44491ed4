#pragma once
// The horizontal track bars of the colour dialogs: a range, a tick every 10 and a
// starting position, under the control's name.

class QSlider;
class QWidget;

namespace sarn {

QSlider* FilterTrackBar(QWidget* parent, const char* name, int min, int max, int position);

}  // namespace sarn
