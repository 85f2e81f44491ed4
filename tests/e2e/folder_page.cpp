/*
 * Builds a test page with the engine, opens it in the running program and checks both what the
 * program saves and what its canvas shows against known ink. MakePage writes a .vyp holding a
 * folder with a 32-bit layer of black bars and an 8-bit grey layer of columns, and StartOnPage
 * writes the settings, makes that page and starts the program on it. SaveAndRead saves through the
 * program's own dialog, then ReadSaved reopens the file with the engine and turns each layer into
 * a TInk mask over the page for Mismatches to compare. PageOnScreen locates the page in a
 * screenshot from its paper pixels, and CanvasMisses uses that view to check sampled page points.
 */
#include "folder_page.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>

#include <cstdio>
#include <string>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "memory_ceiling.h"
#include "menu_walk.h"

namespace sarn::e2e::folder_page {
namespace {

// Copies the QString's UTF-16 code units, the form the engine takes for layer names and file
// paths.
std::u16string U16(const QString& s) {
  return std::u16string(reinterpret_cast<const char16_t*>(s.utf16()), s.size());
}

// A fresh mask with every pixel of the first n rects set, each shifted by `by`.
TInk Drawn(const QRect* rects, int n, QPoint by) {
  TInk ink;
  for (int i = 0; i < n; ++i)
    for (int y = rects[i].top(); y <= rects[i].bottom(); ++y)
      for (int x = rects[i].left(); x <= rects[i].right(); ++x) ink.Set(x + by.x(), y + by.y(), true);
  return ink;
}

// All three channels must be near white, so paper under the blue tint (red 159) does not count.
bool Paper(QRgb c) { return qRed(c) >= 250 && qGreen(c) >= 250 && qBlue(c) >= 250; }

// 0 paper, 1 grey, 2 black. The tint of what is not selected is blue: red tells them
// apart, tinted or not (paper 255 or 159, grey 128 or 79, black 0).
int Expected(const TInk& bars, const TInk& columns, int x, int y) {
  // Where a column and a bar overlap, grey is expected.
  return columns.At(x, y) ? 1 : (bars.At(x, y) ? 2 : 0);
}
// The thresholds 40 and 145 fall between the red values listed above: 0 gives 2, 79 or 128 gives
// 1, 159 or 255 gives 0.
int ShownAs(QRgb c) { return qRed(c) < 40 ? 2 : (qRed(c) < 145 ? 1 : 0); }

}  // namespace

// Returns false only when the file cannot be opened for writing.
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

bool MakePage(const QString& path) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  if (!doc.Initialize(kW, kH)) return false;
  // A plain white background with no checkerboard, which is the paper that Paper and ShownAs look
  // for.
  doc.checkerBG = false;
  doc.bgColor = TBpp32(0xFFFFFFFFu);
  // `at` is passed by pointer to each AddLayer call in turn.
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
  // Both layers are moved under the folder by its id; the page is not saved if either move fails.
  for (const CMangaLayer* l : {bars, columns})
    if (!doc.SetLayerParent(doc.layers.IndexOf(l), folder->id)) return false;
  bars->OnUpdate();
  columns->OnUpdate();
  // The folder is left active, which ReadSaved reports as folderActive.
  doc.SetActive(doc.layers.IndexOf(folder));
  return SaveVYPProject(&doc, U16(path), true, nullptr);
}

void StartOnPage(const CHome& home, CProgram& program, QString* saves) {
  // ASSERT_* here returns only from this function, so callers must check for a fatal failure
  // themselves.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteSettings(home));
  *saves = home.FilePath(QStringLiteral("saves"));
  ASSERT_TRUE(QDir().mkpath(*saves));
  const QString page = home.FilePath(QStringLiteral("folder.vyp"));
  ASSERT_TRUE(MakePage(page));
  program.CaptureErrors(home.FilePath(QStringLiteral("stderr.txt")));
  ASSERT_TRUE(program.Start({page}));
  ASSERT_TRUE(PalettesShown());
  ActivateBelowCanvas();
}

// Each call reads four rects from its table.
TInk BarsDrawn(QPoint by) { return Drawn(kBars, 4, by); }
TInk ColumnsDrawn(QPoint by) { return Drawn(kColumns, 4, by); }

