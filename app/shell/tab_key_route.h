#pragma once
// The Tab key of the main window: the Window menu's "hide the palettes" item carries
// it, for the main window, its canvases and its palettes. Qt moves the focus with
// Tab, and an application-wide shortcut would take Tab from every window, so the
// key is left to the focus wherever the user expects that: in dialogs, in text
// fields, in windows that are not the main window's own, and while a menu is open.

#include <QObject>

class QAction;
class QWidget;

namespace sarn {

// Whether a Tab pressed with `focus` holding the keyboard focus belongs to the main
// window's Tab command (true) or to the focus chain of its window (false).
bool TabHidesPalettes(const QWidget* focus, const QWidget* mainWindow);

// Gives `action` the Tab key for the windows above and keeps Tab's focus movement
// everywhere else. Lives as long as the main window.
class CTabKeyRoute : public QObject {
 public:
  CTabKeyRoute(QWidget* mainWindow, QAction* action);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  QWidget* mainWindow_;
};

}  // namespace sarn
