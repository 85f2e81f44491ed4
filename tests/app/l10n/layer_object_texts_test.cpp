// The texts of the layer palette and of the vector objects: their message tables by
// value, the filling in of a layer's name, and the rows of their translators.

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "app/l10n/layer_halftone_str.h"
#include "app/l10n/layer_property_str.h"
#include "app/l10n/layer_str.h"
#include "app/l10n/object_comic_str.h"
#include "app/l10n/object_str.h"
#include "app/l10n/object_text_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "engine/util/manga_string.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

// Listed in the order of the Japanese, English and Chinese fields. `texts[locale]` uses the locale
// value as an index, so the tests rely on these locales being 0, 1 and 2.
constexpr int kLayerObjectLocales[] = {kLocaleJapanese, kLocaleEnglish, kLocaleChinese};

// The tests fill `SParam` slots 0 to 2, which `SReplace` reads, so the slots are cleared before
// and after each test. `locale_` restores the run's language.
class LayerObjectTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    for (int i = 0; i < 3; ++i) SParam(i, u"");
  }
  void TearDown() override {
    for (int i = 0; i < 3; ++i) SParam(i, u"");
  }
  CLocaleGuard locale_;
};

// One message id of a table, with its expected text in each of the three languages.
struct TTableText {
  std::u16string (*table)(int);
  int id;
  const char16_t* japanese;
  const char16_t* english;
  const char16_t* chinese;
};

TEST_F(LayerObjectTextsTest, TablesAnswerInTheLanguageOfTheRun) {
  const TTableText cases[] = {
      {LayerStr, 0, u"%0 を 1bppレイヤーに変換しますか？", u"Convert %0 to 1bpp layer?",
       u"确定要将 %0 转换为 1bpp 图层吗?"},
      {LayerStr, 2, u"レイヤーカラーを透明度に適用しますか？", u"Apply the layer color to the opacity level?",
       u"确定要将透明度应用到图层颜色吗?"},
      {LayerStr, 5, u"%0 を前景色で主線に変換 (輝度->透明度化) しますか？",
       u"Convert %0 into the foreground color as a main line (brightness->opacity)?",
       u"确定要用前景色将 %0 转换为墨线(亮度->透明度)吗?"},
      {LayerStr, 6, u"%0 のハーフトーンを定着させますか？", u"Stabilize the halftone of %0?",
       u"确定要将网点应用到 %0 吗?"},
      {LayerStr, 7, u"レイヤーを削除しますが、よろしいですか？", u"Proceed to delete the layer?",
       u"确定要删除下列图层吗?"},
      {LayerHalftoneStr, 1, u"横ライン", u"Row Line", u"横线"},
      {LayerHalftoneStr, 2, u"縦ライン", u"Column Line", u"竖线"},
      {LayerPropertyStr, 0, u"網点", u"Dot", u"网点"},
      {LayerPropertyStr, 3, u"なし", u"Disabled", u"禁用"},
      {LayerPropertyStr, 5, u"水彩境界 (濁り)", u"WaterColor Edge (Dull)", u"水彩边界 (浑浊)"},
      {ObjectStr, 2, u"レイヤー情報 (Vector)", u"Layer Information (Vector)", u"图层信息(矢量)"},
      {ObjectStr, 4, u"拡大縮小 (位置固定)", u"Stretch (Fixed Pos)", u"缩放(固定位置)"},
      {ObjectStr, 5, u"ファイルの読み込みに失敗しました", u"Failed to open file", u"未能读取文件"},
      {ObjectComicStr, 2, u"投稿用 (見開き)", u"Pro Manga (2-Page Spread)", u"投稿漫画(跨页)"},
      {ObjectComicStr, 3, u"同人誌用 (見開き)", u"Doujin Manga (2-Page Spread)", u"同人志漫画(跨页)"},
      {ObjectTextStr, 1, u"中央揃え", u"Center", u"居中对齐"},
  };
  for (const TTableText& c : cases) {
    const char16_t* texts[] = {c.japanese, c.english, c.chinese};
    for (int locale : kLayerObjectLocales) {
      SetSLocale(locale);
      EXPECT_EQ(c.table(c.id), texts[locale]) << locale << "/" << c.id;
    }
  }
  // The halftone dialog's types are the property dialog's first three.
  for (int locale : kLayerObjectLocales) {
    SetSLocale(locale);
    for (int id = 0; id < 3; ++id) EXPECT_EQ(LayerHalftoneStr(id), LayerPropertyStr(id)) << locale << "/" << id;
  }
}

