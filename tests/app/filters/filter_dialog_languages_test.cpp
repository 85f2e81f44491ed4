// The fifteen filter dialogs in English and Chinese: each made bare at Japanese, as
// at start-up, then translated; and the lists their translators fill again.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/filters/form_filter_argb.h"
#include "app/filters/form_filter_balance.h"
#include "app/filters/form_filter_channel.h"
#include "app/filters/form_filter_concent.h"
#include "app/filters/form_filter_gauss.h"
#include "app/filters/form_filter_hsv.h"
#include "app/filters/form_filter_level.h"
#include "app/filters/form_filter_mosaic.h"
#include "app/filters/form_filter_motion.h"
#include "app/filters/form_filter_noise.h"
#include "app/filters/form_filter_poster.h"
#include "app/filters/form_filter_radial.h"
#include "app/filters/form_filter_ryusen.h"
#include "app/filters/form_filter_tonecurve.h"
#include "app/filters/form_filter_uni.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// One row per filter dialog. The instance name finds the live window through TranslatedWindow,
// make builds it, translate rewrites its texts for the current locale, and rows lists the
// components it sets with their English and Chinese texts.
struct TFilterDialogOf {
  const char* instance;
  std::function<std::unique_ptr<QWidget>()> make;
  void (*translate)();
  TCaptionTable (*rows)();
};

// Builds the form with no arguments, the same way for every dialog type.
template <class TForm>
std::unique_ptr<QWidget> Bare() {
  return std::make_unique<TForm>();
}

// The table is built once and kept for all three tests, which look dialogs up by their instance
// name.
const std::vector<TFilterDialogOf>& FilterDialogs() {
  static const std::vector<TFilterDialogOf> dialogs = {
      {"FormFilterARGB", Bare<TFormFilterARGB>, TranslateFilterARGB, FilterARGBCaptions},
      {"FormFilterBalance", Bare<TFormFilterBalance>, TranslateFilterBalance, FilterBalanceCaptions},
      {"FormFilterChannel", Bare<TFormFilterChannel>, TranslateFilterChannel, FilterChannelCaptions},
      {"FormFilterConcent", Bare<TFormFilterConcent>, TranslateFilterConcent, FilterConcentCaptions},
      {"FormFilterGauss", Bare<TFormFilterGauss>, TranslateFilterGauss, FilterGaussCaptions},
      {"FormFilterHSV", Bare<TFormFilterHSV>, TranslateFilterHSV, FilterHSVCaptions},
      {"FormFilterLevel", Bare<TFormFilterLevel>, TranslateFilterLevel, FilterLevelCaptions},
      {"FormFilterMosaic", Bare<TFormFilterMosaic>, TranslateFilterMosaic, FilterMosaicCaptions},
      {"FormFilterMotion", Bare<TFormFilterMotion>, TranslateFilterMotion, FilterMotionCaptions},
      {"FormFilterNoise", Bare<TFormFilterNoise>, TranslateFilterNoise, FilterNoiseCaptions},
      {"FormFilterPoster", Bare<TFormFilterPoster>, TranslateFilterPoster, FilterPosterCaptions},
      {"FormFilterRadial", Bare<TFormFilterRadial>, TranslateFilterRadial, FilterRadialCaptions},
      {"FormFilterRyusen", Bare<TFormFilterRyusen>, TranslateFilterRyusen, FilterRyusenCaptions},
      {"FormFilterTonecurve", Bare<TFormFilterTonecurve>, TranslateFilterTonecurve, FilterTonecurveCaptions},
      {"FormFilterUni", Bare<TFormFilterUni>, TranslateFilterUni, FilterUniCaptions},
  };
  return dialogs;
}

// Kana: Japanese for certain. Chinese rows share many ideographs with the design
// texts ("密度", "色相"), so the Chinese check is the row's own text and no kana.
bool HasKana(const QString& text) {
  // The range U+3040 to U+30FF covers the hiragana and katakana blocks.
  for (QChar c : text)
    if (c.unicode() >= 0x3040 && c.unicode() <= 0x30FF) return true;
  return false;
}
// Anything from U+2E80 up counts, which takes in every CJK block and everything beyond.
bool HasCjk(const QString& text) {
  for (QChar c : text)
    if (c.unicode() >= 0x2E80) return true;
  return false;
}
// In English any CJK character gives Japanese away. In Chinese only kana does, as the ideographs
// are shared.
bool ShowsJapanese(const QString& text, int locale) {
  return locale == kLocaleEnglish ? HasCjk(text) : HasKana(text);
}

// Every text a user reads on the dialog's title, buttons, check boxes and lists.
std::vector<QString> VisibleTexts(QWidget* window) {
  // The title comes first, then buttons, then every item of every list. Two calls on the same
  // window can be compared as vectors only because this order stays fixed.
  std::vector<QString> texts{window->windowTitle()};
  for (QAbstractButton* b : window->findChildren<QAbstractButton*>()) texts.push_back(b->text());
  for (QComboBox* c : window->findChildren<QComboBox*>())
    for (int i = 0; i < c->count(); ++i) texts.push_back(c->itemText(i));
  return texts;
}

class FilterDialogLanguagesTest : public CPaletteWindowTest {
 protected:
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    // The locale is global, so it is saved here and restored in TearDown.
    saved_ = SLocale();
    // Entries left over from earlier code are drained so each later check starts from an empty
    // list.
    TakeMissingCaptionComponents();
  }
  void TearDown() override {
    SetSLocale(saved_);
    CPaletteWindowTest::TearDown();
  }
  int saved_ = 0;
};

