#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

#include <new>

#include "app/l10n/translate/translators.h"
#include "app/shell/form_progress.h"
#include "app/shell/progress.h"
#include "app/shell/progress_state.h"
#include "engine/util/manga_string.h"
#include "engine/util/tick.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

CProgressCallbackInfo Percent(double p) {
  CProgressCallbackInfo info;
  info.type = 0;
  info.percent = p;
  return info;
}

CProgressCallbackInfo Step(int cur, int max) {
  CProgressCallbackInfo info;
  info.type = 1;
  info.cur = cur;
  info.max = max;
  return info;
}

class ProgressTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    locale_ = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override { SetSLocale(locale_); }
  int locale_ = 0;
};

TEST_F(ProgressTextTest, TextsAndBarByKind) {
  struct Case {
    CProgressCallbackInfo info;
    uint64_t elapsedMs;
    const char16_t* text;
    int bar;
  };
  CProgressCallbackInfo running;
  running.type = 2;
  running.count = 250;
  CProgressCallbackInfo unknown;
  unknown.type = 7;
  const Case cases[] = {
      // 9000 ms for 42.5 %: 21176 ms in all, 12176 ms left.
      {Percent(42.5), 9000, u"42.50 % (Remaining 12 seconds )", 42},
      {Percent(0.0), 9000, u"", 0},
      {Percent(100.0), 5000, u"100.00 % (Remaining 0 seconds )", 100},
      {Step(3, 10), 5400, u"3/10 : 5 seconds elapsed", 30},
      // A zero maximum counts as 1; the bar gets 500 and clamps it.
      {Step(5, 0), 0, u"5/1 : 0 seconds elapsed", 500},
      {running, 7999, u"7 seconds elapsed", 50},
      {unknown, 1000, u"", 0},
  };
  for (const Case& c : cases) {
    CProgressState state;
    state.Initialize(100000);
    state.Report(c.info, 100000 + c.elapsedMs);
    EXPECT_EQ(state.text, c.text) << "kind " << c.info.type;
    EXPECT_EQ(state.barPosition, c.bar) << "kind " << c.info.type;
  }
}

TEST_F(ProgressTextTest, ALowerPercentageRestartsTheClockAndOverTimeShowsNoTimeLeft) {
  CProgressState state;
  state.Initialize(0);
  state.Report(Percent(90.0), 9000);
  EXPECT_EQ(state.startTick, 0u);
  // A second pass at 10 %: the clock starts again at this report.
  state.Report(Percent(10.0), 20000);
  EXPECT_EQ(state.startTick, 20000u);
  EXPECT_EQ(state.text, u"10.00 % (Remaining 0 seconds )");
  state.Report(Percent(20.0), 21000);
  EXPECT_EQ(state.text, u"20.00 % (Remaining 4 seconds )");
  // Above 100 % the estimate is below the time spent: nothing left, never negative.
  state.Report(Percent(150.0), 31000);
  EXPECT_EQ(state.text, u"150.00 % (Remaining 0 seconds )");
  // The last percentage survives the next operation's start.
  state.Initialize(40000);
  EXPECT_EQ(state.lastPercent, 150.0);
  EXPECT_EQ(state.cancel, 0);
}

class ProgressWindowTest : public ProgressTextTest {
 protected:
  void SetUp() override {
    ProgressTextTest::SetUp();
    test::App();
    form_ = std::make_unique<TFormProgress>();
    SetProgressForm(form_.get());
  }
  void TearDown() override {
    AfterProgress();
    SetProgressForm(nullptr);
    form_.reset();
    ProgressTextTest::TearDown();
  }
  std::unique_ptr<TFormProgress> form_;
};

TEST_F(ProgressWindowTest, CancellableWorkStaysHiddenForASecondThenShows) {
  BeforeProgress(true);
  EXPECT_TRUE(form_->BitBtnCancel->isEnabled());
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(SimProgress(Percent(50.0)));
  EXPECT_FALSE(form_->isVisible());
  EXPECT_FALSE(ProgressVisible());
  // Exactly one second does not count yet; more does.
  form_->state.startTick = NTick() - 1000;
  uint64_t before = NTick();
  EXPECT_TRUE(SimProgress(Percent(50.0)));
  if (NTick() == before) {
    EXPECT_FALSE(form_->isVisible());
  }
  form_->state.startTick = NTick() - 1500;
  EXPECT_TRUE(SimProgress(Step(3, 10)));
  EXPECT_TRUE(form_->isVisible());
  EXPECT_EQ(form_->StatusBar->text(), QStringLiteral("3/10 : 1 seconds elapsed"));
  EXPECT_EQ(form_->ProgressBar->value(), 30);
  AfterProgress();
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(ProgressWindowTest, WorkThatCannotBeCancelledShowsAtOnceWithCancelDisabled) {
  BeforeProgress(false);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->BitBtnCancel->isEnabled());
  EXPECT_TRUE(SimProgress(Percent(0.0)));
  EXPECT_EQ(form_->StatusBar->text(), QString());
  EXPECT_EQ(form_->ProgressBar->value(), 0);
  AfterProgress();
  EXPECT_FALSE(form_->isVisible());
}

