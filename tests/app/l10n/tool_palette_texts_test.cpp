/*
 * Checks the per-locale text lookups for the tool, control, palette and align palettes, and the
 * caption tables that translators apply to palette windows. Each lookup is called after SetSLocale
 * picks Japanese, English or Chinese. Ids outside a table come back as an empty string. Each
 * caption table is checked for its row count, its first component, unique component names and
 * non-empty English and Chinese texts. The last test builds a widget with the navigator's button
 * names and registers it under "FormNavi". At Japanese, registering applies only the hints;
 * TranslateNavi at English also sets the window title.
 */
#include <gtest/gtest.h>

#include <QToolButton>
#include <QWidget>

#include <set>
#include <string>

#include "app/l10n/align_str.h"
#include "app/l10n/control_str.h"
#include "app/l10n/palette_str.h"
#include "app/l10n/toolbar_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

class ToolPaletteTextsTest : public ::testing::Test {
 protected:
  // App() runs before anything else, so its environment exists before any lookup or widget is
  // made.
  void SetUp() override { App(); }
  // As a member, the guard is built before SetUp and destroyed after the test body and TearDown.
  CLocaleGuard locale_;
};

TEST_F(ToolPaletteTextsTest, ToolNamesInThreeLanguages) {
  struct Case {
    int locale;
    const char16_t* brush;
    const char16_t* dot;
    const char16_t* handRotation;
  };
  // Each row gives the expected texts for ids 0, 2 and 25 in one locale.
  const Case cases[] = {
      {kLocaleJapanese, u"ブラシ", u"ドットブラシ", u"手のひら (回転)"},
      {kLocaleEnglish, u"Brush", u"Dot", u"Hand (Rotation)"},
      {kLocaleChinese, u"画笔", u"点线", u"抓手(旋转)"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(ToolbarStr(0), c.brush);
    EXPECT_EQ(ToolbarStr(2), c.dot);
    EXPECT_EQ(ToolbarStr(25), c.handRotation);
    // Id 25 is the highest filled id checked; 26 above it and -1 below must come back empty in
    // every locale.
    EXPECT_TRUE(ToolbarStr(26).empty());
    EXPECT_TRUE(ToolbarStr(-1).empty());
  }
}

TEST_F(ToolPaletteTextsTest, ListAndCaptionTablesAnswerTheirIdsOnly) {
  SetSLocale(kLocaleJapanese);
  // A control id maps to one text per locale; id 24 happens to read the same in Japanese and
  // Chinese.
  EXPECT_EQ(ControlStr(9), u"円形２");
  EXPECT_EQ(ControlStr(24), u"矩形");
  EXPECT_EQ(PaletteStr(0), u"パレット");
  EXPECT_EQ(AlignStr(0), u"スナップ:");
  SetSLocale(kLocaleChinese);
  EXPECT_EQ(ControlStr(24), u"矩形");
  EXPECT_EQ(ControlStr(13), u"前景色～背景色");
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(ControlStr(0), u"Copy");
  EXPECT_EQ(ControlStr(26), u"Curve");
  EXPECT_EQ(AlignStr(0), u"Snap:");
  for (int locale : {kLocaleJapanese, kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    int filled = 0;
    // Ids -1 through 27 are 29 lookups; 22 filled leaves seven empty, and the next line names four
    // of them (15, 19, 27 and -1).
    for (int id = -1; id <= 27; ++id) filled += ControlStr(id).empty() ? 0 : 1;
    EXPECT_EQ(filled, 22) << locale;
    for (int id : {15, 19, 27, -1}) EXPECT_TRUE(ControlStr(id).empty()) << locale << "/" << id;
    // The palette and align tables answer only id 0, so id 1 is empty in all three locales.
    EXPECT_TRUE(PaletteStr(1).empty());
    EXPECT_TRUE(AlignStr(1).empty());
  }
}

TEST_F(ToolPaletteTextsTest, TheTranslatorTablesOfWindowsToCome) {
  struct Case {
    const char* name;
    // Each table function returns a TCaptionTable by value, carrying a rows pointer and a count.
    TCaptionTable (*rows)();
    size_t count;
    const char* first;
  };
  const Case cases[] = {
      {"color", ColorCaptions, 1, "FormColor"},
      {"palette", PaletteCaptions, 1, "FormPalette"},
      {"tool", ToolCaptions, 1, "FormToolbar"},
      {"navi", NaviCaptions, 8, "FormNavi"},
      {"control", ControlCaptions, 52, "FormControl"},
      {"bg color", BgColorCaptions, 3, "FormBgColor"},
      {"palette prop", PalettePropCaptions, 3, "FormPaletteProp"},
  };
  for (const Case& c : cases) {
    const TCaptionTable t = c.rows();
    EXPECT_EQ(t.count, c.count) << c.name;
    // rows[0] is read without a count check; every case here has a count of at least 1.
    EXPECT_STREQ(t.rows[0].component, c.first) << c.name;
    std::set<std::string> seen;
    for (size_t i = 0; i < t.count; ++i) {
      // std::set::insert reports false in .second for a component already seen, so a duplicated
      // row fails with its name.
      EXPECT_TRUE(seen.insert(t.rows[i].component).second) << c.name << " twice " << t.rows[i].component;
      EXPECT_FALSE(std::u16string(t.rows[i].english).empty()) << c.name;
      EXPECT_FALSE(std::u16string(t.rows[i].chinese).empty()) << c.name;
    }
  }
  const TCaptionTable control = ControlCaptions();
  // Index 51 is the last row of the 52-row control table, and index 20 lies inside it.
  EXPECT_EQ(std::u16string(control.rows[20].english), u"(+)Add Vertex");
  EXPECT_EQ(std::u16string(control.rows[51].chinese), u"类型");
  EXPECT_EQ(std::u16string(ToolCaptions().rows[0].english), u"Tools");
  // The navigator has 7 Japanese hint rows against 8 caption rows.
  EXPECT_EQ(NaviJapaneseHints().count, 7u);
}

// A stand-in navigator: the hints of its buttons, which its design lacks, come in
// every language, its caption only in English and Chinese.
TEST_F(ToolPaletteTextsTest, TheNavigatorGetsItsHintsInJapaneseToo) {
  QWidget navi;
  navi.setWindowTitle(QStringLiteral("ナビゲーター"));
  const TDesignTexts hints = NaviJapaneseHints();
  for (size_t i = 0; i < hints.count; ++i) {
    // One button per hint row, named after the row's component so the translator can find it by
    // object name; navi, as parent, deletes them.
    auto* b = new QToolButton(&navi);
    b->setObjectName(QString::fromLatin1(hints.rows[i].component));
  }
  // A palette is translated as it registers: at Japanese, with the hints alone.
  SetSLocale(kLocaleJapanese);
  RegisterTranslatedWindow("FormNavi", &navi);
  // findChild returns null if no hint row is named ToolButtonZoomDefault, and this dereference
  // would then crash.
  EXPECT_EQ(navi.findChild<QToolButton*>(QStringLiteral("ToolButtonZoomDefault"))->toolTip(),
            QStringLiteral("100%表示"));
  // The Japanese hints carry no caption, so the title keeps the text set above.
  EXPECT_EQ(navi.windowTitle(), QStringLiteral("ナビゲーター"));
  SetSLocale(kLocaleEnglish);
  EXPECT_TRUE(ApplyCaptionRows(&navi, NaviCaptions()).empty());
  // Once the English rows are shown to find every control, TranslateNavi translates the window
  // registered as FormNavi, setting both tooltips and title.
  TranslateNavi();
  EXPECT_EQ(navi.findChild<QToolButton*>(QStringLiteral("ToolButtonDefault"))->toolTip(),
            QStringLiteral("Reset Rotation/Flip"));
  EXPECT_EQ(navi.windowTitle(), QStringLiteral("Navigator"));
  // The registration is cleared before navi goes out of scope, so no later lookup of FormNavi
  // returns this widget.
  RegisterTranslatedWindow("FormNavi", nullptr);
}

}  // namespace
}  // namespace sarn::test