TEST_F(LayerObjectTextsTest, IdsOutsideATableGiveNothingInEveryLanguage) {
  // `count` is the number of ids a table holds, so valid ids run from 0 to `count` - 1.
  struct Case {
    std::u16string (*table)(int);
    int count;
  };
  const Case cases[] = {{LayerStr, 8},    {LayerHalftoneStr, 3}, {LayerPropertyStr, 6},
                        {ObjectStr, 6},   {ObjectComicStr, 4},   {ObjectTextStr, 3}};
  SParam(0, u"name");
  // An index no language has answers nothing either: there is no fallback.
  for (int locale : {kLocaleJapanese, kLocaleEnglish, kLocaleChinese, 3, -1}) {
    SetSLocale(locale);
    for (const Case& c : cases) {
      for (int id : {c.count, c.count + 1, 1000, -1, -1000}) EXPECT_EQ(c.table(id), u"") << locale << "/" << id;
      // Only locales 0 to 2 are known. For 3 and -1, every id inside a table must give empty text
      // as well.
      const bool known = locale >= kLocaleJapanese && locale <= kLocaleChinese;
      for (int id = 0; id < c.count; ++id) EXPECT_EQ(c.table(id).empty(), !known) << locale << "/" << id;
    }
  }
}

// The Japanese questions end in a full-width question mark, the others in "?"; only
// the conversion questions carry the layer's name.
TEST_F(LayerObjectTextsTest, LayerQuestionsEndAndCarryTheNameAsTheirLanguageDoes) {
  for (int locale : kLayerObjectLocales) {
    SetSLocale(locale);
    for (int id = 0; id < kLayerStrCount; ++id) {
      const std::u16string text = LayerStr(id);
      ASSERT_FALSE(text.empty());
      // Example: in Japanese, `LayerStr(7)` ends "よろしいですか？", while in English it ends "layer?".
      EXPECT_EQ(text.back(), locale == kLocaleJapanese ? u'？' : u'?') << locale << "/" << id;
      EXPECT_EQ(text.find(u"%0") != std::u16string::npos, id != 2 && id != 7) << locale << "/" << id;
    }
  }
}

