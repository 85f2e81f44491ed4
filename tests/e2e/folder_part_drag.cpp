// A folder's selected part moved by the move tool on the real program, on a real X
// display (run under xvfb-run) with real X input. The page is made here with the
// engine: on white paper, a folder holding black bars (a 32-bit layer) and grey
// columns (an 8-bit layer), the folder active; the program opens it. A rectangle is
// selected across both layers' ink with the rectangle tool (the selection shown by
// its tint alone, the page then settles), and:
//
//   - the move tool drags the folder's part: the canvas shows both layers' parts
//     moved, the selection with them; the page saved as a document and read back
//     here holds both layers with their selected part moved by the drag's whole-pixel
//     offset (the drag on the screen over the view's zoom) and the source left empty;
//     Ctrl+Z gives the page back, on the canvas and in the file;
//   - the same with Ctrl held copies the part: both layers keep their source and get
//     the copy, the selection stays; Ctrl+Z again;
//   - Select > Transform lifts the folder's part, the box is dragged, and the
//     transform panel's Cancel puts it back: the canvas, the navigator and the layer
//     palette show the page whole, as before the transform.
//
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "e2e_driver.h"
#include "folder_page.h"
#include "memory_ceiling.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

using namespace folder_page;

// The rectangle selected (page pixels): it cuts two bars and two columns across.
const QRect kSelection(120, 80, 140, 120);
// The drags, in page pixels (the screen's are these times the view's zoom).
const QPoint kMoveBy(60, 50);
const QPoint kCopyBy(-90, 70);
// The transform box's drag, in screen pixels.
const QPoint kBoxBy(40, -30);

// Tools of the tool bar.
constexpr int kMoveTool = 15;
constexpr int kSelectRectTool = 16;
// Select > Transform.
constexpr int kTransformRow = 13;
// The transform panel's Cancel, at the foot of the first canvas window.
const QPoint kCancelButton(481, 512);
// The canvas the panel leaves uncovered.
const QRect kCanvasAbovePanel(30, 70, 460, 380);

// The ink of `from` with its part inside `selected` moved (cut) or copied by d.
TInk Dragged(const TInk& from, const QRect& selected, QPoint d, bool cut) {
  TInk out = from;
  if (cut)
    for (int y = selected.top(); y <= selected.bottom(); ++y)
      for (int x = selected.left(); x <= selected.right(); ++x) out.Set(x, y, false);
  for (int y = selected.top(); y <= selected.bottom(); ++y)
    for (int x = selected.left(); x <= selected.right(); ++x)
      if (from.At(x, y)) out.Set(x + d.x(), y + d.y(), true);
  return out;
}

std::string Text(const QRect& r) {
  return "(" + std::to_string(r.left()) + ", " + std::to_string(r.top()) + ") " + std::to_string(r.width()) + " x " +
         std::to_string(r.height());
}

// The selection on the canvas, in page pixels: the bounds of the page's pixels the
// tint leaves out (it tints what is not selected).
QRect SelectionShown(const QImage& shot, const TPageView& view) {
  QRect box;
  const QRect area = view.rect & kCanvasAbovePanel;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if (qBlue(shot.pixel(x, y)) - qRed(shot.pixel(x, y)) <= 50) box |= QRect(x, y, 1, 1);
  if (box.isEmpty()) return box;
  const auto page = [&](int sx, int sy) {
    return QPoint(static_cast<int>(std::lround((sx - view.rect.left()) / view.zoom)),
                  static_cast<int>(std::lround((sy - view.rect.top()) / view.zoom)));
  };
  return QRect(page(box.left(), box.top()), page(box.right() + 1, box.bottom() + 1) - QPoint(1, 1));
}

// The navigator's picture of the page, and the layer palette's rows (their thumbnails).
QRect LayerRows() {
  const QRect layer = WindowRect(kLayer);
  return QRect(layer.left(), layer.top() + kLayerListTop, layer.width(), 3 * 40);
}

// The drag of the part by `by` page pixels from the selection's middle, with Ctrl
// held for a copy; the screen once it has settled, the pointer away.
QImage DragPart(const TPageView& view, QPoint by, bool copy, const QString& shot) {
  const QPoint from = view.At(QRectF(kSelection).center());
  const QPoint to = from + QPoint(static_cast<int>(std::lround(by.x() * view.zoom)),
                                  static_cast<int>(std::lround(by.y() * view.zoom)));
  if (copy) Xdo({QStringLiteral("keydown"), QStringLiteral("ctrl")});
  Drag(from, to, 20);
  if (copy) Xdo({QStringLiteral("keyup"), QStringLiteral("ctrl")});
  Sync();
  PointerAway();
  const QImage after = SettledPage();
  Shot(after, shot);
  return after;
}