int Mismatches(const TInk& a, const TInk& b) {
  int n = 0;
  // Indexes b by a's size, counting the cells whose values differ.
  for (size_t i = 0; i < a.on.size(); ++i) n += a.on[i] != b.on[i];
  return n;
}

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
    // Layers are matched by name, and the last match wins.
    if (l->name == u"folder") out->folderActive = i == doc.ActiveIndex();
  }
  ASSERT_TRUE(bars && bars->type == kLayer32bpp) << "no 32-bit layer of bars in the saved page";
  ASSERT_TRUE(columns && columns->type == kLayer8bpp) << "no 8-bit layer of columns in the saved page";
  out->columnsLocked = columns->locked;
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      // Layer offsets map page pixels into the layer's image; page pixels outside that image stay
      // unset in the mask.
      const int bx = x - bars->ofsx, by = y - bars->ofsy;
      if (bx >= 0 && by >= 0 && bx < bars->img32.Width() && by < bars->img32.Height())
        out->bars.Set(x, y, bars->img32.PixelGet(bx, by).a >= 128);
      const int cx = x - columns->ofsx, cy = y - columns->ofsy;
      if (cx >= 0 && cy >= 0 && cx < columns->img8.Width() && cy < columns->img8.Height())
        out->columns.Set(x, y, columns->img8.PixelGet(cx, cy).v >= 128);
    }
  }
}

// Waits up to 60 s for a non-empty file, checks that the program is still running and that LeftUp
// reports nothing, then reads the file back.
void SaveAndRead(CProgram& program, const QString& folder, const QString& name, TSaved* out) {
  const QString path = QDir(folder).filePath(name + QStringLiteral(".vyp"));
  ASSERT_TRUE(SaveAsTyped(path)) << "no save dialog for " << name.toStdString();
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(path).size() > 0; }, 60000))
      << name.toStdString() << " not written";
  CommandOver();
  ASSERT_TRUE(program.Running());
  const QString up = LeftUp(QStringLiteral("the save of ") + name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  ASSERT_NO_FATAL_FAILURE(ReadSaved(path, out));
}

TPageView PageOnScreen(const QImage& shot) {
  TPageView v;
  for (int y = kCanvasArea.top(); y <= kCanvasArea.bottom(); ++y)
    for (int x = kCanvasArea.left(); x <= kCanvasArea.right(); ++x)
      if (Paper(shot.pixel(x, y))) v.rect |= QRect(x, y, 1, 1);
  v.zoom = v.rect.width() / static_cast<double>(kW);
  return v;
}

void PageShown(const QImage& opened, const QRect& area, TPageView* view) {
  *view = PageOnScreen(opened);
  std::printf("the page shows at (%d, %d) %d x %d: zoom %.3f\n", view->rect.left(), view->rect.top(),
              view->rect.width(), view->rect.height(), view->zoom);
  ASSERT_GT(view->zoom, 0.2) << "the page is not on the screen";
  // The height ratio must match the width ratio to within 0.02, so the paper found has the page's
  // shape.
  ASSERT_NEAR(view->rect.height() / static_cast<double>(kH), view->zoom, 0.02)
      << "the paper found is not the page";
  ASSERT_EQ(CanvasMisses(opened, *view, BarsDrawn(), ColumnsDrawn(), area), 0)
      << "the canvas does not show the page";
}

int CanvasMisses(const QImage& shot, const TPageView& view, const TInk& bars, const TInk& columns,
                 const QRect& area) {
  int wrong = 0;
  // Samples every third page pixel, keeping 4 pixels clear of the edges.
  for (int y = 4; y < kH - 4; y += 3) {
    for (int x = 4; x < kW - 4; x += 3) {
      const int e = Expected(bars, columns, x, y);
      bool clear = true;
      for (int dy = -4; dy <= 4 && clear; ++dy)
        for (int dx = -4; dx <= 4 && clear; ++dx) clear = Expected(bars, columns, x + dx, y + dy) == e;
      // Points with a different expected value within 4 pixels are skipped, so edges softened by
      // scaling are not counted.
      if (!clear) continue;
      // The pixel's centre is mapped to the screen, and points outside `area` are skipped.
      const QPoint s = view.At(QPointF(x + 0.5, y + 0.5));
      if (!area.contains(s)) continue;
      wrong += ShownAs(shot.pixel(s)) != e;
    }
  }
  return wrong;
}

}  // namespace sarn::e2e::folder_page
