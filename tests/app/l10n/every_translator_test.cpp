// Every caption translator against its window, over the translator table, so that
// each window is checked as soon as it exists and registers; the tables of windows
// not made yet are checked on their own.

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translation_pass.h"
#include "app/l10n/translate/translator_table.h"
#include "app/shell/palettes.h"
#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

using TRows = std::vector<std::pair<QWidget*, TCaptionTable>>;

// The tables a translator hands over, in a dry run at English.
TRows RowsOf(const TTranslatorEntry& entry) {
  TRows rows;
  SetSLocale(kLocaleEnglish);
  SetCaptionRowsObserver([&rows](QWidget* scope, TCaptionTable table) { rows.emplace_back(scope, table); }, true);
  entry.translate();
  SetCaptionRowsObserver(nullptr, false);
  return rows;
}

std::u16string TextOf(const TCaptionRow& row, int locale) {
  const char16_t* text = locale == kLocaleChinese ? row.chinese : row.english;
  return text ? text : u"";
}

int Lines(const char16_t* text) {
  int n = 1;
  for (const char16_t* p = text; p && *p; ++p) n += *p == u'\n';
  return n;
}

// The main window and the palettes of a run, made at Japanese, the design language.
class EveryTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    SetSLocale(kLocaleJapanese);
    form = std::make_unique<TMainForm>();
    SetSLocale(kLocaleJapanese);
    host = std::make_unique<CShellPaletteHost>(form.get());
    palettes = std::make_unique<CPalettes>(host.get(), form.get());
    form->SetPalettes(palettes.get());
    QApplication::processEvents();
    TakeMissingCaptionComponents();
  }
  void TearDown() override {
    form->SetPalettes(nullptr);
    palettes.reset();
    host.reset();
    form->close();
    form.reset();
    SetSLocale(kLocaleEnglish);
  }
  std::unique_ptr<TMainForm> form;
  std::unique_ptr<CShellPaletteHost> host;
  std::unique_ptr<CPalettes> palettes;
};

TEST_F(EveryTranslatorTest, EveryComponentIsFoundAndJapaneseShowsNoEnglishText) {
  int windows = 0;
  for (size_t i = 0; i < kTranslatorCount; ++i) {
    const TTranslatorEntry& entry = TranslatorTable()[i];
    QWidget* window = TranslatedWindow(entry.instance);
    if (!window) continue;
    ++windows;
    const TRows rows = RowsOf(entry);
    // At Japanese the design texts show; language-neutral units are the same in
    // every language.
    SetSLocale(kLocaleJapanese);
    for (const auto& [scope, table] : rows) {
      ASSERT_TRUE(scope == window || window->isAncestorOf(scope)) << entry.name << " works on another window";
      for (size_t r = 0; r < table.count; ++r) {
        const TCaptionRow& row = table.rows[r];
        QString shown;
        EXPECT_TRUE(CaptionRowText(scope, row, &shown)) << entry.name << " " << row.component;
        const std::u16string english = TextOf(row, kLocaleEnglish);
        if (english == u"cm" || english == u"mm" || english == u"RGB") continue;
        // A list's removal and selection rows carry no words.
        if (row.prop == TCaptionProp::ItemsRemoved || row.prop == TCaptionProp::ItemSelected) continue;
        // The text dialog's design caption of its anti-aliasing box is English already.
        if (std::string(entry.instance) == "FormObjectText" && english == u"Anti-aliasing") continue;
        EXPECT_NE(shown.toStdU16String(), english) << entry.name << " " << row.component;
      }
    }
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      entry.translate();
      EXPECT_TRUE(TakeMissingCaptionComponents().empty()) << entry.name << " at " << locale;
      for (const auto& [scope, table] : rows) {
        for (size_t r = 0; r < table.count; ++r) {
          // A list rebuilt row by row reads back whole; its own tests check it.
          const TCaptionProp prop = table.rows[r].prop;
          if (prop == TCaptionProp::ItemsRemoved || prop == TCaptionProp::ItemAdded ||
              prop == TCaptionProp::ItemSelected)
            continue;
          QString shown;
          CaptionRowText(scope, table.rows[r], &shown);
          EXPECT_EQ(shown.toStdU16String(), TextOf(table.rows[r], locale))
              << entry.name << " " << table.rows[r].component << " at " << locale;
        }
      }
    }
  }
  // At least the main window and the two palettes.
  EXPECT_GE(windows, 3);
}

