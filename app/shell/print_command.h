#pragma once
// The File menu's print commands: printing the active canvas window's document
// through the print dialog, and the page set-up of the shared printer.

namespace sarn {

class TMainForm;

// The print command on the active canvas window: the print dialog, then the page.
void PrintDocument(TMainForm& form);
// Page set-up of the shared printer.
void PrinterSettings(TMainForm& form);

}  // namespace sarn
