// The key-binding editor on a table of its own: the list of a category, the buttons
// and what Edit, Clear and Initialize do to the table.

#include <gtest/gtest.h>

#include <QHeaderView>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <memory>

#include "app/settings/form_shortcut.h"
#include "app/settings/form_shortcut_input.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// The editor and its capture dialog share one table, so a key stored through the dialog shows up
// in the editor's list. The recording dialog service is installed for the test and removed in
// TearDown, after form, which holds a raw pointer to input, has been destroyed.
class EditorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs);
    input = std::make_unique<TFormShortcutInput>(&table);
    form = std::make_unique<TFormShortcut>(&table, input.get());
    form->show();
    QApplication::processEvents();
  }
  void TearDown() override {
    form.reset();
    input.reset();
    SetDialogServices(nullptr);
    SetSLocale(kLocaleJapanese);
  }
  // Collects one column of every top-level row: column 0 holds the command name, and column 1
  // holds its key text, which is empty when the command is unbound.
  QStringList Column(int column) const {
    QStringList texts;
    for (int i = 0; i < form->ListView->topLevelItemCount(); ++i) texts << form->ListView->topLevelItem(i)->text(column);
    return texts;
  }
  void Category(int index) { form->ListBoxMenu->setCurrentRow(index); }
  // processEvents lets the selection change reach the editor before its buttons are checked.
  void ChooseRow(int row) {
    form->ListView->setCurrentItem(form->ListView->topLevelItem(row));
    QApplication::processEvents();
  }
  // Returns true if either button is enabled, so a false result means both are off.
  bool ButtonsEnabled() const { return form->ButtonEdit->isEnabled() || form->ButtonClear->isEnabled(); }

  CTavrikShortcut table;
  test::CRecordingDialogs dialogs;
  std::unique_ptr<TFormShortcutInput> input;
  std::unique_ptr<TFormShortcut> form;
};

TEST_F(EditorTest, ListsTheCategoriesAndTheCommandsOfTheChosenOne) {
  // There are 10 categories, from File at index 0 to Brush at index 9; File is chosen at start and
  // lists 11 commands, while category 7, Tool, lists 26.
  ASSERT_EQ(form->ListBoxMenu->count(), 10);
  EXPECT_EQ(form->ListBoxMenu->item(0)->text(), QStringLiteral("File"));
  EXPECT_EQ(form->ListBoxMenu->item(9)->text(), QStringLiteral("Brush"));
  EXPECT_EQ(form->ListBoxMenu->currentRow(), 0);
  EXPECT_EQ(Column(0).mid(0, 3), (QStringList{"New", "New Project", "New via Clipboard"}));
  EXPECT_EQ(Column(1).mid(0, 3), (QStringList{"Ctrl+N", "", "Ctrl+Shift+N"}));
  EXPECT_EQ(form->ListView->topLevelItemCount(), 11);

  Category(3);
  EXPECT_EQ(Column(0).mid(0, 3), (QStringList{"Last Filter", "Levels", "Tonecurve"}));
  EXPECT_EQ(Column(1).mid(0, 2), (QStringList{"Ctrl+F", "Ctrl+L"}));
  Category(7);
  EXPECT_EQ(form->ListView->topLevelItemCount(), 26);
  EXPECT_EQ(Column(0).value(2), QStringLiteral("Dot"));
  EXPECT_EQ(Column(1).value(2), QStringLiteral("Shift+B"));
}

TEST_F(EditorTest, ColumnsShareTheListSixToFour) {
  // The split is six to four: 325 × 0.6 = 195 for the name column and 325 × 0.4 = 130 for the key
  // column.
  EXPECT_EQ(form->ListView->width(), 325);
  EXPECT_EQ(form->ListView->columnWidth(0), 195);
  EXPECT_EQ(form->ListView->columnWidth(1), 130);
  EXPECT_EQ(form->size(), QSize(585, 272));
}

