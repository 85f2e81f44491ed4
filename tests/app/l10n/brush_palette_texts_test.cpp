// The brush palettes' texts: the four message tables by value in every language,
// their gaps and bounds, and the caption rows of the six translators.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/l10n/brush_control_str.h"
#include "app/l10n/brush_design_str.h"
#include "app/l10n/brush_str.h"
#include "app/l10n/texture_name_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "engine/util/manga_string.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

// The first test indexes its three-text array by these values, so it relies on Japanese, English
// and Chinese being 0, 1 and 2 in that order.
constexpr int kBrushTextLocales[] = {kLocaleJapanese, kLocaleEnglish, kLocaleChinese};

// Each test switches the global language with SetSLocale; the fixture holds a CLocaleGuard for its
// whole lifetime.
class BrushPaletteTextsTest : public ::testing::Test {
 protected:
  CLocaleGuard locale_;
};

// One id of one message table with its expected text in each of the three languages; table maps an
// id to a text in the current language.
struct TBrushTableCase {
  std::u16string (*table)(int);
  int id;
  const char16_t* japanese;
  const char16_t* english;
  const char16_t* chinese;
};

TEST_F(BrushPaletteTextsTest, TablesAnswerInTheLanguageOfTheRun) {
  const TBrushTableCase cases[] = {
      {BrushStr, 0, u"ペン", u"Pen", u"钢笔"},
      {BrushStr, 1, u"入り抜きペン", u"Pen (FadeIn/Out)", u"钢笔(出入锋)"},
      {BrushStr, 5, u"ふちペン", u"EdgePen", u"描边笔"},
      {BrushStr, 9, u"広範囲に貼り付けますが、よろしいですか？", u"Proceed to paste in a large range?",
       u"确定要粘贴到这么大的范围吗?"},
      {BrushStr, 13, u"上書きしますか？\n\n", u"Overwrite the file?\n\n", u"要替换它吗?\n\n"},
      {BrushStr, 19, u"ファイル名が重複しているため、追加できません",
       u"Because the file name is duplicated, it can not be added", u"无法添加，因为有重名文件"},
      {BrushStr, 17, u"ブラシ", u"Brush", u"画笔"},
      {BrushStr, 18, u"パターン", u"Pattern", u"图案"},
      // The picture-too-large message reads in English in Chinese too.
      {BrushStr, 24, u"画像サイズが大きすぎます", u"Image size is too large", u"Image size is too large"},
      {BrushStr, 30, u"備中鍬", u"Bichu", u"钉耙"},
      // The Osage script brush keeps its English name in Japanese.
      {BrushStr, 34, u"Osage", u"Osage", u"双马尾"},
      {BrushStr, 38, u"回転対称2", u"Symmetry Rot 2", u"旋转对称 2"},
      {BrushStr, 40, u"とげ", u"Thorn", u"刺"},
      // The two file filters: description, bar, patterns (the slip in English is the text's own).
      {BrushStr, kBrushStrScriptFilter, u"ブラシスクリプト (*.bs)|*.bs", u"Brush Scrpt (*.bs)|*.bs",
       u"画笔脚本(*.bs)|*.bs"},
      {BrushStr, kBrushStrImageFilter, u"ブラシ画像 (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp",
       u"Brush Image (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp",
       u"画笔图像(*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp"},
      {BrushControlStr, 0, u"サイズをリセットしました", u"Size has been reset", u"已经重设大小"},
      {BrushControlStr, 3, u"最小径", u"Min Width", u"最小直径"},
      {BrushControlStr, 5, u"クリックでサイズ一覧の表示", u"Click to show size list", u"单击以显示大小列表"},
      {BrushDesignStr, 4, u"ふちペン", u"Edge Pen", u"描边笔"},
      {BrushDesignStr, 7, u"ブラシスクリプト", u"Brush Script", u"画笔脚本"},
      {BrushDesignStr, 11, u"ファイルが存在しません", u"File not found", u"文件不存在"},
      {BrushDesignStr, 13, u"パターン", u"Pattern", u"图案"},
      {TextureNameStr, 0, u"不正なファイル名です", u"Invalid file name", u"无效的文件名"},
      {TextureNameStr, 1, u"ファイル名が重複しています", u"The file name exists", u"存在重名文件"},
  };
  // Every case is checked in every language in turn, and a failure names the language and the id.
  for (const TBrushTableCase& c : cases) {
    const char16_t* texts[] = {c.japanese, c.english, c.chinese};
    for (int locale : kBrushTextLocales) {
      SetSLocale(locale);
      EXPECT_EQ(c.table(c.id), texts[locale]) << locale << "/" << c.id;
    }
  }
}