// `SReplace` puts the name in place of %0 without reading the inserted text again. So "a%1b" stays
// as typed instead of becoming "a6b", and "%2%0" stays instead of becoming "7%0". Id 7 holds no
// %0, so the name does not appear in it at all.
TEST_F(LayerObjectTextsTest, LayerNameFillsTheQuestionAsTyped) {
  struct Case {
    int locale;
    int id;
    const char16_t* name;
    const char16_t* text;
  };
  const Case cases[] = {
      {kLocaleEnglish, 0, u"L1", u"Convert L1 to 1bpp layer?"},
      {kLocaleEnglish, 0, u"a%1b", u"Convert a%1b to 1bpp layer?"},
      {kLocaleEnglish, 4, u"%2%0", u"Opacify the transparent area of %2%0?"},
      {kLocaleChinese, 3, u"a%1b", u"确定要将 a%1b 转换为 32bpp 图层吗?"},
      {kLocaleJapanese, 6, u"網", u"網 のハーフトーンを定着させますか？"},
      {kLocaleEnglish, 7, u"a%1b", u"Proceed to delete the layer?"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    SParam(0, c.name);
    // Slots 1 and 2 hold "6" and "7", so any second substitution inside the inserted name would
    // show up in the result.
    SParam(1, u"6");
    SParam(2, u"7");
    std::u16string text = LayerStr(c.id);
    SReplace(text);
    EXPECT_EQ(text, c.text) << c.locale << "/" << c.id;
  }
}

// `count` is the exact row count of a translator. `ownCaption` says whether row 0 names the window
// itself.
struct TRowsCase {
  const char* instance;
  TCaptionTable (*rows)();
  size_t count;
  bool ownCaption;  // the first row is the window's own caption
};

// FormObject's row 0 is its Object menu item, not its own caption, so `ownCaption` is false there.
const TRowsCase kLayerObjectRows[] = {
    {"FormLayer", LayerCaptions, 54, true},
    {"FormCustomLayer", CustomLayerCaptions, 4, true},
    {"FormLayerHalftone", LayerHalftoneCaptions, 5, true},
    {"FormLayerProperty", LayerPropertyCaptions, 13, true},
    {"FormObject", ObjectCaptions, 32, false},
    {"FormObjectAdd", ObjectAddCaptions, 12, true},
    {"FormObjectAddPolygon", ObjectAddPolygonCaptions, 6, true},
    {"FormObjectComic", ObjectComicCaptions, 13, true},
    {"FormObjectImg", ObjectImgCaptions, 7, true},
    {"FormObjectProperty", ObjectPropertyCaptions, 10, true},
    {"FormObjectText", ObjectTextCaptions, 20, true},
};

TEST_F(LayerObjectTextsTest, EachTranslatorHasItsRows) {
  for (const TRowsCase& c : kLayerObjectRows) {
    SCOPED_TRACE(c.instance);
    const TCaptionTable table = c.rows();
    ASSERT_EQ(table.count, c.count);
    // The component is a C string, so it is wrapped in `std::string` to compare by value.
    EXPECT_EQ(std::string(table.rows[0].component) == c.instance, c.ownCaption);
    std::set<std::string> names;
    for (size_t i = 0; i < table.count; ++i) {
      const TCaptionRow& row = table.rows[i];
      // Every row must have both texts present, even rows with empty texts such as the
      // `ComboBoxPos` removal row.
      ASSERT_NE(row.english, nullptr);
      ASSERT_NE(row.chinese, nullptr);
      names.insert(row.component);
    }
    // No translator sets an OK button; every dialog's second row is its Cancel.
    EXPECT_EQ(names.count("BitBtnOk"), 0u);
    // The two palettes are left out of the Cancel check.
    if (std::string(c.instance) != "FormLayer" && std::string(c.instance) != "FormObject") {
      EXPECT_STREQ(table.rows[1].component, "BitBtnCancel");
      EXPECT_EQ(std::u16string(table.rows[1].english), u"Cancel");
      EXPECT_EQ(std::u16string(table.rows[1].chinese), u"取消");
    }
  }
  // Left to the design text: the text dialog's anti-aliasing box, the palette's own
  // caption.
  for (const TRowsCase& c : kLayerObjectRows) {
    const TCaptionTable table = c.rows();
    for (size_t i = 0; i < table.count; ++i) {
      if (std::string(c.instance) == "FormObjectText") EXPECT_STRNE(table.rows[i].component, "CheckBoxAA");
      if (std::string(c.instance) == "FormObject") EXPECT_STRNE(table.rows[i].component, "FormObject");
    }
  }
}

// Rows pinned by value where the texts are easy to get wrong: the access keys of the
// Chinese menus, the slips the users know, the list rebuilds.
TEST_F(LayerObjectTextsTest, RowsReadAsTheWindowsShowThem) {
  struct Case {
    TCaptionTable (*rows)();
    size_t index;
    const char* component;
    TCaptionProp prop;
    const char16_t* english;
    const char16_t* chinese;
  };
  constexpr TCaptionProp kCap = TCaptionProp::Caption;
  // Rows 7 to 11 of `ObjectAddCaptions` rebuild `ComboBoxPos` in order: the items are removed,
  // three are added, then index "0" is chosen. The index text is the same in both languages.
  const Case cases[] = {
      {LayerCaptions, 0, "FormLayer", kCap, u"Layer", u"图层"},
      {LayerCaptions, 5, "CheckBoxProtect", kCap, u"Lock Alpha", u"锁定透明度"},
      {LayerCaptions, 13, "LayerAddCustomCurrentItem", kCap, u"Save Current Layer' Setting...",
       u"保存当前图层的设置(&A)..."},
      {LayerCaptions, 14, "LayerAddFileItem", kCap, u"Add From File...", u"从文件添加(I)..."},
      {LayerCaptions, 28, "EditRotateRightItem", kCap, u"Rotate Right", u"90 度(顺时针)(&R)"},
      {LayerCaptions, 35, "EditFore2LayerItem", kCap, u"ForeColor -> LayerColor", u"前景色->图层色"},
      {LayerCaptions, 42, "ConvertHalftoneItem", kCap, u"Fixing Halftone...", u"应用网点(&H)...."},
      {LayerCaptions, 46, "PopupLayer2Fore", kCap, u"Layer Color to Fore Color", u"图层色->前景色(&F)"},
      {LayerCaptions, 47, "SpeedButtonAdd1", TCaptionProp::Hint, u"Add 1 bpp Layer", u"添加 1 bpp 图层"},
      {LayerCaptions, 53, "SpeedButtonRemove", TCaptionProp::Hint, u"Delete Layer", u"删除图层"},
      {CustomLayerCaptions, 0, "FormCustomLayer", kCap, u"Custom Layer Settings", u"自定设置"},
      {LayerHalftoneCaptions, 2, "LabelHalftone", kCap, u"Halftoning", u"网点处理"},
      {LayerPropertyCaptions, 9, "CheckBoxDraft", kCap, u"Draft (Do not Reference/Rasterize)",
       u"草稿(不能取样和栅格化)"},
      {LayerPropertyCaptions, 12, "ComboBoxAA", TCaptionProp::ItemsKeepingChoice, u"Each\nOn\nOff",
       u"分别设置\n强制打开\n强制关闭"},
      {ObjectCaptions, 0, "ObjectItem", kCap, u"&Object", u"对象(&O)"},
      {ObjectCaptions, 6, "ObjectAddFrameRectItem", kCap, u"Frame Rect...", u"矩形格子(&K)..."},
      {ObjectCaptions, 18, "ObjectStretchFixedItem", kCap, u"Stretch/PositionFixed...", u"缩放(固定位置)(&F)..."},
      {ObjectCaptions, 22, "ObjectConvertFrameRectItem", kCap, u"To Frame&Rect", u"转换为矩形格子(&K)"},
      {ObjectCaptions, 29, "SelectItem", kCap, u"&Select", u"选择(&S)"},
      {ObjectCaptions, 31, "SelectInverseItem", kCap, u"Select &Inverse Object", u"反选(&I)"},
      {ObjectAddCaptions, 2, "TabSheet", kCap, u"Rect", u"矩形"},
      {ObjectAddCaptions, 7, "ComboBoxPos", TCaptionProp::ItemsRemoved, u"", u""},
      {ObjectAddCaptions, 8, "ComboBoxPos", TCaptionProp::ItemAdded, u"Designation", u"指定位置"},
      {ObjectAddCaptions, 9, "ComboBoxPos", TCaptionProp::ItemAdded, u"View Center", u"视图中心"},
      {ObjectAddCaptions, 10, "ComboBoxPos", TCaptionProp::ItemAdded, u"Canvas Center", u"画布中心"},
      {ObjectAddCaptions, 11, "ComboBoxPos", TCaptionProp::ItemSelected, u"0", u"0"},
      {ObjectAddPolygonCaptions, 2, "TabSheetGear", kCap, u"Gear", u"齿轮"},
      {ObjectAddPolygonCaptions, 5, "LabelVertex", kCap, u"Vertex", u"角数"},
      {ObjectComicCaptions, 6, "LabelBleed", kCap, u"Bleed", u"出血位"},
      {ObjectImgCaptions, 5, "LabelMul", kCap, u"Magnification", u"缩放倍率"},
      {ObjectPropertyCaptions, 9, "LabelFillRoundRate", kCap, u"Ratio", u"曲率"},
      {ObjectTextCaptions, 0, "FormObjectText", kCap, u"Text Object", u"文本对象"},
      {ObjectTextCaptions, 19, "LabelDeg", kCap, u"deg", u"度"},
  };
  for (const Case& c : cases) {
    const TCaptionTable table = c.rows();
    ASSERT_LT(c.index, table.count) << c.component;
    const TCaptionRow& row = table.rows[c.index];
    EXPECT_STREQ(row.component, c.component);
    EXPECT_EQ(row.prop, c.prop) << c.component;
    EXPECT_EQ(std::u16string(row.english), c.english) << c.component;
    EXPECT_EQ(std::u16string(row.chinese), c.chinese) << c.component;
  }
  // Of the layer palette's 41 menu rows, the Chinese carry an access key but for the
  // file item and the two Edit-menu colour items; the English carry none.
  const TCaptionTable layer = LayerCaptions();
  int withoutKey = 0;
  // Rows 6 to 46 are the 41 menu rows. From row 47 on, the rows are button hints, as rows 47 and
  // 53 above show.
  for (size_t i = 6; i < 47; ++i) {
    const std::u16string chinese = layer.rows[i].chinese;
    // An access key is found by the substring "(&". For example, row 14's "从文件添加(I)..." has no
    // "&", so it counts as a row without a key.
    if (chinese.find(u"(&") == std::u16string::npos) ++withoutKey;
    // English menu rows may hold no '&' anywhere, not even outside brackets.
    EXPECT_EQ(std::u16string(layer.rows[i].english).find(u'&'), std::u16string::npos) << layer.rows[i].component;
  }
  EXPECT_EQ(withoutKey, 3);
}

}  // namespace
}  // namespace sarn::test
