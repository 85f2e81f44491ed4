// The filter dialogs' three message tables: their texts in each language, and the
// empty text for every id they do not hold, in every language.

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "app/l10n/filter_balance_str.h"
#include "app/l10n/filter_level_str.h"
#include "app/l10n/filter_mosaic_str.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

struct TFilterStrCase {
  const char* name;
  std::u16string (*table)(int);
  // The texts of ids 0, 1, ... in Japanese, English and Chinese.
  std::vector<const char16_t*> texts[3];
};

const TFilterStrCase kFilterStrCases[] = {
    {"FilterBalanceStr",
     FilterBalanceStr,
     {{u"合成", u"加算", u"減算"}, {u"Mix", u"Add", u"Sub"}, {u"混合", u"添加", u"减去"}}},
    {"FilterLevelStr",
     FilterLevelStr,
     {{u"標準", u"RGB", u"ガンマ"}, {u"Default", u"RGB", u"Gamma"}, {u"标准", u"RGB", u"伽玛"}}},
    {"FilterMosaicStr",
     FilterMosaicStr,
     {{u"選択範囲を優先", u"正方形をキープ"},
      {u"Prioritize Selected Area", u"Keep the Square"},
      {u"选区优先", u"保持正方形"}}},
};

TEST(FilterStrTablesTest, EachIdInEachLanguageAndNothingOutside) {
  CLocaleGuard guard;
  for (const TFilterStrCase& c : kFilterStrCases) {
    for (int locale : {kLocaleJapanese, kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      const std::vector<const char16_t*>& texts = c.texts[locale];
      const int count = static_cast<int>(texts.size());
      for (int id = 0; id < count; ++id)
        EXPECT_EQ(c.table(id), texts[id]) << c.name << " id " << id << " at " << locale;
      for (int id : {count, count + 1, 100, INT_MAX, -1, -2, INT_MIN})
        EXPECT_EQ(c.table(id), u"") << c.name << " id " << id << " at " << locale;
    }
  }
}

}  // namespace
}  // namespace sarn::test