// In every language, text 13 ends in exactly two line breaks and no third, and across ids 0 to 40
// exactly ids 25 to 29 are empty.
TEST_F(BrushPaletteTextsTest, BrushStrKeepsItsTrailingBreaksAndItsGap) {
  for (int locale : kBrushTextLocales) {
    SetSLocale(locale);
    const std::u16string overwrite = BrushStr(13);
    // At least three characters are needed before the character third from the end can be read.
    ASSERT_GE(overwrite.size(), 3u) << locale;
    EXPECT_EQ(overwrite.substr(overwrite.size() - 2), u"\n\n") << locale;
    EXPECT_NE(overwrite[overwrite.size() - 3], u'\n') << locale;
    // For example, id 24 must be non-empty and id 25 empty, because the expected emptiness is just
    // the test id >= 25 && id <= 29.
    for (int id = 0; id <= 40; ++id) {
      EXPECT_EQ(BrushStr(id).empty(), id >= 25 && id <= 29) << locale << "/" << id;
    }
  }
}

TEST_F(BrushPaletteTextsTest, IdsOutsideATableGiveNothing) {
  struct TBoundsCase {
    std::u16string (*table)(int);
    int last;
  };
  // Each table's last valid id: BrushStr 40, BrushControlStr 5, BrushDesignStr 13 and
  // TextureNameStr 1.
  const TBoundsCase cases[] = {{BrushStr, 40}, {BrushControlStr, 5}, {BrushDesignStr, 13}, {TextureNameStr, 1}};
  for (const TBoundsCase& c : cases) {
    for (int locale : kBrushTextLocales) {
      SetSLocale(locale);
      // Ids are probed just below zero, just past the last id, and far out at both ends, and every
      // one must give an empty text.
      for (int id : {-1, -2, -1000, c.last + 1, c.last + 2, 1000}) {
        EXPECT_EQ(c.table(id), u"") << c.last << " at " << locale << "/" << id;
      }
      // Non-empty texts at both 0 and last show that last really is the end of the table and not
      // past it.
      EXPECT_FALSE(c.table(0).empty()) << c.last << " at " << locale;
      EXPECT_FALSE(c.table(c.last).empty()) << c.last << " at " << locale;
      // Inside the range only BrushStr has a gap.
      if (c.table != BrushStr) {
        // For the three tables without a gap, every id from 0 to last must have a text.
        for (int id = 0; id <= c.last; ++id) EXPECT_FALSE(c.table(id).empty()) << c.last << "/" << id;
      }
    }
    // No language index outside the three has texts, not even the Japanese ones.
    SetSLocale(3);
    // Language index 3 gives an empty text even for id 0, which is non-empty in each of the three
    // languages.
    EXPECT_EQ(c.table(0), u"") << c.last;
  }
}

// --- Caption rows ---

struct TBrushWindowRows {
  // instance is the window name, which must also be the component of row 0; rows returns the
  // translator's table and count is its expected number of rows.
  const char* instance;
  TCaptionTable (*rows)();
  size_t count;
};

// The six brush-palette translators with their expected row counts.
const TBrushWindowRows kBrushWindowRows[] = {
    {"FormBrush", BrushCaptions, 33},
    {"FormBrushControl", BrushControlCaptions, 1},
    {"FormBrushDesign", BrushDesignCaptions, 12},
    {"FormBrushSizeList", BrushSizeListCaptions, 2},
    {"FormTextureName", TextureNameCaptions, 2},
    {"FormTextureProperty", TexturePropertyCaptions, 12},
};

