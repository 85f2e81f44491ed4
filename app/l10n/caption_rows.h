#pragma once
// One row of a window's caption translation: a control, which of its texts, and
// that text in English and in Chinese. Japanese is the design language of every
// window, so a row never sets it.

#include <cstddef>

namespace sarn {

enum class TCaptionProp {
  // The window title when the component is the window's own instance name
  // ("FormZoom"); otherwise the text of a label, button, check box, radio button,
  // group box, tab page, menu item or submenu.
  Caption,
  // The tool tip.
  Hint,
  // Combo-box or list items, separated by '\n': the list is cleared, refilled and
  // its first item selected again.
  Items,
  // The same, but the item chosen before stays chosen: for a list whose choice is a
  // value of the document rather than a default.
  ItemsKeepingChoice,
  // List-view column captions, separated by '\n'.
  Columns,
  // Status-bar texts, separated by '\n', in panel order.
  Panels,
  // A combo box's list rebuilt row by row: every item removed (texts empty), one
  // item added at position `item` (in order), then the item to select (its number
  // as text).
  ItemsRemoved,
  ItemAdded,
  ItemSelected,
};

struct TCaptionRow {
  const char* component;  // the control's object name
  TCaptionProp prop;
  const char16_t* english;
  const char16_t* chinese;
  int item = 0;  // ItemAdded: the item's position in the rebuilt list
};

struct TCaptionTable {
  const TCaptionRow* rows;
  size_t count;
};

template <size_t N>
constexpr TCaptionTable CaptionTable(const TCaptionRow (&rows)[N]) {
  return {rows, N};
}

}  // namespace sarn
