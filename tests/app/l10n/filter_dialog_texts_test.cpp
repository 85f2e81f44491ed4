// The blur, mosaic and noise dialogs' captions in English and Chinese, and the
// mosaic's shape names.

#include <gtest/gtest.h>

#include <QComboBox>
#include <QDialog>

#include <functional>
#include <memory>

#include "app/l10n/filter_mosaic_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/filters/form_filter_gauss.h"
#include "app/filters/form_filter_mosaic.h"
#include "app/filters/form_filter_motion.h"
#include "app/filters/form_filter_noise.h"
#include "app/filters/form_filter_radial.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

// Holds one dialog under test: the name `TranslatedWindow` looks the live window up by, a factory
// that builds it, its caption rows, the translator to run, and the title expected after
// translating to English and to Chinese.
struct TFilterDialogCase {
  const char* instance;
  std::function<QWidget*()> make;
  TCaptionTable (*rows)();
  void (*translate)();
  const char16_t* english;
  const char16_t* chinese;
};

// `SetUp` makes sure the shared application exists before any widget is built. `locale_` puts back
// the run's language after each test, since the cases switch it.
class FilterDialogTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  CLocaleGuard locale_;
};

TEST_F(FilterDialogTextsTest, EveryRowFindsItsControlAndTheTitleFollowsTheLanguage) {
  const TFilterDialogCase cases[] = {
      {"FormFilterGauss", [] { return new TFormFilterGauss; }, FilterGaussCaptions, TranslateFilterGauss,
       u"Gaussian Blur", u"高斯模糊"},
      {"FormFilterMotion", [] { return new TFormFilterMotion; }, FilterMotionCaptions, TranslateFilterMotion,
       u"Motion Blur", u"动感模糊"},
      {"FormFilterRadial", [] { return new TFormFilterRadial; }, FilterRadialCaptions, TranslateFilterRadial,
       u"Radial Blur", u"径向模糊"},
      {"FormFilterMosaic", [] { return new TFormFilterMosaic; }, FilterMosaicCaptions, TranslateFilterMosaic,
       u"Mosaic", u"马赛克"},
      {"FormFilterNoise", [] { return new TFormFilterNoise; }, FilterNoiseCaptions, TranslateFilterNoise, u"Noise",
       u"杂色"},
  };
  for (const TFilterDialogCase& c : cases) {
    // The window is built in Japanese, so the title read below is its design text, before any
    // translator has run.
    SetSLocale(kLocaleJapanese);
    std::unique_ptr<QWidget> window(c.make());
    // Creating the window is enough to register it under its instance name. The ASSERT ends this
    // case here, because the translate step later reaches the window only through that
    // registration.
    ASSERT_EQ(TranslatedWindow(c.instance), window.get()) << c.instance;
    const QString design = window->windowTitle();
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      // `ApplyCaptionRows` returns the names of components it could not find in the window. Only
      // the first name is printed.
      const std::vector<std::string> missing = ApplyCaptionRows(window.get(), c.rows());
      EXPECT_TRUE(missing.empty()) << c.instance << " misses " << (missing.empty() ? "" : missing[0]);
      // `translate()` takes no window argument. It must reach the registered window itself, so the
      // title checked next proves the registration is used.
      c.translate();
      EXPECT_EQ(window->windowTitle(), QString::fromStdU16String(locale == kLocaleEnglish ? c.english : c.chinese));
    }
    // If the design title were already the English title, the English check above would pass
    // without any translation. This line rules that out.
    EXPECT_NE(design, QString::fromStdU16String(c.english));
    window.reset();
    // Once the window is destroyed, the lookup must give null, so the registration does not
    // outlive the window.
    EXPECT_EQ(TranslatedWindow(c.instance), nullptr) << c.instance;
  }
}

// The combo's item texts come from `FilterMosaicStr` in the language set at the moment the form is
// built.
TEST_F(FilterDialogTextsTest, MosaicShapesInTheLanguageTheWindowIsMadeIn) {
  const struct {
    int locale;
    const char16_t* first;
    const char16_t* second;
  } cases[] = {{kLocaleJapanese, u"選択範囲を優先", u"正方形をキープ"},
               {kLocaleEnglish, u"Prioritize Selected Area", u"Keep the Square"},
               {kLocaleChinese, u"选区优先", u"保持正方形"}};
  for (const auto& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(FilterMosaicStr(0), c.first);
    EXPECT_EQ(FilterMosaicStr(1), c.second);
    // The table holds two ids, so id 2 is outside it and gives the empty text.
    EXPECT_EQ(FilterMosaicStr(2), u"");
    TFormFilterMosaic form;
    ASSERT_EQ(form.ComboBoxType->count(), 2);
    EXPECT_EQ(form.ComboBoxType->itemText(1), QString::fromStdU16String(c.second));
    // A new form starts with the second shape chosen, for example "Keep the Square" in English.
    EXPECT_EQ(form.ComboBoxType->currentIndex(), 1);
  }
}

}  // namespace
}  // namespace sarn::test
