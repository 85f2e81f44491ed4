// Every key the capture dialog takes, with every set of modifiers, captured and
// given to the actions, triggers its command on the same key press; and the
// defaults trigger theirs.

#include <gtest/gtest.h>

#include <QAction>
#include <QKeyEvent>
#include <QTest>
#include <QWidget>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/settings/form_shortcut.h"
#include "app/settings/form_shortcut_input.h"
#include "app/settings/shortcut_catalogue.h"
#include "app/settings/shortcut_key_text.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// A window with one action per catalogued command, recording what triggers.
class CActionWindow {
 public:
  // Each QAction is parented to the window, so the window owns and deletes it. Actions are keyed
  // by the catalogue's action name, which is also what fired records.
  CActionWindow() {
    window.resize(200, 100);
    for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
      const std::string name = ShortcutCatalogue()[i].action;
      auto* action = new QAction(QString::fromStdString(name), &window);
      // With an application-wide context, a shortcut fires whatever widget in the program has
      // focus.
      action->setShortcutContext(Qt::ApplicationShortcut);
      // The lambda keeps this, so the window must outlive every key press sent to it.
      QObject::connect(action, &QAction::triggered, [this, name] { fired.push_back(name); });
      window.addAction(action);
      actions[name] = action;
    }
    window.show();
    // The window is shown and pending events are handled before any key is sent, so its shortcuts
    // can match a press.
    QApplication::processEvents();
  }
  void Apply(const CTavrikShortcut& table) {
    // The lookup gives nullptr for a name that has no action here.
    TFormShortcut::Apply(table, [this](const char* name) -> QAction* {
      auto it = actions.find(name);
      return it == actions.end() ? nullptr : it->second;
    });
  }
  std::vector<std::string> Press(int key, Qt::KeyboardModifiers modifiers) {
    // Cleared first, so the result holds only the triggers of this one click.
    fired.clear();
    QTest::keyClick(&window, static_cast<Qt::Key>(key), modifiers);
    return fired;
  }

  QWidget window;
  std::map<std::string, QAction*> actions;
  std::vector<std::string> fired;
};

// The keys the dialog takes, as the keyboard gives them without Shift.
std::vector<int> CapturableKeys() {
  std::vector<int> keys;
  // Scans the same two ranges as the key-text test, so the 67 keys it names are the ones collected
  // here.
  for (int key = 0x20; key <= 0xFF; ++key)
    if (!CapturedKeyText(key, Qt::NoModifier).empty()) keys.push_back(key);
  for (int key = Qt::Key_Escape; key <= Qt::Key_Escape + 0x100; ++key)
    if (!CapturedKeyText(key, Qt::NoModifier).empty()) keys.push_back(key);
  return keys;
}

class KeysFireTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // English names for the table. TearDown puts the locale back to Japanese, the same one the
    // names tests restore.
    SetSLocale(kLocaleEnglish);
    TFormShortcut::Translate(table);
  }
  void TearDown() override { SetSLocale(kLocaleJapanese); }
  CTavrikShortcut table;
};

TEST_F(KeysFireTest, EveryCapturedKeyWithEveryModifierSetTriggersItsCommand) {
  // With no default keys left, no other command can claim a captured combination such as Ctrl+N.
  table.ClearKey();
  TFormShortcutInput input(&table);
  CActionWindow actions;
  const std::vector<int> keys = CapturableKeys();
  ASSERT_EQ(keys.size(), 67u);
  const Qt::KeyboardModifiers sets[] = {
      Qt::NoModifier,
      Qt::ControlModifier,
      Qt::ShiftModifier,
      Qt::AltModifier,
      Qt::ControlModifier | Qt::ShiftModifier,
      Qt::ControlModifier | Qt::AltModifier,
      Qt::ShiftModifier | Qt::AltModifier,
      Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier,
  };
  int checked = 0;
  for (int key : keys) {
    for (Qt::KeyboardModifiers modifiers : sets) {
      // Resets the dialog to an unbound LayerDup before each capture.
      input.Pattern = CShortcutPattern(u"LayerDup");
      input.show();
      QApplication::processEvents();
      QTest::keyClick(&input, static_cast<Qt::Key>(key), modifiers);
      const std::string what = QKeySequence(QKeyCombination(modifiers, static_cast<Qt::Key>(key))).toString().toStdString();
      // An enabled OK button means the dialog accepted the captured key and modifiers.
      ASSERT_TRUE(input.BitBtnOk->isEnabled()) << what;
      input.hide();
      // Overwrite replaces LayerDup's previous binding, so exactly one combination is bound at a
      // time.
      table.Overwrite(&input.Pattern);
      actions.Apply(table);
      EXPECT_EQ(actions.Press(key, modifiers), std::vector<std::string>{"ActionLayerDup"}) << what;
      ++checked;
    }
  }
  // 67 keys times 8 modifier sets gives 536 checks.
  EXPECT_EQ(checked, 67 * 8);
}

