/*
 * Sends key and mouse events through QApplication to a plain widget and reads key state back
 * through the global UiServices accessor, so the installed services must see events bound for any
 * widget. Keys are checked by their numeric ids. Pointer events may release modifiers they lack
 * but never press any. Nested wait cursors and the return to the headless default after
 * destruction are covered too.
 */
#include "platform/qt/qt_ui_services.h"
#include "tests/platform/qt/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace sarn {
namespace {

TEST(QtUiServices, TracksKeysThroughTheApplicationAndRestoresHeadless) {
  QtTestApp();
  {
    CQtUiServices services;
    services.Install();
    EXPECT_EQ(&UiServices(), static_cast<IUiServices*>(&services));

    QWidget target;
    QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
    QApplication::sendEvent(&target, &press);
    // 0x10 is the id the test expects to be down while Shift is held.
    EXPECT_TRUE(UiServices().IsKeyDown(0x10));
    EXPECT_TRUE(UiServices().IsKeyDown(0xA0));  // the left key counts as down too
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
    EXPECT_FALSE(UiServices().IsKeyDown(0x10));

    // There are two nested waits, and the override cursor must stay until the outer one ends.
    CursorHandle outer = UiServices().BeginWaitCursor();
    CursorHandle inner = UiServices().BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    UiServices().EndWaitCursor(inner);
    // Ending the inner wait leaves the outer wait's cursor in place.
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    UiServices().EndWaitCursor(outer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // No result is checked here; the call only has to return.
    UiServices().ProcessMessages();
  }
  // The destroyed services uninstalled themselves, and the default reports no key down.
  EXPECT_FALSE(UiServices().IsKeyDown(0x10));  // headless again
}

TEST(QtUiServices, APointerEventReleasesTheModifiersItDoesNotCarry) {
  QtTestApp();
  CQtUiServices services;
  services.Install();
  QWidget target;
  // Each key is pressed with no modifier flags; Space is a plain key, not a modifier.
  for (Qt::Key key : {Qt::Key_Shift, Qt::Key_Control, Qt::Key_Alt, Qt::Key_Space}) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QApplication::sendEvent(&target, &press);
  }
  // Shift still held; the releases of Ctrl and Alt went where this never saw them.
  QMouseEvent move(QEvent::MouseMove, QPointF(1, 1), QPointF(1, 1), Qt::NoButton, Qt::NoButton, Qt::ShiftModifier);
  // The move carries only Shift, so it must release Ctrl and Alt, which the tracker still holds as
  // down.
  QApplication::sendEvent(&target, &move);
  EXPECT_TRUE(UiServices().IsKeyDown(0x10));
  EXPECT_TRUE(UiServices().IsKeyDown(0xA0));
  for (uint16_t vk : {0x11, 0xA2, 0x12, 0xA4}) EXPECT_FALSE(UiServices().IsKeyDown(vk)) << vk;
  EXPECT_TRUE(UiServices().IsKeyDown(0x20));  // the pointer knows nothing of other keys
  // A pointer event never presses a key.
  QMouseEvent ctrl(QEvent::MouseMove, QPointF(2, 2), QPointF(2, 2), Qt::NoButton, Qt::NoButton,
                   Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(&target, &ctrl);
  // The previous move released Ctrl, and this event's Ctrl flag must not set it again.
  EXPECT_FALSE(UiServices().IsKeyDown(0x11));
}

}  // namespace
}  // namespace sarn
