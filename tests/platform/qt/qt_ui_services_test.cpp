#include "platform/qt/qt_ui_services.h"
#include "tests/platform/qt/qt_test_app.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QKeyEvent>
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
    EXPECT_TRUE(UiServices().IsKeyDown(0x10));
    EXPECT_TRUE(UiServices().IsKeyDown(0xA0));  // the left key counts as down too
    QKeyEvent release(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
    QApplication::sendEvent(&target, &release);
    EXPECT_FALSE(UiServices().IsKeyDown(0x10));

    CursorHandle outer = UiServices().BeginWaitCursor();
    CursorHandle inner = UiServices().BeginWaitCursor();
    ASSERT_NE(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
    UiServices().EndWaitCursor(inner);
    EXPECT_NE(QApplication::overrideCursor(), nullptr);
    UiServices().EndWaitCursor(outer);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    UiServices().ProcessMessages();
  }
  EXPECT_FALSE(UiServices().IsKeyDown(0x10));  // headless again
}

}  // namespace
}  // namespace sarn
