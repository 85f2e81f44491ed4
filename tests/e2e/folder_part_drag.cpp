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

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "memory_ceiling.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

// The page, in its own pixels: small enough to show whole in the first canvas window.
constexpr int kW = 400;
constexpr int kH = 300;
// Black bars across the page, grey columns down it.
const QRect kBars[] = {{40, 40, 320, 20}, {40, 100, 320, 20}, {40, 160, 320, 20}, {40, 220, 320, 20}};
const QRect kColumns[] = {{80, 30, 15, 240}, {150, 30, 15, 240}, {220, 30, 15, 240}, {290, 30, 15, 240}};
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

// English; the selection shown by its tint, not by moving ants, so that the canvas
// settles.
bool WriteSettings(const CHome& home) {
  QDir(home.Path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile f(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  if (!f.open(QIODevice::WriteOnly)) return false;
  f.write(
      "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"/>"
      "<SelectAnts type=\"bool\" value=\"false\"/><SelectColor type=\"bool\" value=\"true\"/>"
      "</MainWindow></Config>\n");
  return true;
}

std::u16string U16(const QString& s) { return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size()); }

// The page as a document: the two layers in the folder, the folder active.
bool MakePage(const QString& path) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  if (!doc.Initialize(kW, kH)) return false;
  doc.checkerBG = false;
  doc.bgColor = TBpp32(0xFFFFFFFFu);
  int at = 0;
  CMangaLayer* bars = doc.AddLayer32(&at, false, false);
  CMangaLayer* columns = doc.AddLayer8(&at, false);
  CMangaLayer* folder = doc.AddLayerFolder(&at, false);
  if (!bars || !columns || !folder) return false;
  bars->name = u"bars";
  columns->name = u"columns";
  folder->name = u"folder";
  columns->color = TBpp32(0xFF808080u);
  for (const QRect& r : kBars)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) bars->img32.PixelSet(x, y, TBpp32(0xFF000000u));
  for (const QRect& r : kColumns)
    for (int y = r.top(); y <= r.bottom(); ++y)
      for (int x = r.left(); x <= r.right(); ++x) columns->img8.PixelSet(x, y, TBpp8(255));
  for (const CMangaLayer* l : {bars, columns})
    if (!doc.SetLayerParent(doc.layers.IndexOf(l), folder->id)) return false;
  bars->OnUpdate();
  columns->OnUpdate();
  doc.SetActive(doc.layers.IndexOf(folder));
  return SaveVYPProject(&doc, U16(path), true, nullptr);
}

// Which page pixels hold ink, one layer: a row-major map.
struct TInk {
  std::vector<char> on = std::vector<char>(static_cast<size_t>(kW * kH), 0);
  bool At(int x, int y) const { return x >= 0 && y >= 0 && x < kW && y < kH && on[static_cast<size_t>(y * kW + x)]; }
  void Set(int x, int y, bool v) {
    if (x >= 0 && y >= 0 && x < kW && y < kH) on[static_cast<size_t>(y * kW + x)] = v;
  }
};

TInk Drawn(const QRect* rects, int n) {
  TInk ink;
  for (int i = 0; i < n; ++i)
    for (int y = rects[i].top(); y <= rects[i].bottom(); ++y)
      for (int x = rects[i].left(); x <= rects[i].right(); ++x) ink.Set(x, y, true);
  return ink;
}
TInk BarsDrawn() { return Drawn(kBars, 4); }
TInk ColumnsDrawn() { return Drawn(kColumns, 4); }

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

int Mismatches(const TInk& a, const TInk& b) {
  int n = 0;
  for (size_t i = 0; i < a.on.size(); ++i) n += a.on[i] != b.on[i];
  return n;
}

// A page saved by the program, read back: its two layers' ink and which layer is
// active. (A document keeps no selection: the canvas shows where it went.)
struct TSaved {
  TInk bars, columns;
  bool folderActive = false;
};

void ReadSaved(const QString& path, TSaved* out) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  ASSERT_TRUE(OpenVYPProject(&doc, U16(path), nullptr, nullptr, nullptr)) << "the saved page does not open";
  ASSERT_EQ(doc.width, kW);
  ASSERT_EQ(doc.height, kH);
  const CMangaLayer* bars = nullptr;
  const CMangaLayer* columns = nullptr;
  for (int i = 0; i < doc.layers.Count(); ++i) {
    const CMangaLayer* l = doc.LayerAt(i);
    if (l->name == u"bars") bars = l;
    if (l->name == u"columns") columns = l;
    if (l->name == u"folder") out->folderActive = i == doc.ActiveIndex();
  }
  ASSERT_TRUE(bars && bars->type == kLayer32bpp) << "no 32-bit layer of bars in the saved page";
  ASSERT_TRUE(columns && columns->type == kLayer8bpp) << "no 8-bit layer of columns in the saved page";
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      const int bx = x - bars->ofsx, by = y - bars->ofsy;
      if (bx >= 0 && by >= 0 && bx < bars->img32.Width() && by < bars->img32.Height())
        out->bars.Set(x, y, bars->img32.PixelGet(bx, by).a >= 128);
      const int cx = x - columns->ofsx, cy = y - columns->ofsy;
      if (cx >= 0 && cy >= 0 && cx < columns->img8.Width() && cy < columns->img8.Height())
        out->columns.Set(x, y, columns->img8.PixelGet(cx, cy).v >= 128);
    }
  }
}

