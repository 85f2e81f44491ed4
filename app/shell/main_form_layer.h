#pragma once
// The main window's layer actions (reached by their key bindings): each runs the
// layer palette's command of the same name, without the palette's menu tests.

namespace sarn {

class TMainForm;

void ConnectLayerCommands(TMainForm& form);

}  // namespace sarn