TEST_F(EveryTranslatorTest, TheTablesOfEveryTranslatorAreWhole) {
  for (size_t i = 0; i < kTranslatorCount; ++i) {
    const TTranslatorEntry& entry = TranslatorTable()[i];
    QWidget* window = TranslatedWindow(entry.instance);
    // Unregistered for the moment, so that the translator hands its rows over
    // without a window, as it does before its window is made.
    if (window) RegisterTranslatedWindow(entry.instance, nullptr);
    const TRows rows = RowsOf(entry);
    if (window) RegisterTranslatedWindow(entry.instance, window);
    std::set<std::tuple<std::string, int, int>> seen;
    for (const auto& [scope, table] : rows) {
      EXPECT_EQ(scope, nullptr) << entry.name;
      for (size_t r = 0; r < table.count; ++r) {
        const TCaptionRow& row = table.rows[r];
        ASSERT_NE(row.component, nullptr) << entry.name;
        EXPECT_NE(std::string(row.component), "") << entry.name;
        EXPECT_TRUE(seen.emplace(row.component, static_cast<int>(row.prop), row.item).second)
            << entry.name << " sets " << row.component << " twice";
        // A text may be empty, but never missing.
        EXPECT_NE(row.english, nullptr) << entry.name << " " << row.component;
        EXPECT_NE(row.chinese, nullptr) << entry.name << " " << row.component;
        if (row.prop != TCaptionProp::Caption && row.prop != TCaptionProp::Hint) {
          EXPECT_EQ(Lines(row.english), Lines(row.chinese)) << entry.name << " " << row.component;
        }
      }
    }
  }
}

// A palette is translated as it is made, in every language, so that it never
// shows the design texts of another language; its first activation later changes
// nothing and calls its translator no more.
TEST_F(EveryTranslatorTest, ThePalettesAreTranslatedAsTheyAreMadeAndNotAgainAtTheirFirstActivation) {
  struct Case {
    int locale;
    const char16_t* caption;
    const char16_t* blend;
  } cases[] = {
      {kLocaleJapanese, u"レイヤー", u"ブレンド"},
      {kLocaleEnglish, u"Layer", u"Blend"},
      {kLocaleChinese, u"图层", u"混合模式"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    std::vector<std::string> calls;
    SetTranslatorCallObserver([&calls](const char* name) { calls.emplace_back(name); });
    CPalettes run(host.get(), form.get());
    TFormLayer* layer = run.Layer();
    ASSERT_EQ(TranslatedWindow("FormLayer"), layer);
    auto* blend = layer->findChild<QLabel*>(QStringLiteral("LabelMode"));
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TranslateLayer"), 1) << c.locale;
    EXPECT_EQ(layer->windowTitle().toStdU16String(), c.caption);
    EXPECT_EQ(blend->text().toStdU16String(), c.blend);
    layer->show();
    layer->activateWindow();
    QApplication::processEvents();
    ASSERT_TRUE(layer->isActiveWindow());
    form->activateWindow();
    QApplication::processEvents();
    layer->activateWindow();
    QApplication::processEvents();
    SetTranslatorCallObserver(nullptr);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "TranslateLayer"), 1) << c.locale;
    EXPECT_EQ(layer->windowTitle().toStdU16String(), c.caption);
    EXPECT_EQ(blend->text().toStdU16String(), c.blend);
  }
  // The palettes of the fixture register again for the rest of the tests.
  RegisterTranslatedWindow("FormLayer", palettes->Layer());
  RegisterTranslatedWindow("FormToolbar", palettes->Toolbar());
}

}  // namespace
}  // namespace sarn
