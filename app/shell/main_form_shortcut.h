#pragma once
// The key-binding editor and its key-capture dialog of the main window, made once
// with it and working on its key-binding table.

namespace sarn {

class TFormShortcut;
class TFormShortcutInput;

// The dialogs, made on first use over the main window (none without one).
TFormShortcut* FormShortcut();
TFormShortcutInput* FormShortcutInput();

}  // namespace sarn