// File > Save As a document, read back.
void SaveAndRead(CProgram& program, const QString& folder, const QString& name, TSaved* out) {
  const QString path = QDir(folder).filePath(name + QStringLiteral(".vyp"));
  ASSERT_TRUE(SaveAsTyped(path)) << "no save dialog for " << name.toStdString();
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(path).size() > 0; }, 60000)) << name.toStdString() << " not written";
  CommandOver();
  ASSERT_TRUE(program.Running());
  const QString up = LeftUp(QStringLiteral("the save of ") + name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  ASSERT_NO_FATAL_FAILURE(ReadSaved(path, out));
}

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

bool Paper(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

TPageView PageOnScreen(const QImage& shot) {
  TPageView v;
  for (int y = kCanvasArea.top(); y <= kCanvasArea.bottom(); ++y)
    for (int x = kCanvasArea.left(); x <= kCanvasArea.right(); ++x)
      if (Paper(shot.pixel(x, y))) v.rect |= QRect(x, y, 1, 1);
  v.zoom = v.rect.width() / static_cast<double>(kW);
  return v;
}

// What the canvas should show of a page pixel: 0 paper, 1 grey (a column, which lies
// over the bars), 2 black. The tint of what is not selected is blue: red tells them
// apart, tinted or not (paper 255 or 159, grey 128 or 79, black 0).
int Expected(const TInk& bars, const TInk& columns, int x, int y) {
  return columns.At(x, y) ? 1 : (bars.At(x, y) ? 2 : 0);
}
int ShownAs(QRgb c) { return qRed(c) < 40 ? 2 : (qRed(c) < 145 ? 1 : 0); }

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

// The page pixels, on a grid of every third one clear of the edges of the ink by four
// (where the view's reduction blends them), that the canvas shows otherwise than the
// layers hold.
int CanvasMisses(const QImage& shot, const TPageView& view, const TInk& bars, const TInk& columns) {
  int wrong = 0;
  for (int y = 4; y < kH - 4; y += 3) {
    for (int x = 4; x < kW - 4; x += 3) {
      const int e = Expected(bars, columns, x, y);
      bool clear = true;
      for (int dy = -4; dy <= 4 && clear; ++dy)
        for (int dx = -4; dx <= 4 && clear; ++dx) clear = Expected(bars, columns, x + dx, y + dy) == e;
      if (!clear) continue;
      const QPoint s = view.At(QPointF(x + 0.5, y + 0.5));
      if (!kCanvasAbovePanel.contains(s)) continue;
      wrong += ShownAs(shot.pixel(s)) != e;
    }
  }
  return wrong;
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
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteSettings(home));
  const QString folder = home.FilePath(QStringLiteral("saves"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString page = home.FilePath(QStringLiteral("folder.vyp"));
  ASSERT_TRUE(MakePage(page));

  CProgram program(home);
  program.CaptureErrors(home.FilePath(QStringLiteral("stderr.txt")));
  ASSERT_TRUE(program.Start({page}));
  ASSERT_TRUE(PalettesShown());
  ASSERT_TRUE(Up(kNavi)) << "no navigator";
  ActivateBelowCanvas();
  const QRect tools = WindowRect(kTools);
  ASSERT_FALSE(tools.isEmpty()) << "no tool bar";
  // The folder, the top row of the layer palette, made active by a click.
  const QRect layer = WindowRect(kLayer);
  const QPoint folderRow = LayerRow(layer, 0);
  Click(folderRow.x(), folderRow.y());
  PointerAway();
  const QImage opened = SettledPage();
  Shot(opened, QStringLiteral("folder_drag_1_opened.png"));
  const TPageView view = PageOnScreen(opened);
  std::printf("the page shows at (%d, %d) %d x %d: zoom %.3f\n", view.rect.left(), view.rect.top(),
              view.rect.width(), view.rect.height(), view.zoom);
  ASSERT_GT(view.zoom, 0.2) << "the page is not on the screen";
  ASSERT_NEAR(view.rect.height() / static_cast<double>(kH), view.zoom, 0.02) << "the paper found is not the page";
  ASSERT_EQ(CanvasMisses(opened, view, BarsDrawn(), ColumnsDrawn()), 0) << "the canvas does not show the page";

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
    const int misses = CanvasMisses(moved, view, saved.bars, saved.columns);
    EXPECT_LE(misses, 4) << "the canvas does not show the layers as saved: " << misses << " points differ";
    const int asBefore = CanvasMisses(moved, view, BarsDrawn(), ColumnsDrawn());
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
    const int misses = CanvasMisses(copied, view, saved.bars, saved.columns);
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