TEST_F(FilterDialogLanguagesTest, TranslatedDialogsShowTheirRowsAndNoJapanese) {
  for (const TFilterDialogOf& d : FilterDialogs()) {
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SCOPED_TRACE(std::string(d.instance) + (locale == kLocaleEnglish ? " in English" : " in Chinese"));
      // Each locale gets a fresh window made at Japanese, so translating from Japanese is what is
      // tested, never translating twice.
      SetSLocale(kLocaleJapanese);
      std::unique_ptr<QWidget> window = d.make();
      // Creating the form registers it under its instance name. That is how the argument-free
      // translate function reaches this window.
      ASSERT_EQ(TranslatedWindow(d.instance), window.get());
      // Made at Japanese, the dialog shows Japanese on its title at least.
      EXPECT_TRUE(HasKana(window->windowTitle()) || HasCjk(window->windowTitle()));
      SetSLocale(locale);
      // Translation must name no component that the dialog lacks.
      d.translate();
      EXPECT_TRUE(TakeMissingCaptionComponents().empty());
      const TCaptionTable table = d.rows();
      for (size_t i = 0; i < table.count; ++i) {
        const TCaptionRow& row = table.rows[i];
        QString shown;
        // Each row must resolve to a component on the window, and that component must show the
        // locale's text from the table.
        ASSERT_TRUE(CaptionRowText(window.get(), row, &shown)) << row.component;
        EXPECT_EQ(shown, QString::fromUtf16(locale == kLocaleEnglish ? row.english : row.chinese))
            << row.component;
        EXPECT_FALSE(ShowsJapanese(shown, locale)) << row.component << ": " << shown.toStdString();
      }
      // The dialog is also checked as a whole, including texts that are in no row.
      for (const QString& text : VisibleTexts(window.get()))
        EXPECT_FALSE(ShowsJapanese(text, locale)) << text.toStdString();
      // The OK button keeps the caption of its kind.
      auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("BitBtnOk"));
      ASSERT_NE(ok, nullptr);
      EXPECT_EQ(ok->text(), QStringLiteral("OK"));
    }
  }
}

TEST_F(FilterDialogLanguagesTest, AtJapaneseTheTranslatorsChangeNothing) {
  // At Japanese each translator must leave every visible text and its order as designed, and
  // report nothing missing.
  SetSLocale(kLocaleJapanese);
  for (const TFilterDialogOf& d : FilterDialogs()) {
    std::unique_ptr<QWidget> window = d.make();
    const std::vector<QString> design = VisibleTexts(window.get());
    d.translate();
    EXPECT_EQ(VisibleTexts(window.get()), design) << d.instance;
    EXPECT_TRUE(TakeMissingCaptionComponents().empty()) << d.instance;
  }
}

// The lists a translator fills: in the language of the run, with the item the user
// had chosen still chosen and no change signalled to the dialog.
TEST_F(FilterDialogLanguagesTest, ListsFollowTheLanguage) {
  struct TListCase {
    const char* instance;
    const char* list;
    int chosen;
    int after;  // a list rebuilt item by item selects its first item again
    std::vector<const char16_t*> english;
    std::vector<const char16_t*> chinese;
  };
  // Balance and Level keep the chosen item; Noise and Ryusen fall back from item 1 to item 0.
  // Mosaic starts on item 0, so it shows no change either way.
  const TListCase cases[] = {
      {"FormFilterBalance", "ComboBoxType", 2, 2, {u"Mix", u"Add", u"Sub"}, {u"混合", u"添加", u"减去"}},
      {"FormFilterNoise", "ComboBox", 1, 0, {u"RGB", u"Grayscale"}, {u"RGB", u"灰度"}},
      {"FormFilterRyusen", "ComboBoxType", 1, 0, {u"Default", u"Line"}, {u"默认设置", u"网屏线设置"}},
      {"FormFilterMosaic",
       "ComboBoxType",
       0,
       0,
       {u"Prioritize Selected Area", u"Keep the Square"},
       {u"选区优先", u"保持正方形"}},
      {"FormFilterLevel", "ComboBoxHist", 1, 1, {u"Default", u"RGB"}, {u"标准", u"RGB"}},
  };
  for (const TListCase& c : cases) {
    const TFilterDialogOf* dialog = nullptr;
    // Looks the dialog up by name; the assertion stops the case if the name is absent.
    for (const TFilterDialogOf& d : FilterDialogs())
      if (std::string(d.instance) == c.instance) dialog = &d;
    ASSERT_NE(dialog, nullptr);
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SCOPED_TRACE(std::string(c.instance) + " at " + std::to_string(locale));
      SetSLocale(kLocaleJapanese);
      std::unique_ptr<QWidget> window = dialog->make();
      auto* list = window->findChild<QComboBox*>(QString::fromLatin1(c.list));
      ASSERT_NE(list, nullptr);
      // The choice is made before the signal is connected, so only changes made by the translator
      // are counted.
      list->setCurrentIndex(c.chosen);
      int changes = 0;
      QObject::connect(list, &QComboBox::currentIndexChanged, [&changes] { ++changes; });
      SetSLocale(locale);
      dialog->translate();
      const std::vector<const char16_t*>& want = locale == kLocaleEnglish ? c.english : c.chinese;
      ASSERT_EQ(list->count(), static_cast<int>(want.size()));
      for (int i = 0; i < list->count(); ++i) EXPECT_EQ(list->itemText(i), QString::fromUtf16(want[i]));
      EXPECT_EQ(list->currentIndex(), c.after);
      // Exactly one change signal is sent when the chosen item moves, and none when it stays.
      EXPECT_EQ(changes, c.after == c.chosen ? 0 : 1);
    }
  }
}

}  // namespace
}  // namespace sarn::test
