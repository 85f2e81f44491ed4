#pragma once
// The main window's brush commands: the four brush actions (reached by their key
// bindings and the brush palette's menu) and the Window menu's toggles of the
// brush palette and the brush control window.

namespace sarn {

class TMainForm;

void ConnectBrushCommands(TMainForm& form);

}  // namespace sarn
