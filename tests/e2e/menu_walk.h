#pragma once
// Walking the main window's menus on the real program: an item is found by its place
// among the rows its menu shows (items, submenus and separators, top to bottom), and
// chosen with a click, so that the walk does not depend on which items are enabled
// (the keyboard skips the disabled ones). Then the checks each item of a walk gets:
// nothing left up, the program answers, the page changed or not, and undo.

#include <gtest/gtest.h>

#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <vector>

#include "e2e_driver.h"

namespace sarn::e2e {

// A menu's rows as it shows them, one character a row: 'i' an item, '>' an item
// opening a submenu, '-' a separator. Items hidden at the time are left out.
struct TMenuRows {
  const char* rows;
};

// Where an item is: its row in each menu on the way, from the menu bar's menu down.
struct TMenuLevel {
  TMenuRows menu;
  int row;
};

// The rows of the menus the walks go through, on a page (with a selection) in English.
// File: New, New Project, New via Clipboard | Open, Recent Files >, Recent Folders > |
// Save, Save As, Save As (folder) >, Close | Rasterize >, Export Layers | Print,
// Printer Settings | Pen Tablet > | Settings, Shortcut Settings, Quit.
inline constexpr TMenuRows kFileRows{"iii-i>>-ii>i->i-ii->-iii"};
// Rasterize: New Image, To Clipboard.
inline constexpr TMenuRows kRasterizeRows{"ii"};
// Pen Tablet: Initialize | Mapping -> Normal, Mapping -> Primary Display | Use Mouse
// Coordinate.
inline constexpr TMenuRows kTabletRows{"i-ii-i"};
// Edit: Undo, Redo | Cut, Copy, Copy Merged, Paste | Fill, Fill (Pattern), Clear |
// Crop | Image Size, Canvas Size, Rotate > | Merge Layer, Delete Draft Layer.
inline constexpr TMenuRows kEditRows{"ii-iiii-iii-i-ii>-ii"};
// Rotate: Left, Right, 180 | Flip Horizontally, Flip Vertically.
inline constexpr TMenuRows kRotateRows{"iii-ii"};
// Select: All, Deselect, Invert | Expand, Contract, Gaussian Blur, Minimum Rect |
// From Layer Image, From Layer Image (Add), Select Foreground Color Range |
// Transform, Draw Border | Show Ants, Show Color | Color Settings.
inline constexpr TMenuRows kSelectRows{"iii-iiii-iii-ii-ii-i"};
// Filter: Last Filter | Color >, Blur >, Pixel >, Draw >.
inline constexpr TMenuRows kFilterRows{"i->>>>"};
// Color: Levels, Tonecurve, Channel Amplifier, ARGB Transform | Hue, Balance |
// Monochrome/Brightness, Monochrome/RGB | Posterization.
inline constexpr TMenuRows kFilterColorRows{"iiii-ii-ii-i"};
// Blur: Gaussian, Motion, Radial. Pixel: Mosaic, Noise. Draw: Radial Lines, Parallel
// Lines, Sea Urchin Lines | Cloud, Sand.
inline constexpr TMenuRows kFilterBlurRows{"iii"};
inline constexpr TMenuRows kFilterPixelRows{"ii"};
inline constexpr TMenuRows kFilterDrawRows{"iii-ii"};

// The menu bar's titles, left to right from File; x of each title's middle.
enum class TBarMenu { kFile, kEdit, kSelect, kFilter, kView, kSnap, kColor, kTool, kWindow };
int BarX(TBarMenu menu);

// The topmost menu showing, empty when none is.
QRect TopMenuRect();
// How many menus show (a submenu counts on its own).
int MenusShown();

// The point in the middle of row `row` of a menu showing at `menu` with these rows.
QPoint MenuRowPoint(const QRect& menu, const TMenuRows& rows, int row);
// The height a menu of these rows shows at: what MenuRowPoint takes its rows'
// heights from, so that a menu whose rows were written wrong is found out.
int MenuHeight(const TMenuRows& rows);

// Opens the menu bar's menu, goes down the submenus and clicks the item. False, with
// `why` said, when a menu did not show or showed at another height than its rows
// give (the rows are then wrong for the program's state).
bool ChooseMenuItem(TBarMenu bar, const std::vector<TMenuLevel>& path, QString* why);

// Closes every menu showing (Escape until none is).
void CloseMenus();

// The screen once nothing is left up and the area has settled.
QImage SettledPage(const QRect& area = kCanvasArea);

// Nothing is left over the program's windows (no dialog, progress window or menu)
// and the program answers: empty when so, else what is wrong, naming `item`.
QString LeftUp(const QString& item);

// The screen of `area` shows what `expected` showed, waiting up to `ms` for it.
bool Shows(const QImage& expected, const QRect& area = kCanvasArea, int ms = 15000);

// Waits for a dialog (not the progress window) to show with the keyboard and answers
// it with `keys`, then for it to go. Its title must match `title` (a regular
// expression, matched whole). Empty when so, else what went wrong, naming `item`.
QString AnswerDialog(const QString& title, const QString& item, const QString& keys = QStringLiteral("Return"));

// What an item of a walk is seen to do.
enum class TEffect {
  kPage,    // the page changes; `undos` clicks of the undo button give it back
  kLayers,  // the layer palette's list changes, as may the page; undo as for kPage
  kSame,    // the page and the layer list stay as they were
  kAny,     // not looked at here: the walk's own check says what the item did
};

// One item of a walk: its name as the menus show it ("Edit > Rotate > Flip
// Horizontally"), named in failures and screenshots, where it is, the dialog it
// opens (empty: none) and the keys that answer it, and what it does.
struct TWalkItem {
  QString name;
  TBarMenu bar;
  std::vector<TMenuLevel> path;
  QString dialog;
  TEffect effect = TEffect::kPage;
  int undos = 1;
  QString keys = QStringLiteral("Return");
};

// Where the checks look: the page, and the layer palette's list.
struct TWalkAreas {
  QRect page = kCanvasArea;
  QRect layers;
};
TWalkAreas WalkAreas();

// Uses the item once on a page that shows `base` and checks it: the dialog shows and
// goes, nothing is left up, the program answers, the page or layer list changes or
// not as `effect` says, and the undos give `base` back. Screenshots of the item's
// result (and of a failure) are named from `prefix` and `step`. Empty when all holds,
// else what failed, naming the item.
QString UseItem(const TWalkItem& item, const QImage& base, const QString& prefix, int step);

// The program started in English with a 800 x 800 page made by File > New, a
// second, 32-bit layer over the paper (the active one) with a gradient and strokes of
// ink, and a rectangle selection across them shown by its colour, not its moving
// ants, so that the screen holds still: `base` is the page then. Fails, saying why,
// off an X display or without a home folder too.
testing::AssertionResult StartWalkPage(const CHome& home, CProgram& program, QImage* base);

// Chooses the item (with no dialog) and waits for nothing to be left up: empty when
// so, else what went wrong.
QString Choose(const QString& name, TBarMenu bar, const std::vector<TMenuLevel>& path);

// After a failed item: closes whatever is left up, so that the walk goes on.
void Recover();

// File > Quit, the close question answered "No" (Alt+N): true once the program ended.
bool QuitWithoutSaving(CProgram& program);

// A file name for a screenshot of an item: "<prefix>_<nn>_<item in lower case, words
// joined by _>.png".
QString ItemShotName(const QString& prefix, int step, const QString& item, const QString& suffix = QString());

}  // namespace sarn::e2e
