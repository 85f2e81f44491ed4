/*
 * Redirects chosen key and wheel events from one child control to its form by installing itself as
 * an event filter on the control. Set moves the filter from any earlier control to the new one,
 * and the mask selects which of the three event kinds are taken. Both widgets are held through
 * QPointer, so a destroyed widget reads as null and stops the redirection.
 */
#include "platform/qt/hook_message.h"

#include <QCoreApplication>
#include <QEvent>

namespace sarn {

CHookMessage::CHookMessage() = default;

CHookMessage::~CHookMessage() {
  if (control_) control_->removeEventFilter(this);
}

void CHookMessage::Set(QWidget* form, QWidget* control, unsigned mask) {
  // Taken off the old control first, so a control that is replaced no longer has its events
  // filtered.
  if (control_) control_->removeEventFilter(this);
  form_ = form;
  control_ = control;
  mask_ = mask;
  if (control_) control_->installEventFilter(this);
}

bool CHookMessage::eventFilter(QObject* watched, QEvent* event) {
  // A form destroyed since Set reads as null here, and the control then keeps its events.
  if (watched != control_ || !form_) return false;
  unsigned bit = 0;
  switch (event->type()) {
    case QEvent::Wheel: bit = kHookWheel; break;
    case QEvent::KeyPress: bit = kHookKeyDown; break;
    case QEvent::KeyRelease: bit = kHookKeyUp; break;
    default: return false;
  }
  if (!(mask_ & bit)) return false;
  // The same event object goes to the form synchronously, before the control could see it.
  QCoreApplication::sendEvent(form_, event);
  return true;  // the control does not see it
}

}  // namespace sarn