TEST_F(KeysFireTest, EveryDefaultTriggersItsCommand) {
  CActionWindow actions;
  actions.Apply(table);
  int bound = 0;
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    const TShortcutCommand& command = ShortcutCatalogue()[i];
    // An empty key text in the catalogue means the command has no default key.
    if (command.key[0] == 0) {
      EXPECT_TRUE(actions.actions[command.action]->shortcut().isEmpty()) << command.action;
      continue;
    }
    ++bound;
    Qt::KeyboardModifiers modifiers;
    if (command.ctrl) modifiers |= Qt::ControlModifier;
    if (command.shift) modifiers |= Qt::ShiftModifier;
    if (command.alt) modifiers |= Qt::AltModifier;
    // The key text is turned back into a Qt key, so each default is checked through the same text
    // the table stores.
    EXPECT_EQ(actions.Press(KeyOfKeyText(command.key), modifiers), std::vector<std::string>{command.action})
        << command.action;
  }
  EXPECT_EQ(bound, 73);
}

// Two commands bound to one key (a hand-edited shortcut.xml): the first in catalogue
// order gets it, so that the key still does something; the table keeps both.
TEST_F(KeysFireTest, OfTwoCommandsWithOneKeyTheFirstGetsIt) {
  // LayerDup gets Ctrl+N, the key FileNew already has by default.
  CShortcutPattern same(u"LayerDup", true, false, false, u"N");
  table.Overwrite(&same);
  CActionWindow actions;
  actions.Apply(table);
  // FileNew comes earlier in the catalogue, so it alone gets the shortcut.
  EXPECT_EQ(actions.Press(Qt::Key_N, Qt::ControlModifier), std::vector<std::string>{"ActionFileNew"});
  EXPECT_TRUE(actions.actions["ActionLayerDup"]->shortcut().isEmpty());
  EXPECT_EQ(table.GetShortcut(u"LayerDup"), u"Ctrl+N");
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");

  // Once the first lets it go, the second has it.
  table.Delete(CShortcutPattern(u"FileNew"));
  // Apply is run again, because the actions only change when it runs.
  actions.Apply(table);
  EXPECT_EQ(actions.Press(Qt::Key_N, Qt::ControlModifier), std::vector<std::string>{"ActionLayerDup"});
  EXPECT_TRUE(actions.actions["ActionFileNew"]->shortcut().isEmpty());
}

TEST_F(KeysFireTest, ModifiersWithoutAKeyOrAnUnknownKeyGiveNoShortcut) {
  CShortcutPattern ctrlOnly(u"FileNew", true, false, false, u"");
  table.Overwrite(&ctrlOnly);
  CShortcutPattern unknown(u"FileOpen", true, false, false, u"Oops");
  table.Overwrite(&unknown);
  CActionWindow actions;
  // A shortcut set beforehand shows that Apply clears it rather than leaving it in place.
  actions.actions["ActionFileNew"]->setShortcut(QKeySequence(Qt::Key_F9));
  actions.Apply(table);
  EXPECT_TRUE(actions.actions["ActionFileNew"]->shortcut().isEmpty());
  EXPECT_TRUE(actions.actions["ActionFileOpen"]->shortcut().isEmpty());
  // A command with an untouched default keeps it.
  EXPECT_EQ(actions.actions["ActionFileSave"]->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
  // The one-action form reads the same binding.
  QAction lone;
  // The single-action form looks the binding up by id.
  TFormShortcut::Apply(table, &lone, u"FileSaveAs");
  EXPECT_EQ(lone.shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
  TFormShortcut::Apply(table, &lone, u"NoSuchCommand");
  EXPECT_TRUE(lone.shortcut().isEmpty());
}

}  // namespace
}  // namespace sarn
