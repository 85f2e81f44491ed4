// The object palette and the object dialogs in the three languages: each translator
// on the real window, the add dialog's rebuilt position list, and the lists the
// dialogs fill from their tables.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QStringList>

#include <memory>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/objects/form_object.h"
#include "app/objects/form_object_add.h"
#include "app/objects/form_object_add_polygon.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/objects/form_object_text.h"
#include "app/palettes/palette_links.h"
#include "engine/util/manga_string.h"
#include "tests/app/l10n/translated_window_check.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Collects every item text in order, so comparing lists checks both the entries and their order.
QStringList ComboItems(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

// Every test here may switch the global locale, so the fixture records it in SetUp and restores it
// in TearDown, before the base fixture releases the window.
class ObjectTextsTest : public CPaletteWindowTest {
 protected:
  CPaletteLinks links;
  int savedLocale = 0;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
  }
  void TearDown() override {
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
};

TEST_F(ObjectTextsTest, EachTranslatorSetsEveryRowOnItsWindow) {
  auto palette = std::make_unique<TFormObject>(&host, mainWindow.get(), &links);
  palette->popupMenus = false;
  // The palette is found under the name "FormObject" as soon as it is constructed.
  ASSERT_EQ(TranslatedWindow("FormObject"), palette.get());
  // The title is captured before any translator runs, so the check below can show that translating
  // leaves it as it was.
  const QString paletteTitle = palette->windowTitle();
  ExpectTranslatedInEveryLanguage("FormObject", palette.get(), ObjectCaptions(), TranslateObject);
  // The palette's caption follows what it shows, not the translator; the hints of
  // the property and delete items stay Japanese in every language.
  EXPECT_EQ(palette->windowTitle(), paletteTitle);
  // The status tips are compared in Japanese after every language has run. This shows that these
  // two rows are not among those the translator changes.
  EXPECT_EQ(palette->findChild<QAction*>(QStringLiteral("ObjectPropertyItem"))->statusTip(),
            QStringLiteral("オブジェクトのプロパティを設定します"));
  EXPECT_EQ(palette->findChild<QAction*>(QStringLiteral("ObjectDeleteItem"))->statusTip(),
            QStringLiteral("オブジェクトを削除します"));

  // The six dialogs live on the stack with the main window as parent. Each is checked against its
  // own caption table and translator.
  TFormObjectAdd add(mainWindow.get());
  TFormObjectAddPolygon polygon(mainWindow.get());
  TFormObjectComic comic(mainWindow.get());
  TFormObjectImg img(&host, mainWindow.get());
  TFormObjectProperty property(&host, mainWindow.get());
  TFormObjectText text(&host, mainWindow.get());
  ExpectTranslatedInEveryLanguage("FormObjectAdd", &add, ObjectAddCaptions(), TranslateObjectAdd);
  ExpectTranslatedInEveryLanguage("FormObjectAddPolygon", &polygon, ObjectAddPolygonCaptions(),
                                  TranslateObjectAddPolygon);
  ExpectTranslatedInEveryLanguage("FormObjectComic", &comic, ObjectComicCaptions(), TranslateObjectComic);
  ExpectTranslatedInEveryLanguage("FormObjectImg", &img, ObjectImgCaptions(), TranslateObjectImg);
  ExpectTranslatedInEveryLanguage("FormObjectProperty", &property, ObjectPropertyCaptions(),
                                  TranslateObjectProperty);
  ExpectTranslatedInEveryLanguage("FormObjectText", &text, ObjectTextCaptions(), TranslateObjectText);
  // The text dialog's anti-aliasing box reads the same in every language.
  EXPECT_EQ(text.findChild<QWidget*>(QStringLiteral("CheckBoxAA"))->property("text").toString(),
            QStringLiteral("Anti-aliasing"));
}

TEST_F(ObjectTextsTest, AddDialogRebuildsItsPositionListAndSelectsTheFirst) {
  TFormObjectAdd add(mainWindow.get());
  const QStringList design{QStringLiteral("位置指定"), QStringLiteral("表示中心"), QStringLiteral("キャンバス中心")};
  // The dialog starts from its designed Japanese list with the second item selected.
  ASSERT_EQ(ComboItems(add.ComboBoxPos), design);
  ASSERT_EQ(add.ComboBoxPos->currentIndex(), 1);
  // Translating into Japanese keeps both the items and the second-item selection.
  SetSLocale(kLocaleJapanese);
  TranslateObjectAdd();
  EXPECT_EQ(ComboItems(add.ComboBoxPos), design);
  EXPECT_EQ(add.ComboBoxPos->currentIndex(), 1);
  EXPECT_EQ(add.TabSheet->title(), QStringLiteral("矩形"));

  const struct {
    int locale;
    QStringList items;
    const char* tab;
  } cases[] = {
      {kLocaleEnglish,
       {QStringLiteral("Designation"), QStringLiteral("View Center"), QStringLiteral("Canvas Center")},
       "Rect"},
      {kLocaleChinese, {QStringLiteral("指定位置"), QStringLiteral("视图中心"), QStringLiteral("画布中心")}, "矩形"},
  };
  for (const auto& c : cases) {
    // Selecting index 2 first proves that the index 0 seen afterwards comes from the list being
    // rebuilt, not from what was selected before.
    add.ComboBoxPos->setCurrentIndex(2);
    SetSLocale(c.locale);
    TranslateObjectAdd();
    EXPECT_EQ(ComboItems(add.ComboBoxPos), c.items) << c.locale;
    EXPECT_EQ(add.ComboBoxPos->currentIndex(), 0) << c.locale;
    EXPECT_EQ(add.TabSheet->title(), QString::fromUtf8(c.tab)) << c.locale;
    // The first item types the position: its fields open with it.
    EXPECT_TRUE(add.EditX->isEnabled()) << c.locale;
  }
}

// The locale is set before each dialog is built, so the lists come from the tables at
// construction, with no translator call.
TEST_F(ObjectTextsTest, DialogListsComeFromTheirTablesAtCreation) {
  struct Case {
    int locale;
    QStringList templates;
    QStringList aligns;
  };
  const Case cases[] = {
      {kLocaleJapanese,
       {QStringLiteral("投稿用"), QStringLiteral("同人誌用"), QStringLiteral("投稿用 (見開き)"),
        QStringLiteral("同人誌用 (見開き)")},
       {QStringLiteral("左揃え"), QStringLiteral("中央揃え"), QStringLiteral("右揃え")}},
      {kLocaleEnglish,
       {QStringLiteral("Pro Manga"), QStringLiteral("Doujin Manga"), QStringLiteral("Pro Manga (2-Page Spread)"),
        QStringLiteral("Doujin Manga (2-Page Spread)")},
       {QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")}},
      {kLocaleChinese,
       {QStringLiteral("投稿漫画"), QStringLiteral("同人志漫画"), QStringLiteral("投稿漫画(跨页)"),
        QStringLiteral("同人志漫画(跨页)")},
       {QStringLiteral("左对齐"), QStringLiteral("居中对齐"), QStringLiteral("右对齐")}},
  };
  // New dialogs are built for each locale inside the loop and destroyed at the end of each pass.
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    TFormObjectComic comic(mainWindow.get());
    TFormObjectText text(&host, mainWindow.get());
    EXPECT_EQ(ComboItems(comic.ComboBoxTemplate), c.templates) << c.locale;
    EXPECT_EQ(ComboItems(text.ComboBoxAlign), c.aligns) << c.locale;
    // Choosing a template names the guide after it.
    comic.SelectPreset(2);
    EXPECT_EQ(comic.EditName->text(), c.templates[2]) << c.locale;
  }
}

}  // namespace
}  // namespace sarn::test