TEST_F(ProgressWindowTest, CancelMakesEveryLaterReportOfTheOperationReturnFalse) {
  BeforeProgress(true);
  form_->state.startTick = NTick() - 2000;
  EXPECT_TRUE(SimProgress(Percent(10.0)));
  ASSERT_TRUE(form_->isVisible());
  form_->BitBtnCancel->click();
  const QString shown = form_->StatusBar->text();
  EXPECT_FALSE(SimProgress(Percent(60.0)));
  EXPECT_FALSE(SimProgress(Step(1, 2)));
  EXPECT_EQ(form_->StatusBar->text(), shown);
  AfterProgress();
  // The next operation starts afresh.
  BeforeProgress(true);
  EXPECT_TRUE(SimProgress(Percent(5.0)));
}

TEST_F(ProgressWindowTest, DisablingCancelMidwayAndTheEngineLink) {
  BeforeProgress(true);
  form_->state.startTick = NTick() - 2000;
  SimProgress(Percent(10.0));
  DisableCancelProgress();
  EXPECT_FALSE(form_->BitBtnCancel->isEnabled());
  AfterProgress();

  CShellProgressLink link;
  link.Install();
  EXPECT_EQ(&ProgressLink(), &link);
  EXPECT_EQ(ProgressLink().MangaCallback(), &SimProgress);
  ProgressLink().BeforeProgress(false);
  EXPECT_TRUE(form_->isVisible());
  ProgressLink().AfterProgress();
  EXPECT_FALSE(form_->isVisible());
}

// A report from work that nobody bracketed would put up a window that no end hides:
// it shows nothing, however old the last operation's clock is.
TEST_F(ProgressWindowTest, AReportWithNoBracketOpenShowsNothing) {
  form_->state.startTick = 0;
  EXPECT_TRUE(SimProgress(Percent(82.2)));
  EXPECT_TRUE(SimProgress(Step(3, 10)));
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ProgressDepth(), 0);
  // After an operation has ended, too.
  BeforeProgress(false);
  AfterProgress();
  form_->state.startTick = NTick() - 5000;
  EXPECT_TRUE(SimProgress(Percent(10.0)));
  EXPECT_FALSE(form_->isVisible());
}

// Work inside an operation joins it: the inner end leaves the outer's window up, the
// outer end takes it down; a part that cannot be cancelled takes Cancel away.
TEST_F(ProgressWindowTest, NestedBracketsBelongToTheOutermost) {
  BeforeProgress(false);
  BeforeProgress(true);
  EXPECT_EQ(ProgressDepth(), 2);
  EXPECT_TRUE(form_->isVisible());
  AfterProgress();
  EXPECT_TRUE(form_->isVisible());
  AfterProgress();
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ProgressDepth(), 0);

  BeforeProgress(true);
  EXPECT_FALSE(form_->isVisible());
  EXPECT_TRUE(form_->BitBtnCancel->isEnabled());
  BeforeProgress(false);
  EXPECT_TRUE(form_->isVisible());
  EXPECT_FALSE(form_->BitBtnCancel->isEnabled());
  AfterProgress();
  EXPECT_TRUE(form_->isVisible());
  EXPECT_TRUE(SimProgress(Percent(50.0)));
  AfterProgress();
  EXPECT_FALSE(form_->isVisible());
  // An end too many does no harm.
  AfterProgress();
  EXPECT_EQ(ProgressDepth(), 0);
}

// The engine's bracket object through the shell's link: the window goes when the
// work leaves by an exception.
TEST_F(ProgressWindowTest, TheBracketObjectHidesTheWindowWhenWorkThrows) {
  CShellProgressLink link;
  link.Install();
  try {
    CProgressBracket bracket(false);
    EXPECT_EQ(bracket.Callback(), &SimProgress);
    EXPECT_TRUE(form_->isVisible());
    throw std::bad_alloc();
  } catch (const std::bad_alloc&) {
  }
  EXPECT_FALSE(form_->isVisible());
  EXPECT_EQ(ProgressDepth(), 0);
}

// The design texts are Japanese; the translation pass gives the others.
TEST_F(ProgressTextTest, TheWindowSpeaksTheLanguageOfTheRun) {
  test::App();
  struct Case {
    int locale;
    const char16_t* caption;
    const char16_t* cancel;
  };
  const Case cases[] = {
      {kLocaleJapanese, u"処理中です...", u"中断"},
      {kLocaleEnglish, u"Processing...", u"Cancel"},
      {kLocaleChinese, u"正在处理...", u"中断"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    TFormProgress form;
    TranslateProgress();
    EXPECT_EQ(form.windowTitle().toStdU16String(), c.caption) << c.locale;
    EXPECT_EQ(form.BitBtnCancel->text().toStdU16String(), c.cancel) << c.locale;
  }
  SetSLocale(kLocaleJapanese);
}

}  // namespace
}  // namespace sarn
