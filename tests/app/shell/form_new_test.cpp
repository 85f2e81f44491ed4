/*
 * Exercises the New dialog TFormNew: its defaults and lists, how a typed resolution or size
 * becomes the pixel size in the status line, the style list saved through CConfigFile, the
 * template page, and File > New from a template on the main window. Each case gets a temporary
 * folder holding a template subfolder. Both paths end in a slash, since file names are appended
 * directly. One CConfigFile is shared by every dialog a case makes, so a later dialog reads what
 * an earlier one saved. SaveTemplate writes 8 bpp .vyp projects for the template cases.
 */
#include "app/shell/form_new.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <cstdlib>
#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/l10n/translate/translation_pass.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/files/vyp_project.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class FormNewTest : public ::testing::Test {
 protected:
  // Any earlier translation pass is cleared so this dialog keeps its design texts.
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleEnglish);
    // A main window of an earlier test may have run its translation pass, which
    // would translate this dialog as it is made: these cases read its design texts.
    ForgetTranslationPass();
    ASSERT_TRUE(dir_.isValid());
    QDir(dir_.path()).mkpath(QStringLiteral("template"));
    settings_ = (dir_.path() + QStringLiteral("/")).toStdU16String();
    templates_ = (dir_.path() + QStringLiteral("/template/")).toStdU16String();
  }
  // Each dialog reads and writes the fixture's config_, so saved values outlive the dialog within
  // one case.
  std::unique_ptr<TFormNew> Make() { return std::make_unique<TFormNew>(&config_, settings_, templates_); }
  // Builds a w×h 8 bpp document and saves it as a .vyp under the template path. An error in either
  // step stops the case.
  void SaveTemplate(const char* name, int w, int h) {
    CMangaSystem system;
    CMangaEngine doc(nullptr, &system);
    ASSERT_TRUE(doc.Initialize(w, h, kLayer8bpp));
    ASSERT_TRUE(SaveVYPProject(&doc, templates_ + QString::fromLatin1(name).toStdU16String(), true, nullptr));
  }

  QTemporaryDir dir_;
  CConfigFile config_;
  std::u16string settings_;
  std::u16string templates_;
};

// The defaults are width 2000 at 600 dpi, shown as "2000 * 2000 pixel". No paper type is selected
// (-1) among the 23 offered.
TEST_F(FormNewTest, StartsWithItsDefaultsAndTables) {
  auto form = Make();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("新規作成"));
  EXPECT_EQ(form->EditWidth->text(), QStringLiteral("2000"));
  EXPECT_EQ(form->ComboBoxDpi->currentText(), QStringLiteral("600"));
  EXPECT_EQ(form->ComboBoxLayer->currentIndex(), 2);
  EXPECT_EQ(form->ComboBoxLayer->itemText(3), QStringLiteral("Vector"));
  EXPECT_EQ(form->ComboBoxAlpha->itemText(1), QStringLiteral("Color"));
  EXPECT_EQ(form->ComboBoxType->count(), 23);
  EXPECT_EQ(form->ComboBoxType->itemText(2), QStringLiteral("Pro Manga (2-Page Spread)"));
  EXPECT_EQ(form->ComboBoxType->currentIndex(), -1);
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("2000 * 2000 pixel"));
}

// Paper type 9 at 600 dpi is 4961 × 7016 pixels. Typing 300 keeps the paper's length and
// recomputes about half the pixels (2480 × 3508), which also deselects the paper type.
TEST_F(FormNewTest, TypingSizesAndResolution) {
  auto form = Make();
  form->show();
  form->ComboBoxTypeSelect(9);
  EXPECT_EQ(form->ComboBoxType->currentIndex(), 9);
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("4961 * 7016 pixel"));
  // Saves a screenshot only when an environment variable names a folder. No check depends on it.
  if (const char* shot = std::getenv("TAVRIK_SHOT_DIR"))
    form->grab().save(QString::fromLocal8Bit(shot) + QStringLiteral("/form_new_a4.png"));
  // A resolution typed in: the paper keeps its centimetres.
  form->ComboBoxDpi->lineEdit()->selectAll();
  QTest::keyClicks(form->ComboBoxDpi->lineEdit(), QStringLiteral("300"));
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("2480 * 3508 pixel"));
  EXPECT_EQ(form->ComboBoxType->currentIndex(), -1);
  // A width typed in pixels, and text that is no number keeps the last size.
  form->ComboBoxX->setCurrentIndex(0);
  form->model.SelectUnitX();
  form->EditWidth->selectAll();
  QTest::keyClicks(form->EditWidth, QStringLiteral("1234"));
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("1234 * 3508 pixel"));
  QTest::keyClicks(form->EditWidth, QStringLiteral("x"));
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("1234 * 3508 pixel"));
}

