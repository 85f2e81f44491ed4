#pragma once
// The OK and Cancel pair every small dialog ends with (BitBtnOk, BitBtnCancel): OK is
// the default button, pressed by Return; Escape rejects the dialog, as Cancel does.

class QDialog;
class QLayout;
class QPushButton;

namespace sarn {

// Both buttons, wired to accept and reject, for dialogs that place them themselves.
void OkCancelButtons(QDialog* dialog, QPushButton** ok, QPushButton** cancel);
// A row holding both buttons, wired to accept and reject.
QLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel);

}  // namespace sarn
