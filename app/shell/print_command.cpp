/*
 * Print and page set-up commands for the main window, both working on the one shared printer.
 */
#include "app/shell/print_command.h"

#include <QLineEdit>
#include <QComboBox>
#include <QPageSetupDialog>
#include <QPrinter>

#include "app/canvas/mdi_child.h"
#include "app/palettes/up_down.h"
#include "app/project/form_print_out.h"
#include "app/project/form_project.h"
#include "app/project/print_document.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_dialogs.h"

namespace sarn {

void PrintDocument(TMainForm& form) {
  TMDIChild* child = form.AC();
  // With no active canvas window, or one without a document core, the command does nothing.
  if (!child || !child->core) return;
  // The one print dialog of the application, kept by the project window.
  TFormPrintOut* dialog = form.FormProject()->FormPrintOut();
  // If the dialog cannot be set up for this document, nothing is shown or printed.
  if (!dialog->Initialize(child->core.get())) return;
  // Each showing starts at one copy, with the copy controls enabled.
  dialog->UpDownNum->SetPosition(1);
  dialog->UpDownNum->setEnabled(true);
  dialog->EditNum->setEnabled(true);
  if (!RunDialog(*dialog)) return;
  QPrinter* printer = dialog->Printer();
  // The copy count is set on the printer before the target begins the document.
  printer->setCopyCount(dialog->UpDownNum->Position());
  CQPrinterTarget target(printer);
  // The position combo's index is passed straight on: index 1 centres the page, and any other
  // index places it at the printer's offsets.
  PrintDocument_Print(target, *child->core, dialog->printInfo, dialog->ComboBoxPos->currentIndex());
}

// The page set-up edits the shared printer itself, so its changes apply to later print jobs.
// Whether the user accepted the dialog is ignored.
void PrinterSettings(TMainForm& form) {
  QPageSetupDialog dialog(&SharedPrinter(), &form);
  RunDialog(dialog);
}

}  // namespace sarn
