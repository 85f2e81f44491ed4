/*
 * Connects a Qt widget to an engine-drawn list through optional callbacks. Painting blits the
 * image the engine supplies. Each mouse event is shifted into list coordinates by the scroll
 * offset and then goes to the matching handler, and any handler that is not set is skipped.
 */
#include "app/palettes/engine_list_area.h"

#include <QMouseEvent>
#include <QPainter>
#include <QSignalBlocker>

#include <algorithm>

#include "app/palettes/engine_image.h"
#include "engine/palettes/manga_view_layer.h"

namespace sarn {

void ApplyScrollBarState(QScrollBar* bar, const TScrollBarState& state) {
  // The bar is blocked so that setting its range and value does not send valueChanged back into
  // the palette.
  const QSignalBlocker block(bar);
  bar->setEnabled(state.enabled);
  // Qt's range counts positions, while the engine's max counts content: max 100 with page 30 gives
  // 0..70.
  bar->setRange(0, std::max(0, state.max - state.page));
  bar->setPageStep(std::max(1, state.page));
  bar->setSingleStep(std::max(1, state.smallChange));
  bar->setValue(state.position);
}

int EngineButtonOf(Qt::MouseButton button) {
  if (button == Qt::RightButton) return kButtonRight;
  if (button == Qt::MiddleButton) return kButtonMiddle;
  // Any other button, including extra buttons, counts as left.
  return kButtonLeft;
}

TEngineListArea::TEngineListArea(QWidget* parent, TEngineListHandlers handlers)
    : QWidget(parent), on_(std::move(handlers)) {
  setObjectName(QStringLiteral("ListArea"));
  setMouseTracking(true);
  // Opaque: Qt does not erase the background before each paint.
  setAttribute(Qt::WA_OpaquePaintEvent);
}

QPoint TEngineListArea::ListPoint(const QMouseEvent* event) const {
  const QPoint p = event->position().toPoint();
  return QPoint(p.x(), p.y() + (on_.top ? on_.top() : 0));
}

void TEngineListArea::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  if (CImage32* image = on_.image ? on_.image() : nullptr) painter.drawImage(0, 0, ImageOf(*image));
}

void TEngineListArea::mousePressEvent(QMouseEvent* e) {
  const QPoint p = ListPoint(e);
  if (on_.press) on_.press(p.x(), p.y(), EngineButtonOf(e->button()));
}

void TEngineListArea::mouseMoveEvent(QMouseEvent* e) {
  const QPoint p = ListPoint(e);
  if (on_.move) on_.move(p.x(), p.y());
}

void TEngineListArea::mouseReleaseEvent(QMouseEvent* e) {
  const QPoint p = ListPoint(e);
  if (on_.release) on_.release(p.x(), p.y(), EngineButtonOf(e->button()), e->globalPosition().toPoint());
}

void TEngineListArea::mouseDoubleClickEvent(QMouseEvent* e) {
  if (on_.doubleClick) on_.doubleClick();
  const QPoint p = ListPoint(e);
  // Qt delivers the second press of a double click only as this event, so a press is passed on
  // here after the double-click handler.
  if (on_.press) on_.press(p.x(), p.y(), EngineButtonOf(e->button()));
}

void TEngineListArea::leaveEvent(QEvent*) {
  if (on_.leave) on_.leave();
}

}  // namespace sarn
