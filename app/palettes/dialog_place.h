#pragma once
// Dialogs that a palette owns open centred on the screen, as the others do, rather
// than over their owner, which sits at the screen's edge (or, hidden, at its corner).

class QWidget;

namespace sarn {

// From now on, each time `dialog` is shown it is centred on the screen of the
// active window (of its own screen when no window is active).
void CentreOnScreenWhenShown(QWidget* dialog);

}  // namespace sarn
