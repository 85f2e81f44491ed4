/*
 * Builds a horizontal QSlider with the given range and position, a tick below every 10, an arrow
 * step of 1 and a page step of 10, at least 200 pixels wide and owned by parent.
 */
#include "app/filters/filter_track_bar.h"

#include <QSlider>

namespace sarn {

QSlider* FilterTrackBar(QWidget* parent, const char* name, int min, int max, int position) {
  auto* bar = new QSlider(Qt::Horizontal, parent);
  bar->setObjectName(QString::fromLatin1(name));
  bar->setRange(min, max);
  bar->setValue(position);
  bar->setTickPosition(QSlider::TicksBelow);
  bar->setTickInterval(10);
  bar->setSingleStep(1);
  bar->setPageStep(10);
  bar->setMinimumWidth(200);
  return bar;
}

}  // namespace sarn
