#pragma once
// Gives the main window's command actions the keys of the key-binding table.

#include <QKeySequence>

#include <functional>
#include <string>

class QAction;

namespace sarn {

class CTavrikShortcut;

// The key sequence of a binding text such as "Ctrl+Shift+N" or "F1"; empty when the
// text names no key (unbound, only modifiers) or a key the platform does not know.
QKeySequence ShortcutSequence(const std::u16string& text);

// Sets the shortcut of every catalogued command's action that `action` finds (by the
// action's name), clearing it for unbound commands.
void ApplyShortcuts(const CTavrikShortcut& table, const std::function<QAction*(const char*)>& action);

}  // namespace sarn
