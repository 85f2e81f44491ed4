#pragma once
// The shell's small dialogs, made once on first use and hidden between uses (owned
// by the main window, so they go with it), and the one place that shows them
// modally (a test or a scripted run answers instead).

#include <QDialog>
#include <QPointer>

#include <functional>

namespace sarn {

class TAboutBox;
class TFormMove;
class TFormMoveItem;
class TFormName;
class TFormTab;

struct TShellDialogs {
  QPointer<TFormName> name;
  QPointer<TFormTab> tab;
  QPointer<TFormMove> move;
  QPointer<TFormMoveItem> moveItem;
  QPointer<TAboutBox> about;
  // Shows a dialog modally; true for OK. Replaced by tests.
  std::function<bool(QDialog& dialog)> run;
};

TShellDialogs& ShellDialogs();
TFormName& FormName();
TFormTab& FormTab();
TFormMove& FormMove();
TFormMoveItem& FormMoveItem();
TAboutBox& AboutBox();
// Shows the dialog through ShellDialogs().run (exec() when none is set).
bool RunDialog(QDialog& dialog);

}  // namespace sarn
