#pragma once
// A Qt key event as one transition of a key sequence: the virtual-key number and
// whether it went down. Auto-repeat events are no transitions: on X11 Qt sends a
// release before every repeated press, which would make a held key look tapped.

#include <cstdint>

class QKeyEvent;

namespace sarn {

// False (and nothing written) for auto-repeats, events that are neither a press
// nor a release, and keys without a virtual-key number.
bool KeyTransitionFromQt(const QKeyEvent& event, uint16_t* virtualKey, bool* down);

}  // namespace sarn
