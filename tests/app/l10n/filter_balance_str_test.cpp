// The colour balance modes in the three languages, and the mode list the dialog
// fills from them when it is made.

#include <gtest/gtest.h>

#include <QComboBox>

#include "app/l10n/filter_balance_str.h"
#include "app/filters/form_filter_balance.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

TEST(FilterBalanceStrTest, ModesInEveryLanguageAndTheListOfTheRun) {
  App();
  CLocaleGuard guard;
  const struct {
    int locale;
    const char16_t* modes[3];
  } cases[] = {
      {kLocaleJapanese, {u"合成", u"加算", u"減算"}},
      {kLocaleEnglish, {u"Mix", u"Add", u"Sub"}},
      {kLocaleChinese, {u"混合", u"添加", u"减去"}},
  };
  for (const auto& c : cases) {
    SetSLocale(c.locale);
    for (int id = 0; id < 3; ++id) EXPECT_EQ(FilterBalanceStr(id), c.modes[id]) << c.locale << "/" << id;
    EXPECT_TRUE(FilterBalanceStr(3).empty());
    EXPECT_TRUE(FilterBalanceStr(-1).empty());
    TFormFilterBalance form;
    ASSERT_EQ(form.ComboBoxType->count(), 3);
    EXPECT_EQ(form.ComboBoxType->itemText(2), QString::fromUtf16(c.modes[2]));
    EXPECT_EQ(form.ComboBoxType->currentIndex(), 0);
  }
}

}  // namespace
}  // namespace sarn::test
