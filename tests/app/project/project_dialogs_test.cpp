// The project dialogs offscreen: the new-project dialog's sizes, settings and page
// count, the add-page dialog's name checks and tabs, the remove dialog's range text.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTemporaryDir>

#include "app/palettes/up_down.h"
#include "app/project/form_new_project.h"
#include "app/project/form_page_add.h"
#include "app/project/form_project_delete.h"
#include "app/project/page_string.h"
#include "engine/project/manga_project_view.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class CAnsweringDialogs final : public IDialogServices {
 public:
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;
};

class ProjectDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaletteApp();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs);
  }
  void TearDown() override {
    SetDialogServices(nullptr);
    SetSLocale(kLocaleJapanese);
  }
  CAnsweringDialogs dialogs;
};

// The expected texts fit one rule: the number of leading zeros is picked by comparing the value
// with 10, 100 and 1000, so 42 gets two zeros, 12345 gets none, and -3, being below 10, gets three
// zeros in front of "-3".
TEST(PageStringTest, PadsToFourDigitsByValue) {
  const struct {
    int n;
    const char* text;
  } cases[] = {{1, "0001"}, {42, "0042"}, {999, "0999"}, {1000, "1000"}, {12345, "12345"}, {0, "0000"}, {-3, "000-3"}};
  for (const auto& c : cases) EXPECT_EQ(PageString(c.n), c.text) << c.n;
}

// Default template at 600 dpi: pixels are centimetres / 2.54 * dpi, rounded to nearest, so 25.8 cm
// gives 6094.49 → 6094 and 36.4 cm gives 8598.4 → 8598.
TEST_F(ProjectDialogTest, TemplateZeroAtSixHundredDpiIsAProPageInCentimetres) {
  TFormNewProject form;
  form.InitTemplate();
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("25.8"));
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("36.4"));
  EXPECT_EQ(form.ComboBoxX->currentText(), QStringLiteral("cm"));
  EXPECT_EQ(form.ComboBoxY->currentText(), QStringLiteral("cm"));
  EXPECT_EQ(form.ComboBoxType->currentIndex(), 0);
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("6094 * 8598 pixel"));
  EXPECT_EQ(form.ComboBoxFeed->itemText(1), QStringLiteral("Left Side (Bind)"));

  // 300 dpi keeps the centimetres and halves the pixels.
  form.ComboBoxDpi->setEditText(QStringLiteral("300"));
  // The test calls the dpi handler itself after changing the text.
  form.UpdateDpi();
  EXPECT_DOUBLE_EQ(form.EditWidth->text().toDouble(), 25.8);
  // 25.8 / 2.54 * 300 = 3047.2 → 3047 and 36.4 / 2.54 * 300 = 4299.2 → 4299, each just under half
  // of the 600 dpi counts; the dpi change also deselects the template, leaving index -1.
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("3047 * 4299 pixel"));
  EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);

  // Typing a size clears the template.
  form.ComboBoxType->setCurrentIndex(1);
  form.EditWidth->setText(QStringLiteral("10"));
  // The key-up handler is called directly; 10 cm at 300 dpi is 10 / 2.54 * 300 = 1181.1 → 1181,
  // while the height keeps its 4299.
  form.EditWidthKeyUp();
  EXPECT_EQ(form.ComboBoxType->currentIndex(), -1);
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("1181 * 4299 pixel"));
}

