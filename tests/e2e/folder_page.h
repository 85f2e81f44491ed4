#pragma once
// The page of the scenarios that drag a folder with the move tool: on white paper, a
// folder holding black bars across the page (a 32-bit layer) and grey columns down it
// (an 8-bit layer), made with the engine for the program to open; the ink of both
// layers read back from what the program saved; and where the page shows on the
// screen, with what the canvas shows of it.

#include <gtest/gtest.h>

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cmath>
#include <vector>

#include "e2e_driver.h"

namespace sarn::e2e::folder_page {

// The page, in its own pixels: small enough to show whole in the first canvas window.
constexpr int kW = 400;
constexpr int kH = 300;
// Black bars across the page, grey columns down it.
inline const QRect kBars[] = {{40, 40, 320, 20}, {40, 100, 320, 20}, {40, 160, 320, 20}, {40, 220, 320, 20}};
inline const QRect kColumns[] = {
    {80, 30, 15, 240}, {150, 30, 15, 240}, {220, 30, 15, 240}, {290, 30, 15, 240}};

// English; a selection shown by its tint, not by moving ants, so that the canvas
// settles.
bool WriteSettings(const CHome& home);

// The page as a document: the layers "bars" and "columns" in the layer "folder",
// nothing locked, the folder active.
bool MakePage(const QString& path);

// The page made in `home` and opened by the program, with the settings above, its
// palettes shown and the main window active; *saves a folder for the saves.
void StartOnPage(const CHome& home, CProgram& program, QString* saves);

// Which page pixels hold ink, one layer: a row-major map.
struct TInk {
  std::vector<char> on = std::vector<char>(static_cast<size_t>(kW * kH), 0);
  bool At(int x, int y) const {
    return x >= 0 && y >= 0 && x < kW && y < kH && on[static_cast<size_t>(y * kW + x)];
  }
  void Set(int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) on[static_cast<size_t>(y * kW + x)] = v;
  }
};

// The ink of the page as made, moved by `by`.
TInk BarsDrawn(QPoint by = QPoint());
TInk ColumnsDrawn(QPoint by = QPoint());
int Mismatches(const TInk& a, const TInk& b);

// A page saved by the program, read back: its two layers' ink, which layer is active
// and whether the columns are locked. (A document keeps no selection.)
struct TSaved {
  TInk bars, columns;
  bool folderActive = false;
  bool columnsLocked = false;
};
void ReadSaved(const QString& path, TSaved* out);
// File > Save As a document named `name` in `folder`, read back.
void SaveAndRead(CProgram& program, const QString& folder, const QString& name, TSaved* out);

// Where the page shows on the screen: the white paper inside the canvas area (the
// workspace round it is grey), and its zoom.
struct TPageView {
  QRect rect;
  double zoom = 0.0;
  QPoint At(QPointF p) const {
    return QPoint(static_cast<int>(std::floor(rect.left() + p.x() * zoom)),
                  static_cast<int>(std::floor(rect.top() + p.y() * zoom)));
  }
};
TPageView PageOnScreen(const QImage& shot);
// The page as made shows whole on the screen `opened` (checked inside `area`): *view
// where it shows.
void PageShown(const QImage& opened, const QRect& area, TPageView* view);

// The page pixels, on a grid of every third one clear of the edges of the ink by four
// (where the view's reduction blends them) and shown inside `area`, that the canvas
// shows otherwise than `bars` and `columns` hold: paper, grey (a column, which lies
// over the bars) or black, told apart by red, tinted as unselected or not.
int CanvasMisses(const QImage& shot, const TPageView& view, const TInk& bars, const TInk& columns,
                 const QRect& area);

}  // namespace sarn::e2e::folder_page
