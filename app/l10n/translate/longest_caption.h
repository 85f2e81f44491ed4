#pragma once
// Sizes a control placed by hand for the longest of its captions in the three
// languages, so that a window is laid out alike in every language and no caption is
// cut or runs into its neighbour.

#include <QStringList>

#include <initializer_list>
#include <vector>

#include "app/l10n/caption_rows.h"

class QAbstractButton;
class QTabWidget;
class QWidget;

namespace sarn {

// The control's own (design) text and the English and Chinese captions the table
// gives it, found by its object name.
QStringList CaptionsInEveryLanguage(QWidget* control, TCaptionTable table);

// The widest size hint the control (a label, check box, radio button, button or
// group box) takes with any of the texts; its own text is kept.
int LongestCaptionWidth(QWidget* control, const QStringList& texts);

// The least width at which a push or tool button still shows the longest of the texts
// within its frame and margins; narrower than its size hint, which asks room of the
// style's own whatever the text (a push button's least width, a tool button's
// padding).
int LeastButtonWidth(QAbstractButton* button, const QStringList& texts);

// The width the tab widget's row of tabs takes with the captions of its pages in the
// language that makes it widest: the design texts, then the table's English and
// Chinese rows for each page (found by the page's object name).
int LongestTabRowWidth(QTabWidget* tabs, TCaptionTable table);

// Controls side by side from x, each as wide as the longest of its texts and `gap`
// apart, at their hinted height; answers the right edge of the last one.
struct TCaptionedControl {
  QWidget* control;
  QStringList texts;
};
int PlaceSideBySide(std::initializer_list<TCaptionedControl> controls, int x, int y, int gap);

// Controls at the places a design gave them, each as wide as the longest of its texts
// needs at least (its own text when none are given). Controls of one designed left
// edge and width form a column, which grows as a whole so that columns stay aligned;
// the controls right of a grown one in its row move right by as much. Answers how
// much wider the widest row became (0 when every caption fits its design).
struct TDesignedPlace {
  QWidget* control;
  QStringList texts;
  int left, top, width, height;
};
int PlaceGrownForCaptions(const std::vector<TDesignedPlace>& places);

}  // namespace sarn
