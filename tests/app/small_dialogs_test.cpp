/*
 * Offscreen checks of small dialogs: the move dialog keeps typed distances in pixels at the
 * dialog's dpi, the move-item dialog enables OK only when a different entry is chosen, and the
 * name, tab and about dialogs show their fixed captions. Each test calls test::App() before
 * building a widget.
 */
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>

#include "app/shell/about_box.h"
#include "app/shell/form_move.h"
#include "app/shell/form_move_item.h"
#include "app/shell/form_name.h"
#include "app/shell/form_tab.h"
#include "tests/app/app_env.h"

namespace sarn {
namespace {

TEST(FormMove, TypedDistancesAreKeptInPixelsUnrounded) {
  test::App();
  TFormMove dialog;
  dialog.Reset(600);
  EXPECT_EQ(dialog.EditX->text(), QStringLiteral("0"));
  dialog.ComboBoxX->setCurrentIndex(1);  // cm
  dialog.sizeManager.OnSelectUnitX(dialog.dpi);
  dialog.EditX->setText(QStringLiteral("1"));
  dialog.sizeManager.OnWidthKeyUp(dialog.dpi);
  // At 600 dpi, 1 cm is 600 / 2.54 ≈ 236.22 pixels, kept unrounded.
  EXPECT_NEAR(dialog.DistanceX(), 600.0 / 2.54, 1e-9);
  dialog.EditY->setText(QStringLiteral("abc"));  // not a number: nothing changes
  dialog.sizeManager.OnHeightKeyUp(dialog.dpi);
  EXPECT_DOUBLE_EQ(dialog.DistanceY(), 0.0);
  dialog.EditY->setText(QStringLiteral("12"));
  dialog.sizeManager.OnHeightKeyUp(dialog.dpi);
  // The Y units were never changed, so 12 typed gives 12 pixels.
  EXPECT_DOUBLE_EQ(dialog.DistanceY(), 12.0);
  // The next use starts at 0 again but keeps the units.
  dialog.Reset(350);
  EXPECT_DOUBLE_EQ(dialog.DistanceX(), 0.0);
  EXPECT_EQ(dialog.ComboBoxX->currentIndex(), 1);
  EXPECT_EQ(dialog.dpi, 350);
}

TEST(FormMoveItem, OkOnlyForAnotherDestination) {
  test::App();
  TFormMoveItem dialog;
  dialog.ComboBox->addItems({QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")});
  // Index 1 is the item's current place, so choosing B again leaves OK disabled.
  dialog.currentIndex = 1;
  dialog.ComboBox->setCurrentIndex(1);
  dialog.UpdateControl();
  EXPECT_FALSE(dialog.BitBtnOk->isEnabled());
  // No UpdateControl call here: the combo change alone must re-enable OK.
  dialog.ComboBox->setCurrentIndex(2);
  EXPECT_TRUE(dialog.BitBtnOk->isEnabled());
}

TEST(SmallDialogs, CaptionsAndControls) {
  test::App();
  TFormName name;
  EXPECT_EQ(name.windowTitle(), QStringLiteral("Specify Name"));
  TFormTab tab;
  EXPECT_EQ(tab.windowTitle(), QStringLiteral("Hide Window Settings"));
  EXPECT_EQ(tab.CheckBoxNavi->text(), QStringLiteral("Navigator"));
  EXPECT_EQ(tab.CheckBoxAlign->text(), QStringLiteral("Snap"));
  EXPECT_EQ(tab.CheckBoxUndo->text(), QStringLiteral("Undo/Redo"));
  TAboutBox about;
  // The about box's status bar carries ProgramVersionText().
  EXPECT_EQ(about.StatusBar->currentMessage(), ProgramVersionText());
  EXPECT_FALSE(about.Image1->pixmap().isNull());
}

}  // namespace
}  // namespace sarn
