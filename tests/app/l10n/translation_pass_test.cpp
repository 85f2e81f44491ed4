/*
 * Tests the translation pass that TavrikMenuTranslate runs: every translator marked inPass is
 * called once, in TranslatorTable order. The fixture records the calls through the translator call
 * observer. A window registered with RegisterTranslatedWindow after the pass is translated at
 * once, once per widget instance. Registering a new MainForm starts a new run. TMainForm runs the
 * pass at its first FormActivate unless the locale is Japanese. A nested activation raised by a
 * message box during the command-line opening neither repeats the pass nor opens the file again.
 */
#include "app/l10n/translate/translation_pass.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QWidget>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translator_table.h"
#include "app/shell/main_form.h"
#include "engine/util/manga_string.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class TranslationPassTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // The observer receives each translator's name as it is called, and the capture of this fills
    // the fixture's calls vector.
    SetTranslatorCallObserver([this](const char* name) { calls.emplace_back(name); });
  }
  void TearDown() override {
    // The observer is dropped so calls made after this fixture is gone have nowhere to go, and the
    // locale returns to English.
    SetTranslatorCallObserver(nullptr);
    SetSLocale(kLocaleEnglish);
  }
  std::vector<std::string> calls;
};

TEST_F(TranslationPassTest, CallsTheSixtyThreeTranslatorsInOrderEachOnce) {
  QWidget main;
  // The pass needs a registered main window, and registering a new one also clears
  // TranslationPassRan, as a later test shows.
  RegisterTranslatedWindow("MainForm", &main);
  EXPECT_FALSE(TranslationPassRan());
  TavrikMenuTranslate();
  EXPECT_TRUE(TranslationPassRan());
  // ASSERT stops the test on a wrong count, so the indexed checks below never read past the
  // vector.
  ASSERT_EQ(calls.size(), 63u);
  EXPECT_EQ(calls.front(), "TranslateMainMenu");
  EXPECT_EQ(calls[1], "TranslateBgColor");
  EXPECT_EQ(calls[37], "TranslateRasterizeOption");
  EXPECT_EQ(calls[47], "TranslateZoom");
  EXPECT_EQ(calls[48], "TranslateFilterARGB");
  EXPECT_EQ(calls.back(), "TranslateFilterUni");
  // Each position must match the table, and the inner loop fails on any repeated name: 63 names
  // give 63*62/2 = 1953 comparisons.
  for (size_t i = 0; i < calls.size(); ++i) {
    EXPECT_EQ(calls[i], TranslatorTable()[i].name);
    for (size_t j = 0; j < i; ++j) EXPECT_NE(calls[i], calls[j]);
  }
  // The ten palettes translate themselves and are not in the pass.
  for (const char* palette : {"TranslateColor", "TranslatePalette", "TranslateTool", "TranslateNavi",
                              "TranslateControl", "TranslateBrush", "TranslateBrushControl", "TranslateLayer",
                              "TranslateObject", "TranslateProject"}) {
    // A palette translator must be absent from the calls, yet present in the table with inPass
    // false.
    EXPECT_EQ(std::count(calls.begin(), calls.end(), palette), 0) << palette;
    const TTranslatorEntry* end = TranslatorTable() + kTranslatorCount;
    const TTranslatorEntry* entry = std::find_if(TranslatorTable(), end, [palette](const TTranslatorEntry& e) {
      return std::string(e.name) == palette;
    });
    ASSERT_NE(entry, end) << palette;
    EXPECT_FALSE(entry->inPass) << palette;
  }
  RegisterTranslatedWindow("MainForm", nullptr);
}

