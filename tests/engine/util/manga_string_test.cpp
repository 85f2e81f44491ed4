/*
 * Tests the localized string table reached through TMangaString ids. S_JPN, S_EN and S_CH read one
 * language each, while S reads the language chosen by SetSLocale. S also fills the %0, %1 and %2
 * markers from the parameters set by SParam, and SReplace does the same fill on any string. The
 * language index and the three parameters are process-wide, so the fixture puts both back after
 * each test. The cases cover ids in each language, ids outside the table, unknown language indexes
 * and the one-pass replacement rules.
 */
#include "engine/util/manga_string.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

namespace sarn {
namespace {

// The language index and the parameters are process-wide; every test leaves them as
// it found them.
class MangaStringTest : public ::testing::Test {
 protected:
  // Saves the language index so TearDown can restore it, since tests switch between all three
  // languages freely.
  void SetUp() override { saved_locale_ = SLocale(); }
  void TearDown() override {
    SetSLocale(saved_locale_);
    // Parameters persist until set again, so a value left here would show up in a later test
    // wherever an id with a %0 marker is read through S.
    for (int i = 0; i < 3; ++i) SParam(i, u"");
  }
  // Holds the index read in SetUp, and TearDown writes it back.
  int saved_locale_ = 0;
};

TEST_F(MangaStringTest, TableTextsInEachLanguage) {
  struct Case {
    int id;
    const char16_t* jpn;
    const char16_t* en;
    const char16_t* ch;
  };
  // Spot checks spread across the table. The comparisons are exact, so trailing spaces such as the
  // one in id 34's English text are part of the expected value.
  const Case cases[] = {
      {0, u"不透明度を維持しますか？", u"Keep the opacity?", u"确定要保持不透明度吗?"},
      {5, u"のコピー", u"Copy of", u"副本"},
      {12, u"矩形 (角丸)", u"Rect (Round)", u"圆角矩形"},
      {30, u"存在しないフォントのため、編集するとスタイルが崩れる可能性がありますが、宜しいですか？",
       u"The font used in the document does not exist in the program.  If you edit it, the font "
       u"style may corrupt. Do you want to proceed?",
       u"文档中使用了本地不存在的字体。继续编辑有可能会损坏样式，您确定要继续吗?"},
      {34, u"選択境界を描画", u"Draw Selection Outline ", u"描边选区 "},
      {54, u"[回転表示中] 無変換キー、または回転操作時のダブルクリックで回転表示の解除",
       u"[While Displaying the Rotation] Release the rotation display by double-click. ",
       u"[现已旋转视图] 用旋转工具双击可取消旋转 "},
      {56, u"+Shiftで移動方向制限。選択範囲内なら部分移動、+Ctrlでコピー。",
       u"Restrict the move direction by holding down the Shift key.  Partial move within the "
       u"selected area, Copy with the Ctrl key.",
       u"按住 Shift 限制移动方向。在选区内开始移动可只移动选区内容，按住 Ctrl 可复制"},
      {57, u"Shift＋クリックで直線描画、Ctrl＋Alt＋ドラッグでブラシサイズ変更",
       u"Draw a straight line by holding down Shift, Change a brush size by holding down Ctrl, "
       u"Alt, and drag",
       u"Shift＋单击可绘制直线，Ctrl＋Alt＋拖动可更改画笔大小"},
      {76, u"頂点を左右ドラッグで太さの調整", u"Drag a vertex to adjust a thickness ",
       u"向左右拖动顶点可调整粗细 "},
      {79, u"クリックで拡大、", u"Click to ZoomIn, ", u"单击放大, "},
      {80, u"クリックで縮小、", u"Click to ZoomOut, ", u"单击缩小, "},
      {91, u"ルーラー(cm)", u"Ruler (cm)", u"标尺(cm)"},
      {98, u"通過", u"Through", u"穿透"},
      {101, u"加算・発光", u"Add/Emission", u"线性减淡/发光"},
      {109, u"焼き込み", u"Burn", u"加深"},
      {111, u"逆マスク", u"Mask (Invert)", u"反向蒙版"},
  };
  for (const Case& c : cases) {
    // The id is built from a plain int, so the table is indexed by number.
    const auto id = TMangaString(c.id);
    EXPECT_EQ(S_JPN(id), c.jpn) << "id " << c.id;
    EXPECT_EQ(S_EN(id), c.en) << "id " << c.id;
    EXPECT_EQ(S_CH(id), c.ch) << "id " << c.id;
    // Without markers, S gives the table text of the current language.
    SetSLocale(kLocaleJapanese);
    // Each pass sets all three languages through SetSLocale, so the loop ends on Chinese. TearDown
    // restores the saved index afterwards.
    EXPECT_EQ(S(id), c.jpn) << "id " << c.id;
    SetSLocale(kLocaleEnglish);
    EXPECT_EQ(S(id), c.en) << "id " << c.id;
    SetSLocale(kLocaleChinese);
    EXPECT_EQ(S(id), c.ch) << "id " << c.id;
  }
}

TEST_F(MangaStringTest, EveryIdHasTextAndOnlyThreeIdsCarryAMarker) {
  // Walks every id below kMangaStringCount, in all three languages.
  for (int id = 0; id < kMangaStringCount; ++id) {
    // Only ids 4, 96 and 97 hold %0, and no text holds %1 or %2. So for table ids, only parameter
    // 0 can ever change what S returns.
    const bool has_marker = id == 4 || id == 96 || id == 97;
    for (const std::u16string& text :
         {S_JPN(TMangaString(id)), S_EN(TMangaString(id)), S_CH(TMangaString(id))}) {
      EXPECT_FALSE(text.empty()) << "id " << id;
      EXPECT_EQ(text.find(u"%0") != std::u16string::npos, has_marker) << "id " << id;
      EXPECT_EQ(text.find(u"%1"), std::u16string::npos) << "id " << id;
      EXPECT_EQ(text.find(u"%2"), std::u16string::npos) << "id " << id;
    }
  }
}

TEST_F(MangaStringTest, IdsOutsideTheTableGiveEmptyText) {
  // Covers ids just past the table, large values and negatives, including both ends of the int
  // range. Every getter, in every language, must return empty text for them.
  for (int id : {112, 113, 1000, INT_MAX, -1, INT_MIN}) {
    EXPECT_TRUE(S_JPN(TMangaString(id)).empty()) << id;
    EXPECT_TRUE(S_EN(TMangaString(id)).empty()) << id;
    EXPECT_TRUE(S_CH(TMangaString(id)).empty()) << id;
    for (int locale : {0, 1, 2}) {
      SetSLocale(locale);
      EXPECT_TRUE(S(TMangaString(id)).empty()) << id;
    }
  }
}

// An index outside 0..2 is stored as given (SLocale returns it), yet S falls back to the Japanese
// text. For example, id 99 gives 通常, whose English entry is "Normal" in the blend-mode list below.
TEST_F(MangaStringTest, UnknownLanguageIndexGivesJapanese) {
  for (int locale : {3, -1, 100}) {
    SetSLocale(locale);
    EXPECT_EQ(SLocale(), locale);
    EXPECT_EQ(S(TMangaString(99)), u"通常");
    EXPECT_EQ(S(TMangaString(46)), u"角度");
  }
}

// The marker sits at a different place in each language. Id 4 with "Layer 3" gives "Copy of Layer
// 3" in English but "Layer 3のコピー" in Japanese.
TEST_F(MangaStringTest, ParametersAreFilledInEachLanguage) {
  struct Case {
    int locale;
    int id;
    const char16_t* param0;
    const char16_t* expected;
  };
  const Case cases[] = {
      {kLocaleEnglish, 4, u"Layer 3", u"Copy of Layer 3"},
      {kLocaleJapanese, 4, u"Layer 3", u"Layer 3のコピー"},
      {kLocaleChinese, 4, u"图层 3", u"图层 3 副本"},
      {kLocaleEnglish, 96, u"12", u"Remaining 12 seconds"},
      {kLocaleJapanese, 96, u"12", u"残り 12 秒"},
      {kLocaleChinese, 96, u"12", u"剩余 12 秒"},
      {kLocaleEnglish, 97, u"5", u"5 seconds elapsed"},
      {kLocaleJapanese, 97, u"5", u"5 秒経過"},
      {kLocaleChinese, 97, u"5", u"经过 5 秒"},
      // An empty parameter simply removes the marker.
      {kLocaleEnglish, 4, u"", u"Copy of "},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    SParam(0, c.param0);
    // S reads parameter 0 at the time of the call, so SParam must come first.
    EXPECT_EQ(S(TMangaString(c.id)), c.expected) << "locale " << c.locale << " id " << c.id;
  }
}

// S does not consume parameters: repeated calls give the same text until SParam overwrites index
// 0.
TEST_F(MangaStringTest, ParametersStayUntilSetAgain) {
  SetSLocale(kLocaleEnglish);
  SParam(0, u"A");
  EXPECT_EQ(S(TMangaString(4)), u"Copy of A");
  EXPECT_EQ(S(TMangaString(4)), u"Copy of A");
  // Indices outside 0..2 are ignored and leave the others alone.
  SParam(3, u"X");
  SParam(-1, u"X");
  EXPECT_EQ(S(TMangaString(4)), u"Copy of A");
  SParam(0, u"B");
  EXPECT_EQ(S(TMangaString(4)), u"Copy of B");
}

// SReplace fills at most the first occurrence of each marker, in one pass. Text that came from a
// parameter is never scanned again. Example: with p0 "%", the template "%01" becomes "%" followed
// by "1", and that "%1" stays as it is.
TEST_F(MangaStringTest, ReplaceFirstOccurrenceInOnePass) {
  struct Case {
    const char16_t* p0;
    const char16_t* p1;
    const char16_t* p2;
    const char16_t* text;
    const char16_t* expected;
  };
  const Case cases[] = {
      {u"a", u"b", u"c", u"%0 %1 %2", u"a b c"},
      {u"a", u"b", u"c", u"%2%1%0", u"cba"},
      // Only the first occurrence of each marker.
      {u"a", u"b", u"c", u"%0%0 %1%1", u"a%0 b%1"},
      // A marker inside a parameter is text: a layer named "a%1b" keeps its name
      // whatever the other parameters hold.
      {u"a%1b", u"6", u"", u"Convert %0 to 1bpp layer?", u"Convert a%1b to 1bpp layer?"},
      {u"%1", u"second", u"", u"%0 %1", u"%1 second"},
      {u"%2", u"", u"z", u"%0", u"%2"},
      {u"x", u"%0", u"", u"%1", u"%0"},
      {u"%0", u"%1", u"%2", u"%2%1%0", u"%2%1%0"},
      // Nor does a parameter make a marker with the template text after it.
      {u"%", u"b", u"", u"%01", u"%1"},
      {u"a", u"b", u"c", u"no markers", u"no markers"},
      {u"a", u"b", u"c", u"", u""},
      {u"a", u"b", u"c", u"%", u"%"},
      {u"a", u"b", u"c", u"%3 %%0", u"%3 %a"},
  };
  for (const Case& c : cases) {
    SParam(0, c.p0);
    SParam(1, c.p1);
    SParam(2, c.p2);
    std::u16string text = c.text;
    // SReplace changes the string in place. It reads all three parameters, which this loop sets on
    // every case.
    SReplace(text);
    EXPECT_EQ(text, c.expected);
  }
}

// Ids 98 to 109 name the twelve blend modes in mode order, so mode m is id 98 + m. This agrees
// with the table checks: 98 is Through, 101 is Add/Emission and 109 is Burn.
TEST_F(MangaStringTest, BlendModeNamesFollowTheModeOrder) {
  const char16_t* english[] = {u"Through", u"Normal",  u"Multiply", u"Add/Emission",
                               u"Invert",  u"Overlay", u"Screen",   u"Lighten",
                               u"Darken",  u"Difference", u"Dodge", u"Burn"};
  SetSLocale(kLocaleEnglish);
  for (int mode = 0; mode < 12; ++mode) EXPECT_EQ(S(TMangaString(98 + mode)), english[mode]);
}

}  // namespace
}  // namespace sarn
