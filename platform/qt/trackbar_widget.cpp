#include "platform/qt/trackbar_widget.h"

#include <QMouseEvent>
#include <QPainter>

namespace sarn {

CTrackBarWidget::CTrackBarWidget(QWidget* parent) : QWidget(parent) {
  // The slider paints every pixel itself.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

void CTrackBarWidget::SetHandlers(PointerHandler down, PointerHandler move, PointerHandler up, PaintHandler paint) {
  down_ = std::move(down);
  move_ = std::move(move);
  up_ = std::move(up);
  paint_ = std::move(paint);
  update();
}

void CTrackBarWidget::Forward(const PointerHandler& handler, QMouseEvent* event) {
  if (!handler) return;
  const QPoint p = event->position().toPoint();
  handler(p.x(), p.y());
  update();
  emit Changed();
}

void CTrackBarWidget::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Forward(down_, event);
}

// Qt keeps sending moves to the pressed widget while the button is held, also
// outside it, which is what a drag beyond the slider's edge needs.
void CTrackBarWidget::mouseMoveEvent(QMouseEvent* event) {
  if (!(event->buttons() & Qt::LeftButton)) return;
  Forward(move_, event);
}

void CTrackBarWidget::mouseReleaseEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) return;
  Forward(up_, event);
}

void CTrackBarWidget::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  if (paint_) {
    paint_(&painter);
  } else {
    painter.fillRect(rect(), palette().window());
  }
}

}  // namespace sarn
