// Every dialog of a run, opened as the user finds it: Return presses its OK button
// (the dialog closes as a click on OK closes it, and nothing else is pressed), Escape
// its Cancel button (the dialog closes rejected, Cancel's own work done); a dialog
// without a Cancel button closes rejected, as by its close box.

#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/l10n/translate/caption_translator.h"
#include "app/shell/about_box.h"
#include "app/shell/form_progress.h"
#include "tests/app/windows/run_as_main.h"

namespace sarn {
namespace {

using test::CRunAsMain;

// The dialog's OK-kind and Cancel-kind buttons, by the names the windows give them.
QPushButton* OkButtonOf(QDialog* dialog) {
  for (const char* name : {"BitBtnOk", "BitBtn1"})
    if (auto* b = dialog->findChild<QPushButton*>(QString::fromLatin1(name))) return b;
  return nullptr;
}
QPushButton* CancelButtonOf(QDialog* dialog) { return dialog->findChild<QPushButton*>(QStringLiteral("BitBtnCancel")); }

// What a dialog did with a key or a click: which buttons it pressed, whether it is
// still open and with what result it closed.
struct TPressed {
  std::vector<std::string> buttons;
  bool open = true;
  int result = -1;
};

class CDialogUse {
 public:
  explicit CDialogUse(QDialog* dialog) : dialog_(dialog) {
    dialog_->setResult(-1);
    dialog_->show();
    dialog_->activateWindow();
    QApplication::processEvents();
    for (QPushButton* b : dialog_->findChildren<QPushButton*>())
      spies_.emplace(b->objectName().isEmpty() ? b->text().toStdString() : b->objectName().toStdString(),
                     std::make_unique<QSignalSpy>(b, &QPushButton::clicked));
  }
  ~CDialogUse() { dialog_->hide(); }

  // The key pressed where the user's keys go: the dialog's focused control. Return
  // in a text of several lines is its new line, so there it comes from the dialog.
  TPressed Key(Qt::Key key) {
    QWidget* target = QApplication::focusWidget();
    if (!target || target->window() != dialog_ || qobject_cast<QPlainTextEdit*>(target) ||
        qobject_cast<QTextEdit*>(target))
      target = dialog_;
    QTest::keyClick(target, key);
    return Seen();
  }
  TPressed Click(QPushButton* button) {
    button->click();
    return Seen();
  }

 private:
  TPressed Seen() {
    QApplication::processEvents();
    TPressed seen;
    for (auto& [name, spy] : spies_)
      if (!spy->isEmpty()) seen.buttons.push_back(name);
    seen.open = dialog_->isVisible();
    seen.result = dialog_->result();
    return seen;
  }

  QDialog* dialog_;
  std::map<std::string, std::unique_ptr<QSignalSpy>> spies_;
};

std::string Described(const TPressed& p) {
  std::string text = p.open ? "stays open" : "closes with " + std::to_string(p.result);
  text += ", pressing";
  for (const std::string& b : p.buttons) text += " " + b;
  if (p.buttons.empty()) text += " nothing";
  return text;
}

struct TDialogRow {
  const char* name;
  QDialog* dialog;
};

// The run's dialogs, and the about box, which is made for each showing.
std::vector<TDialogRow> DialogsOf(CRunAsMain& run) {
  std::vector<TDialogRow> dialogs;
  for (const test::TWindowRow& row : test::Windows())
    if (auto* d = qobject_cast<QDialog*>(test::WindowOf(run, row))) dialogs.push_back({row.instance, d});
  run.made.emplace_back(new TAboutBox(run.form.get()));
  dialogs.push_back({"AboutBox", static_cast<QDialog*>(run.made.back().get())});
  return dialogs;
}

class DialogKeysTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { test::App(); }
};

TEST_F(DialogKeysTest, ReturnPressesOkInEveryDialog) {
  CRunAsMain run("en_US.UTF-8");
  std::string faults;
  for (const TDialogRow& d : DialogsOf(run)) {
    QPushButton* ok = OkButtonOf(d.dialog);
    if (!ok) continue;
    CDialogUse use(d.dialog);
    // OK pressed, or nothing while it is disabled; the dialog closed accepted, or
    // open where OK keeps it so (a name still missing).
    const bool enabled = ok->isEnabled();
    const TPressed pressed = use.Key(Qt::Key_Return);
    const std::vector<std::string> expected =
        enabled ? std::vector<std::string>{ok->objectName().toStdString()} : std::vector<std::string>{};
    if (pressed.buttons != expected || (!pressed.open && pressed.result != QDialog::Accepted) ||
        (!enabled && !pressed.open))
      faults += std::string("\n  ") + d.name + ": Return " + Described(pressed);
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

TEST_F(DialogKeysTest, EscapePressesCancelInEveryDialog) {
  CRunAsMain run("en_US.UTF-8");
  std::string faults;
  for (const TDialogRow& d : DialogsOf(run)) {
    QPushButton* cancel = CancelButtonOf(d.dialog);
    auto* progress = qobject_cast<TFormProgress*>(d.dialog);
    if (progress) progress->Initialize();
    CDialogUse use(d.dialog);
    const TPressed pressed = use.Key(Qt::Key_Escape);
    // Nothing but Cancel pressed, if anything (a Cancel that only closes the dialog
    // is the same as its closing); closed rejected. The progress window stays until
    // its operation ends, with the operation told to stop, as Cancel tells it.
    const bool others = !pressed.buttons.empty() &&
                        (!cancel || pressed.buttons != std::vector<std::string>{cancel->objectName().toStdString()});
    const bool closed = progress ? pressed.open && progress->state.cancel == 1
                                 : !pressed.open && pressed.result == QDialog::Rejected;
    if (others || !closed) faults += std::string("\n  ") + d.name + ": Escape " + Described(pressed);
  }
  EXPECT_TRUE(faults.empty()) << faults;
}

// Return and Escape are the dialog's even where the capture dialog takes every other
// key: with a free key captured, Return confirms it; Escape drops it.
TEST_F(DialogKeysTest, TheKeyCaptureDialogLeavesReturnAndEscapeToItsButtons) {
  CRunAsMain run("en_US.UTF-8");
  auto* input = qobject_cast<QDialog*>(TranslatedWindow("FormShortcutInput"));
  ASSERT_TRUE(input);
  for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
    CDialogUse use(input);
    use.Key(Qt::Key_F5);
    const TPressed pressed = use.Key(key);
    EXPECT_FALSE(pressed.open) << key;
    EXPECT_EQ(pressed.result, key == Qt::Key_Return ? QDialog::Accepted : QDialog::Rejected) << key;
  }
}

}  // namespace
}  // namespace sarn
