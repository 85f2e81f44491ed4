// The command and category names of the key-binding editor in the three languages,
// and the naming of the table's entries, without the editor's window.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/l10n/shortcut_input_str.h"
#include "app/l10n/shortcut_menu_str.h"
#include "app/l10n/shortcut_str.h"
#include "app/settings/form_shortcut.h"
#include "engine/util/manga_string.h"

namespace sarn {
namespace {

class ShortcutNamesTest : public ::testing::Test {
 protected:
  // Each test switches the locale, so Japanese is put back after every test.
  void TearDown() override { SetSLocale(kLocaleJapanese); }
};

// A linear search by id. If the id is missing, it returns a default-constructed static entry, so
// the checks below fail on the name instead of on an invalid reference.
const CShortcutPattern& NamedEntry(const CTavrikShortcut& table, const std::u16string& id) {
  for (const CShortcutPattern& p : table.Patterns) {
    if (p.Id == id) return p;
  }
  static const CShortcutPattern none;
  return none;
}

// Category ids 0 to 9 have names; 10 and -1 give empty text in every language. MS must match
// ShortcutMenuStr.
TEST_F(ShortcutNamesTest, CategoryNamesInEveryLanguageAndNothingBeyondThem) {
  struct Case {
    int locale;
    int id;
    const char16_t* text;
  } cases[] = {
      {kLocaleJapanese, 0, u"ファイル"}, {kLocaleJapanese, 2, u"選択範囲"}, {kLocaleJapanese, 9, u"ブラシ"},
      {kLocaleEnglish, 0, u"File"},      {kLocaleEnglish, 3, u"Filter"},    {kLocaleEnglish, 9, u"Brush"},
      {kLocaleChinese, 0, u"文件"},      {kLocaleChinese, 8, u"图层"},      {kLocaleChinese, 9, u"画笔"},
      {kLocaleEnglish, 10, u""},         {kLocaleChinese, -1, u""},         {kLocaleJapanese, 10, u""},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(ShortcutMenuStr(c.id), c.text) << c.locale << " " << c.id;
    EXPECT_EQ(TFormShortcut::MS(c.id), c.text) << c.locale << " " << c.id;
  }
}

TEST_F(ShortcutNamesTest, TheTwoWindowsMessagesInEveryLanguage) {
  struct Case {
    int locale;
    const char16_t* question;
    const char16_t* duplicate;
  } cases[] = {
      {kLocaleJapanese, u"本当に初期化しますか", u"キーが重複しています"},
      {kLocaleEnglish, u"Are you sure you want to initialize?", u"Key is duplicated."},
      {kLocaleChinese, u"您确定要初始化吗?", u"按键有重复"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    // Index 0 is the only message in each table, so 1 and -1 give empty text.
    EXPECT_EQ(ShortcutStr(0), c.question);
    EXPECT_EQ(TFormShortcut::NStr(0).toStdU16String(), c.question);
    EXPECT_EQ(ShortcutInputStr(0), c.duplicate);
    EXPECT_EQ(ShortcutStr(1), u"");
    EXPECT_EQ(ShortcutInputStr(-1), u"");
  }
}

TEST_F(ShortcutNamesTest, NameTablesKnowEnglishAndJapaneseAndTheirOwnIndexesOnly) {
  using TName = std::u16string (*)(int);
  struct Table {
    TName name;
    int count;
    const char16_t* english0;
    const char16_t* japanese0;
  } tables[] = {
      {TFormShortcut::FileStr, 11, u"New", u"新規作成"},       {TFormShortcut::EditStr, 18, u"Undo", u"取り消し"},
      {TFormShortcut::SelectStr, 9, u"All", u"全て選択"},      {TFormShortcut::FilterStr, 20, u"Levels", u"レベル補正"},
      {TFormShortcut::ViewStr, 14, u"Zoom In", u"ズームイン"}, {TFormShortcut::SnapStr, 14, u"Off", u"Off"},
      {TFormShortcut::ColorStr, 5, u"Initialize", u"色の初期化"},
      {TFormShortcut::LayerStr, 17, u"Add (1bpp)", u"追加・1bpp"},
      {TFormShortcut::BrushStr, 4, u"Prev Brush", u"前のブラシを選択"},
  };
  // Each table has count valid indexes from 0. Both count itself and -1 give empty text.
  for (const Table& t : tables) {
    SetSLocale(kLocaleEnglish);
    EXPECT_EQ(t.name(0), t.english0);
    for (int i = 0; i < t.count; ++i) EXPECT_NE(t.name(i), u"") << t.count << " " << i;
    EXPECT_EQ(t.name(t.count), u"");
    EXPECT_EQ(t.name(-1), u"");
    // The Chinese interface shows the English names.
    SetSLocale(kLocaleChinese);
    // The Chinese locale falls back to the English name tables.
    EXPECT_EQ(t.name(0), t.english0);
    SetSLocale(kLocaleJapanese);
    EXPECT_EQ(t.name(0), t.japanese0);
  }
  SetSLocale(kLocaleEnglish);
  // Index 19 is the last of the 20 filter names.
  EXPECT_EQ(TFormShortcut::FilterStr(19), u"Last Filter");
  EXPECT_EQ(TFormShortcut::BrushStr(3), u"Samll Size");
  // The brush table has 4 names, so index 4 is past its end.
  EXPECT_EQ(TFormShortcut::BrushStr(4), u"");
}

TEST_F(ShortcutNamesTest, TranslateNamesEveryEntryInTheLanguageOfTheRun) {
  struct Case {
    int locale;
    const char16_t* id;
    const char16_t* name;
    const char16_t* category;
  } cases[] = {
      {kLocaleEnglish, u"FilterLast", u"Last Filter", u"Filter"},
      {kLocaleEnglish, u"FilterColorLevel", u"Levels", u"Filter"},
      {kLocaleEnglish, u"FilterDrawSand", u"Sand", u"Filter"},
      {kLocaleEnglish, u"ToolHandRot", u"Hand (Rotation)", u"Tool"},
      {kLocaleEnglish, u"LayerProperty", u"Property", u"Layer"},
      {kLocaleEnglish, u"BrushSizeSmall", u"Samll Size", u"Brush"},
      {kLocaleChinese, u"FileNew", u"New", u"文件"},
      {kLocaleChinese, u"FileNewProject", u"New Project", u"文件"},
      {kLocaleChinese, u"ToolBrush", u"画笔", u"工具"},
      {kLocaleChinese, u"LayerDup", u"Duplicate", u"图层"},
      {kLocaleChinese, u"BrushNext", u"Next Brush", u"画笔"},
      {kLocaleJapanese, u"FileEnv", u"環境設定", u"ファイル"},
      {kLocaleJapanese, u"SnapOff", u"Off", u"スナップ"},
      {kLocaleJapanese, u"ToolSpoit", u"スポイト", u"ツール"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    // A fresh table for each locale, so names from an earlier Translate cannot stay behind.
    CTavrikShortcut table;
    TFormShortcut::Translate(table);
    // Under Chinese, categories are Chinese while command names can be English or Chinese, as
    // ToolBrush shows.
    EXPECT_EQ(NamedEntry(table, c.id).Name, c.name) << c.locale;
    EXPECT_EQ(NamedEntry(table, c.id).Category, c.category) << c.locale;
    // Every entry is named and placed; the keys stay as they were.
    for (const CShortcutPattern& p : table.Patterns) {
      // A name equal to the id would mean Translate left the entry unnamed.
      EXPECT_NE(p.Name, p.Id);
      EXPECT_FALSE(p.Category.empty());
    }
    // Translate sets names and categories only; the default keys stay.
    EXPECT_EQ(table.GetShortcut(u"FileNew"), u"Ctrl+N");
  }

  // The Filter category lists Last Filter first, then the filters in catalogue order.
  SetSLocale(kLocaleEnglish);
  CTavrikShortcut table;
  TFormShortcut::Translate(table);
  std::vector<CShortcutPattern> filters;
  table.GetCategory(filters, u"Filter");
  // 20 entries, the same count as the English filter names.
  ASSERT_EQ(filters.size(), 20u);
  EXPECT_EQ(filters[0].Name, u"Last Filter");
  EXPECT_EQ(filters[1].Name, u"Levels");
  EXPECT_EQ(filters[2].Name, u"Tonecurve");
  EXPECT_EQ(filters[19].Name, u"Sand");
  // Names survive a reset of the keys and a cleared table.
  table.SetDefault();
  table.ClearKey();
  EXPECT_EQ(NamedEntry(table, u"FilterLast").Name, u"Last Filter");
}

}  // namespace
}  // namespace sarn
