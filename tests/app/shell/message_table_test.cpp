/*
 * Checks the localized message tables: MainStr and ChildStr return the text of the locale last set
 * by SetSLocale, and give an empty string for ids a table lacks, for negative ids and for an
 * unknown locale index, with no fall back to English. The fixture puts English back after each
 * test, because the locale setting outlives the test that changed it.
 */
#include <gtest/gtest.h>

#include "app/l10n/child_str.h"
#include "app/l10n/main_str.h"
#include "engine/util/manga_string.h"

namespace sarn {
namespace {

class MessageTableTest : public ::testing::Test {
 protected:
  // Restores English after every test so later tests start from the locale they expect.
  void TearDown() override { SetSLocale(kLocaleEnglish); }
};

TEST_F(MessageTableTest, AnswersInTheLanguageOfTheRunWithoutFallback) {
  // Each case pairs a locale and an id with the exact expected text; an empty expectation means
  // that locale has no entry, as for Japanese 7, English 49 and id -1.
  struct Case {
    int locale;
    int id;
    const char16_t* main;
  } cases[] = {
      {kLocaleJapanese, 34, u"ファイルの読み込みに失敗しました"},
      {kLocaleEnglish, 34, u"Failed to read the file"},
      {kLocaleChinese, 34, u"未能读取文件"},
      {kLocaleJapanese, 46, u"ファイルの保存に失敗しました\n\n(別名で保存できる可能性があります)"},
      {kLocaleEnglish, 46, u"Failed to save the file"},
      {kLocaleEnglish, 6, u"The file is locked by other user. \n Continue?"},
      {kLocaleChinese, 31, u"背景"},
      {kLocaleJapanese, 7, u""},
      {kLocaleJapanese, 48, u"ファイルの一部が破損しています。次のレイヤーは不完全な状態で開かれました："},
      {kLocaleEnglish, 48, u"Part of the file is damaged. The layers below were opened incomplete:"},
      {kLocaleChinese, 48, u"文件的一部分已损坏。以下图层未能完整打开："},
      {kLocaleEnglish, 49, u""},
      {kLocaleChinese, -1, u""},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    // The locale and id go into the failure message so a mismatch names its own case.
    EXPECT_EQ(MainStr(c.id), c.main) << c.locale << " " << c.id;
  }
}

TEST_F(MessageTableTest, CanvasWindowTexts) {
  SetSLocale(kLocaleChinese);
  EXPECT_EQ(ChildStr(6), u" (翻转)");
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(ChildStr(6), u" (反転)");
  // Two distinct ids share one text in the Japanese table.
  EXPECT_EQ(ChildStr(10), ChildStr(20));
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(ChildStr(6), u" (Invert)");
  EXPECT_EQ(ChildStr(37), u"Bicubic (Sharp)");
  // Ids with no canvas text, the negative one included, give an empty string rather than another
  // locale's text.
  for (int id : {7, 8, 9, 38, -3}) EXPECT_EQ(ChildStr(id), u"") << id;
  // Any other language index answers nothing.
  SetSLocale(3);
  EXPECT_EQ(MainStr(34), u"");
  EXPECT_EQ(ChildStr(6), u"");
}

}  // namespace
}  // namespace sarn
