#pragma once
// Sizes a control placed by hand for the longest of its captions in the three
// languages, so that a window is laid out alike in every language and no caption is
// cut or runs into its neighbour.

#include <QStringList>

#include <initializer_list>

#include "app/l10n/caption_rows.h"

class QWidget;

namespace sarn {

// The control's own (design) text and the English and Chinese captions the table
// gives it, found by its object name.
QStringList CaptionsInEveryLanguage(QWidget* control, TCaptionTable table);

// The widest size hint the control (a label, check box, radio button, button or
// group box) takes with any of the texts; its own text is kept.
int LongestCaptionWidth(QWidget* control, const QStringList& texts);

// Controls side by side from x, each as wide as the longest of its texts and `gap`
// apart, at their hinted height; answers the right edge of the last one.
struct TCaptionedControl {
  QWidget* control;
  QStringList texts;
};
int PlaceSideBySide(std::initializer_list<TCaptionedControl> controls, int x, int y, int gap);

}  // namespace sarn
