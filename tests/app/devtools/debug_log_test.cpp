/*
 * Checks the debug log window against a test clock: g_logNow stands in for the tick source, so
 * every elapsed time is an exact number. While the form exists, DebugLog() returns it. When
 * hidden, it drops pushed lines and label text, but BeginProc still records its start time. When
 * shown, EndProc writes "N [ms]", stroke reports arrive as lines from StrokeDebugLines, and
 * Button1 clears the text but keeps the label.
 */
#include "app/devtools/form_debug_log.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>

#include "app/canvas/child_debug_log.h"
#include "engine/devtools/manga_bench.h"
#include "platform/tick.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

// SetUp sets this to 5000 before the form is built, so the form's creation time is 5000. An
// EndProc with no BeginProc at 5040 then reads 40 ms.
uint64_t g_logNow = 5000;
uint64_t DebugLogTick() { return g_logNow; }

class DebugLogForm : public ::testing::Test {
 protected:
  void SetUp() override {
    App();
    // The tick source is installed before the form is created, because the form reads its creation
    // time from it.
    SetTickSource(DebugLogTick);
    g_logNow = 5000;
    form_ = std::make_unique<TFormDebugLog>();
  }
  // The form is destroyed before the real tick source is restored.
  void TearDown() override {
    form_.reset();
    SetTickSource(nullptr);
  }
  // Splitting an empty string would give one empty item, so an empty memo is returned as an empty
  // list instead.
  QStringList Lines() const {
    const QString text = form_->Memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
  }
  std::unique_ptr<TFormDebugLog> form_;
};

TEST_F(DebugLogForm, IsTheEngineLogWhileItExists) {
  EXPECT_EQ(&DebugLog(), form_.get());
  EXPECT_EQ(form_->windowTitle(), QStringLiteral("Debug Log"));
  EXPECT_EQ(form_->Label1->text(), QStringLiteral("--------"));
  // Once the form is gone, DebugLog() still answers and reports itself not visible.
  form_.reset();
  EXPECT_FALSE(DebugLog().Visible());
}

TEST_F(DebugLogForm, HiddenItKeepsNothingButStillNotesTheStart) {
  g_logNow = 6000;
  form_->BeginProc();
  g_logNow = 6125;
  form_->EndProc();
  form_->PushString(u"dropped");
  form_->UpdateLabel(u"dropped");
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_EQ(form_->Label1->text(), QStringLiteral("--------"));

  form_->show();
  ASSERT_TRUE(form_->Visible());
  // The form was hidden at BeginProc (6000) and shown only now, yet the line reads 125 ms. That is
  // the hidden EndProc's 6125 minus the hidden start.
  form_->EndProc();  // measured from the hidden BeginProc
  form_->PushString(u"draw:draw 3, draw:blt 1");
  form_->UpdateLabel(u"SC: 50 % , 1 [MB] , 2/4 [units]");
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("125 [ms]"), QStringLiteral("draw:draw 3, draw:blt 1")}));
  EXPECT_EQ(form_->Label1->text(), QStringLiteral("SC: 50 % , 1 [MB] , 2/4 [units]"));
}

TEST_F(DebugLogForm, EndWithoutBeginMeasuresFromCreation) {
  form_->show();
  g_logNow = 5040;
  form_->EndProc();
  EXPECT_EQ(Lines(), QStringList{QStringLiteral("40 [ms]")});
}

TEST_F(DebugLogForm, ElapsedLineWrapsAt32Bits) {
  // The difference 0x100000010 − 0xFFFFFFF0 is 0x20, so 32 ms. An end before the start prints as a
  // negative number.
  EXPECT_EQ(TFormDebugLog::ElapsedLine(0xFFFFFFF0ull, 0x100000010ull), u"32 [ms]");
  EXPECT_EQ(TFormDebugLog::ElapsedLine(10, 9), u"-1 [ms]");
}

// The canvas window's report of a stroke, as the shown log holds it.
TEST_F(DebugLogForm, StrokeReportEndsWithAnEmptyLine) {
  form_->show();
  CMangaBench bench;
  bench.totalMs[0] = 12;
  bench.totalMs[10] = 3;
  // With the flag set, the 12 in slot 0 brings a share line and a watercolour line: four lines in
  // all. Slot 10's 3 becomes "draw:draw 3".
  for (const std::u16string& line : StrokeDebugLines(bench, true)) DebugLog().PushString(line);
  const QStringList lines = Lines();
  ASSERT_EQ(lines.size(), 4);  // shares, draw:draw and blt, the watercolour edge, ""
  EXPECT_EQ(lines[1], QStringLiteral("draw:draw 3, draw:blt 0"));
  EXPECT_TRUE(lines[2].startsWith(QStringLiteral("wc:get 0, ")));
  EXPECT_EQ(lines[3], QString());
  form_->Button1->click();
  bench.totalMs[0] = 0;
  // Without the flag, and with slot 0 at 0 after the clear, only the draw:draw/blt line and the
  // closing empty line remain.
  for (const std::u16string& line : StrokeDebugLines(bench, false)) DebugLog().PushString(line);
  EXPECT_EQ(Lines(), (QStringList{QStringLiteral("draw:draw 3, draw:blt 0"), QString()}));
}

TEST_F(DebugLogForm, ClearEmptiesTheLogAndKeepsTheLabel) {
  form_->show();
  form_->PushString(u"a");
  // Pushing an empty string adds a line, which the clear must remove along with "a".
  form_->PushString(u"");
  form_->UpdateLabel(u"kept");
  form_->Button1->click();
  EXPECT_TRUE(Lines().isEmpty());
  EXPECT_EQ(form_->Label1->text(), QStringLiteral("kept"));
}

}  // namespace
}  // namespace sarn::test
