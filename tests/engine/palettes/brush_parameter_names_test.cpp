/*
 * Checks the localized brush parameter names: BrushParameterNames returns a count and a name array
 * for a brush type and locale, and WriteBrushParameterNames copies those names into a brush's
 * property slots. The first test checks each table against the preset that SetType builds. The
 * second runs several writes in turn on one brush, so each later check depends on the names left
 * by the earlier writes.
 */
#include "engine/palettes/brush_parameter_names.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/brush/brush_info.h"
#include "engine/util/manga_string.h"

namespace sarn::test {
namespace {

// Every type the first test walks; each one gets its reference preset from SetType.
constexpr TBrushType kEveryPresetType[] = {kBrushPen,   kBrushErase,   kBrushWaterColor, kBrushAir,
                                           kBrushEdge,  kBrushBlur,    kBrushPattern,    kBrushProgram,
                                           kBrushBitmap, kBrushScatter, kBrushScatterWC, kBrushFinger,
                                           kBrushBitmapWC};

// Each language names exactly the parameters the type's preset makes.
TEST(BrushParameterNames, EveryPresetSlotIsNamedInEnglishAndChinese) {
  for (TBrushType type : kEveryPresetType) {
    CBrushInfo preset;
    preset.type = kBrushNone;
    preset.SetType(type);
    // Program brushes must get no names whatever their preset holds; every other type must name
    // exactly as many slots as its preset has.
    const int slots = type == kBrushProgram ? 0 : preset.property.count;
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      const TBrushParameterNames names = BrushParameterNames(type, locale);
      EXPECT_EQ(names.count, slots) << type << " at " << locale;
      for (int i = 0; i < names.count; ++i) {
        EXPECT_NE(std::u16string(names.names[i]), u"") << type << "/" << i;
        // A localized name may not equal the preset's own slot name, so a table that only echoed
        // the preset text would fail here.
        EXPECT_NE(std::u16string(names.names[i]), preset.property.name[i]) << type << "/" << i;
      }
    }
    // Japanese and the unknown locale 3 have no table, so the count is 0.
    EXPECT_EQ(BrushParameterNames(type, kLocaleJapanese).count, 0) << type;
    EXPECT_EQ(BrushParameterNames(type, 3).count, 0) << type;
  }
}

TEST(BrushParameterNames, WritingTouchesOnlyTheSlotsTheBrushShows) {
  CBrushInfo b;
  b.type = kBrushNone;
  b.SetScatter();
  // The values at slots 0 and 6 are kept so the test can show that writing names leaves values
  // alone.
  const int32_t values[] = {b.property.value[0], b.property.value[6]};
  WriteBrushParameterNames(&b, kLocaleEnglish);
  EXPECT_EQ(b.property.name[0], u"Strength");
  EXPECT_EQ(b.property.name[4], u"Fore Color");
  EXPECT_EQ(b.property.name[6], u"Hue Jitter");
  EXPECT_EQ(b.property.value[0], values[0]);
  EXPECT_EQ(b.property.value[6], values[1]);
  WriteBrushParameterNames(&b, kLocaleChinese);
  EXPECT_EQ(b.property.name[1], u"粒子尺寸");
  // Japanese writes nothing: the names stay as they are.
  WriteBrushParameterNames(&b, kLocaleJapanese);
  EXPECT_EQ(b.property.name[1], u"粒子尺寸");

  // A brush that shows fewer slots than its type names gets only those.
  b.property.count = 2;
  b.property.name[2] = u"untouched";
  WriteBrushParameterNames(&b, kLocaleEnglish);
  EXPECT_EQ(b.property.name[1], u"Particle Size");
  EXPECT_EQ(b.property.name[2], u"untouched");
  // A negative count and a null brush only have to return without crashing; nothing is checked
  // afterwards.
  b.property.count = -3;
  WriteBrushParameterNames(&b, kLocaleEnglish);
  WriteBrushParameterNames(nullptr, kLocaleEnglish);
}

}  // namespace
}  // namespace sarn::test
