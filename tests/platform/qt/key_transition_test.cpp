#include "platform/qt/key_transition.h"

#include <gtest/gtest.h>

#include <QInputDevice>
#include <QKeyEvent>

namespace sarn {
namespace {

TEST(KeyTransition, QtKeyEventsToTransitions) {
  // A keyboard of the test's own: without one each event would create the global
  // primary keyboard, which only an application object ever frees.
  QInputDevice keyboard(QStringLiteral("test keyboard"), 1, QInputDevice::DeviceType::Keyboard);
  struct Case {
    QEvent::Type type;
    int key;
    Qt::KeyboardModifiers mods;
    bool autoRepeat;
    bool ok;
    uint16_t vk;
    bool down;
  };
  const Case cases[] = {
      {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, false, true, 'A', true},
      {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, false, true, 'A', false},
      {QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, false, true, 0x10, true},
      {QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier, false, true, 0x10, false},
      {QEvent::KeyPress, Qt::Key_Muhenkan, Qt::NoModifier, false, true, 29, true},
      {QEvent::KeyPress, Qt::Key_Plus, Qt::KeypadModifier, false, true, 0x6B, true},
      {QEvent::KeyPress, Qt::Key_F10, Qt::NoModifier, false, true, 0x79, true},
      // Auto-repeat pairs and keys without a number are no transitions.
      {QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, true, false, 0, false},
      {QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier, true, false, 0, false},
      {QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, false, false, 0, false},
      {QEvent::ShortcutOverride, Qt::Key_A, Qt::NoModifier, false, false, 0, false},
  };
  for (const auto& c : cases) {
    QKeyEvent event(c.type, c.key, c.mods, 0, 0, 0, QString(), c.autoRepeat, 1, &keyboard);
    uint16_t vk = 0xABCD;
    bool down = !c.down;
    EXPECT_EQ(KeyTransitionFromQt(event, &vk, &down), c.ok) << std::hex << c.key;
    if (c.ok) {
      EXPECT_EQ(vk, c.vk) << std::hex << c.key;
      EXPECT_EQ(down, c.down) << std::hex << c.key;
    } else {
      EXPECT_EQ(vk, 0xABCD);  // untouched
    }
  }
}

}  // namespace
}  // namespace sarn