// For each translator the table must have its count of rows with the window first, unique
// component names, only Caption rows, non-empty English and Chinese texts, and no '&' in any
// English text.
TEST_F(BrushPaletteTextsTest, EachTranslatorHasItsRowsTitleFirst) {
  for (const TBrushWindowRows& w : kBrushWindowRows) {
    const TCaptionTable table = w.rows();
    ASSERT_EQ(table.count, w.count) << w.instance;
    EXPECT_STREQ(table.rows[0].component, w.instance);
    std::set<std::string> names;
    for (size_t i = 0; i < table.count; ++i) {
      const TCaptionRow& row = table.rows[i];
      // insert() reports false in .second when the name was already in the set, so a repeated
      // component fails here.
      EXPECT_TRUE(names.insert(row.component).second) << w.instance << " " << row.component;
      EXPECT_EQ(row.prop, TCaptionProp::Caption) << w.instance << " " << row.component;
      // The null checks are asserts so that a null text stops the test before a u16string is built
      // from it.
      ASSERT_NE(row.english, nullptr);
      ASSERT_NE(row.chinese, nullptr);
      EXPECT_NE(std::u16string(row.english), u"") << w.instance << " " << row.component;
      EXPECT_NE(std::u16string(row.chinese), u"") << w.instance << " " << row.component;
      // No English caption carries an accelerator.
      EXPECT_EQ(std::u16string(row.english).find(u'&'), std::u16string::npos) << row.component;
    }
    // Only the paste dialog names its OK button (its Paste button); every dialog's
    // Cancel reads Cancel.
    const std::string instance = w.instance;
    // BitBtnOk is expected only in FormTextureProperty; BitBtnCancel is expected once in each
    // translator other than FormBrush and FormBrushControl, and every Cancel row must read Cancel
    // and 取消.
    EXPECT_EQ(names.count("BitBtnOk"), instance == "FormTextureProperty" ? 1u : 0u) << instance;
    const bool dialog = instance != "FormBrush" && instance != "FormBrushControl";
    EXPECT_EQ(names.count("BitBtnCancel"), dialog ? 1u : 0u) << instance;
    for (size_t i = 0; i < table.count; ++i) {
      if (std::string(table.rows[i].component) != "BitBtnCancel") continue;
      EXPECT_EQ(std::u16string(table.rows[i].english), u"Cancel");
      EXPECT_EQ(std::u16string(table.rows[i].chinese), u"取消");
    }
  }
}

// Rows pinned by value and place, the texts' slips included.
TEST_F(BrushPaletteTextsTest, RowsReadAsTheWindowsShowThem) {
  struct TBrushRowCase {
    // index is the row's place in its table; component, english and chinese are what that row must
    // hold.
    TCaptionTable (*rows)();
    size_t index;
    const char* component;
    const char16_t* english;
    const char16_t* chinese;
  };
  const TBrushRowCase cases[] = {
      {BrushCaptions, 0, "FormBrush", u"Brush", u"画笔"},
      {BrushCaptions, 3, "BrushAddBtiampItem", u"Add (Bitmap Brush)...", u"添加素材画笔(&B)..."},
      {BrushCaptions, 8, "BrushPrevItem", u"Prev Brush", u"选择前一个画笔"},
      {BrushCaptions, 11, "BrushSmallItem", u"Samll Size", u"减小直径"},
      {BrushCaptions, 14, "PatternItem", u"Pattern", u"图案(&P)"},
      {BrushCaptions, 21, "PatternDeleteItem", u"Delete", u"删除(&D)..."},
      {BrushCaptions, 22, "ViewBrushItem", u"View", u"查看(&V)"},
      {BrushCaptions, 24, "ViewPatternItem", u"View", u"查看(&H)"},
      {BrushCaptions, 30, "DeleteGroupItem", u"Delete Group", u"素材组(&D)"},
      {BrushCaptions, 32, "LowerGroupItem", u"Move Group Lower", u"下移组(&L)"},
      {BrushControlCaptions, 0, "FormBrushControl", u"Brush Control", u"画笔控制"},
      {BrushDesignCaptions, 0, "FormBrushDesign", u"Brush Design", u"定制画笔"},
      {BrushDesignCaptions, 5, "LabelMin", u"Min", u"最小范围"},
      {BrushDesignCaptions, 11, "CheckBoxSoft", u"Soft Edge", u"柔化边缘"},
      {BrushSizeListCaptions, 0, "FormBrushSizeList", u"Brush Size Candidate", u"画笔大小列表"},
      {TextureNameCaptions, 0, "FormTextureName", u"Edit Pattern Name", u"重命名图案"},
      {TexturePropertyCaptions, 1, "BitBtnOk", u"Paste", u"粘贴"},
      {TexturePropertyCaptions, 6, "LabelDeg", u"deg", u"度"},
      {TexturePropertyCaptions, 11, "CheckBoxSelect", u"Use selection (Preview)", u"预览选区"},
  };
  // The index is checked against the count before the row is read, so a shorter table fails
  // instead of reading past its end.
  for (const TBrushRowCase& c : cases) {
    const TCaptionTable table = c.rows();
    ASSERT_LT(c.index, table.count) << c.component;
    const TCaptionRow& row = table.rows[c.index];
    EXPECT_STREQ(row.component, c.component);
    EXPECT_EQ(std::u16string(row.english), c.english) << c.component;
    EXPECT_EQ(std::u16string(row.chinese), c.chinese) << c.component;
  }
  // The menu order: the brush menu, the pattern menu, the two View menus, then the
  // group pop-up.
  const TCaptionTable brush = BrushCaptions();
  // Rows 13 and 29 are spot checks of where the menus change over in the table's order.
  EXPECT_STREQ(brush.rows[13].component, "BrushPropertyItem");
  EXPECT_STREQ(brush.rows[29].component, "RenameGroupItem");
}

}  // namespace
}  // namespace sarn::test
