// The preferences dialog: the rules of its controls, what OK hands back (sizes
// clamped, a size that is not a number ignored, values its lists cannot show kept),
// and File > Settings... on the main window, where only OK changes the settings.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QPushButton>
#include <QSpinBox>
#include <QStatusBar>
#include <QTest>

#include <memory>
#include <string>

#include "app/canvas/mdi_child.h"
#include "app/l10n/env_str.h"
#include "app/settings/env_values.h"
#include "app/settings/form_env.h"
#include "app/shell/canvas_host_link.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"
#include "app/shell/main_form_env.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Turns the current locale's EnvStr entry into a QString, so status messages are checked against
// the string table instead of fixed text.
QString Env(int id) { return QString::fromStdU16String(EnvStr(id)); }

TEST(EnvValues, FolderNamesThatCannotHoldFilesBesideTheDocumentAreRefused) {
  struct Case {
    const char16_t* name;
    bool good;
  } cases[] = {{u"_thumb_", true}, {u"thumbs 2", true}, {u"...", true}, {u".hidden", true},
               {u"", false},       {u".", false},       {u"..", false},  {u"a:b", false},
               {u"a/b", false},    {u"a\\b", false},    {u"*", false},   {u"a?", false},
               {u"<a>", false},    {u"a|b", false}};
  // The name is printed on failure, so a failing row can be told apart from the others.
  for (const Case& c : cases) {
    EXPECT_EQ(IsGoodFolderName(c.name), c.good) << QString::fromUtf16(c.name).toStdString();
  }
}

// ThumbWidthFromText returns whether the text was taken, and writes the width only then, clamped
// to 1..2048. Surrounding spaces and a sign are allowed. Fractions, suffixes, hex and full-width
// digits are refused. Too many digits clamp instead of failing: twenty nines give 2048, and with a
// minus they give 1.
TEST(EnvValues, TheThumbnailSizeIsADecimalIntegerKeptTo1Through2048) {
  struct Case {
    const char16_t* text;
    bool taken;
    int32_t width;
  } cases[] = {{u"0", true, 1},       {u"5000", true, 2048},   {u"abc", false, 77}, {u"", false, 77},
               {u"1.5", false, 77},   {u"12px", false, 77},    {u" 300 ", true, 300}, {u"-4", true, 1},
               {u"+512", true, 512},  {u"2048", true, 2048},   {u"1", true, 1},     {u"99999999999999999999", true, 2048},
               {u"-99999999999999999999", true, 1}, {u"0x10", false, 77}, {u"１２", false, 77}};
  for (const Case& c : cases) {
    // Preset to 77 so that every refused text can be shown to leave the width untouched.
    int32_t width = 77;
    EXPECT_EQ(ThumbWidthFromText(c.text, &width), c.taken) << QString::fromUtf16(c.text).toStdString();
    EXPECT_EQ(width, c.width) << QString::fromUtf16(c.text).toStdString();
  }
}

// RotDegIndex maps 90, 45, 30 and 15 to list rows 0..3, and anything else to row 0 (90), including
// 0 and negatives. RotDegOfIndex maps a row back and ignores its second argument (7). Only for row
// -1, no selection, does it return that argument (20).
TEST(EnvValues, TheRotationStepListShowsAnyOtherStepAs90) {
  const int32_t shown[][2] = {{90, 0}, {45, 1}, {30, 2}, {15, 3}, {20, 0}, {10, 0}, {0, 0}, {-15, 0}};
  for (const auto& s : shown) EXPECT_EQ(RotDegIndex(s[0]), s[1]) << s[0];
  const int32_t stored[][2] = {{0, 90}, {1, 45}, {2, 30}, {3, 15}};
  for (const auto& s : stored) EXPECT_EQ(RotDegOfIndex(s[0], 7), s[1]) << s[0];
  EXPECT_EQ(RotDegOfIndex(-1, 20), 20);
}

// The dialog alone, at Japanese, filled with a value set of the test's choosing.
class FormEnvTest : public ::testing::Test {
 protected:
  // The locale is set before the dialog is built, so its texts and Env() come from the same table.
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleJapanese);
    // Each case gets a new dialog, so no control state carries over between tests.
    dialog = std::make_unique<TFormEnv>();
  }
  void TearDown() override { dialog.reset(); }
  // keyClicks sends real key events, so the edit's text-change handling runs as it would for a
  // user.
  void Type(QLineEdit* edit, const QString& keys) { QTest::keyClicks(edit, keys); }
  // Starts from the fixture's values and lets the dialog write over them. Any field the dialog
  // leaves alone keeps what Fill was given, which is how the keep-as-is cases are seen.
  TEnvValues Stored() {
    TEnvValues out = values;
    dialog->Store(&out);
    return out;
  }
  std::unique_ptr<TFormEnv> dialog;
  TEnvValues values;
};

