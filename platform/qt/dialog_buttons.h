#pragma once
// The OK and Cancel pair every small dialog ends with (BitBtnOk, BitBtnCancel).

class QDialog;
class QLayout;
class QPushButton;

namespace sarn {

// A row holding both buttons, wired to accept and reject.
QLayout* OkCancelRow(QDialog* dialog, QPushButton** ok, QPushButton** cancel);

}  // namespace sarn
