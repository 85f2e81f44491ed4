// Held keys follow the real keyboard: a key whose release went to a dialog, or that
// Qt dropped because a modal dialog blocked the main window, is up again for the
// canvas once ours has the keyboard back or the pointer moves, so the pen draws.
// And every key of the main window's commands triggers its one command.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMenu>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTest>

#include <map>
#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/util/system.h"
#include "engine/util/tick.h"
#include "platform/dialog_services.h"
#include "platform/qt/key_map.h"
#include "platform/qt/qt_ui_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class HeldKeysTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // Installed before the main window, as the program does: the window's own
    // filter then sees every event first.
    services_.Install();
    SetDialogServices(&dialogs_);
    form_ = std::make_unique<TMainForm>();
    form_->show();
    child_ = form_->CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child_, nullptr);
    Activate(form_.get());
  }
  void TearDown() override {
    for (QMdiSubWindow* w : form_->MDIArea()->subWindowList()) qobject_cast<TMDIChild*>(w)->core->modified = false;
    form_.reset();
    SetDialogServices(nullptr);
  }

  // Gives the window the keyboard: it becomes the focus window.
  static void Activate(QWidget* w) {
    w->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([w] { return QGuiApplication::focusWindow() == w->windowHandle(); }, 2000));
  }

  QPoint At(double ix, double iy) const {
    double cx = 0.0;
    double cy = 0.0;
    child_->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(cx), static_cast<int>(cy));
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* canvas = child_->Canvas();
    QMouseEvent e(type, QPointF(p), canvas->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
  }
  // A pen stroke across the page, with no key held: true when it became an edit.
  bool StrokeDraws() {
    const int steps = child_->undo.steps;
    const QPoint from = At(8, 8);
    const QPoint to = At(56, 40);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 8; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 8, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
    return child_->undo.steps > steps;
  }
  // Opens a modal dialog over the main window, lets `inside` act on it, closes it
  // and gives the main window the keyboard back.
  template <typename Inside>
  void InModalDialog(Inside inside) {
    QDialog dialog(form_.get());
    dialog.setWindowModality(Qt::ApplicationModal);
    auto* button = new QPushButton(QStringLiteral("OK"), &dialog);
    dialog.show();
    Activate(&dialog);
    button->setFocus();
    inside(&dialog);
    dialog.close();
    Activate(form_.get());
  }

  CQtUiServices services_;
  test::CRecordingDialogs dialogs_;
  std::unique_ptr<TMainForm> form_;
  TMDIChild* child_ = nullptr;
};