// Both saved layers hold the selected rectangle's ink moved (or copied) by the
// drag's whole-pixel offset, `expected`, from the page as made. On a failure, the
// offset within 2 of it that comes nearest is told too.
void PartDragged(const TSaved& saved, QPoint expected, bool cut, const char* what) {
  const TInk bars = BarsDrawn(), columns = ColumnsDrawn();
  const auto misses = [&](QPoint d) {
    return Mismatches(saved.bars, Dragged(bars, kSelection, d, cut)) +
           Mismatches(saved.columns, Dragged(columns, kSelection, d, cut));
  };
  const int barsMiss = Mismatches(saved.bars, Dragged(bars, kSelection, expected, cut));
  const int columnsMiss = Mismatches(saved.columns, Dragged(columns, kSelection, expected, cut));
  std::printf("%s by (%d, %d): %d pixels of the bars and %d of the columns not where the drag puts them\n", what,
              expected.x(), expected.y(), barsMiss, columnsMiss);
  if (barsMiss == 0 && columnsMiss == 0) return;
  int best = -1;
  QPoint nearest;
  for (int dy = -2; dy <= 2; ++dy) {
    for (int dx = -2; dx <= 2; ++dx) {
      const int n = misses(expected + QPoint(dx, dy));
      if (best < 0 || n < best) best = n, nearest = expected + QPoint(dx, dy);
    }
  }
  ADD_FAILURE() << what << ": the layers are not the page with the part " << (cut ? "moved" : "copied") << " by ("
                << expected.x() << ", " << expected.y() << "): " << barsMiss << " pixels of the bars (32-bit) and "
                << columnsMiss << " of the columns (8-bit) differ; the page as made differs in "
                << Mismatches(saved.bars, bars) << " and " << Mismatches(saved.columns, columns)
                << "; the nearest offset, (" << nearest.x() << ", " << nearest.y() << "), leaves " << best;
}

void PageAsMade(const TSaved& saved, const char* what) {
  EXPECT_EQ(Mismatches(saved.bars, BarsDrawn()), 0) << what << ": the bars are not as they were";
  EXPECT_EQ(Mismatches(saved.columns, ColumnsDrawn()), 0) << what << ": the columns are not as they were";
}

