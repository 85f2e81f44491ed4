#pragma once
// The shell's small dialogs, made once on first use and hidden between uses, and the
// one place that shows them modally (a test or a scripted run answers instead).

#include <QDialog>

#include <functional>
#include <memory>

namespace sarn {

class TAboutBox;
class TFormMove;
class TFormMoveItem;
class TFormName;
class TFormTab;

struct TShellDialogs {
  std::unique_ptr<TFormName> name;
  std::unique_ptr<TFormTab> tab;
  std::unique_ptr<TFormMove> move;
  std::unique_ptr<TFormMoveItem> moveItem;
  std::unique_ptr<TAboutBox> about;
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