TEST_F(EditorTest, EditAndClearNeedAChosenRowAfterEveryChange) {
  EXPECT_FALSE(ButtonsEnabled());
  ChooseRow(1);
  EXPECT_TRUE(form->ButtonEdit->isEnabled());
  EXPECT_TRUE(form->ButtonClear->isEnabled());
  // Changing the category drops the chosen row, so both buttons turn off again.
  Category(1);
  EXPECT_FALSE(ButtonsEnabled());

  // Clear: no question, the row shows no key, the selection and buttons go.
  ChooseRow(0);
  // Clear asks nothing, so dialogs.texts stays empty; it unbinds EditUndo and drops the selection.
  QTest::mouseClick(form->ButtonClear, Qt::LeftButton);
  EXPECT_EQ(table.GetShortcut(u"EditUndo"), u"");
  EXPECT_EQ(Column(1).value(0), QString());
  EXPECT_TRUE(form->ListView->selectedItems().isEmpty());
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_TRUE(dialogs.texts.empty());

  // Edit: the capture dialog takes F5 and OK stores it.
  ChooseRow(5);
  // The Edit click does not return until the capture dialog closes, so the key and the OK click
  // are queued on a zero-delay timer that fires once the dialog's event loop is running.
  QTimer::singleShot(0, [this] {
    QTest::keyClick(input.get(), Qt::Key_F5);
    QTest::mouseClick(input->BitBtnOk, Qt::LeftButton);
  });
  QTest::mouseClick(form->ButtonEdit, Qt::LeftButton);
  EXPECT_EQ(table.GetShortcut(u"EditFill"), u"F5");
  EXPECT_EQ(Column(1).value(5), QStringLiteral("F5"));
  EXPECT_FALSE(ButtonsEnabled());

  // Cancelled capture: nothing changes.
  ChooseRow(5);
  // Same path, but Cancel closes the dialog, so the F6 capture is discarded and EditFill keeps F5.
  QTimer::singleShot(0, [this] {
    QTest::keyClick(input.get(), Qt::Key_F6);
    QTest::mouseClick(input->BitBtnCancel, Qt::LeftButton);
  });
  QTest::mouseClick(form->ButtonEdit, Qt::LeftButton);
  EXPECT_EQ(table.GetShortcut(u"EditFill"), u"F5");
}

TEST_F(EditorTest, InitializeAsksFirstAndThenBringsTheDefaultsBack) {
  Category(0);
  ChooseRow(0);
  QTest::mouseClick(form->ButtonClear, Qt::LeftButton);
  // FileNewProject is bound to F9 with the three flags false, so Initialize has a non-default
  // binding to remove as well as a cleared one to restore.
  CShortcutPattern extra(u"FileNewProject", false, false, false, u"F9");
  table.Overwrite(&extra);

  // With No as the answer, exactly one question is asked and the table keeps FileNew unbound.
  dialogs.answer = kIdNo;
  QTest::mouseClick(form->ButtonInit, Qt::LeftButton);
  ASSERT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(dialogs.texts[0], u"Are you sure you want to initialize?");
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"");

  dialogs.answer = kIdYes;
  // A row is chosen first, so the check at the end shows that Initialize also drops the selection
  // and turns the buttons off.
  ChooseRow(2);
  QTest::mouseClick(form->ButtonInit, Qt::LeftButton);
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");
  EXPECT_EQ(table.GetShortcut(u"FileNewProject"), u"");
  EXPECT_EQ(Column(1).value(0), QStringLiteral("Ctrl+N"));
  EXPECT_FALSE(ButtonsEnabled());
  EXPECT_EQ(Column(0).value(0), QStringLiteral("New"));  // names stay
}

TEST_F(EditorTest, OverwriteShowsInTheOtherCommandsCategory) {
  Category(7);  // Tool
  ChooseRow(0);  // Brush, "B"
  QTimer::singleShot(0, [this] {
    QTest::keyClick(input.get(), Qt::Key_N, Qt::ControlModifier);
    QTest::mouseClick(input->ButtonOver, Qt::LeftButton);
  });
  QTest::mouseClick(form->ButtonEdit, Qt::LeftButton);
  // The Tool list shows the new key at once; back in File, the New row is empty, so the list is
  // rebuilt from the table whenever the category changes.
  EXPECT_EQ(Column(1).value(0), QStringLiteral("Ctrl+N"));
  Category(0);
  EXPECT_EQ(Column(1).value(0), QString());
}

}  // namespace
}  // namespace sarn
