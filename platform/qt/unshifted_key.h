#pragma once
// The key a key event's physical key gives without Shift (or any other modifier):
// Shift+1 is the 1 key on every layout, whatever character Shift makes of it.

class QKeyEvent;

namespace sarn {

// The Qt key (Qt::Key value) of the event's physical key at the first level of the
// keyboard layout in use, letters upper-case; the event's own key where the
// platform does not tell the physical key (as on the offscreen platform).
int UnshiftedKey(const QKeyEvent& event);

}  // namespace sarn