TEST_F(TranslationPassTest, AWindowMadeAfterThePassIsTranslatedWhenItRegistersOncePerInstance) {
  QWidget main;
  RegisterTranslatedWindow("MainForm", &main);
  {
    // Before the pass, registering translates nothing.
    QWidget early;
    RegisterTranslatedWindow("FormZoom", &early);
    EXPECT_TRUE(calls.empty());
  }
  TavrikMenuTranslate();
  // The pass's own calls are cleared, so only calls caused by registering are counted from here
  // on.
  calls.clear();
  auto zoom = std::make_unique<QWidget>();
  RegisterTranslatedWindow("FormZoom", zoom.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"TranslateZoom"}));
  // Registering the same pointer again adds no call, and the count stays at 1.
  RegisterTranslatedWindow("FormZoom", zoom.get());
  EXPECT_EQ(calls.size(), 1u);
  // Another instance is another window.
  zoom = std::make_unique<QWidget>();
  RegisterTranslatedWindow("FormZoom", zoom.get());
  EXPECT_EQ(calls, (std::vector<std::string>{"TranslateZoom", "TranslateZoom"}));
  // A window without a translator only registers.
  QWidget other;
  RegisterTranslatedWindow("FormNoTranslator", &other);
  EXPECT_EQ(calls.size(), 2u);
  // A window that existed at the pass is not translated again when it registers anew.
  calls.clear();
  RegisterTranslatedWindow("FormZoom", zoom.get());
  QWidget newMain;
  // A new MainForm starts a new run, so the pass below calls all 63 translators again.
  RegisterTranslatedWindow("MainForm", &newMain);
  QWidget dither;
  RegisterTranslatedWindow("FormDither", &dither);
  TavrikMenuTranslate();
  EXPECT_EQ(calls.size(), 63u);
  // dither was registered before this pass and was covered by it, so registering it again keeps
  // the count at 63.
  RegisterTranslatedWindow("FormDither", &dither);
  EXPECT_EQ(calls.size(), 63u);
  // A new main window starts a new run.
  QWidget newerMain;
  RegisterTranslatedWindow("MainForm", &newerMain);
  // Registering another main window clears the flag without running anything.
  EXPECT_FALSE(TranslationPassRan());
  RegisterTranslatedWindow("FormDither", nullptr);
  RegisterTranslatedWindow("FormZoom", nullptr);
  RegisterTranslatedWindow("FormNoTranslator", nullptr);
  RegisterTranslatedWindow("MainForm", nullptr);
}

TEST_F(TranslationPassTest, TheMainWindowRunsThePassAtItsFirstActivationUnlessJapanese) {
  struct Case {
    int locale;
    size_t calls;
  } cases[] = {{kLocaleJapanese, 0}, {kLocaleEnglish, 63}, {kLocaleChinese, 63}};
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    TMainForm form;
    // The locale is set again after construction, so FormActivate sees the case's locale whatever
    // the constructor left.
    SetSLocale(c.locale);
    calls.clear();
    // Constructing TMainForm registers it as MainForm.
    EXPECT_EQ(TranslatedWindow("MainForm"), &form);
    form.FormActivate();
    // The second activation must add nothing, because the pass runs only at the first one.
    form.FormActivate();
    EXPECT_EQ(calls.size(), c.calls) << c.locale;
    EXPECT_EQ(TranslationPassRan(), c.calls > 0);
    form.close();
  }
}

// Answers every message box after letting the main window be activated again, as a
// real message box does when it closes.
class CReactivatingDialogs final : public IDialogServices {
 public:
  explicit CReactivatingDialogs(TMainForm* form) : form_(form) {}
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    // This re-enters FormActivate while the opening is still inside its message box, which is the
    // nested case under test.
    form_->FormActivate();
    return kIdOk;
  }
  // Colour and folder dialogs are refused, since this test only needs message boxes.
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  std::vector<std::u16string> texts;

 private:
  TMainForm* form_;
};

TEST_F(TranslationPassTest, AnActivationDuringTheCommandLineOpeningNeitherTranslatesNorOpensAgain) {
  // A file that exists and fails to read: the opening shows a message box.
  const QString damaged = test::ConfigHome() + QStringLiteral("/damaged.png");
  QFile file(damaged);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  // An 8-byte header plus 200 filler bytes makes a file that exists but cannot be read as an
  // image.
  file.write(QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(200, 'x'));
  file.close();
  SetSLocale(kLocaleEnglish);
  TMainForm form;
  SetSLocale(kLocaleEnglish);
  CReactivatingDialogs dialogs(&form);
  SetDialogServices(&dialogs);
  int opens = 0;
  // Counts each time the form asks to open a file.
  QObject::connect(&form, &TMainForm::openRequested, &form, [&opens](const QString&, bool) { ++opens; });
  form.SetCommandLineFile(damaged.toStdU16String());
  calls.clear();
  // One activation: the opening fails, its message box activates the form again, and that nested
  // activation must neither open nor translate.
  form.FormActivate();
  // Dialog services are reset before the checks, so a failing check leaves no pointer to this
  // local object installed.
  SetDialogServices(nullptr);
  EXPECT_EQ(opens, 1);
  EXPECT_EQ(dialogs.texts.size(), 1u);
  EXPECT_EQ(calls.size(), 63u);
  // FirstActivation is cleared once the outer activation finishes.
  EXPECT_FALSE(form.FirstActivation);
  form.close();
  QFile::remove(damaged);
}

}  // namespace
}  // namespace sarn