// Store reads the box's text. "0" gives 1 and "5000" gives 2048. Non-numeric or empty text leaves
// the 300 already in the copied values.
TEST_F(FormEnvTest, TheThumbnailSizeBoxClampsAndIgnoresWhatIsNotANumber) {
  values.thumbSave = true;
  values.thumbWidth = 300;
  dialog->Fill(values, true);
  EXPECT_EQ(dialog->ComboBoxLong->currentText(), QStringLiteral("300"));
  const struct {
    const char* text;
    int32_t width;
  } cases[] = {{"0", 1}, {"5000", 2048}, {"abc", 300}, {"", 300}, {"512", 512}};
  for (const auto& c : cases) {
    dialog->ComboBoxLong->setCurrentText(QString::fromLatin1(c.text));
    EXPECT_EQ(Stored().thumbWidth, c.width) << c.text;
  }
}

// The default thumbFolderName here is "_thumb_", as the edited text shows. The colon goes in at
// cursor 3. The check runs on each keystroke: OK goes off and Env(0) appears at once, and
// Backspace clears both again.
TEST_F(FormEnvTest, AColonInTheThumbnailFolderDisablesOkAtOnceAndDeletingItEnablesIt) {
  values.thumbSave = true;
  values.thumbFolder = true;
  dialog->Fill(values, true);
  EXPECT_TRUE(dialog->BitBtnOk->isEnabled());
  EXPECT_TRUE(dialog->StatusBar->currentMessage().isEmpty());
  dialog->EditFolderThumb->setCursorPosition(3);
  Type(dialog->EditFolderThumb, QStringLiteral(":"));
  EXPECT_EQ(dialog->EditFolderThumb->text(), QStringLiteral("_th:umb_"));
  EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
  EXPECT_EQ(dialog->StatusBar->currentMessage(), Env(0));
  // Also pins the Japanese text of Env(0) itself, so a changed table entry is caught.
  EXPECT_EQ(dialog->StatusBar->currentMessage(), QStringLiteral("フォルダ名が不適切です"));
  QTest::keyClick(dialog->EditFolderThumb, Qt::Key_Backspace);
  EXPECT_TRUE(dialog->BitBtnOk->isEnabled());
  EXPECT_TRUE(dialog->StatusBar->currentMessage().isEmpty());
}

// A bad thumbnail folder disables OK with Env(0). A good one with a bad backup folder disables OK
// silently. Turning backup off disables its edit and drops its check, so OK comes back.
TEST_F(FormEnvTest, DotAndDotDotAreRefusedAsFolderNamesToo) {
  for (const char16_t* bad : {u".", u".."}) {
    values.thumbSave = true;
    values.thumbFolder = true;
    values.thumbFolderName = bad;
    values.autoBackup = false;
    dialog->Fill(values, true);
    EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
    EXPECT_EQ(dialog->StatusBar->currentMessage(), Env(0));
    values.thumbFolderName = u"_thumb_";
    values.autoBackup = true;
    values.autoBackupFolderName = bad;
    // Filling the same dialog again replaces every control's state with the new values.
    dialog->Fill(values, true);
    // A bad backup folder disables OK without a word in the status line.
    EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
    EXPECT_TRUE(dialog->StatusBar->currentMessage().isEmpty());
    // autoBackup was on, so this click turns backup off.
    dialog->CheckBoxBackup->click();
    EXPECT_TRUE(dialog->BitBtnOk->isEnabled());
    EXPECT_FALSE(dialog->EditFolderBackup->isEnabled());
  }
}

// With thumbnails off, the three thumbnail controls are disabled, yet the folder option being on
// keeps the bad name blocking OK. Turning thumbnails on enables the controls, but OK stays off
// because the name is still bad.
TEST_F(FormEnvTest, WithThumbnailsOffTheFolderNameIsStillCheckedWhileItsOptionIsOn) {
  values.thumbSave = false;
  values.thumbFolder = true;
  values.thumbFolderName = u"a*b";
  dialog->Fill(values, true);
  EXPECT_FALSE(dialog->CheckBoxThumbFolder->isEnabled());
  EXPECT_FALSE(dialog->ComboBoxLong->isEnabled());
  EXPECT_FALSE(dialog->EditFolderThumb->isEnabled());
  EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
  EXPECT_EQ(dialog->StatusBar->currentMessage(), Env(0));
  dialog->CheckBoxThumb->click();
  EXPECT_TRUE(dialog->CheckBoxThumbFolder->isEnabled());
  EXPECT_TRUE(dialog->ComboBoxLong->isEnabled());
  EXPECT_TRUE(dialog->EditFolderThumb->isEnabled());
  EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
}

