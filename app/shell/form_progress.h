#pragma once
// The small stay-on-top window of long operations: a bar, a one-line text and
// Cancel. It exists for the whole run and is shown and hidden per operation by the
// progress bracket (progress.h).

#include <QDialog>
#include <memory>

#include "app/l10n/translate/registered_window.h"
#include "app/shell/progress_state.h"

class QLabel;
class QProgressBar;
class QPushButton;

namespace sarn {

class TFormProgress : public QDialog {
  Q_OBJECT

 public:
  explicit TFormProgress(QWidget* parent = nullptr);
  ~TFormProgress() override;

  // Start tick := now, Cancel forgotten.
  void Initialize();
  void BitBtnCancelClick();

  // Shows the state's bar and text (the text only when it changed).
  void ShowState();

  QProgressBar* ProgressBar = nullptr;
  QLabel* StatusBar = nullptr;
  QPushButton* BitBtnCancel = nullptr;
  CProgressState state;

 protected:
  // The window has no close box: Escape presses Cancel, while it can be pressed,
  // and never hides the window behind the operation's back.
  void reject() override;

 private:
  std::unique_ptr<CRegisteredWindow> registered_;
};

}  // namespace sarn
