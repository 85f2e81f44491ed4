/*
 * Passes mouse positions, in widget pixels, to the pointer handler together with a phase code.
 */
#include "app/palettes/paint_box.h"

#include <QMouseEvent>

namespace sarn {

void TPaintBox::Forward(QMouseEvent* e, int phase) {
  if (!onPointer) return;
  const QPoint p = e->position().toPoint();
  onPointer(p.x(), p.y(), phase);
}

}  // namespace sarn