// Unchecking the folder option removes the name check, so OK is enabled and Env(2) is shown.
// Checking it again disables OK with the name still bad, but the status shows Env(1), not Env(0).
TEST_F(FormEnvTest, TheFolderOptionSaysWhereTheThumbnailGoes) {
  values.thumbSave = true;
  values.thumbFolder = true;
  values.thumbFolderName = u"bad:name";
  dialog->Fill(values, true);
  ASSERT_FALSE(dialog->BitBtnOk->isEnabled());
  dialog->CheckBoxThumbFolder->click();
  EXPECT_TRUE(dialog->BitBtnOk->isEnabled());
  EXPECT_EQ(dialog->StatusBar->currentMessage(), Env(2));
  dialog->CheckBoxThumbFolder->click();
  EXPECT_FALSE(dialog->BitBtnOk->isEnabled());
  EXPECT_EQ(dialog->StatusBar->currentMessage(), Env(1));
}

// 20 is not in the list, so it shows as row 0 ("90") and Store writes 90. Row 1 is stored as 45.
TEST_F(FormEnvTest, ARotationStepNotOfferedShowsAs90AndIsStoredAs90) {
  values.viewRotDeg = 20;
  dialog->Fill(values, true);
  EXPECT_EQ(dialog->ComboBoxRotDeg->currentText(), QStringLiteral("90"));
  EXPECT_EQ(Stored().viewRotDeg, 90);
  values.viewRotDeg = 15;
  dialog->Fill(values, true);
  EXPECT_EQ(dialog->ComboBoxRotDeg->currentText(), QStringLiteral("15"));
  dialog->ComboBoxRotDeg->setCurrentIndex(1);
  EXPECT_EQ(Stored().viewRotDeg, 45);
}

// Values the controls cannot show are kept. The lists show no row (-1) for tailMode 5 and unit 9.
// The spin boxes clamp their display (150 to 100, -3 to 0). Store keeps 150 and -3 while the
// controls are untouched. Once each control is set, its value is stored, including dragZoomDir at
// row 0.
TEST_F(FormEnvTest, StoredValuesTheControlsCannotShowAreKeptUntilTheUserChangesThem) {
  values.tailMode = 5;
  values.frameMarginX = 150;
  values.frameMarginY = -3;
  values.frameMarginUnit = 9;
  values.dragZoomDir = 4;
  dialog->Fill(values, true);
  EXPECT_EQ(dialog->ComboBoxTail->currentIndex(), -1);
  EXPECT_EQ(dialog->ComboBoxFrameMarginUnit->currentIndex(), -1);
  EXPECT_EQ(dialog->UpDownFrameMarginX->value(), 100);
  EXPECT_EQ(dialog->UpDownFrameMarginY->value(), 0);
  TEnvValues kept = Stored();
  EXPECT_EQ(kept.tailMode, 5);
  EXPECT_EQ(kept.frameMarginX, 150);
  EXPECT_EQ(kept.frameMarginY, -3);
  EXPECT_EQ(kept.frameMarginUnit, 9);
  EXPECT_EQ(kept.dragZoomDir, 4);
  dialog->ComboBoxTail->setCurrentIndex(1);
  dialog->UpDownFrameMarginX->setValue(40);
  dialog->UpDownFrameMarginY->setValue(1);
  dialog->ComboBoxFrameMarginUnit->setCurrentIndex(1);
  dialog->ComboBoxDragDir->setCurrentIndex(0);
  const TEnvValues changed = Stored();
  EXPECT_EQ(changed.tailMode, 1);
  EXPECT_EQ(changed.frameMarginX, 40);
  EXPECT_EQ(changed.frameMarginY, 1);
  EXPECT_EQ(changed.frameMarginUnit, 1);
  EXPECT_EQ(changed.dragZoomDir, 0);
}

