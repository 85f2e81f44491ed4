// What the object style dialogs compute from their controls, without windows.
#include "app/objects/object_style_values.h"

#include <gtest/gtest.h>

#include <QString>

#include "app/l10n/object_comic_str.h"
#include "engine/util/manga_string.h"

namespace sarn::test {
namespace {

// RatePercent rounds halves up. 0.125 is 12.5 per cent and shows 13; 0.005 is 0.5 per cent and
// shows 1.
TEST(ObjectStyleValues, RatesAndOpacityRoundAsEachDialogShowsThem) {
  struct Case {
    double rate;
    int percent;
  };
  for (const Case& c : {Case{0.333, 33}, Case{0.125, 13}, Case{0.005, 1}, Case{1.0, 100}, Case{0.0, 0}})
    EXPECT_EQ(RatePercent(c.rate), c.percent) << c.rate;

  struct Alpha {
    double value;
    const char16_t* rounded;
    const char16_t* truncated;
  };
  // Opacity runs from 0 to 255. 127 is 49.8 per cent, so the rounded caption shows 50% and the
  // truncated one 49%. 2 is 0.78 per cent, giving 1% against 0%.
  for (const Alpha& a : {Alpha{255, u"100%", u"100%"}, Alpha{127, u"50%", u"49%"}, Alpha{1, u"0%", u"0%"},
                         Alpha{2, u"1%", u"0%"}, Alpha{0, u"0%", u"0%"}}) {
    EXPECT_EQ(AlphaCaptionRounded(a.value), a.rounded) << a.value;
    EXPECT_EQ(AlphaCaptionTruncated(a.value), a.truncated) << a.value;
  }
}

TEST(ObjectStyleValues, ImageDpiKeepsTheOldValueForAnythingButAPositiveWholeNumber) {
  struct Case {
    const char16_t* text;
    int32_t dpi;
  };
  // Spaces around a number are accepted. Text, empty input, zero, a negative number, a fraction
  // and a value beyond int32 all give back the old value, 150.
  for (const Case& c : {Case{u"300", 300}, Case{u" 75 ", 75}, Case{u"abc", 150}, Case{u"", 150}, Case{u"0", 150},
                        Case{u"-5", 150}, Case{u"72.5", 150}, Case{u"99999999999", 150}})
    EXPECT_EQ(ParseImageDpi(c.text, 150), c.dpi) << QString::fromUtf16(c.text).toStdString();
}

TEST(ObjectStyleValues, LineWidthArrowsStepWholePixelsNeverBelowOne) {
  EXPECT_EQ(StepLineWidth(u"5", true), 6);
  EXPECT_EQ(StepLineWidth(u"5", false), 4);
  EXPECT_EQ(StepLineWidth(u"1", false), 1);
  // A width below one is lifted to one, not stepped: "-3" goes up to 1 instead of -2. Text that is
  // not a whole number gives no result.
  EXPECT_EQ(StepLineWidth(u"-3", true), 1);
  EXPECT_EQ(StepLineWidth(u"1.5", true), std::nullopt);
  EXPECT_EQ(StepLineWidth(u"wide", true), std::nullopt);
}

TEST(ObjectStyleValues, ComicTemplateShowsTwoDecimalsAndMillimetresRoundedAwayFromZero) {
  // The template keeps the bleed and the spread offset in centimetres. 0.3 shows as 3 mm, and
  // -0.25 is -2.5 mm, which rounds away from zero to -3.
  TComicTemplate t{18.0, 27.0, 22.0, 31.0, 0.3, true, -0.25};
  const TComicEdits e = ComicEditsOf(t);
  EXPECT_EQ(e.innerWidth, u"18.00");
  EXPECT_EQ(e.outerHeight, u"31.00");
  EXPECT_EQ(e.cutMm, 3);
  EXPECT_TRUE(e.open);
  EXPECT_EQ(e.openMm, -3);
  t.openOffset = 0.25;
  EXPECT_EQ(ComicEditsOf(t).openMm, 3);
}

TEST(ObjectStyleValues, ComicParsingStopsAtTheFirstSizeThatIsNotANumber) {
  const TComicTemplate before{10.0, 11.0, 12.0, 13.0, 0.3, false, 0.0};
  // Parsing stops at "wide" in the outer width. So the outer height, the bleed and the spread
  // settings after it are not taken either.
  TComicEdits e{u"15", u"16", u"wide", u"18", 5, true, -4};
  TComicTemplate t = before;
  ApplyComicEdits(e, &t);
  // The inner frame is taken; the outer frame, the bleed and the spread stay.
  EXPECT_EQ(t, (TComicTemplate{15.0, 16.0, 12.0, 13.0, 0.3, false, 0.0}));
  e.outerWidth = u"17";
  // Once every size parses, the millimetre fields are taken as well, divided by ten: 5 gives 0.5
  // and -4 gives -0.4.
  ApplyComicEdits(e, &t);
  EXPECT_EQ(t.outerWidth, 17.0);
  EXPECT_EQ(t.outerHeight, 18.0);
  EXPECT_DOUBLE_EQ(t.cutSize, 0.5);
  EXPECT_TRUE(t.open);
  EXPECT_DOUBLE_EQ(t.openOffset, -0.4);
}

TEST(ObjectStyleValues, ComicPresetsAndTheirNames) {
  TComicEdits e;
  ASSERT_TRUE(ComicPreset(3, &e));
  EXPECT_EQ(e.innerWidth, u"15.0");
  EXPECT_EQ(e.outerHeight, u"25.7");
  EXPECT_EQ(e.cutMm, 3);
  EXPECT_TRUE(e.open);
  ASSERT_TRUE(ComicPreset(0, &e));
  EXPECT_EQ(e.outerWidth, u"22.0");
  EXPECT_FALSE(e.open);
  // Only presets 0 to 3 exist; an index outside that range fills nothing and returns false.
  EXPECT_FALSE(ComicPreset(4, &e));
  EXPECT_FALSE(ComicPreset(-1, &e));

  // The locale is global, so the test puts the saved value back at the end.
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(ObjectComicStr(2), u"Pro Manga (2-Page Spread)");
  SetSLocale(kLocaleChinese);
  EXPECT_EQ(ObjectComicStr(3), u"同人志漫画(跨页)");
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(ObjectComicStr(1), u"同人誌用");
  EXPECT_EQ(ObjectComicStr(4), u"");
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
