// The key-capture dialog with real key events: what it names, what it finds taken,
// and what OK and Overwrite may do.

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/settings/form_shortcut.h"
#include "app/settings/form_shortcut_input.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Returns a copy of the first pattern in the table whose Id matches, or a default-constructed
// pattern when none does, so a duplicate Id further down Patterns is never returned.
CShortcutPattern EntryOf(const CTavrikShortcut& table, const std::u16string& id) {
  for (const CShortcutPattern& p : table.Patterns) {
    if (p.Id == id) return p;
  }
  return {};
}

// The dialog over an English table, shown with the entry of one command.
class CaptureTest : public ::testing::Test {
 protected:
  // Qt widgets can only be made once an application object exists, so test::App() runs before the
  // dialog is built; the English locale followed by Translate gives the table the English menu
  // paths that Label3 is compared with, such as "File -> New". Every test starts out capturing for
  // LayerDup unless it calls Edit again.
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    TFormShortcut::Translate(table);
    input = std::make_unique<TFormShortcutInput>(&table);
    Edit(u"LayerDup");
  }
  // The dialog goes before the locale is switched back, and the Japanese locale is restored so the
  // English one set in SetUp does not carry over into other tests.
  void TearDown() override {
    input.reset();
    SetSLocale(kLocaleJapanese);
  }
  // The dialog is hidden before the new Pattern is loaded and shown again afterwards, so its show
  // handling runs for the new command; processEvents lets that finish before the first key is
  // sent. The first test expects a fresh show to leave the labels empty, OK off and KeyCount at
  // zero.
  void Edit(const std::u16string& id) {
    input->hide();
    input->Pattern = EntryOf(table, id);
    input->show();
    QApplication::processEvents();
  }
  // Label1 shows the chord with spaced separators, for example "Ctrl + Shift + Q", while
  // Pattern.Text() joins the same chord as "Ctrl+Shift+Q".
  QString Shown() const { return input->Label1->text(); }
  // The events are built by hand instead of through QTest so that the autorepeat flag can be set;
  // sendEvent delivers them synchronously, and the empty text leaves only the key code and
  // modifier flags to describe the chord.
  void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(QEvent::KeyPress, key, modifiers, QString(), repeat);
    QApplication::sendEvent(input.get(), &e);
  }
  void Release(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, bool repeat = false) {
    QKeyEvent e(QEvent::KeyRelease, key, modifiers, QString(), repeat);
    QApplication::sendEvent(input.get(), &e);
  }

  // The dialog holds a pointer to this table, so the table must outlive it; input is declared
  // after table and TearDown resets it first.
  CTavrikShortcut table;
  std::unique_ptr<TFormShortcutInput> input;
};

TEST_F(CaptureTest, ShownEmptyWithOkDisabledAndNoOverwrite) {
  EXPECT_TRUE(input->Label1->text().isEmpty());
  EXPECT_TRUE(input->Label2->text().isEmpty());
  EXPECT_TRUE(input->Label3->text().isEmpty());
  EXPECT_FALSE(input->BitBtnOk->isEnabled());
  EXPECT_FALSE(input->ButtonOver->isVisible());
  EXPECT_EQ(input->KeyCount, 0);
  EXPECT_EQ(input->Pattern.Id, u"LayerDup");
}

TEST_F(CaptureTest, CtrlAloneThenATakenKeyNamesTheCommandThatHasIt) {
  // Ctrl on its own is shown with a trailing "+ " and no key, so there is nothing to judge: Label2
  // stays empty and OK stays disabled.
  QTest::keyPress(input.get(), Qt::Key_Control);
  EXPECT_EQ(Shown(), QStringLiteral("Ctrl + "));
  EXPECT_FALSE(input->BitBtnOk->isEnabled());
  EXPECT_TRUE(input->Label2->text().isEmpty());

  // Ctrl+N is already bound to FileNew, so Label2 reports a duplicate, Label3 names the owner by
  // its translated menu path, OK stays off and Overwrite appears.
  QTest::keyPress(input.get(), Qt::Key_N, Qt::ControlModifier);
  EXPECT_EQ(Shown(), QStringLiteral("Ctrl + N"));
  EXPECT_EQ(input->Label2->text(), QStringLiteral("Key is duplicated."));
  EXPECT_EQ(input->Label3->text(), QStringLiteral("File -> New"));
  EXPECT_FALSE(input->BitBtnOk->isEnabled());
  EXPECT_TRUE(input->ButtonOver->isVisible());
  EXPECT_EQ(input->Pattern.Id, u"LayerDup");  // the capture changes only the key

  // A release, then a free key: a new capture, confirmed by OK.
  QTest::keyRelease(input.get(), Qt::Key_N, Qt::ControlModifier);
  QTest::keyRelease(input.get(), Qt::Key_Control, Qt::ControlModifier);
  // Once both keys are released, F5 starts a new chord; it is free, so Label2 says "OK", the owner
  // label clears and OK is enabled.
  QTest::keyPress(input.get(), Qt::Key_F5);
  EXPECT_EQ(Shown(), QStringLiteral("F5"));
  EXPECT_EQ(input->Label2->text(), QStringLiteral("OK"));
  EXPECT_TRUE(input->Label3->text().isEmpty());
  EXPECT_TRUE(input->BitBtnOk->isEnabled());
  EXPECT_FALSE(input->ButtonOver->isVisible());
  EXPECT_EQ(input->Pattern.Text(), u"F5");
}

