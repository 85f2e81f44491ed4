#pragma once
// What the filter dialogs ask of the main window: the active canvas window, the
// refresh dispatcher and how a dialog is run modally. The shell fills it at start-up;
// tests put their own canvas and answer the dialogs themselves.

#include <QPointer>
#include <QWidget>

#include <functional>

class QDialog;

namespace sarn {

class TMDIChild;

struct TFilterHost {
  // The active canvas window, or none.
  std::function<TMDIChild*()> activeCanvas;
  // TMainForm::FormUpdate with the flag bits.
  std::function<void(int flags)> formUpdate;
  // Shows the dialog modally; true for OK. Unset: QDialog::exec.
  std::function<bool(QDialog* dialog)> runDialog;
  // The window the dialogs are made as children of (none: top-level).
  QPointer<QWidget> parent;
};
TFilterHost& FilterHost();

// The active canvas window with a document, or none.
TMDIChild* FilterCanvas();

// The one dialog of a kind, made on first use as a child of the host's window (and
// made again should that window have taken it along when it closed).
template <class TForm>
TForm* FilterDialog() {
  static QPointer<TForm> form;
  if (!form) form = new TForm(FilterHost().parent);
  return form;
}

}  // namespace sarn
