#pragma once
// The road every filter dialog is opened by: the active canvas's work copy is made
// (the canvas shows it from now on), the dialog is prepared and shown modally, OK
// applies the filter and refreshes the palettes, and whatever the answer the work copy
// is dropped and the canvas drawn again from the layer. Previews only ever touch the
// work copy, so Cancel has nothing to restore.

#include <functional>

class QDialog;

namespace sarn {

struct TFilterDialogRoad {
  QDialog* dialog = nullptr;
  // Resets or prepares the controls before the dialog shows (may be empty).
  std::function<void()> prepare;
  // Applies the filter to the active layer (the dialog's Filter()).
  std::function<void()> filter;
  // Runs after the dialog closed, before the work copy goes (may be empty).
  std::function<void()> finish;
};

// Does nothing without an active canvas. True when the dialog was answered with OK.
bool RunFilterDialog(const TFilterDialogRoad& road);

}  // namespace sarn
