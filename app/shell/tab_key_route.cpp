#include "app/shell/tab_key_route.h"

#include <QAbstractSpinBox>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace sarn {

namespace {

// Fields that take typed text: Tab leaves them for the next control, as everywhere.
bool TakesText(const QWidget* w) {
  if (qobject_cast<const QLineEdit*>(w) || qobject_cast<const QAbstractSpinBox*>(w)) return true;
  if (const auto* text = qobject_cast<const QTextEdit*>(w)) return !text->isReadOnly();
  if (const auto* plain = qobject_cast<const QPlainTextEdit*>(w)) return !plain->isReadOnly();
  if (const auto* combo = qobject_cast<const QComboBox*>(w)) return combo->isEditable();
  return false;
}

// The main window itself, or a window it owns that is not a dialog (a palette, the
// project window).
bool MainWindowsOwn(const QWidget* window, const QWidget* mainWindow) {
  if (window == mainWindow) return true;
  if (qobject_cast<const QDialog*>(window)) return false;
  for (const QWidget* p = window->parentWidget(); p; p = p->parentWidget()) {
    if (p == mainWindow) return true;
    if (qobject_cast<const QDialog*>(p)) return false;
  }
  return false;
}

}  // namespace

bool TabHidesPalettes(const QWidget* focus, const QWidget* mainWindow) {
  if (!focus || !mainWindow) return false;
  if (QApplication::activePopupWidget() || QApplication::activeModalWidget()) return false;
  if (TakesText(focus)) return false;
  return MainWindowsOwn(focus->window(), mainWindow);
}

CTabKeyRoute::CTabKeyRoute(QWidget* mainWindow, QAction* action) : QObject(mainWindow), mainWindow_(mainWindow) {
  // Held down, Tab hides or restores once, not at the key's repeat rate.
  action->setAutoRepeat(false);
  action->setShortcut(QKeySequence(Qt::Key_Tab));
  action->setShortcutContext(Qt::ApplicationShortcut);
  if (QCoreApplication* app = QCoreApplication::instance()) app->installEventFilter(this);
}

bool CTabKeyRoute::eventFilter(QObject* watched, QEvent* event) {
  // A shortcut override taken by the receiver keeps the key from the shortcuts: the
  // key press then reaches the widget, which moves the focus.
  if (event->type() == QEvent::ShortcutOverride && watched->isWidgetType()) {
    auto* key = static_cast<QKeyEvent*>(event);
    if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier &&
        !TabHidesPalettes(static_cast<QWidget*>(watched), mainWindow_)) {
      event->accept();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace sarn
