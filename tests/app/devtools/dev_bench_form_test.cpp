/*
 * Tests the text the dev bench window shows. DevBenchSystemLines gives processor count, ppi and an
 * empty line, then four memory lines in MB when a memory status is passed. A fresh form shows
 * these seven lines. ButtonLine replaces them with four timing lines and keeps the last one in
 * ResultLine. The view-timing buttons report "No Active Child" when the active-child getter yields
 * nothing.
 */
#include "app/devtools/form_dev_bench.h"

#include <gtest/gtest.h>

#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>

#include "app/devtools/dev_bench_lines.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

TEST(DevBenchSystemLines, MemoryInMegabytesWhenKnown) {
  // Bytes are shown as whole MB of 2^20 bytes with the remainder dropped. 16·2^30 gives 16384,
  // 3·2^30+123 gives 3072, 2^47 gives 134217728, and 5·2^20+7 gives 5.
  const TMemoryStatus memory{uint64_t(16) << 30, (uint64_t(3) << 30) + 123, uint64_t(1) << 47,
                             (uint64_t(5) << 20) + 7};
  EXPECT_EQ(
      DevBenchSystemLines(6, 96, &memory),
      (std::vector<std::string>{"6 Processor(s)", "96 ppi", "", "TotalPhys: 16384 MB", "AvailPhys: 3072 MB",
                                "TotalVirtual: 134217728 MB", "AvailVirtual: 5 MB"}));
  // With no memory status, the list stops after the empty line.
  EXPECT_EQ(DevBenchSystemLines(1, 120, nullptr),
            (std::vector<std::string>{"1 Processor(s)", "120 ppi", ""}));
}

QStringList MemoLines(const TFormDevBench& form) { return form.Memo->toPlainText().split(QLatin1Char('\n')); }

TEST(DevBenchForm, StartsWithTheMachineAndShowsOneRunAtATime) {
  App();
  TFormDevBench form;
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Dev Bench"));
  const QStringList lines = MemoLines(form);
  // The real machine's values are unknown, so only the shape of each line is checked.
  ASSERT_EQ(lines.size(), 7);
  EXPECT_TRUE(
      QRegularExpression(QStringLiteral("^[1-9][0-9]* Processor\\(s\\)$")).match(lines[0]).hasMatch());
  EXPECT_TRUE(QRegularExpression(QStringLiteral("^[0-9]+ ppi$")).match(lines[1]).hasMatch());
  EXPECT_EQ(lines[2], QString());
  const char* names[] = {"TotalPhys", "AvailPhys", "TotalVirtual", "AvailVirtual"};
  for (int i = 0; i < 4; ++i) {
    const QRegularExpression re(QStringLiteral("^%1: [0-9]+ MB$").arg(QLatin1String(names[i])));
    EXPECT_TRUE(re.match(lines[3 + i]).hasMatch()) << lines[3 + i].toStdString();
  }

  // Each timing may be negative, since the pattern allows a minus sign. ResultLine holds the
  // fourth line exactly.
  form.ButtonLine->click();
  const QStringList after = MemoLines(form);
  ASSERT_EQ(after.size(), 4);
  const char* labels[] = {"Line T", "Line P", "Line T \\(A\\)", "Line P \\(A\\)"};
  for (int i = 0; i < 4; ++i) {
    const QRegularExpression re(QStringLiteral("^%1: -?[0-9]+ ms$").arg(QLatin1String(labels[i])));
    EXPECT_TRUE(re.match(after[i]).hasMatch()) << after[i].toStdString();
  }
  EXPECT_EQ(form.ResultLine, after[3].toStdString());

  // The view buttons time the active canvas window, and say when there is none.
  form.ButtonUV->click();
  EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("No Active Child"));
  // The getter can be replaced, and a getter that returns nullptr gives the same message.
  form.activeChild = [] { return nullptr; };
  form.ButtonUV2->click();
  EXPECT_EQ(form.Memo->toPlainText(), QStringLiteral("No Active Child"));
}

}  // namespace
}  // namespace sarn::test
