/*
 * Gives out the shell's single dialogs, each built lazily, and runs them modally through a hook
 * that can be replaced.
 */
#include "app/shell/shell_dialogs.h"

#include "app/shell/about_box.h"
#include "app/shell/form_move.h"
#include "app/shell/form_move_item.h"
#include "app/shell/form_name.h"
#include "app/shell/form_tab.h"
#include "app/shell/main_form.h"

namespace sarn {

TShellDialogs& ShellDialogs() {
  // A function-local static, so it is created on the first call and shared from then on.
  static TShellDialogs dialogs;
  return dialogs;
}

namespace {

template <typename T>
T& Made(QPointer<T>& slot) {
  // Made when the slot is empty, either at first use or after Qt deleted the dialog. Its parent is
  // the main window.
  if (!slot) slot = new T(MainForm());
  return *slot;
}

}  // namespace

TFormName& FormName() { return Made(ShellDialogs().name); }
TFormTab& FormTab() { return Made(ShellDialogs().tab); }
TFormMove& FormMove() { return Made(ShellDialogs().move); }
TFormMoveItem& FormMoveItem() { return Made(ShellDialogs().moveItem); }
TAboutBox& AboutBox() { return Made(ShellDialogs().about); }

bool RunDialog(QDialog& dialog) {
  // When a run hook is set, it answers instead of exec().
  if (ShellDialogs().run) return ShellDialogs().run(dialog);
  return dialog.exec() == QDialog::Accepted;
}

}  // namespace sarn
