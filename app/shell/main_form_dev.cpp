// The Help menu's developer entries: the benchmark and test windows and the debug
// log.

#include <QAction>

#include "app/devtools/form_debug_log.h"
#include "app/devtools/form_dev_bench.h"
#include "app/devtools/form_dev_test.h"
#include "app/shell/main_form.h"

namespace sarn {

void TMainForm::ConnectDevTools() {
  // Made once, with the main window, so the log takes lines from the first stroke on
  // and the benchmark window describes the machine as it was at start-up.
  formDebugLog_ = std::make_unique<TFormDebugLog>(this);
  formDevBench_ = std::make_unique<TFormDevBench>(this);
  formDevBench_->activeChild = [this] { return AC(); };
  formDevTest_ = std::make_unique<TFormDevTest>(this);
  QAction* bench = Item(QStringLiteral("HelpDevBenchItem"));
  bench->setEnabled(true);
  connect(bench, &QAction::triggered, this, [this] { ActionHelpDevBenchExecute(); });
  connect(Item(QStringLiteral("HelpDevTestItem")), &QAction::triggered, this,
          [this] { ActionHelpDevTestExecute(); });
  QAction* debug = Item(QStringLiteral("HelpDebugViewItem"));
  debug->setEnabled(true);
  connect(debug, &QAction::triggered, this, [this] { ActionHelpDebugExecute(); });
  FillDevMenu();
}

void TMainForm::FillDevMenu() {
  if (QAction* dev = Item(QStringLiteral("HelpDevItem"))) dev->setEnabled(true);
  // The test window is for builds that want it; the menu never runs it.
  if (QAction* test = Item(QStringLiteral("HelpDevTestItem"))) test->setEnabled(false);
  if (QAction* debug = Item(QStringLiteral("HelpDebugViewItem")))
    debug->setChecked(formDebugLog_ && formDebugLog_->isVisible());
}

void TMainForm::ActionHelpDevBenchExecute() {
  if (formDevBench_) formDevBench_->exec();
}

void TMainForm::ActionHelpDevTestExecute() {
  if (formDevTest_) formDevTest_->exec();
}

void TMainForm::ActionHelpDebugExecute() {
  if (!formDebugLog_) return;
  formDebugLog_->setVisible(!formDebugLog_->isVisible());
  FillDevMenu();
}

}  // namespace sarn
