#pragma once
// The main menu's items: their component names, captions and where they sit. The
// main window builds its menu bar from this table and finds items by name.

#include <QString>

#include <map>

class QAction;
class QMenuBar;

namespace sarn {

// Builds every menu of the main window into the bar; the items, named by their
// component names, are returned by name. Every item starts disabled except the
// top-level menus and the submenus; commands enable theirs as they are connected.
// An item that stands for a command action carries the action's name ("ActionFileNew")
// in this property.
std::map<QString, QAction*> BuildMainMenu(QMenuBar* bar);
inline constexpr const char* kCommandProperty = "commandAction";

}  // namespace sarn
