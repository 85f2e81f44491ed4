/*
 * Displays a command's key on a palette menu item, with the shortcut scoped to that item.
 */
#include "app/palettes/command_key_item.h"

#include <QAction>

namespace sarn {

void ShowCommandKey(QAction* item, const QKeySequence& key) {
  if (!item) return;
  item->setShortcutContext(Qt::WidgetShortcut);
  item->setShortcut(key);
}

}  // namespace sarn