// Texts are stored exactly as typed: leading and trailing spaces survive, and an empty swatch
// label stays empty.
TEST_F(FormEnvTest, EveryControlRoundTripsItsSettingAndTextsAreKeptAsTyped) {
  values.thumbSave = true;
  values.thumbFolder = false;
  values.thumbFolderName = u" spaced ";
  values.thumbWidth = 128;
  values.textSave = true;
  values.autoBackup = true;
  values.autoBackupFolderName = u"bk";
  values.paletteLabels = {u"none", u"skin", u"hair", u"", u"eyes", u"E"};
  // Builds the 14 names "La" to "Ln" from 'a' + i, so EditLayer[1] shows "Lb".
  for (int i = 0; i < 14; ++i) values.layerNames[i] = u"L" + std::u16string(1, char16_t(u'a' + i));
  values.frameMarginX = 7;
  values.frameMarginY = 9;
  values.frameMarginUnit = 1;
  values.skipGrid = true;
  values.naviHQ = false;
  values.lockEnabled = true;
  values.lockUser = u"Mika ";
  values.tailMode = 1;
  values.viewRotDeg = 30;
  values.dragZoomType = 0;
  values.dragZoomDir = 1;
  values.rightSpoit = true;
  dialog->Fill(values, true);
  EXPECT_EQ(dialog->EditLayer[1]->text(), QStringLiteral("Lb"));
  EXPECT_EQ(dialog->EditPalette[2]->text(), QStringLiteral("hair"));
  const TEnvValues back = Stored();
  EXPECT_EQ(back.thumbSave, true);
  EXPECT_EQ(back.thumbFolder, false);
  EXPECT_EQ(back.thumbFolderName, u" spaced ");
  EXPECT_EQ(back.thumbWidth, 128);
  EXPECT_EQ(back.textSave, true);
  EXPECT_EQ(back.autoBackup, true);
  EXPECT_EQ(back.autoBackupFolderName, u"bk");
  EXPECT_EQ(back.paletteLabels, values.paletteLabels);
  EXPECT_EQ(back.layerNames, values.layerNames);
  EXPECT_EQ(back.frameMarginX, 7);
  EXPECT_EQ(back.frameMarginY, 9);
  EXPECT_EQ(back.frameMarginUnit, 1);
  EXPECT_EQ(back.skipGrid, true);
  EXPECT_EQ(back.naviHQ, false);
  EXPECT_EQ(back.lockEnabled, true);
  EXPECT_EQ(back.lockUser, u"Mika ");
  EXPECT_EQ(back.tailMode, 1);
  EXPECT_EQ(back.viewRotDeg, 30);
  EXPECT_EQ(back.dragZoomType, 0);
  EXPECT_EQ(back.dragZoomDir, 1);
  EXPECT_EQ(back.rightSpoit, true);
}