TEST_F(HeldKeysTest, AKeyReleasedWhereTheCanvasDoesNotSeeItIsNotHeldAfterwards) {
  ASSERT_TRUE(StrokeDraws());  // the pen draws to begin with
  struct Case {
    const char* what;
    Qt::Key key;
    uint16_t vk;
    bool pressOnCanvas;       // else pressed inside the dialog
    bool releaseInDialog;     // else the release is lost (Qt drops it for a blocked window)
    bool dialog;              // else no dialog at all: only the pointer tells
  };
  const Case cases[] = {
      {"Alt tapped inside a dialog", Qt::Key_Alt, kVkMenu, false, true, true},
      {"Shift of a quick shortcut released as its dialog opened", Qt::Key_Shift, kVkShift, true, false, true},
      {"Ctrl of a quick shortcut released as its dialog opened", Qt::Key_Control, kVkControl, true, false, true},
      {"Space held as a dialog opened, released inside it", Qt::Key_Space, kVkSpace, true, true, true},
      {"Space held as a dialog opened, its release lost", Qt::Key_Space, kVkSpace, true, false, true},
      {"Shift whose release never came, then the pointer", Qt::Key_Shift, kVkShift, true, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A person's speed: the canvas's last key is long past when the dialog's comes.
    child_->lastKeyTick = NTick() - 1000;
    if (c.pressOnCanvas) {
      QTest::keyPress(child_->Canvas(), c.key);
      ASSERT_TRUE(IsKeydown(c.vk));
      ASSERT_FALSE(child_->event.keySequence.NoKeydown());
    }
    if (c.dialog) {
      InModalDialog([&c, this](QDialog* dialog) {
        QWidget* focus = dialog->focusWidget() ? dialog->focusWidget() : dialog;
        if (!c.pressOnCanvas) QTest::keyPress(focus, c.key);
        if (c.releaseInDialog) {
          QTest::keyRelease(focus, c.key);
        } else {
          // Released before the dialog had the keyboard: the release is meant for
          // the main window, which the dialog blocks, and Qt drops it.
          QTest::keyRelease(form_->windowHandle(), c.key);
        }
      });
      // Up again as soon as the main window has the keyboard back.
      EXPECT_FALSE(IsKeydown(c.vk));
      EXPECT_TRUE(child_->event.keySequence.NoKeydown());
      EXPECT_EQ(child_->event.keyState, 0);
    }
    EXPECT_TRUE(StrokeDraws());
    EXPECT_FALSE(IsKeydown(c.vk));
    EXPECT_TRUE(child_->event.keySequence.NoKeydown());
  }
}

TEST_F(HeldKeysTest, KeysStillHeldStayHeld) {
  // Shift pressed on the canvas and still down when the pointer moves with it.
  QTest::keyPress(child_->Canvas(), Qt::Key_Shift);
  const QPoint p = At(20, 20);
  QMouseEvent move(QEvent::MouseMove, QPointF(p), child_->Canvas()->mapToGlobal(QPointF(p)), Qt::NoButton,
                   Qt::NoButton, Qt::ShiftModifier);
  QApplication::sendEvent(child_->Canvas(), &move);
  EXPECT_TRUE(IsKeydown(kVkShift));
  EXPECT_TRUE(child_->event.keySequence.JustKeydown(kVkShift));
  QTest::keyRelease(child_->Canvas(), Qt::Key_Shift);
  EXPECT_FALSE(IsKeydown(kVkShift));
  // Alt and Space held together on the canvas: taken from the menus, still tracked.
  QTest::keyPress(child_->Canvas(), Qt::Key_Alt);
  QTest::keyPress(child_->Canvas(), Qt::Key_Space, Qt::AltModifier);
  QMouseEvent altMove(QEvent::MouseMove, QPointF(p), child_->Canvas()->mapToGlobal(QPointF(p)), Qt::NoButton,
                      Qt::NoButton, Qt::AltModifier);
  QApplication::sendEvent(child_->Canvas(), &altMove);
  EXPECT_TRUE(IsKeydown(kVkSpace));
  EXPECT_TRUE(child_->event.keySequence.JustKeydown({kVkMenu, kVkSpace}));
  QTest::keyRelease(child_->Canvas(), Qt::Key_Space, Qt::AltModifier);
  QTest::keyRelease(child_->Canvas(), Qt::Key_Alt);
  EXPECT_FALSE(IsKeydown(kVkMenu));
  EXPECT_FALSE(IsKeydown(kVkSpace));
}

TEST_F(HeldKeysTest, EveryCommandKeyOfTheMainWindowBelongsToOneAction) {
  // The main window's actions and the canvas window's own (its window menu).
  std::map<QKeySequence, int> owners;
  for (QAction* action : form_->findChildren<QAction*>()) {
    bool inMainWindow = false;
    for (QObject* o : action->associatedObjects()) {
      auto* w = qobject_cast<QWidget*>(o);
      // A menu is a window of its own; its keys belong to the window it drops from.
      while (qobject_cast<QMenu*>(w) && w->parentWidget()) w = w->parentWidget();
      if (w && w->window() == form_.get()) inMainWindow = true;
    }
    if (!inMainWindow) continue;
    for (const QKeySequence& key : action->shortcuts()) ++owners[key];
  }
  EXPECT_EQ(owners[QKeySequence(QStringLiteral("Ctrl+W"))], 1);
  for (const auto& [key, count] : owners) EXPECT_EQ(count, 1) << key.toString().toStdString();
}

TEST_F(HeldKeysTest, CtrlWClosesTheActivePage) {
  TMDIChild* second = form_->CreateDocument(32, 32, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(second, nullptr);
  Activate(form_.get());
  ASSERT_EQ(form_->MDIArea()->subWindowList().size(), 2);
  QPointer<TMDIChild> closing(second);
  QTest::keyClick(second->Canvas(), Qt::Key_W, Qt::ControlModifier);
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(closing.isNull());
  ASSERT_EQ(form_->MDIArea()->subWindowList().size(), 1);
  EXPECT_EQ(form_->MDIArea()->subWindowList().front(), child_);
}

}  // namespace
}  // namespace sarn
