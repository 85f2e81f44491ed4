/*
 * Attaches an event filter, owned by the dialog, that centres the dialog on a screen each time the
 * program shows it.
 */
#include "app/palettes/dialog_place.h"

#include <QApplication>
#include <QEvent>
#include <QObject>
#include <QScreen>
#include <QWidget>

namespace sarn {

namespace {

class CCentreOnShow final : public QObject {
 public:
  explicit CCentreOnShow(QWidget* dialog) : QObject(dialog), dialog_(dialog) { dialog->installEventFilter(this); }

  bool eventFilter(QObject* watched, QEvent* event) override {
    // The show event comes before the window is mapped, so the move is not seen.
    if (watched == dialog_ && event->type() == QEvent::Show && !event->spontaneous()) Centre();
    return QObject::eventFilter(watched, event);
  }

 private:
  void Centre() {
    const QWidget* active = QApplication::activeWindow();
    // The dialog itself may be the active window when it is shown again, and then its own screen
    // is used.
    const QScreen* screen = active && active != dialog_ ? active->screen() : dialog_->screen();
    if (!screen) return;
    QRect frame = dialog_->frameGeometry();
    // The whole frame is centred and its corner passed to move(), which places the frame, so the
    // decorations count in the centring.
    frame.moveCenter(screen->availableGeometry().center());
    dialog_->move(frame.topLeft());
  }

  QWidget* dialog_;
};

}  // namespace

void CentreOnScreenWhenShown(QWidget* dialog) {
  // Each call adds one more filter.
  if (dialog) new CCentreOnShow(dialog);
}

}  // namespace sarn
