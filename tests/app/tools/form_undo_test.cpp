/*
 * Tests for the undo palette, TFormUndo: its undo and redo buttons follow the history of the
 * host's active child, it sits under the tool-options window, and a press on its body drags it.
 * Each test builds it on the fixture's host and main window; a null third argument gives it no
 * options window to place itself against. Tests that hand the host a canvas reset host.child to
 * null before the canvas is destroyed.
 */
#include "app/tools/form_undo.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QTest>
#include <QToolButton>

#include "app/tools/form_control.h"
#include "app/tools/tool_bar_model.h"
#include "app/tools/tool_options_model.h"
#include "engine/input/manga_tool.h"
#include "app/canvas/canvas_host.h"
#include "engine/document/manga_engine.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

using FormUndoTest = CPaletteWindowTest;

TEST_F(FormUndoTest, ButtonsFollowTheActiveDocumentsHistory) {
  TFormUndo undo(&host, mainWindow.get(), nullptr);
  // A fresh palette is 72 by 24 pixels, and before the host has a canvas both buttons stay
  // disabled even after UpdateControl.
  EXPECT_EQ(undo.size(), QSize(72, 24));
  EXPECT_FALSE(undo.ToolButtonUndo->isEnabled());
  undo.UpdateControl();
  EXPECT_FALSE(undo.ToolButtonUndo->isEnabled());
  EXPECT_FALSE(undo.ToolButtonRedo->isEnabled());

  CCanvas canvas(&host.system);
  host.child = canvas.child;
  CMangaEngine* doc = canvas.Doc();
  // Recording the layer's properties before changing its alpha gives the history one step; the
  // test expects undo to bring back 255 and redo 100.
  canvas.child->undo.PushUndoLayerProp(doc->ActiveIndex(), doc->ActiveLayer()->GetProp(), "Opacity");
  doc->ActiveLayer()->alpha = 100;
  // UpdateControl is called after the change so that the buttons read the new step.
  undo.UpdateControl();
  EXPECT_TRUE(undo.ToolButtonUndo->isEnabled());
  EXPECT_FALSE(undo.ToolButtonRedo->isEnabled());
  // Pressing is enough: the buttons act on press.
  QTest::mousePress(undo.ToolButtonUndo, Qt::LeftButton);
  QTest::mouseRelease(undo.ToolButtonUndo, Qt::LeftButton);
  EXPECT_EQ(doc->ActiveLayer()->alpha, 255);
  EXPECT_FALSE(undo.ToolButtonUndo->isEnabled());
  EXPECT_TRUE(undo.ToolButtonRedo->isEnabled());
  // A press alone, with no release, is enough for redo.
  QTest::mousePress(undo.ToolButtonRedo, Qt::LeftButton);
  EXPECT_EQ(doc->ActiveLayer()->alpha, 100);
  EXPECT_TRUE(undo.ToolButtonUndo->isEnabled());
  // With no active child, both buttons are disabled whatever history the canvas still holds.
  host.child = nullptr;
  undo.UpdateControl();
  EXPECT_FALSE(undo.ToolButtonUndo->isEnabled());
  EXPECT_FALSE(undo.ToolButtonRedo->isEnabled());
}

