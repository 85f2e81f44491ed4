/*
 * Tests CHookMessage, which diverts chosen key and wheel events sent to a control onto its form.
 * Each event kind is counted on both widgets, so a masked kind must reach only the form and an
 * unmasked one only the control. The diversion ends when the hook is destroyed. Deleting the
 * control while it is hooked must not break the hook's own teardown.
 */
#include "platform/qt/hook_message.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QWheelEvent>

#include <memory>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

// Counts the key and wheel events a widget's own handlers receive.
class CCounting : public QWidget {
 public:
  using QWidget::QWidget;
  int keysDown = 0, keysUp = 0, wheels = 0;

 protected:
  void keyPressEvent(QKeyEvent*) override { ++keysDown; }
  void keyReleaseEvent(QKeyEvent*) override { ++keysUp; }
  void wheelEvent(QWheelEvent*) override { ++wheels; }
};

// Sends one key press, one key release and one wheel step of 120 units directly to the widget,
// without going through the event queue.
void SendAll(QWidget* to) {
  QKeyEvent down(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
  QKeyEvent up(QEvent::KeyRelease, Qt::Key_A, Qt::NoModifier);
  QWheelEvent wheel(QPointF(1, 1), QPointF(1, 1), QPoint(), QPoint(0, 120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(to, &down);
  QApplication::sendEvent(to, &up);
  QApplication::sendEvent(to, &wheel);
}

TEST(HookMessage, MaskedEventsReachTheFormNotTheControl) {
  QtTestApp();
  struct Case {
    unsigned mask;
    int formDown, formUp, formWheel;
  };
  // kHookWheel | kHookKeyUp sends the release and the wheel to the form while the press stays with
  // the control. A mask of 0 diverts nothing.
  const Case cases[] = {{kHookAll, 1, 1, 1}, {kHookKeyDown, 1, 0, 0}, {kHookWheel | kHookKeyUp, 0, 1, 1}, {0, 0, 0, 0}};
  for (const Case& c : cases) {
    CCounting form;
    // The control is a child of form, so it is deleted along with form at the end of each pass.
    auto* control = new CCounting(&form);
    CHookMessage hook;
    hook.Set(&form, control, c.mask);
    SendAll(control);
    EXPECT_EQ(form.keysDown, c.formDown) << c.mask;
    EXPECT_EQ(form.keysUp, c.formUp) << c.mask;
    EXPECT_EQ(form.wheels, c.formWheel) << c.mask;
    EXPECT_EQ(control->keysDown, 1 - c.formDown) << c.mask;
    EXPECT_EQ(control->keysUp, 1 - c.formUp) << c.mask;
    EXPECT_EQ(control->wheels, 1 - c.formWheel) << c.mask;
  }
}

TEST(HookMessage, EndsWithTheHookAndSurvivesTheControl) {
  QtTestApp();
  CCounting form;
  auto* control = new CCounting(&form);
  {
    CHookMessage hook;
    hook.Set(&form, control, kHookAll);
  }
  // The hook has already been destroyed here, so all three events stay with the control.
  SendAll(control);
  EXPECT_EQ(control->keysDown, 1);
  EXPECT_EQ(form.keysDown, 0);
  // A control destroyed before the hook leaves nothing to restore.
  CHookMessage hook;
  auto* shortLived = new CCounting(&form);
  hook.Set(&form, shortLived, kHookAll);
  // The hook is destroyed after shortLived is gone; the test passes if that teardown does not
  // crash.
  delete shortLived;
}

}  // namespace
}  // namespace sarn
