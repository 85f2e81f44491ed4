/*
 * Checks `LanguageOfRun`, which turns a preference index and a user language id into an optional
 * locale. The same case table then goes through `TMainForm::SetLanguage`, which reads the user
 * language from a replaceable source. An empty result leaves the language as it was, so the window
 * test runs each case from two starting languages.
 */
#include "app/l10n/language_of_run.h"

#include <gtest/gtest.h>

#include "app/shell/main_form.h"
#include "engine/util/manga_string.h"
#include "platform/user_language.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// `value_or` maps an empty result onto this value, so the comparison treats "no language set" like
// any other locale.
constexpr int kStays = -1;

struct Case {
  int langIndex;
  uint16_t userLangId;
  int locale;  // kStays: nothing is set
};

// For index 0 the id decides the result. Index 2 always gives English and index 3 always gives
// Chinese. Indexes 1, 4, 7 and -1 leave the language unchanged.
const Case kCases[] = {
    {0, 0x0404, kLocaleChinese}, {0, 0x0804, kLocaleChinese}, {0, 0x0C04, kLocaleChinese},
    {0, 0x1004, kLocaleChinese}, {0, 0x1404, kLocaleEnglish}, {0, 0x0411, kStays},
    {0, 0x0409, kLocaleEnglish}, {0, 0x0809, kLocaleEnglish}, {0, 0x0412, kLocaleEnglish},
    {0, 0x0004, kLocaleEnglish}, {0, 0x0011, kLocaleEnglish}, {1, 0x0804, kStays},
    {1, 0x0409, kStays},         {2, 0x0411, kLocaleEnglish}, {2, 0x0804, kLocaleEnglish},
    {3, 0x0411, kLocaleChinese}, {3, 0x0409, kLocaleChinese}, {7, 0x0409, kStays},
    {-1, 0x0804, kStays},        {4, 0x0409, kStays},
};

TEST(LanguageOfRun, ThePreferenceAndTheUserLanguageChooseTheLanguage) {
  for (const Case& c : kCases) {
    const std::optional<int> locale = LanguageOfRun(c.langIndex, c.userLangId);
    EXPECT_EQ(locale.value_or(kStays), c.locale) << c.langIndex << " " << std::hex << c.userLangId;
  }
}

// Read by the lambda handed to `SetUserLangIdSource`, so each case sets the id the form sees.
uint16_t g_userLangId = 0;

// The main window's language step takes the user's language through the platform's
// seam and leaves the index alone where the preference says Japanese.
TEST(LanguageOfRun, TheMainWindowSetsTheLanguageIndexAtItsCreation) {
  test::App();
  SetUserLangIdSource([] { return g_userLangId; });
  for (const Case& c : kCases) {
    g_userLangId = c.userLangId;
    TMainForm form;
    // Starting from two different languages shows that an empty result keeps whichever language
    // was set, rather than resetting to a fixed one.
    for (int before : {kLocaleJapanese, kLocaleChinese}) {
      SetSLocale(before);
      form.MainConfig.LangIndex = c.langIndex;
      form.SetLanguage();
      EXPECT_EQ(SLocale(), c.locale == kStays ? before : c.locale) << c.langIndex << " " << c.userLangId;
    }
    form.close();
  }
  // Clears the source and restores English, so later tests do not inherit this test's values.
  SetUserLangIdSource(nullptr);
  SetSLocale(kLocaleEnglish);
}

}  // namespace
}  // namespace sarn