// The main window's Undo and Redo items are brought up to date only when their menu
// opens or a key is matched; a press on an enabled button runs them all the same.
TEST_F(FormUndoTest, ButtonsRunTheMainWindowsItemsWhateverTheirLastShownState) {
  TFormUndo undo(&host, mainWindow.get(), nullptr);
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  // Index 0 counts the undo item and 1 the redo item, matching the argument passed to UndoRedo.
  int runs[2] = {0, 0};
  for (int which : {0, 1}) {
    // Parented to the main window, the items are deleted with it.
    auto* item = new QAction(mainWindow.get());
    item->setObjectName(which == 0 ? QStringLiteral("EditUndoItem") : QStringLiteral("EditRedoItem"));
    item->setEnabled(false);
    QObject::connect(item, &QAction::triggered, mainWindow.get(), [&, which] {
      ++runs[which];
      canvas.child->UndoRedo(which);
    });
  }
  CMangaEngine* doc = canvas.Doc();
  canvas.child->undo.PushUndoLayerProp(doc->ActiveIndex(), doc->ActiveLayer()->GetProp(), "Opacity");
  doc->ActiveLayer()->alpha = 100;
  undo.UpdateControl();
  QTest::mousePress(undo.ToolButtonUndo, Qt::LeftButton);
  EXPECT_EQ(runs[0], 1);
  EXPECT_EQ(doc->ActiveLayer()->alpha, 255);
  QTest::mousePress(undo.ToolButtonRedo, Qt::LeftButton);
  EXPECT_EQ(runs[1], 1);
  EXPECT_EQ(doc->ActiveLayer()->alpha, 100);
  host.child = nullptr;
}

TEST_F(FormUndoTest, PlacedBelowTheToolOptionsAndKeepsItsPlace) {
  TFormControl control(&host, mainWindow.get(), CanvasHost().Control());
  control.move(300, 200);
  {
    TFormUndo undo(&host, mainWindow.get(), &control);
    const QRect c = control.frameGeometry();
    // The right edges line up; the top is the options frame's top plus its title height (frame
    // height minus client height) plus the tallest client height any tool gives it.
    EXPECT_EQ(undo.pos(), QPoint(c.left() + c.width() - undo.width(), c.top() + c.height() - control.height() + ControlTallestClientHeight()));
    EXPECT_TRUE(undo.visibleSetting);
    undo.move(40, 70);
    undo.close();
    // SaveConfig after close stores both the moved position and the hidden state, which the next
    // instance reads back.
    undo.SaveConfig();
  }
  TFormUndo again(&host, mainWindow.get(), &control);
  EXPECT_EQ(again.pos(), QPoint(40, 70));
  EXPECT_FALSE(again.visibleSetting);
  EXPECT_FALSE(again.isVisible());
}

// Whatever tool is picked after the default placement, its options stay clear of the
// buttons, which stand on top of them.
TEST_F(FormUndoTest, NoToolsOptionsRunUnderTheButtonsPlacedByDefault) {
  const CMangaTool start = MangaTool();
  TFormControl control(&host, mainWindow.get(), CanvasHost().Control());
  control.move(300, 200);
  TFormUndo undo(&host, mainWindow.get(), &control);
  // Setters 0 to 25 are each applied; each must succeed, leave the options panel at least one
  // pixel above the buttons and size it to that tool's client height.
  for (int i = 0; i <= 25; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(ApplyToolSetter(MangaTool(), i));
    control.UpdatePanel();
    EXPECT_LE(control.frameGeometry().bottom(), undo.frameGeometry().top() - 1);
    EXPECT_EQ(control.height(), ControlClientHeight(MangaTool()));
  }
  // The starting tool is put back so that later tests see it.
  MangaTool() = start;
  control.UpdatePanel();
}

TEST_F(FormUndoTest, APressOnTheGripDragsTheWindow) {
  TFormUndo undo(&host, mainWindow.get(), nullptr);
  undo.move(100, 100);
  undo.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&undo));
  const QPoint start = undo.pos();
  // Pressing at (10, 10) and moving to (30, 25) with the left button held gives a shift of (20,
  // 15).
  QTest::mousePress(&undo, Qt::LeftButton, {}, QPoint(10, 10));
  QMouseEvent move(QEvent::MouseMove, QPointF(30, 25), undo.mapToGlobal(QPointF(30, 25)), Qt::NoButton,
                   Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(&undo, &move);
  QTest::mouseRelease(&undo, Qt::LeftButton, {}, QPoint(30, 25));
  // Either the window system moved it or it followed the pointer; on the test
  // platform it follows.
  EXPECT_EQ(undo.pos(), start + QPoint(20, 15));
}

}  // namespace
}  // namespace sarn::test