// The 2 pages and begin 1 expected in the refused rows are the view's values from before
// SetSetting. A bad or out-of-range count leaves the begin alone as well, although its own text
// "3" is good. In the settings row (isNew false) the count is not taken and the begin is. A bad
// width leaves width 1024.0 and dpi 600, so the dpi is never read.
TEST_F(ProjectDialogTest, SetSettingStopsEachGroupAtItsFirstBadNumber) {
  struct Case {
    bool isNew;
    const char* pages;
    const char* begin;
    const char* width;
    size_t pagesAfter;
    int beginAfter;
    double widthAfter;
    int dpiAfter;
  } cases[] = {
      {true, "8", "3", "21.5", 8, 3, 21.5, 300},
      {true, "abc", "3", "21.5", 2, 1, 21.5, 300},   // bad count: pages and begin kept
      {true, "0", "3", "21.5", 2, 1, 21.5, 300},     // no book of no pages
      {true, "10000", "3", "21.5", 2, 1, 21.5, 300},  // more than four digits can name
      {false, "8", "3", "x", 2, 3, 1024.0, 600},     // settings: the count stays; bad width keeps size and dpi
  };
  for (const Case& c : cases) {
    TFormNewProject form;
    CMangaProjectView view;
    // Sets the starting state that a refused group must leave in place.
    view.SetPageNum(2);
    form.ComboBoxPageNum->setEditText(QString::fromLatin1(c.pages));
    form.ComboBoxPageBegin->setEditText(QString::fromLatin1(c.begin));
    form.ComboBoxFeed->setCurrentIndex(1);
    form.CheckBoxNombre->setChecked(false);
    form.EditWidth->setText(QString::fromLatin1(c.width));
    form.EditHeight->setText(QStringLiteral("30"));
    form.ComboBoxDpi->setEditText(QStringLiteral("300"));
    form.ComboBoxX->setCurrentIndex(1);
    form.ComboBoxY->setCurrentIndex(2);
    form.ComboBoxType->setCurrentIndex(1);
    form.ComboBoxLayer->setCurrentIndex(3);
    form.SetSetting(c.isNew, &view);
    EXPECT_EQ(view.pages.size(), c.pagesAfter) << c.pages;
    EXPECT_EQ(view.begin, c.beginAfter) << c.pages;
    // An exact comparison is meant: 21.5 must come through from the text without any change of
    // unit.
    EXPECT_EQ(view.width, c.widthAfter) << c.width;
    EXPECT_EQ(view.dpi, c.dpiAfter) << c.width;
    // The rest is taken whatever the numbers were.
    EXPECT_EQ(view.dir, 1);
    EXPECT_FALSE(view.nombre);
    EXPECT_EQ(view.unitx, 1);
    EXPECT_EQ(view.unity, 2);
    EXPECT_EQ(view.type, 1);
    EXPECT_EQ(view.layerType, 3);
  }
}

// Each refused count must raise exactly one message box, counted through dialogs.texts. The
// accepted range is 1 to 9999, matching the four digits that PageString pads to.
TEST_F(ProjectDialogTest, OkRefusesAPageCountOutsideOneToNineThousandNineHundredNinetyNine) {
  const struct {
    const char* text;
    bool accepted;
  } cases[] = {{"8", true}, {"1", true}, {"9999", true}, {"0", false}, {"10000", false}, {"-2", false}, {"abc", false}};
  for (const auto& c : cases) {
    TFormNewProject form;
    form.ComboBoxPageNum->setEditText(QString::fromLatin1(c.text));
    dialogs.texts.clear();
    // The result is reset before each click, so Accepted can only have been set by BitBtnOkClick.
    form.setResult(QDialog::Rejected);
    form.BitBtnOkClick();
    EXPECT_EQ(form.result() == QDialog::Accepted, c.accepted) << c.text;
    EXPECT_EQ(dialogs.texts.size(), c.accepted ? 0u : 1u) << c.text;
  }
  // The project's settings do not give a count: OK is never refused for it.
  TFormNewProject settings;
  settings.ComboBoxPageNum->setEditText(QStringLiteral("0"));
  // With the count box disabled, as in the project's settings, the otherwise refused 0 is not
  // checked.
  settings.ComboBoxPageNum->setEnabled(false);
  settings.BitBtnOkClick();
  EXPECT_EQ(settings.result(), QDialog::Accepted);
}

