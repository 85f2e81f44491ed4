#pragma once
// A palette's menu item that runs a command of the main window shows that command's
// key, as the main menu's items do; the key itself stays with the main window's
// action, so that one key has one road.

#include <QKeySequence>

class QAction;

namespace sarn {

// Shows `key` beside `item` (none: nothing shown). The item's shortcut is active only
// while its own menu has the keyboard, which an open menu keeps to itself.
void ShowCommandKey(QAction* item, const QKeySequence& key);

}  // namespace sarn
