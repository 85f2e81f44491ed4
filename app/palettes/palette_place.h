#pragma once
// The default places of the palettes: each is put relative to the main window or to
// a palette placed before it. A palette that does not exist yet still answers its own
// default place, so that those anchored to it land where they belong.

#include <QRect>

namespace sarn {

// 230 x 200, 2 px inside the main window's right edge, below its menu bar.
QRect NaviDefaultRect(const QRect& main, int maxTop);
// 212 x 196, left of the navigator's default place, at its top.
QRect ColorDefaultRect(const QRect& navi);
// The tool bar's outer width and height: 2 px left of the colour window, at its top.
QRect ToolbarDefaultRect(const QRect& color, int width, int height);
// 230 x 280, 2 px inside the main window's right edge, above its status bar.
// The top is the main window's MaxTop of its bottom less 4, 280 and the status bar.
QRect LayerDefaultRect(const QRect& main, int top);
// The y that MaxTop is asked for the layer palette's top.
int LayerDefaultTopWanted(const QRect& main, int statusBarHeight);
// The object palette: 212 x 225 left of the layer palette's default place, its
// bottom above the main window's status bar (top is MaxTop of that).
QRect ObjectDefaultRect(const QRect& layer, int top);
int ObjectDefaultTopWanted(const QRect& main, int statusBarHeight);
// The brush palette: 212 x 220 directly above the object palette.
QRect BrushDefaultRect(const QRect& object);
// The brush control window: directly above the brush palette, at its left.
QRect BrushControlDefaultRect(const QRect& brush, int width, int height);

}  // namespace sarn

namespace sarn {

// The height the snap palette takes below the navigator (one row of icons and its
// frame), until that palette places itself.
constexpr int kAlignDefaultHeight = 30;
// The tool options window: at the navigator's left, below the snap palette.
QRect ControlDefaultRect(const QRect& navi, int width, int height);
// The undo buttons: right-aligned with the tool options window, directly below it.
QRect UndoDefaultRect(const QRect& control, int width, int height);

}  // namespace sarn
