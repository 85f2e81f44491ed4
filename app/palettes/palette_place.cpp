/*
 * Pure functions that give each palette's default rectangle. Each takes the rectangle of the main
 * window or of a palette placed earlier and returns a new one, so the caller must compute the
 * anchors first. Some palettes have two steps: the *TopWanted function gives a y value, the main
 * window's MaxTop adjusts it, and the result is passed back in as `top`.
 */
#include "app/palettes/palette_place.h"

namespace sarn {

// With main left 0 and width 1000, left = 0 + 1000 - 2 - 230 = 768.
QRect NaviDefaultRect(const QRect& main, int maxTop) {
  const int w = 230;
  return QRect(main.left() + main.width() - 2 - w, maxTop, w, 200);
}

// The left is navi.left - 212, so this rectangle ends exactly where the navigator starts, with no
// gap.
QRect ColorDefaultRect(const QRect& navi) {
  const int w = 212;
  return QRect(navi.left() - w, navi.top(), w, 196);
}

QRect ToolbarDefaultRect(const QRect& color, int width, int height) {
  return QRect(color.left() - 2 - width, color.top(), width, height);
}

QRect LayerDefaultRect(const QRect& main, int top) {
  const int w = 230;
  return QRect(main.left() + main.width() - 2 - w, top, w, 280);
}

// With main top 0, height 800 and a 20 px status bar, the wanted top is 800 - 4 - 280 - 20 = 496.
int LayerDefaultTopWanted(const QRect& main, int statusBarHeight) {
  return main.top() + main.height() - 4 - 280 - statusBarHeight;
}

QRect ObjectDefaultRect(const QRect& layer, int top) { return QRect(layer.left() - 212, top, 212, 225); }

int ObjectDefaultTopWanted(const QRect& main, int statusBarHeight) {
  return main.top() + main.height() - 4 - 225 - statusBarHeight;
}

QRect BrushDefaultRect(const QRect& object) { return QRect(object.left(), object.top() - 220, 212, 220); }

QRect BrushControlDefaultRect(const QRect& brush, int width, int height) {
  return QRect(brush.left(), brush.top() - height, width, height);
}

}  // namespace sarn

namespace sarn {

// With navi top 100 and height 200, the top is 100 + 200 + 30 = 330.
QRect ControlDefaultRect(const QRect& navi, int width, int height) {
  return QRect(navi.left(), navi.top() + navi.height() + kAlignDefaultHeight, width, height);
}

// The left is control.left + control.width - width, so both right edges line up whatever the
// widths.
QRect UndoDefaultRect(const QRect& control, int width, int height) {
  return QRect(control.left() + control.width() - width, control.top() + control.height(), width, height);
}

}  // namespace sarn