TEST(FolderPartDragEndToEnd, TheFoldersPartMovesAndCopiesInEveryLayerAndCancelShowsThePageWhole) {
  CHome home;
  CProgram program(home);
  QString folder;
  ASSERT_NO_FATAL_FAILURE(StartOnPage(home, program, &folder));
  ASSERT_TRUE(Up(kNavi)) << "no navigator";
  const QRect tools = WindowRect(kTools);
  ASSERT_FALSE(tools.isEmpty()) << "no tool bar";
  // The folder, the top row of the layer palette, made active by a click.
  const QRect layer = WindowRect(kLayer);
  const QPoint folderRow = LayerRow(layer, 0);
  Click(folderRow.x(), folderRow.y());
  PointerAway();
  const QImage opened = SettledPage();
  Shot(opened, QStringLiteral("folder_drag_1_opened.png"));
  TPageView view;
  ASSERT_NO_FATAL_FAILURE(PageShown(opened, kCanvasAbovePanel, &view));

  // The rectangle, selected with the rectangle tool.
  ASSERT_TRUE(PickTool(ToolButton(tools, kSelectRectTool)));
  Drag(view.At(kSelection.topLeft()), view.At(kSelection.bottomRight() + QPointF(1, 1)), 10);
  PointerAway();
  const QImage selected = SettledPage();
  Shot(selected, QStringLiteral("folder_drag_2_selected.png"));
  const QRect tint = SelectionShown(selected, view);
  ASSERT_EQ(tint, kSelection) << "the rectangle tool did not select the rectangle: the selection shows at "
                              << Text(tint);

  // The move tool drags the folder's part.
  const QPoint moveBy = QPoint(static_cast<int>(std::lround(std::lround(kMoveBy.x() * view.zoom) / view.zoom)),
                               static_cast<int>(std::lround(std::lround(kMoveBy.y() * view.zoom) / view.zoom)));
  ASSERT_TRUE(PickTool(ToolButton(tools, kMoveTool)));
  const QImage moved = DragPart(view, kMoveBy, false, QStringLiteral("folder_drag_3_moved.png"));
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("moved"), &saved));
    EXPECT_TRUE(saved.folderActive) << "the folder is not the active layer";
    PartDragged(saved, moveBy, true, "the folder's part moved");
    const int misses = CanvasMisses(moved, view, saved.bars, saved.columns, kCanvasAbovePanel);
    EXPECT_LE(misses, 4) << "the canvas does not show the layers as saved: " << misses << " points differ";
    const int asBefore = CanvasMisses(moved, view, BarsDrawn(), ColumnsDrawn(), kCanvasAbovePanel);
    EXPECT_GT(asBefore, 100) << "the canvas still shows the page as it was before the drag";
  }
  const QRect tintMoved = SelectionShown(moved, view);
  EXPECT_EQ(tintMoved, kSelection.translated(moveBy))
      << "the selection did not go with the part: it shows at " << Text(tintMoved);

  // Ctrl+Z: the page as it was.
  ActivateBelowCanvas();
  Keys(QStringLiteral("ctrl+z"));
  PointerAway();
  QImage undone = SettledPage();
  Shot(undone, QStringLiteral("folder_drag_4_undone.png"));
  EXPECT_FALSE(Differs(selected, undone, kCanvasArea)) << "Ctrl+Z did not give the page back on the canvas";
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("undone"), &saved));
    PageAsMade(saved, "after Ctrl+Z of the move");
  }

  // Ctrl-drag: a copy of the part.
  const QPoint copyBy = QPoint(static_cast<int>(std::lround(std::lround(kCopyBy.x() * view.zoom) / view.zoom)),
                               static_cast<int>(std::lround(std::lround(kCopyBy.y() * view.zoom) / view.zoom)));
  const QImage copied = DragPart(view, kCopyBy, true, QStringLiteral("folder_drag_5_copied.png"));
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("copied"), &saved));
    PartDragged(saved, copyBy, false, "the folder's part copied");
    const int misses = CanvasMisses(copied, view, saved.bars, saved.columns, kCanvasAbovePanel);
    EXPECT_LE(misses, 4) << "the canvas does not show the layers as saved: " << misses << " points differ";
  }
  const QRect tintCopied = SelectionShown(copied, view);
  EXPECT_EQ(tintCopied, kSelection) << "the selection moved with a copy: it shows at " << Text(tintCopied);
  ActivateBelowCanvas();
  Keys(QStringLiteral("ctrl+z"));
  PointerAway();
  undone = SettledPage();
  Shot(undone, QStringLiteral("folder_drag_6_copy_undone.png"));
  EXPECT_FALSE(Differs(selected, undone, kCanvasArea)) << "Ctrl+Z did not take the copy back";

  // Select > Transform on the folder, the box dragged, then the panel's Cancel: the
  // page whole again on the canvas, in the navigator and in the layer palette.
  ASSERT_TRUE(PickTool(ToolButton(tools, kSelectRectTool)));
  PointerAway();
  const QImage beforeTransform = SettledPage();
  QString why;
  ASSERT_TRUE(ChooseMenuItem(TBarMenu::kSelect, {{kSelectRows, kTransformRow}}, &why)) << why.toStdString();
  const QString up = LeftUp(QStringLiteral("Select > Transform"));
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  Settle(800);
  Shot(Screen(), QStringLiteral("folder_drag_7_transform.png"));
  const QPoint inside = view.At(QRectF(kSelection).center());
  Drag(inside, inside + kBoxBy, 20);
  PointerAway();
  const QImage boxMoved = SettledPage(kCanvasAbovePanel);
  Shot(boxMoved, QStringLiteral("folder_drag_8_box_moved.png"));
  std::printf("while the box is moved the navigator shows %s\n",
              Differs(beforeTransform, boxMoved, NaviPreview()) ? "the layers cut" : "the page whole");
  EXPECT_TRUE(Differs(beforeTransform, boxMoved, kCanvasAbovePanel)) << "the box's drag moved nothing";
  Click(kCancelButton.x(), kCancelButton.y());
  PointerAway();
  const QImage cancelled = SettledPage();
  Shot(cancelled, QStringLiteral("folder_drag_9_cancelled.png"));
  EXPECT_FALSE(Differs(beforeTransform, cancelled, kCanvasArea)) << "Cancel did not give the page back on the canvas";
  EXPECT_FALSE(Differs(beforeTransform, cancelled, NaviPreview()))
      << "after Cancel the navigator does not show the page whole";
  EXPECT_FALSE(Differs(beforeTransform, cancelled, LayerRows()))
      << "after Cancel the layer palette's thumbnails do not show the layers whole";
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("cancelled"), &saved));
    PageAsMade(saved, "after the transform's Cancel");
  }

  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
  EXPECT_TRUE(program.SanitizerReport().isEmpty()) << program.SanitizerReport().toStdString();
}

}  // namespace
}  // namespace sarn::e2e
