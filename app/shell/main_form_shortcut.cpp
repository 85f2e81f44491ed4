#include "app/shell/main_form_shortcut.h"

#include <QAction>
#include <QPointer>

#include "app/settings/form_shortcut.h"
#include "app/settings/form_shortcut_input.h"
#include "app/settings/shortcut_catalogue.h"
#include "app/shell/main_form.h"

namespace sarn {

namespace {

QPointer<TFormShortcut> gShortcut;
QPointer<TFormShortcutInput> gShortcutInput;

}  // namespace

TFormShortcutInput* FormShortcutInput() {
  TMainForm* main = MainForm();
  if (!gShortcutInput && main) gShortcutInput = new TFormShortcutInput(&main->TavrikShortcut, main);
  return gShortcutInput;
}

TFormShortcut* FormShortcut() {
  TMainForm* main = MainForm();
  if (!gShortcut && main) gShortcut = new TFormShortcut(&main->TavrikShortcut, FormShortcutInput(), main);
  return gShortcut;
}

void TMainForm::ApplyShortcuts() {
  const auto actionOf = [this](const char* name) {
    QAction* action = Action(name);
    // As the main window's keys work in a program of several windows: from the
    // palettes too, never past a modal dialog. Text fields keep their own keys.
    if (action) action->setShortcutContext(Qt::ApplicationShortcut);
    return action;
  };
  TFormShortcut::Apply(TavrikShortcut, actionOf);
  ShowKeysInPalettes();
}

void TMainForm::ShowKeysInPalettes() {
  for (int i = 0; i < ShortcutCatalogueCount(); ++i) {
    const char* name = ShortcutCatalogue()[i].action;
    if (const QAction* action = Action(name)) Palettes().ShowCommandKey(name, action->shortcut());
  }
}

void TMainForm::ActionFileShortcutExecute() {
  TFormShortcut* form = FormShortcut();
  if (!form) return;
  TavrikShortcut.Backup = TavrikShortcut.Patterns;
  if (form->exec() == QDialog::Accepted) {
    ApplyShortcuts();
  } else {
    // Every change made in the editor goes: the actions still have the old keys.
    TavrikShortcut.Patterns = TavrikShortcut.Backup;
  }
}

}  // namespace sarn
