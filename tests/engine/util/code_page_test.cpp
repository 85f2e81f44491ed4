/*
 * Tests conversions between Shift-JIS (code page 932), UTF-8, UTF-16 and the OEM code page 437,
 * plus the Shift-JIS lead-byte checks. Malformed or unencodable input becomes U+FFFD on the way to
 * UTF-16 and '?' on the way to Shift-JIS or 437. Conversions stop at an embedded NUL, except
 * unicode_to_utf8 and ConvertStr, which keep the whole string.
 */
#include "engine/util/code_page.h"

#include <gtest/gtest.h>

#include <string>

namespace sarn {
namespace {

using namespace std::string_literals;

TEST(CodePage, EmptyStaysEmptyEverywhere) {
  EXPECT_EQ(sjis_to_utf8(""), "");
  EXPECT_EQ(utf8_to_sjis(""), "");
  EXPECT_EQ(sjis_to_unicode(""), u"");
  EXPECT_EQ(unicode_to_sjis(u""), "");
  EXPECT_EQ(unicode_to_utf8(u""), "");
  EXPECT_EQ(utf8_to_unicode(""), u"");
  EXPECT_EQ(ToUnicodeString(""), u"");
  EXPECT_EQ(utf16_to_mbs(u""), "");
  EXPECT_EQ(mbs_to_utf16(""), u"");
  EXPECT_EQ(ConvertStr(u""), u"");
}

TEST(CodePage, Utf8AndUtf16RoundTrip) {
  struct Case {
    std::u16string wide;
    std::string utf8;
  };
  // Cases span one to four UTF-8 bytes. U+1F600 and U+10FFFF need a surrogate pair on the UTF-16
  // side.
  const Case cases[] = {
      {u"abc", "abc"},
      {u"\u00e9", "\xC3\xA9"},
      {u"\u65e5\u672c", "\xE6\x97\xA5\xE6\x9C\xAC"},
      {u"\U0001F600", "\xF0\x9F\x98\x80"},
      {u"\uFFFF", "\xEF\xBF\xBF"},
      {u"\U0010FFFF", "\xF4\x8F\xBF\xBF"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode_to_utf8(c.wide), c.utf8);
    EXPECT_EQ(utf8_to_unicode(c.utf8), c.wide);
    EXPECT_EQ(ToUnicodeString(c.utf8), c.wide);
  }
}

TEST(CodePage, MalformedUtf8BecomesReplacementPerBrokenPiece) {
  struct Case {
    std::string utf8;
    std::u16string wide;
  };
  // An overlong, surrogate or out-of-range sequence yields one U+FFFD per byte. A sequence cut
  // short yields a single U+FFFD, and any following ASCII survives.
  const Case cases[] = {
      {"a\xFF" "b", u"a\uFFFDb"},
      {"\xC0\xAF", u"\uFFFD\uFFFD"},            // overlong '/'
      {"\xE0\x80\x80", u"\uFFFD\uFFFD\uFFFD"},  // overlong NUL
      {"\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},  // encoded surrogate
      {"\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\xF0\x9F\x98", u"\uFFFD"},              // cut short at the end
      {"\xE6\x97x", u"\uFFFDx"},                // cut short before ASCII
      {"\x80", u"\uFFFD"},
  };
  for (const auto& c : cases) EXPECT_EQ(utf8_to_unicode(c.utf8), c.wide) << c.utf8;
}

TEST(CodePage, UnpairedSurrogatesBecomeReplacement) {
  // A lone high or low surrogate becomes U+FFFD in UTF-8, the three bytes EF BF BD, and '?' in
  // Shift-JIS.
  EXPECT_EQ(unicode_to_utf8(u"\xD800x"s), "\xEF\xBF\xBDx");
  EXPECT_EQ(unicode_to_utf8(u"x\xDC00"s), "x\xEF\xBF\xBD");
  EXPECT_EQ(unicode_to_sjis(u"\xD800x"s), "?x");
}

TEST(CodePage, NarrowInputsStopAtNulButUtf8EncoderTakesAll) {
  // The s suffix keeps the NUL inside the string, so these checks show where each converter stops.
  EXPECT_EQ(utf8_to_unicode("ab\0cd"s), u"ab");
  EXPECT_EQ(sjis_to_unicode("ab\0cd"s), u"ab");
  EXPECT_EQ(sjis_to_utf8("ab\0cd"s), "ab");
  EXPECT_EQ(utf8_to_sjis("ab\0cd"s), "ab");
  EXPECT_EQ(unicode_to_sjis(u"ab\0cd"s), "ab");
  EXPECT_EQ(mbs_to_utf16("ab\0cd"s), u"ab");
  EXPECT_EQ(utf16_to_mbs(u"ab\0cd"s), "ab");
  EXPECT_EQ(unicode_to_utf8(u"ab\0cd"s), "ab\0cd"s);
  EXPECT_EQ(ConvertStr(u"ab\0cd"s), u"ab\0cd"s);
}

TEST(CodePage, ShiftJisTable) {
  struct Case {
    std::u16string wide;
    std::string sjis;
  };
  const Case cases[] = {
      {u"abc", "abc"},
      {u"\u65e5\u672c", "\x93\xFA\x96\x7B"},  // 日本
      {u"\uFF71", "\xB1"},                      // half-width katakana
      {u"\u3042", "\x82\xA0"},                  // hiragana a
      {u"C:\\a", "C:\\a"},                      // 0x5C stays a backslash
  };
  for (const auto& c : cases) {
    EXPECT_EQ(unicode_to_sjis(c.wide), c.sjis);
    EXPECT_EQ(sjis_to_unicode(c.sjis), c.wide);
    // Going through UTF-8 must give the same bytes as converting directly.
    EXPECT_EQ(utf8_to_sjis(unicode_to_utf8(c.wide)), c.sjis);
    EXPECT_EQ(sjis_to_utf8(c.sjis), unicode_to_utf8(c.wide));
  }
}

TEST(CodePage, ShiftJisStandsInForWhatItCannotHold) {
  // A character outside the table becomes one '?', even when it takes a surrogate pair.
  EXPECT_EQ(unicode_to_sjis(u"a\U0001F600b"), "a?b");
  EXPECT_EQ(utf8_to_sjis("\xC3\xA9"), "?");           // é is not in code page 932
  EXPECT_EQ(sjis_to_unicode("a\x93"), u"a\uFFFD");    // lead byte without its trail
  EXPECT_EQ(utf8_to_sjis("a\xFF" "b"), "a?b");        // malformed UTF-8 in
}

TEST(CodePage, LongTextWithStandInsThroughout) {
  std::u16string wide;
  std::string sjis;
  for (int i = 0; i < 5000; ++i) {
    wide += u"\u65e5a\U0001F600";
    sjis += "\x93\xFA" "a?";
  }
  EXPECT_EQ(unicode_to_sjis(wide), sjis);
  std::u16string back;
  for (int i = 0; i < 5000; ++i) back += u"\u65e5a?";
  EXPECT_EQ(sjis_to_unicode(sjis), back);
}

TEST(CodePage, OemIs437) {
  // Code page 437 maps 0x82 and 0x9C to é and £. A character 437 lacks becomes '?'.
  EXPECT_EQ(mbs_to_utf16("\x82\x9C" "A"), u"\u00e9\u00a3A");
  EXPECT_EQ(utf16_to_mbs(u"\u00e9\u00a3A"), "\x82\x9C" "A");
  EXPECT_EQ(utf16_to_mbs(u"\u65e5"), "?");
}

TEST(CodePage, LeadBytesOfShiftJis) {
  struct Case {
    unsigned char byte;
    bool single;
  };
  // Lead bytes 0x81 through 0x9F and 0xE0 through 0xFC start a double-byte character. The
  // neighbours 0x80, 0xA0, 0xDF and 0xFD are single-byte, as is NUL.
  const Case cases[] = {{'a', true},  {0x80, true},  {0x81, false}, {0x9F, false}, {0xA0, true},
                        {0xDF, true}, {0xE0, false}, {0xFC, false}, {0xFD, true},  {0x00, true}};
  for (const auto& c : cases) EXPECT_EQ(IsSingleChar(static_cast<char>(c.byte)), c.single) << int(c.byte);
  EXPECT_FALSE(IncludeMultiByte("abc"));
  EXPECT_TRUE(IncludeMultiByte("a\x93\xFA"));
  EXPECT_FALSE(IncludeMultiByte(""));
  // A null pointer is accepted and counts as holding no multi-byte character.
  EXPECT_FALSE(IncludeMultiByte(nullptr));
}

}  // namespace
}  // namespace sarn
