// The Tab key hides the palettes and brings them back, as Window > Hide Windows
// Temporary does, from the main window, a canvas and a palette; in dialogs and text
// fields it moves the focus as ever; and no key binding takes it away.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/layers/form_layer.h"
#include "app/settings/form_shortcut.h"
#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "app/shell/tab_key_route.h"
#include "app/tools/form_control.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/shell/shown_main_window.h"

namespace sarn {
namespace {

class TabKeyTest : public test::CShownMainWindowTest {
 protected:
  void SetUp() override {
    CShownMainWindowTest::SetUp();
    if (HasFatalFailure()) return;
    ASSERT_TRUE(palettes_->Layer()->isVisible());
  }
  // Tab as the keyboard gives it: to the widget that has the focus.
  static void PressTab(QWidget* focus) {
    focus->setFocus();
    QApplication::processEvents();
    ASSERT_EQ(QApplication::focusWidget(), focus);
    QTest::keyClick(focus, Qt::Key_Tab);
    QApplication::processEvents();
  }
  bool Hidden() const { return !form_->PalettesShown && !palettes_->Layer()->isVisible(); }
  bool Shown() const { return form_->PalettesShown && palettes_->Layer()->isVisible(); }
};

TEST_F(TabKeyTest, TheWindowMenuItemCarriesTab) {
  QAction* item = form_->Item(QStringLiteral("WindowTabItem"));
  EXPECT_EQ(item->shortcut(), QKeySequence(Qt::Key_Tab));
  EXPECT_EQ(form_->Action("ActionWindowTab"), item);
}

TEST_F(TabKeyTest, TabFromTheMainWindowOrACanvasHidesThenRestoresThePalettes) {
  struct Case {
    const char* where;
    QWidget* focus;
  } const cases[] = {{"canvas", child_->Canvas()}, {"main window", form_.get()}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.where);
    PressTab(c.focus);
    EXPECT_TRUE(Hidden());
    Activate(form_.get());
    PressTab(c.focus);
    EXPECT_TRUE(Shown());
    // Taken by the command, not passed along the focus chain.
    EXPECT_EQ(QApplication::focusWidget(), c.focus);
  }
}

TEST_F(TabKeyTest, TabFromAPaletteHidesThePalettes) {
  TFormLayer* layer = palettes_->Layer();
  Activate(layer);
  PressTab(layer);
  EXPECT_TRUE(Hidden());
  Activate(form_.get());
  PressTab(child_->Canvas());
  EXPECT_TRUE(Shown());
}

TEST_F(TabKeyTest, TabMovesTheFocusInADialog) {
  for (bool modal : {false, true}) {
    SCOPED_TRACE(modal ? "modal" : "modeless");
    QDialog dialog(form_.get());
    dialog.setModal(modal);
    auto* layout = new QVBoxLayout(&dialog);
    auto* first = new QPushButton(QStringLiteral("first"), &dialog);
    auto* second = new QPushButton(QStringLiteral("second"), &dialog);
    layout->addWidget(first);
    layout->addWidget(second);
    dialog.show();
    Activate(&dialog);
    PressTab(first);
    EXPECT_EQ(QApplication::focusWidget(), second);
    EXPECT_TRUE(Shown());
    dialog.hide();
  }
}

TEST_F(TabKeyTest, TabMovesTheFocusOutOfAPalettesEditBox) {
  // The rectangle tool's options: an opacity box and further fields below it.
  ASSERT_TRUE(palettes_->ToolbarSetActiveTool(4));
  palettes_->ControlUpdateView();
  TFormControl* control = palettes_->Control();
  QLineEdit* edit = control->EditFillAlpha;
  ASSERT_TRUE(edit->isVisible());
  Activate(control);
  PressTab(edit);
  QWidget* now = QApplication::focusWidget();
  EXPECT_NE(now, edit);
  EXPECT_TRUE(now && control->isAncestorOf(now));
  EXPECT_TRUE(Shown());
}

TEST_F(TabKeyTest, TabMovesTheFocusOutOfATextFieldOfTheMainWindow) {
  auto* field = new QLineEdit(form_.get());
  auto* next = new QLineEdit(form_.get());
  field->setGeometry(10, 40, 80, 20);
  next->setGeometry(10, 70, 80, 20);
  field->show();
  next->show();
  PressTab(field);
  EXPECT_EQ(QApplication::focusWidget(), next);
  EXPECT_TRUE(Shown());
}

// The key-binding table cannot give Tab to a command: a hand-made binding of "Tab"
// (the capture dialog never names it) gives its command no key, and the defaults
// put back with OK leave Tab where it was.
TEST_F(TabKeyTest, NoKeyBindingTakesTab) {
  CShortcutPattern tab(u"ToolBrush", false, false, false, u"Tab");
  form_->TavrikShortcut.Overwrite(&tab);
  const auto actionOf = [this](const char* name) { return form_->Action(name); };
  TFormShortcut::Apply(form_->TavrikShortcut, actionOf);
  EXPECT_TRUE(form_->Action("ActionToolBrush")->shortcut().isEmpty());
  form_->TavrikShortcut.SetDefault();
  TFormShortcut::Apply(form_->TavrikShortcut, actionOf);
  EXPECT_EQ(form_->Action("ActionWindowTab")->shortcut(), QKeySequence(Qt::Key_Tab));
  PressTab(child_->Canvas());
  EXPECT_TRUE(Hidden());
}

TEST(TabHidesPalettes, NeedsAFocusAndTheMainWindow) {
  test::App();
  QWidget main;
  QLineEdit field(&main);
  QWidget stranger;
  EXPECT_TRUE(TabHidesPalettes(&main, &main));
  EXPECT_FALSE(TabHidesPalettes(&field, &main));
  EXPECT_FALSE(TabHidesPalettes(&stranger, &main));
  EXPECT_FALSE(TabHidesPalettes(nullptr, &main));
  EXPECT_FALSE(TabHidesPalettes(&main, nullptr));
}

}  // namespace
}  // namespace sarn