TEST_F(CaptureTest, TheEditedCommandsOwnKeyIsReportedAsItsOwn) {
  Edit(u"FileSave");
  // Ctrl+S is FileSave's own key, yet the dialog still names its owner; overwriting with the same
  // command accepts the dialog and leaves the binding at Ctrl+S.
  QTest::keyClick(input.get(), Qt::Key_S, Qt::ControlModifier);
  EXPECT_EQ(input->Label3->text(), QStringLiteral("File -> Save"));
  input->ButtonOverClick();
  EXPECT_EQ(input->result(), QDialog::Accepted);
  EXPECT_EQ(table.GetShortcut(u"FileSave"), u"Ctrl+S");
}

TEST_F(CaptureTest, OverwriteTakesTheKeyFromTheOtherCommand) {
  Edit(u"ToolBrush");
  // Overwrite moves the key: FileNew ends up with an empty shortcut, ToolBrush receives Ctrl+N and
  // the dialog closes as Accepted.
  QTest::keyClick(input.get(), Qt::Key_N, Qt::ControlModifier);
  ASSERT_TRUE(input->ButtonOver->isVisible());
  QTest::mouseClick(input->ButtonOver, Qt::LeftButton);
  EXPECT_EQ(input->result(), QDialog::Accepted);
  EXPECT_EQ(table.GetShortcut(u"FileNew"), u"");
  EXPECT_EQ(table.GetShortcut(u"ToolBrush"), u"Ctrl+N");
}

TEST_F(CaptureTest, ModifiersWithoutAKeyCanNeitherBeConfirmedNorTakeAKeyOver) {
  // N taken by a tool, then Ctrl added while N is still held: the chord is Ctrl
  // alone, which is no binding.
  QTest::keyPress(input.get(), Qt::Key_N);
  ASSERT_TRUE(input->ButtonOver->isVisible());
  // This press carries no modifier flag, yet Ctrl is shown, so the Control key code on its own
  // puts Ctrl into the chord, and it replaces the held N.
  QTest::keyPress(input.get(), Qt::Key_Control, Qt::NoModifier);
  EXPECT_EQ(Shown(), QStringLiteral("Ctrl + "));
  EXPECT_FALSE(input->BitBtnOk->isEnabled());
  EXPECT_FALSE(input->ButtonOver->isVisible());
  EXPECT_TRUE(input->Label2->text().isEmpty());
  // With Overwrite hidden, calling its handler directly must change nothing: LayerDup keeps its
  // key, ToolFillRect keeps N and the dialog stays open.
  const std::u16string before = table.GetShortcut(u"LayerDup");
  input->ButtonOverClick();
  EXPECT_EQ(table.GetShortcut(u"LayerDup"), before);
  EXPECT_EQ(table.GetShortcut(u"ToolFillRect"), u"N");
  EXPECT_TRUE(input->isVisible());
}

TEST_F(CaptureTest, HeldKeysRepeatWithoutEndingTheChord) {
  // Each press lists the modifiers held at that moment, including the key being pressed, just as
  // the platform reports them.
  Press(Qt::Key_Control, Qt::ControlModifier);
  Press(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier);
  // The platform repeats the held Shift as press and release pairs.
  Release(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, true);
  Press(Qt::Key_Shift, Qt::ControlModifier | Qt::ShiftModifier, true);
  Press(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
  EXPECT_EQ(Shown(), QStringLiteral("Ctrl + Shift + Q"));
  EXPECT_EQ(input->Pattern.Text(), u"Ctrl+Shift+Q");
  EXPECT_TRUE(input->BitBtnOk->isEnabled());

  // A real release starts the next capture afresh; a modifier still held counts.
  Release(Qt::Key_Q, Qt::ControlModifier | Qt::ShiftModifier);
  // A release without the repeat flag ends the chord; the next press then takes its modifiers from
  // the event's flags, so Shift, still flagged, stays in the chord and Ctrl, no longer flagged,
  // drops out.
  EXPECT_EQ(input->KeyCount, 0);
  Press(Qt::Key_Delete, Qt::ShiftModifier);
  EXPECT_EQ(Shown(), QStringLiteral("Shift + Del"));
  EXPECT_EQ(input->Pattern.Text(), u"Shift+Del");
  EXPECT_FALSE(input->Pattern.Ctrl);
}

TEST_F(CaptureTest, KeysThatCannotBeBoundShowTheirModifiersOnly) {
  // Each of these keys is expected to have no bindable name, so only the Alt prefix appears and OK
  // stays off; the release between keys makes each one a new chord, and << key puts the key code
  // into any failure message.
  for (Qt::Key key : {Qt::Key_Space, Qt::Key_Tab, Qt::Key_Minus, Qt::Key_Slash, Qt::Key_F13}) {
    Press(key, Qt::AltModifier);
    EXPECT_EQ(Shown(), QStringLiteral("Alt + ")) << key;
    EXPECT_FALSE(input->BitBtnOk->isEnabled()) << key;
    Release(key, Qt::AltModifier);
  }
}

TEST_F(CaptureTest, EveryKeyIsTheCapturesNoneAnotherWindowsShortcut) {
  // The ShortcutOverride event starts out ignored, and the dialog accepting it means Qt delivers
  // Ctrl+N to the dialog as a key press instead of firing a shortcut elsewhere in the application.
  QKeyEvent override(QEvent::ShortcutOverride, Qt::Key_N, Qt::ControlModifier);
  override.ignore();
  QApplication::sendEvent(input.get(), &override);
  EXPECT_TRUE(override.isAccepted());
  // Esc stays the dialog's: it cancels.
  QTest::keyClick(input.get(), Qt::Key_Escape);
  EXPECT_FALSE(input->isVisible());
  EXPECT_EQ(input->result(), QDialog::Rejected);
}

}  // namespace
}  // namespace sarn
