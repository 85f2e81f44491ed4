// File > Shortcut Settings on the main window: OK gives the actions the edited keys,
// any other close puts back every binding the editor changed.

#include <gtest/gtest.h>

#include <QAction>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <string>
#include <vector>

#include "app/settings/form_shortcut.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_shortcut.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

std::vector<std::u16string> Bindings(const CTavrikShortcut& table) {
  std::vector<std::u16string> texts;
  for (const CShortcutPattern& p : table.Patterns) texts.push_back(p.Id + u"=" + p.Text());
  return texts;
}

class ShortcutEditorRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetDialogServices(&dialogs);
    dialogs.answer = kIdYes;
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    // The main window chose the language of its run; the next test starts as a
    // process does.
    SetSLocale(kLocaleJapanese);
  }

  // In the editor: Clear the first command of the category, Initialize, then Clear
  // the first command of the Edit category.
  static void ClearInitializeClear() {
    TFormShortcut* editor = FormShortcut();
    editor->ListBoxMenu->setCurrentRow(0);
    editor->ListView->setCurrentItem(editor->ListView->topLevelItem(0));
    QTest::mouseClick(editor->ButtonClear, Qt::LeftButton);
    QTest::mouseClick(editor->ButtonInit, Qt::LeftButton);
    editor->ListBoxMenu->setCurrentRow(1);
    editor->ListView->setCurrentItem(editor->ListView->topLevelItem(0));
    QTest::mouseClick(editor->ButtonClear, Qt::LeftButton);
  }

  test::CRecordingDialogs dialogs;
};

TEST_F(ShortcutEditorRoadTest, ClosingWithoutOkPutsEveryBindingBack) {
  TMainForm form;
  // Bindings of the user's own that the defaults lack.
  CShortcutPattern own(u"LayerDup", true, true, true, u"F9");
  form.TavrikShortcut.Overwrite(&own);
  form.TavrikShortcut.Delete(CShortcutPattern(u"FileNew"));
  TFormShortcut::Apply(form.TavrikShortcut, [&form](const char* name) { return form.Action(name); });
  const std::vector<std::u16string> before = Bindings(form.TavrikShortcut);
  const QKeySequence undo = form.Action("ActionEditUndo")->shortcut();

  QTimer::singleShot(0, [] {
    ClearInitializeClear();
    // The close box.
    FormShortcut()->close();
  });
  QAction* item = form.Item(QStringLiteral("FileShortcutItem"));
  ASSERT_TRUE(item->isEnabled());
  item->trigger();
  EXPECT_EQ(Bindings(form.TavrikShortcut), before);
  EXPECT_EQ(form.TavrikShortcut.GetShortcut(u"LayerDup"), u"Ctrl+Shift+Alt+F9");
  EXPECT_EQ(form.Action("ActionEditUndo")->shortcut(), undo);
  EXPECT_TRUE(form.Action("ActionFileNew")->shortcut().isEmpty());
  EXPECT_FALSE(dialogs.texts.empty());  // Initialize asked
}

TEST_F(ShortcutEditorRoadTest, OkGivesTheActionsTheEditedKeys) {
  TMainForm form;
  CShortcutPattern own(u"LayerDup", false, false, false, u"F9");
  form.TavrikShortcut.Overwrite(&own);
  TFormShortcut::Apply(form.TavrikShortcut, [&form](const char* name) { return form.Action(name); });
  ASSERT_EQ(form.Action("ActionLayerDup")->shortcut(), QKeySequence(Qt::Key_F9));

  QTimer::singleShot(0, [] {
    ClearInitializeClear();
    QTest::mouseClick(FormShortcut()->BitBtnOk, Qt::LeftButton);
  });
  form.ActionFileShortcutExecute();
  // Initialize took LayerDup's key (it has no default); Undo was cleared after it.
  EXPECT_EQ(form.TavrikShortcut.GetShortcut(u"LayerDup"), u"");
  EXPECT_TRUE(form.Action("ActionLayerDup")->shortcut().isEmpty());
  EXPECT_TRUE(form.Action("ActionEditUndo")->shortcut().isEmpty());
  EXPECT_EQ(form.Action("ActionFileNew")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_N));
}

}  // namespace
}  // namespace sarn
