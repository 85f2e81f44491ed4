#pragma once
// The small stay-on-top window of long operations: a bar, a one-line text and
// Cancel. It exists for the whole run and is shown and hidden per operation by the
// progress bracket (progress.h).

#include <QDialog>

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

  // The caption and Cancel in the current UI language. The window is made after the
  // language is set at start-up, so the constructor does this once.
  void Translate();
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
  // The window has no close box; Escape must not hide it behind the operation's back.
  void reject() override {}
};

}  // namespace sarn
