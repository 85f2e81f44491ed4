/*
 * Reduces a Qt key event to a press or release of one virtual key, writing the results only when
 * the event counts as a transition.
 */
#include "platform/qt/key_transition.h"

#include <QKeyEvent>

#include "platform/qt/key_map.h"

namespace sarn {

bool KeyTransitionFromQt(const QKeyEvent& event, uint16_t* virtualKey, bool* down) {
  const bool press = event.type() == QEvent::KeyPress;
  if (!press && event.type() != QEvent::KeyRelease) return false;
  // Checked before the key is mapped, so a repeat writes nothing, even for a mapped key.
  if (event.isAutoRepeat()) return false;
  const uint16_t vk = QtKeyToVirtualKey(event.key(), event.modifiers().toInt());
  if (vk == 0) return false;
  if (virtualKey) *virtualKey = vk;
  if (down) *down = press;
  return true;
}

}  // namespace sarn
