// A folder dragged whole by the move tool with one of its layers locked, on the real
// program, on a real X display (run under xvfb-run) with real X input. The page is
// made here with the engine: on white paper, a folder holding black bars (a 32-bit
// layer) and grey columns (an 8-bit layer). The program opens it; in the layer
// palette the columns are picked and their Lock ticked, then the folder is picked,
// and with nothing selected:
//
//   - the move tool drags the folder: while the button is held the canvas shows the
//     bars moved and the locked columns where they were; after the release too;
//   - the page saved as a document and read back here holds the bars moved by the
//     drag's whole-pixel offset (the drag on the screen over the view's zoom), the
//     columns as made and still locked;
//   - Ctrl+Z gives the page back, on the canvas and in the file.
//
// The screenshots are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>

#include <cmath>
#include <cstdio>

#include "e2e_driver.h"
#include "folder_page.h"
#include "memory_ceiling.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

using namespace folder_page;

// The drag, in page pixels (the screen's is this times the view's zoom), and where
// it starts.
const QPoint kMoveBy(-31, 27);
const QPointF kFrom(200, 150);

constexpr int kMoveTool = 15;

TEST(LockedFolderDragEndToEnd,
     TheLockedLayerStaysOnTheScreenAndInTheFileTheOtherMovesAndUndoGivesThePageBack) {
  CHome home;
  CProgram program(home);
  QString folder;
  ASSERT_NO_FATAL_FAILURE(StartOnPage(home, program, &folder));
  const QRect tools = WindowRect(kTools);
  ASSERT_FALSE(tools.isEmpty()) << "no tool bar";
  const QRect layer = WindowRect(kLayer);
  ASSERT_FALSE(layer.isEmpty()) << "no layer palette";
  const QImage opened = SettledPage();
  TPageView view;
  ASSERT_NO_FATAL_FAILURE(PageShown(opened, kCanvasArea, &view));

  // The palette's rows from the top: the folder, the columns, the bars. The columns
  // picked, their Lock ticked (the third check box of the palette's top panel), then
  // the folder picked.
  const QPoint columnsRow = LayerRow(layer, 1);
  Click(columnsRow.x(), columnsRow.y());
  const QPoint lock(layer.left() + 216, layer.top() + 20 + 51 + 8);
  Click(lock.x(), lock.y());
  const QPoint folderRow = LayerRow(layer, 0);
  Click(folderRow.x(), folderRow.y());
  PointerAway();
  Settle(800);
  Shot(Screen(), QStringLiteral("locked_folder_1_locked.png"));

  // The drag with the move tool; the screen looked at with the button still held.
  ASSERT_TRUE(PickTool(ToolButton(tools, kMoveTool)));
  const QPoint from = view.At(kFrom);
  const QPoint screenBy(static_cast<int>(std::lround(kMoveBy.x() * view.zoom)),
                        static_cast<int>(std::lround(kMoveBy.y() * view.zoom)));
  const QPoint moveBy(static_cast<int>(std::floor(screenBy.x() / view.zoom + 0.5)),
                      static_cast<int>(std::floor(screenBy.y() / view.zoom + 0.5)));
  Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
       QStringLiteral("mousedown"), QStringLiteral("1")});
  for (int i = 1; i <= 20; ++i) {
    const QPoint at = from + screenBy * i / 20;
    Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
  }
  Sync();
  const QImage held = Settled(kCanvasArea);
  Shot(held, QStringLiteral("locked_folder_2_held.png"));
  Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
  Settle(700);
  PointerAway();
  const QImage moved = SettledPage();
  Shot(moved, QStringLiteral("locked_folder_3_released.png"));

  const TInk barsMoved = BarsDrawn(moveBy);
  std::printf("the drag: (%d, %d) on the screen, (%d, %d) on the page\n", screenBy.x(), screenBy.y(),
              moveBy.x(), moveBy.y());
  const int heldMisses = CanvasMisses(held, view, barsMoved, ColumnsDrawn(), kCanvasArea);
  const int heldAllMoved = CanvasMisses(held, view, barsMoved, ColumnsDrawn(moveBy), kCanvasArea);
  std::printf(
      "while held: %d points differ from the bars moved and the columns in place, %d from both moved\n",
      heldMisses, heldAllMoved);
  EXPECT_LE(heldMisses, 4)
      << "while the button is held the canvas does not show the bars moved and the locked "
         "columns in place";
  EXPECT_GT(heldAllMoved, 100) << "while the button is held the canvas shows the locked columns moving";
  EXPECT_LE(CanvasMisses(moved, view, barsMoved, ColumnsDrawn(), kCanvasArea), 4)
      << "after the release the canvas does not show the bars moved and the locked columns in place";
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("moved"), &saved));
    EXPECT_TRUE(saved.columnsLocked) << "the columns' Lock was not ticked";
    EXPECT_EQ(Mismatches(saved.columns, ColumnsDrawn()), 0) << "the locked columns moved";
    const int barsMiss = Mismatches(saved.bars, barsMoved);
    if (barsMiss != 0) {
      int best = -1;
      QPoint nearest;
      for (int dy = -2; dy <= 2; ++dy)
        for (int dx = -2; dx <= 2; ++dx) {
          const int n = Mismatches(saved.bars, BarsDrawn(moveBy + QPoint(dx, dy)));
          if (best < 0 || n < best) best = n, nearest = moveBy + QPoint(dx, dy);
        }
      ADD_FAILURE() << "the bars are not moved by (" << moveBy.x() << ", " << moveBy.y() << "): " << barsMiss
                    << " pixels differ; as made they differ in " << Mismatches(saved.bars, BarsDrawn())
                    << "; the nearest offset, (" << nearest.x() << ", " << nearest.y() << "), leaves "
                    << best;
    }
  }

  // Ctrl+Z: the page as it was, on the canvas and in the file.
  ActivateBelowCanvas();
  Keys(QStringLiteral("ctrl+z"));
  PointerAway();
  const QImage undone = SettledPage();
  Shot(undone, QStringLiteral("locked_folder_4_undone.png"));
  EXPECT_EQ(CanvasMisses(undone, view, BarsDrawn(), ColumnsDrawn(), kCanvasArea), 0)
      << "Ctrl+Z did not give the page back";
  {
    TSaved saved;
    ASSERT_NO_FATAL_FAILURE(SaveAndRead(program, folder, QStringLiteral("undone"), &saved));
    EXPECT_EQ(Mismatches(saved.bars, BarsDrawn()), 0) << "after Ctrl+Z the bars are not as they were";
    EXPECT_EQ(Mismatches(saved.columns, ColumnsDrawn()), 0)
        << "after Ctrl+Z the columns are not as they were";
  }

  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
  EXPECT_TRUE(program.SanitizerReport().isEmpty()) << program.SanitizerReport().toStdString();
}

}  // namespace
}  // namespace sarn::e2e