// 21 cm at 350 dpi is 21 / 2.54 * 350 = 2893.7 → 2894 and 29.7 cm is 4092.5 → 4093. A width of
// 21.0 is shown as "21", and dir 1 selects feed index 1.
TEST_F(ProjectDialogTest, GetSettingShowsTheProjectsPageInItsUnits) {
  CMangaProjectView view;
  view.width = 21.0;
  view.height = 29.7;
  view.unitx = view.unity = 1;
  view.dpi = 350;
  view.type = -1;
  view.layerType = 2;
  view.dir = 1;
  view.nombre = false;
  TFormNewProject form;
  form.GetSetting(&view);
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("21"));
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("29.7"));
  EXPECT_EQ(form.ComboBoxDpi->currentText(), QStringLiteral("350"));
  EXPECT_EQ(form.ComboBoxLayer->currentIndex(), 2);
  EXPECT_EQ(form.ComboBoxFeed->currentIndex(), 1);
  EXPECT_FALSE(form.CheckBoxNombre->isChecked());
  EXPECT_EQ(form.StatusBar->currentMessage(), QStringLiteral("2894 * 4093 pixel"));
}

// 0001.vyp holds a single byte, so it takes the name 0001 and is also the one entry of the file
// list, a document whose thumbnail cannot be read. t/page.vyp is the one entry of the template
// list.
class PageAddTest : public ProjectDialogTest {
 protected:
  void SetUp() override {
    ProjectDialogTest::SetUp();
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(QDir().mkpath(templates.path() + QStringLiteral("/t")));
    projectFolder = folder.path().toStdU16String() + u"/";
    QFile taken(folder.filePath(QStringLiteral("0001.vyp")));
    ASSERT_TRUE(taken.open(QIODevice::WriteOnly));
    taken.write("x");
    QFile junk(templates.filePath(QStringLiteral("t/page.vyp")));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a document");
  }
  QTemporaryDir folder;
  QTemporaryDir templates;
  std::u16string projectFolder;
};

// The free name 0002 passes with an empty status. The existing 0001 gets one status text, and the
// empty name and the names holding ':' or '?' share another.
TEST_F(PageAddTest, TheFileNameMustBeFreeAndGood) {
  TFormPageAdd form(nullptr, templates.path().toStdU16String() + u"/t/");
  form.UpdateList(projectFolder);
  form.projectFolder = projectFolder;
  const struct {
    const char* name;
    bool ok;
    const char16_t* status;
  } cases[] = {{"0002", true, u""},
               {"0001", false, u"ファイル名が重複しています"},
               {"", false, u"無効なファイル名です"},
               {"a:b", false, u"無効なファイル名です"},
               {"why?", false, u"無効なファイル名です"}};
  for (const auto& c : cases) {
    form.EditFilename->setText(QString::fromLatin1(c.name));
    form.UpdateControl();
    EXPECT_EQ(form.BitBtnOk->isEnabled(), c.ok) << c.name;
    EXPECT_EQ(form.StatusBar->currentMessage(), QString::fromUtf16(c.status)) << c.name;
  }
}

TEST_F(PageAddTest, TemplateAndFileTabsNeedAChoice) {
  TFormPageAdd form(nullptr, templates.path().toStdU16String() + u"/t/");
  form.UpdateList(projectFolder);
  form.projectFolder = projectFolder;
  form.EditFilename->setText(QStringLiteral("0002"));
  ASSERT_EQ(form.ListBoxTemplate->count(), 1);
  ASSERT_EQ(form.ListBox->count(), 1);

  // On the template tab, a free name alone is not enough; a template row must be chosen first.
  form.PageControl->setCurrentWidget(form.TabSheetTemplate);
  EXPECT_FALSE(form.BitBtnOk->isEnabled()) << "no template chosen";
  form.ListBoxTemplate->setCurrentRow(0);
  form.ListBoxTemplateClick();
  EXPECT_TRUE(form.BitBtnOk->isEnabled());
  // Gives the bare file name, without the template folder.
  EXPECT_EQ(form.SelectedTemplate(), u"page.vyp");

  // The file page: only a document whose thumbnail reads can be taken.
  form.PageControl->setCurrentWidget(form.TabSheetFile);
  // On the file tab the name field is disabled and OK stays off until a readable file is chosen.
  EXPECT_FALSE(form.EditFilename->isEnabled());
  EXPECT_FALSE(form.BitBtnOk->isEnabled());
  form.ListBox->setCurrentRow(0);
  // The click reads the thumbnail of the one-byte 0001.vyp, so fileThumbValid stays false and OK
  // stays off.
  form.ListBoxClick();
  EXPECT_FALSE(form.fileThumbValid);
  EXPECT_FALSE(form.BitBtnOk->isEnabled());
}