// Row 0 is the centimetre style, the second one added. Clicking it applies 350 dpi, unit row 1 and
// width 25.8, giving 3555 × 5016 pixels. Deleting row 1 leaves one style with no row selected, so
// Delete is disabled. SaveConfig writes NewWindow/Dpi and UnitX. A new dialog reads the list back
// and formats the width as "25.80".
TEST_F(FormNewTest, StylesListAppliesDeletesAndSavesWithTheConfiguration) {
  {
    auto form = Make();
    form->styles.Add(TMangaStyle{2000, 2000, 0, 0, 600});
    form->styles.Add(TMangaStyle{25.8, 36.4, 1, 1, 350});
    form->UpdateStyle();
    ASSERT_EQ(form->ListBoxStyle->count(), 2);
    EXPECT_EQ(form->ListBoxStyle->item(0)->text(), QStringLiteral("25.80 cm * 36.40 cm (350 dpi)"));
    form->ListBoxStyle->setCurrentRow(0);
    form->ListBoxStyleClick();
    EXPECT_TRUE(form->ButtonDelete->isEnabled());
    EXPECT_EQ(form->ComboBoxDpi->currentText(), QStringLiteral("350"));
    EXPECT_EQ(form->ComboBoxX->currentIndex(), 1);
    EXPECT_EQ(form->EditWidth->text(), QStringLiteral("25.8"));
    EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("3555 * 5016 pixel"));
    form->ListBoxStyle->setCurrentRow(1);
    form->DeleteStyle();
    EXPECT_EQ(form->styles.Count(), 1);
    EXPECT_FALSE(form->ButtonDelete->isEnabled());
    // The dialog is destroyed when this scope ends, before the config is read back.
    form->SaveConfig();
  }
  int dpi = 0, unit = 0;
  ASSERT_TRUE(ConfigGetNum(config_, "NewWindow", "Dpi", dpi));
  EXPECT_EQ(dpi, 350);
  ASSERT_TRUE(ConfigGetNum(config_, "NewWindow", "UnitX", unit));
  EXPECT_EQ(unit, 1);
  auto again = Make();
  ASSERT_EQ(again->styles.Count(), 1);
  EXPECT_EQ(again->ListBoxStyle->item(0)->text(), QStringLiteral("25.80 cm * 36.40 cm (350 dpi)"));
  EXPECT_EQ(again->ComboBoxDpi->currentText(), QStringLiteral("350"));
  EXPECT_EQ(again->EditWidth->text(), QStringLiteral("25.80"));
}

// An empty template folder disables OK and shows the hint. After a .vyp and a .txt are written,
// only the .vyp is listed. With no row selected the file name is empty. Selecting the row enables
// OK, shows 300 × 200 and makes a 121-wide thumbnail. TemplateFilename checks the file when asked,
// so a removed template gives an empty name.
TEST_F(FormNewTest, TemplatePageListsDocumentsWithTheirSizes) {
  auto form = Make();
  form->PageControl->setCurrentWidget(form->TabSheetTemplate);
  form->UpdateTemplateList();
  form->UpdateControl();
  form->UpdateStatusCaption();
  EXPECT_FALSE(form->BitBtnOk->isEnabled());
  EXPECT_EQ(form->StatusBar->currentMessage(),
            QStringLiteral("Create new from the .vyp file in the template folder"));

  SaveTemplate("b.vyp", 300, 200);
  // The temporary QFile creates an empty non-.vyp file and closes it at the end of the statement.
  QFile(QString::fromStdU16String(templates_) + QStringLiteral("notes.txt")).open(QIODevice::WriteOnly);
  form->UpdateTemplateList();
  ASSERT_EQ(form->ListBoxTemplate->count(), 1);
  EXPECT_TRUE(form->TemplateFilename().empty());
  form->ListBoxTemplate->setCurrentRow(0);
  form->ListBoxTemplateClick();
  EXPECT_TRUE(form->BitBtnOk->isEnabled());
  EXPECT_EQ(form->StatusBar->currentMessage(), QStringLiteral("300 * 200 pixel"));
  EXPECT_EQ(form->templateThumb.width, 121);
  EXPECT_EQ(form->TemplateFilename(), templates_ + u"b.vyp");
  // A template deleted after the list was built is no longer offered.
  QFile::remove(QString::fromStdU16String(templates_ + u"b.vyp"));
  EXPECT_TRUE(form->TemplateFilename().empty());
}

// The template goes into the main window's own TemplateFolder. A zero-delay timer works the dialog
// once the event loop runs inside ActionFileNewExecute. The result is one document, 64 wide,
// titled Untitled, with createTime and rev 0. It is not added to the MRU list, and no .lock file
// appears beside the template even though locking is on. The template is removed at the end
// because that folder is not the temporary one.
TEST_F(FormNewTest, FileNewFromATemplateMakesAnUntitledDocument) {
  TMainForm main;
  main.LockInfo.enabled = true;
  while (main.MRUFiles.count > 0) main.MRUFiles.Remove(0);
  templates_ = main.TemplateFolder;
  SaveTemplate("t.vyp", 64, 32);
  TFormNew* form = main.FormNew();
  QTimer::singleShot(0, form, [form] {
    form->PageControl->setCurrentWidget(form->TabSheetTemplate);
    form->ListBoxTemplate->setCurrentRow(0);
    form->ListBoxTemplateClick();
    form->BitBtnOk->click();
  });
  main.ActionFileNewExecute();
  ASSERT_EQ(main.MDIArea()->subWindowList().size(), 1);
  const CMangaEngine& doc = *main.AC()->core;
  EXPECT_EQ(doc.width, 64);
  EXPECT_EQ(doc.title, u"Untitled");
  EXPECT_EQ(doc.createTime, 0);
  EXPECT_EQ(doc.rev, 0);
  EXPECT_EQ(main.MRUFiles.count, 0);
  EXPECT_FALSE(QFile::exists(QString::fromStdU16String(templates_ + u"t.vyp.lock")));
  main.MDIArea()->closeAllSubWindows();
  QFile::remove(QString::fromStdU16String(templates_ + u"t.vyp"));
}

}  // namespace
}  // namespace sarn
