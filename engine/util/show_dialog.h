#pragma once
// The one message box of the engine: every question and error reaches the user
// through ShowDialog. The caption defaults to the process-wide dialog title that
// the main window sets once.

#include <string>

#include "platform/view_surface.h"

namespace sarn {

// The icon of a box.
enum TDialogType : int {
  kDialogNone = 0,
  kDialogInformation = 1,
  kDialogWarning = 2,
  kDialogQuestion = 3,
};

// The buttons of a box.
enum TDialogButton : int {
  kDialogOk = 0,
  kDialogOkCancel = 1,
  kDialogYesNo = 2,
  kDialogYesNoCancel = 3,
  kDialogRetryCancel = 4,
};

// The answers of ShowDialog; 0 stands for anything else, a box that could not be
// shown included.
inline constexpr int kDialogResultOther = 0;
inline constexpr int kDialogResultOk = 1;
inline constexpr int kDialogResultCancel = 2;
inline constexpr int kDialogResultYes = 3;
inline constexpr int kDialogResultNo = 4;
inline constexpr int kDialogResultRetry = 5;

void SetDialogTitle(const std::u16string& title);
const std::u16string& DialogTitle();

// A modal box over owner with text; the caption is caption, or the dialog title
// when caption is empty.
int ShowDialog(ViewWindow owner, const std::u16string& caption, const std::u16string& text, TDialogType type,
               TDialogButton buttons);
// The same with the dialog title as the caption.
int ShowDialog(ViewWindow owner, const std::u16string& text, TDialogType type, TDialogButton buttons);

}  // namespace sarn