TEST_F(PageAddTest, OwnSettingsAndPresets) {
  TFormPageAdd form;
  CMangaProjectView view;
  form.project = &view;
  form.GetSetting(&view);
  // Every showing starts on the project's settings.
  form.show();
  EXPECT_TRUE(form.CheckBoxProject->isChecked());
  EXPECT_FALSE(form.EditWidth->isEnabled());
  form.CheckBoxProject->click();
  EXPECT_TRUE(form.EditWidth->isEnabled());
  // Preset 2 is 51.6 x 36.4 cm, twice the width of the default template's 25.8.
  form.ComboBoxTypeSelect(2);
  EXPECT_EQ(form.ComboBoxX->currentText(), QStringLiteral("cm"));
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("51.6"));
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("36.4"));
  // 300 dpi keeps the pixels: twice the centimetres.
  const double pixels = form.unitSize.widthPx;
  form.ComboBoxDpi->setEditText(QStringLiteral("300"));
  form.UpdateDpi();
  EXPECT_DOUBLE_EQ(form.unitSize.widthPx, pixels);
  EXPECT_DOUBLE_EQ(form.EditWidth->text().toDouble(), 103.2);
  // Ticking the box again brings the project's settings back.
  form.CheckBoxProject->click();
  // The view's own width comes back as 1024, the same width the settings test finds in a fresh
  // view.
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("1024"));
  form.hide();
}

// Seven pages with the current one at index 4, shown as p.5. The label counts forward from it even
// past the end, so 5 pages read "p.5 to p.9". The list holds only the existing pages 5 to 7, each
// shown by file name or as "Uncreated".
TEST_F(ProjectDialogTest, RemoveDialogNamesThePagesThatWillGo) {
  CMangaProjectView view;
  view.SetPageNum(7);
  view.current = 4;
  view.pages[4].filename = u"0005.vyp";
  TFormProjectDelete form;
  form.project = &view;
  const struct {
    int count;
    const char16_t* target;
    std::vector<QString> list;
  } cases[] = {{1, u"Delete Page (Only p.5)", {QStringLiteral("0005.vyp")}},
               {3, u"Delete Pages (From p.5 to p.7)", {QStringLiteral("0005.vyp"), "Uncreated", "Uncreated"}},
               {5, u"Delete Pages (From p.5 to p.9)", {QStringLiteral("0005.vyp"), "Uncreated", "Uncreated"}}};
  for (const auto& c : cases) {
    form.UpDown->SetPosition(c.count);
    form.UpdateCaption();
    EXPECT_EQ(form.LabelTarget->text(), QString::fromUtf16(c.target)) << c.count;
    std::vector<QString> shown;
    for (int i = 0; i < form.ListBox->count(); ++i) shown.push_back(form.ListBox->item(i)->text());
    EXPECT_EQ(shown, c.list) << c.count;
  }
  // A book beginning at 3 counts from there.
  view.begin = 3;
  form.UpDown->SetPosition(1);
  form.UpdateCaption();
  EXPECT_EQ(form.LabelTarget->text(), QStringLiteral("Delete Page (Only p.7)"));
}

}  // namespace
}  // namespace sarn::test