// File > Settings... on a main window with its palettes; the dialog is answered by
// the document commands' dialog hook.
class FileEnvTest : public ::testing::Test {
 protected:
  // The canvas host is installed and the palettes get their host before being attached, all before
  // any case opens the menu.
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleJapanese);
    form = std::make_unique<TMainForm>();
    canvasHost_ = std::make_unique<CShellCanvasHost>(form.get());
    canvasHost_->Install();
    paletteHost_ = std::make_unique<CShellPaletteHost>(form.get());
    palettes = std::make_unique<CPalettes>(paletteHost_.get(), form.get());
    form->SetPalettes(palettes.get());
  }
  // The dialog hook is cleared first, since it refers to a Run argument by reference. The palettes
  // are detached from the form before being destroyed, in the reverse order of SetUp.
  void TearDown() override {
    DocumentCommandHooks().runDialog = nullptr;
    form->SetPalettes(nullptr);
    palettes.reset();
    paletteHost_.reset();
    canvasHost_.reset();
    form->close();
    form.reset();
  }
  // Opens the dialog from the menu; `answer` works the dialog and says OK or not.
  void Run(const std::function<bool(TFormEnv*)>& answer) {
    // The hook captures answer by reference, so it is valid only while Run is on the stack. Each
    // Run installs a new hook and TearDown clears it.
    DocumentCommandHooks().runDialog = [&answer](QDialog* d) { return answer(static_cast<TFormEnv*>(d)); };
    // The item is looked up by object name, and the case stops if it is missing or disabled.
    QAction* item = form->Item(QStringLiteral("FileEnvItem"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    item->trigger();
  }
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<CPalettes> palettes;

 private:
  std::unique_ptr<CShellCanvasHost> canvasHost_;
  std::unique_ptr<CShellPaletteHost> paletteHost_;
};

// Cancel leaves every setting as it was, even with edited controls. OK stores the rotation shown
// (90) in place of 20, and clamps "0" to a thumbnail width of 1.
TEST_F(FileEnvTest, OkStoresTheRotationStepShownAndCancelChangesNothing) {
  form->MangaSystem.viewRotDeg = 20;
  form->MainConfig.ThumbWidth = 256;
  Run([](TFormEnv* d) {
    EXPECT_EQ(d->ComboBoxRotDeg->currentText(), QStringLiteral("90"));
    d->ComboBoxLong->setCurrentText(QStringLiteral("5000"));
    d->CheckBoxNavi->setChecked(!d->CheckBoxNavi->isChecked());
    return false;
  });
  EXPECT_EQ(form->MangaSystem.viewRotDeg, 20);
  EXPECT_EQ(form->MainConfig.ThumbWidth, 256);
  // The Navi box was flipped before Cancel, so NaviHQ is still its original true.
  EXPECT_TRUE(form->MainConfig.NaviHQ);
  Run([](TFormEnv* d) {
    // Each opening fills the dialog anew: nothing of the cancelled one is left.
    EXPECT_EQ(d->ComboBoxLong->currentText(), QStringLiteral("256"));
    EXPECT_TRUE(d->CheckBoxNavi->isChecked());
    d->ComboBoxLong->setCurrentText(QStringLiteral("0"));
    return true;
  });
  EXPECT_EQ(form->MangaSystem.viewRotDeg, 90);
  EXPECT_EQ(form->MainConfig.ThumbWidth, 1);
}

// ButtonLabelInit refills the edits with "--", "A".."E" without touching the config. Only OK
// copies them into PaletteLabel. The swatch list then shows the new names with no further
// UpdateCombo call.
TEST_F(FileEnvTest, TheSwatchNamesAreRestoredOnlyOnOkAndTheSwatchListShowsThemAtOnce) {
  form->MainConfig.PaletteLabel = {u"x", u"y", u"z", u"u", u"v", u"w"};
  // Builds the list from x..w first, so the later change to the defaults can be seen in it.
  palettes->Palette()->UpdateCombo();
  Run([](TFormEnv* d) {
    d->ButtonLabelInit->click();
    EXPECT_EQ(d->EditPalette[0]->text(), QStringLiteral("--"));
    return false;
  });
  EXPECT_EQ(form->MainConfig.PaletteLabel[1], u"y");
  Run([](TFormEnv* d) {
    EXPECT_EQ(d->EditPalette[1]->text(), QStringLiteral("y"));
    d->ButtonLabelInit->click();
    return true;
  });
  const std::array<std::u16string, 6> defaults{u"--", u"A", u"B", u"C", u"D", u"E"};
  EXPECT_EQ(form->MainConfig.PaletteLabel, defaults);
  QComboBox* slotList = palettes->Palette()->ComboBox;
  ASSERT_EQ(slotList->count(), 6);
  for (int i = 0; i < 6; ++i) EXPECT_EQ(slotList->itemText(i).toStdU16String(), defaults[i]);
}

// With a canvas open, the lock controls are disabled but still show LockInfo, and OK leaves it
// alone. The backup change goes both into the config and into the open child's next save options.
// After the child closes, the lock controls are enabled and OK stores them.
TEST_F(FileEnvTest, WithACanvasOpenTheLockOptionsAreDisabledAndKeptAndSavesFollowTheNewOptions) {
  TMDIChild* child = form->CreateDocument(40, 30, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(child, nullptr);
  form->LockInfo.enabled = true;
  form->LockInfo.userName = u"Aki";
  Run([](TFormEnv* d) {
    EXPECT_FALSE(d->CheckBoxLock->isEnabled());
    EXPECT_FALSE(d->EditLockUser->isEnabled());
    EXPECT_TRUE(d->CheckBoxLock->isChecked());
    EXPECT_EQ(d->EditLockUser->text(), QStringLiteral("Aki"));
    d->CheckBoxBackup->click();
    d->EditFolderBackup->setText(QStringLiteral("old"));
    return true;
  });
  EXPECT_TRUE(form->LockInfo.enabled);
  EXPECT_EQ(form->LockInfo.userName, u"Aki");
  EXPECT_TRUE(form->MainConfig.AutoBackup);
  EXPECT_EQ(form->MainConfig.AutoBackupFolderName, u"old");
  // The open document's next save makes its backup there.
  ASSERT_TRUE(child->takeSaveOptions);
  TSaveOptions next;
  child->takeSaveOptions(&next);
  EXPECT_TRUE(next.side.autoBackup);
  EXPECT_EQ(next.side.backupFolderName, u"old");
  child->close();
  // Lets the close be processed, so the form no longer counts the window as an open canvas.
  QApplication::processEvents();
  Run([](TFormEnv* d) {
    EXPECT_TRUE(d->CheckBoxLock->isEnabled());
    d->CheckBoxLock->setChecked(false);
    d->EditLockUser->setText(QStringLiteral("Ren"));
    return true;
  });
  EXPECT_FALSE(form->LockInfo.enabled);
  EXPECT_EQ(form->LockInfo.userName, u"Ren");
}

}  // namespace
}  // namespace sarn
