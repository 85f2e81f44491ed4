/*
 * Tests CFontList, which is filled either by passing TFontFace records to EnumFontProc or by
 * AddFont, and is read by index or by exact name. Face builds such a record from a family name, a
 * full name, a charset and a font-kind bit mask.
 */
#include "engine/util/font_list.h"

#include <gtest/gtest.h>

namespace sarn {
namespace {

TFontFace Face(std::u16string family, std::u16string full, uint8_t charset, int type) {
  TFontFace f;
  f.faceName = std::move(family);
  f.fullName = std::move(full);
  f.charset = charset;
  f.fontType = type;
  return f;
}

TEST(FontList, EnumerationPicksTheNameByFontKind) {
  struct Case {
    int type;
    bool listed;
    const char16_t* name;
  };
  // TrueType fonts are listed by full name and device fonts by family name. Raster fonts, a mask
  // with both bits set and a zero mask are skipped, yet EnumFontProc returns true in each case.
  const Case cases[] = {
      {kTrueTypeFontType, true, u"Sans Bold"},
      {kDeviceFontType, true, u"Sans"},
      {kRasterFontType, false, u""},
      {kTrueTypeFontType | kDeviceFontType, false, u""},
      {0, false, u""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    CFontList list;
    EXPECT_TRUE(EnumFontProc(Face(u"Sans", u"Sans Bold", 0, c.type), &list));
    ASSERT_EQ(list.FontNum(), c.listed ? 1 : 0);
    if (c.listed) {
      EXPECT_EQ(list.FontName(0), c.name);
    }
  }
}

TEST(FontList, FirstPassKeepsItsRecord) {
  CFontList list;
  EnumFontProc(Face(u"Mincho", u"Mincho", kShiftJisCharset, kTrueTypeFontType), &list);
  EnumFontProc(Face(u"Serif", u"Serif", kAnsiCharset, kTrueTypeFontType), &list);
  // A later record with a name already in the list is dropped, so the first record's charset
  // stays.
  EnumFontProc(Face(u"Mincho", u"Mincho", kAnsiCharset, kTrueTypeFontType), &list);
  ASSERT_EQ(list.FontNum(), 2);
  EXPECT_EQ(list.Charset(u"Mincho"), 128);
  EXPECT_EQ(list.Charset(u"Serif"), 0);
  // An unknown name reports charset 0.
  EXPECT_EQ(list.Charset(u"Missing"), 0);
  // AddFont refuses a name that is already present.
  EXPECT_FALSE(list.AddFont(u"Mincho", nullptr));
  ASSERT_NE(list.FontEx(0), nullptr);
  EXPECT_EQ(list.FontEx(0)->charset, 128);
}

TEST(FontList, LookupIsExactAndBounded) {
  CFontList list;
  ASSERT_TRUE(list.AddFont(u"Noto Sans", nullptr));
  ASSERT_TRUE(list.AddFont(u"Noto Sans CJK", nullptr));
  int index = 7;
  // index is set to the position of the match, or to -1 on a miss, whatever it held before.
  EXPECT_TRUE(list.FontExists(u"Noto Sans CJK", &index));
  EXPECT_EQ(index, 1);
  struct Case {
    const char16_t* name;
  };
  // Matching is exact: a different case, a prefix, a trailing space and the empty name all miss.
  for (const Case& c : {Case{u"noto sans"}, Case{u"Noto San"}, Case{u"Noto Sans "}, Case{u""}}) {
    index = 7;
    EXPECT_FALSE(list.FontExists(c.name, &index));
    EXPECT_EQ(index, -1);
  }
  EXPECT_EQ(list.FontName(-1), u"");
  EXPECT_EQ(list.FontName(2), u"");
  EXPECT_EQ(list.FontEx(2), nullptr);
  EXPECT_EQ(list.FontEx(-1), nullptr);
}

TEST(FontList, ListUpFontsGivesUniqueNamesAndStartsOver) {
  CFontList list;
  list.AddFont(u"Stale", nullptr);
  // ListUpFonts drops the earlier entries before it lists the system fonts.
  list.ListUpFonts(true);
  int stale = 0;
  EXPECT_FALSE(list.FontExists(u"Stale", &stale));
  for (int i = 0; i < list.FontNum(); ++i) {
    int found = -1;
    ASSERT_TRUE(list.FontExists(list.FontName(i), &found));
    EXPECT_EQ(found, i);  // the first match is the entry itself: names are unique
    EXPECT_FALSE(list.FontName(i).empty());
  }
}

}  // namespace
}  // namespace sarn
