// Selected pixels moved and transformed on the real program under an address-space
// ceiling, on a real X display (run under xvfb-run) with real X input: File > New
// with an A4 page at 600 dpi on white paper, a filled rectangle across the page's
// width (about 100 MB of tiles), a large rectangle selected through it, saved as a
// document; then the selected part dragged by the move tool (press on the selected
// pixels, drag, release), Select > Transform moved and scaled then Apply, and the
// same then Cancel. The ceiling is chosen so that the lifts and the drops run short.
// Each gesture ends with one "Not enough memory" and the page as it was, or with its
// change (the canvas shows the selected block where the gesture puts it, nothing of
// it lost) and its step; Edit > Undo gives the page back; the program answers all
// along, and the canvas keeps its place and zoom: the page shows where it showed
// before each gesture, its start and its undo. After each gesture the page is saved
// as a document and read back here: its layer holds, pixel for pixel, what it held
// before the gesture. The screenshots are written to TAVRIK_SHOT_DIR (else the
// working folder).

#include <gtest/gtest.h>
#include <sys/resource.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <memory>
#include <string>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QStringList>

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

// 850 MB. Measured on a release build with eight cores, where the page with its ink
// and its selection holds about 700 MB of address space (600 MB on two cores, with
// fewer worker threads): the move tool's lift of the selected part runs short from
// about 800 MB down, its drop from about 1100 MB down, the transform's Apply and
// Cancel fit from 900 MB up; at 700 MB the window system's own buffers run out too
// once the part is lifted. Which allocation fails first, and so which of the lift
// and the drop, varies from run to run near a boundary, and with the number of
// cores; the checks hold whichever it is. TAVRIK_E2E_FLOATING_CEILING_MB (in MB)
// replaces the ceiling, to find where the gestures run short on another build (the
// log gives the address space used at each step).
constexpr rlim_t kCeilingMB = 850;

rlim_t Ceiling() {
  const char* mb = std::getenv("TAVRIK_E2E_FLOATING_CEILING_MB");
  const long long given = mb ? std::atoll(mb) : 0;
  return rlim_t(given > 0 ? given : kCeilingMB) * 1024 * 1024;
}

// Tools of the tool bar.
constexpr int kFillRectTool = 4;
constexpr int kMoveTool = 15;
constexpr int kSelectRectTool = 16;

// The A4 page shows at 6.25 % in the first canvas window: one screen pixel is 16
// of the page. The filled rectangle runs across the page's width (the drag starts
// and ends off the page), the selection lies inside it.
const QRect kFillDrag(60, 100, 400, 320);
const QRect kSelection(150, 130, 230, 270);
// The move tool's drag, and the transform box's move and the scale of its corner
// drag (about the box's centre).
const QPoint kMoveBy(-30, 25);
const QPoint kApplyMoveBy(-20, -15);
constexpr double kApplyScale = 0.75;
const QPoint kCancelMoveBy(25, 20);
constexpr double kCancelScale = 1.2;
// Screen pixels each side of an edge of the block that the comparison with the
// expected canvas leaves out: the reduced display blends the edges.
constexpr int kEdge = 3;

// The transform bar's Apply and Cancel, at the foot of the first canvas window, and
// the bar itself.
const QPoint kApplyButton(398, 512);
const QPoint kCancelButton(481, 512);
const QRect kTransformBar(5, 470, 515, 55);
// The canvas the bar leaves uncovered.
const QRect kCanvasAboveBar(30, 70, 460, 380);

// The left half of the navigator's status line, which names the step Edit > Undo
// would take back.
QRect UndoLabel() {
  const QRect navi = WindowRect(kNavi);
  return QRect(navi.left(), navi.bottom() - 18, navi.width() / 2, 19);
}
// The layer palette's first row: its thumbnail and memory.
QRect LayerRow() {
  const QRect layer = WindowRect(kLayer);
  return QRect(layer.left(), layer.top() + kLayerListTop, layer.width(), 40);
}

// Ink, also where the selection's colour tints it.
bool Dark(QRgb c) { return qRed(c) + qGreen(c) + qBlue(c) < 300 && qRed(c) < 90 && qGreen(c) < 90; }

// Within `band` pixels of an edge of r.
bool NearEdge(const QRectF& r, QPointF p, int band) {
  const QRectF outer = r.adjusted(-band, -band, band, band);
  const QRectF inner = r.adjusted(band, band, -band, -band);
  return outer.contains(p) && !inner.contains(p);
}

// The canvas pixels of `area` that do not show what the gesture makes of `before`:
// the block of `from` (the selection, screen pixels) put at `to`, which `back` maps
// each of its points back into `from` by; paper where the block was and nothing
// covers it now; the rest as it was. Ink and no ink are compared, within kEdge of the
// edges of both rectangles not at all.
int Misplaced(const QImage& before, const QImage& after, const QRect& area, const QRect& from,
              const QRectF& to, const std::function<QPointF(QPointF)>& back) {
  int wrong = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QPointF p(x + 0.5, y + 0.5);
      if (NearEdge(QRectF(from), p, kEdge) || NearEdge(to, p, kEdge)) continue;
      bool ink = false;
      if (to.contains(p)) {
        const QPointF s = back(p);
        ink = Dark(before.pixel(static_cast<int>(std::floor(s.x())), static_cast<int>(std::floor(s.y()))));
      } else if (!QRectF(from).contains(p)) {
        ink = Dark(before.pixel(x, y));
      }
      if (ink != Dark(after.pixel(x, y))) ++wrong;
    }
  }
  return wrong;
}

// The pixels of `area` that show ink in one shot and none in the other, leaving out
// those within `band` of the edges of `box` (the transform box's lines and handles).
int InkDiffers(const QImage& a, const QImage& b, const QRect& area, const QRect& box, int band) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      if (NearEdge(QRectF(box), QPointF(x + 0.5, y + 0.5), band)) continue;
      n += Dark(a.pixel(x, y)) != Dark(b.pixel(x, y));
    }
  }
  return n;
}

// Where the page lies on the canvas: the bounds, within `area`, of what is not the
// canvas's outside colour (grey 0x707070; the page's edges are blended into it at
// the reduced display). Empty when the canvas shows no page.
QRect PageBounds(const QImage& shot, const QRect& area) {
  QRect bounds;
  for (int y = area.top(); y <= area.bottom(); ++y) {
    for (int x = area.left(); x <= area.right(); ++x) {
      const QRgb c = shot.pixel(x, y);
      if (std::abs(qRed(c) - 0x70) + std::abs(qGreen(c) - 0x70) + std::abs(qBlue(c) - 0x70) > 24)
        bounds |= QRect(x, y, 1, 1);
    }
  }
  return bounds;
}

// The canvas keeps its place and zoom through whatever ran short: the page shows
// where it showed before, within a pixel of the blended edges.
void PageInPlace(const QImage& before, const QImage& now, const QRect& area, const std::string& when) {
  const QRect was = PageBounds(before, area);
  const QRect is = PageBounds(now, area);
  ASSERT_FALSE(was.isEmpty()) << "the canvas showed no page to compare with " << when;
  EXPECT_FALSE(is.isEmpty()) << "the canvas shows no page " << when;
  const int off = std::max({std::abs(was.left() - is.left()), std::abs(was.top() - is.top()),
                            std::abs(was.right() - is.right()), std::abs(was.bottom() - is.bottom())});
  EXPECT_LE(off, 1) << "the page moved on the canvas " << when << ": from (" << was.left() << ", "
                    << was.top() << ") - (" << was.right() << ", " << was.bottom() << ") to (" << is.left()
                    << ", " << is.top() << ") - (" << is.right() << ", " << is.bottom() << ")";
}

// The active layer's pixels of a saved document, read back.
struct TSavedLayer {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc{&align, &system};
  int width = 0, height = 0;
  int ofsx = 0, ofsy = 0;
  const CImageTile32* image = nullptr;
};

void ReadSaved(const QString& path, TSavedLayer* out) {
  const std::u16string p(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  ASSERT_TRUE(OpenVYPProject(&out->doc, p, nullptr, nullptr, nullptr)) << "the saved document does not open";
  ASSERT_EQ(out->doc.layers.Count(), 1) << "layers in the saved document";
  const CMangaLayer* layer = out->doc.LayerAt(0);
  ASSERT_EQ(layer->type, kLayer32bpp);
  out->width = out->doc.width;
  out->height = out->doc.height;
  out->ofsx = layer->ofsx;
  out->ofsy = layer->ofsy;
  out->image = &layer->img32;
}

// The pixels where two layers differ: how many, and their bounds. Pixels with no
// cover are equal whatever their colour bytes (a tile of them may be kept or
// dropped).
struct TPixelDiff {
  int64_t count = 0;
  QRect bounds;
};

TPixelDiff Compare(const CImageTile32& a, const CImageTile32& b) {
  TPixelDiff d;
  const int w = std::max(a.Width(), b.Width()), h = std::max(a.Height(), b.Height());
  static const unsigned char kZero[CImageTile32::kRowBytes] = {};
  for (int r = 0; r * 128 < h; ++r) {
    for (int c = 0; c * 128 < w; ++c) {
      const unsigned char* ta = a.TileBits(c, r);
      const unsigned char* tb = b.TileBits(c, r);
      for (int y = 0; y < 128 && r * 128 + y < h; ++y) {
        const unsigned char* ra = ta ? ta + y * CImageTile32::kRowBytes : kZero;
        const unsigned char* rb = tb ? tb + y * CImageTile32::kRowBytes : kZero;
        if (std::memcmp(ra, rb, CImageTile32::kRowBytes) == 0) continue;
        for (int x = 0; x < 128 && c * 128 + x < w; ++x) {
          const unsigned char* pa = ra + 4 * x;
          const unsigned char* pb = rb + 4 * x;
          if (std::memcmp(pa, pb, 4) == 0 || (pa[3] == 0 && pb[3] == 0)) continue;
          ++d.count;
          d.bounds |= QRect(c * 128 + x, r * 128 + y, 1, 1);
        }
      }
    }
  }
  return d;
}

// File > Save As a document; true when it was written (a save that runs short says
// so and writes nothing).
bool SaveDocument(CProgram& program, const QString& path, const QString& shot) {
  if (!SaveAsTyped(path)) return false;
  WaitFor([&] { return QFileInfo(path).size() > 0 || !StrayWindows().isEmpty(); }, 180000);
  CommandOver();
  const bool message = DismissMessage(shot + QStringLiteral("_save_message.png"), 1500);
  if (!program.Running()) return false;
  std::printf("  save %s: %s\n", qPrintable(QFileInfo(path).fileName()), message ? "ran short" : "written");
  return !message && QFileInfo(path).size() > 0;
}

// The program's address space in use and at its most so far, for the log: where a
// ceiling bites on another build.
void PrintAddressSpace(const CProgram& program, const char* when) {
  QFile f(QStringLiteral("/proc/%1/status").arg(program.process.processId()));
  if (!f.open(QIODevice::ReadOnly)) return;
  long long size = -1, peak = -1;
  for (const QByteArray& line : f.readAll().split('\n')) {
    if (line.startsWith("VmSize:")) size = line.mid(7).trimmed().split(' ').front().toLongLong();
    if (line.startsWith("VmPeak:")) peak = line.mid(7).trimmed().split(' ').front().toLongLong();
  }
  std::printf("  address space %s: %lld MB (at most %lld MB)\n", when, size / 1024, peak / 1024);
}

// The messages a gesture gave, each dismissed (at most three are counted).
int Messages(const QString& shot) {
  CommandOver();
  int n = 0;
  while (n < 3 && DismissMessage(shot + QStringLiteral("_message_%1.png").arg(n + 1), 1500)) ++n;
  return n;
}

// How a gesture ended.
struct TGestureEnd {
  int messages = 0;
  bool changed = false;  // the canvas, the navigator or the layer's row
  bool step = false;     // the step to undo
  QImage after;
};

// Waits a gesture out (`seen` messages were dismissed on the way) and checks its
// end against `before`. At most one message. A gesture that `changes` the page and
// said nothing made its change, with its step; one that ran short left the page as
// it was with no step, or, when only what came after the change ran short, made its
// change with its step. One that does not change the page (Cancel) left it as it
// was. A change shows on the canvas and in the navigator alike (no part floats over
// a layer that lost it), unless `navi` is false: after the transform bar's Cancel
// the saved page tells whether the layer is whole (folder_part_drag checks the
// navigator after a Cancel).
void GestureEnd(CProgram& program, const QString& name, const QImage& before, bool changes, bool navi,
                int seen, const QString& shot, TGestureEnd* end) {
  const std::string n = name.toStdString();
  end->messages = seen + Messages(shot);
  ASSERT_TRUE(program.Running()) << "the program ended in " << n << " (exit code "
                                 << program.process.exitCode()
                                 << (program.process.exitStatus() == QProcess::CrashExit ? ", a crash)"
                                                                                         : ")");
  const QString up = LeftUp(name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  end->after = Canvas();
  Shot(end->after, shot + QStringLiteral(".png"));
  PageInPlace(before, end->after, kCanvasArea, "after " + n);
  const bool page = Differs(before, end->after, kCanvasArea);
  const bool preview = navi && Differs(before, end->after, NaviPreview());
  const bool row = Differs(before, end->after, LayerRow());
  end->changed = page || preview || row;
  end->step = Differs(before, end->after, UndoLabel());
  std::printf("%s: %d message(s), %s\n", qPrintable(name), end->messages,
              end->changed ? (end->step ? "changed, with a step" : "changed, no step")
                           : (end->step ? "unchanged, a step" : "unchanged"));
  EXPECT_LE(end->messages, 1) << n << " said more than once that memory ran short";
  if (!changes) {
    EXPECT_FALSE(end->changed) << n << " changed the page";
  } else if (end->messages == 0) {
    EXPECT_TRUE(end->changed) << n << " neither made its change nor said why";
  }
  if (end->changed) {
    EXPECT_TRUE(end->step) << n << " changed the page without a step to undo";
    EXPECT_TRUE(page && (preview || !navi))
        << n << " left the canvas and the navigator showing different pages"
        << " (canvas " << (page ? "changed" : "as before") << ", navigator "
        << (preview ? "changed" : "as before") << ")";
  } else {
    EXPECT_FALSE(end->step) << n << " left a step to undo and no change";
  }
}

// Edit > Undo after a gesture that made its change: the page comes back, canvas,
// navigator and layer row. An undo that itself runs short says so once and
// leaves the page as the gesture made it. True when the page came back.
void UndoGivesBack(CProgram& program, const QString& name, const QImage& before, const QImage& after,
                   const QString& shot, bool* back) {
  const std::string n = name.toStdString();
  ActivateBelowCanvas();
  EditUndo();
  const int messages = Messages(shot + QStringLiteral("_undo"));
  ASSERT_TRUE(program.Running()) << "the program ended undoing " << n;
  const QString up = LeftUp(QStringLiteral("the undo of ") + name);
  ASSERT_TRUE(up.isEmpty()) << up.toStdString();
  const QImage now = Canvas();
  Shot(now, shot + QStringLiteral("_undone.png"));
  PageInPlace(before, now, kCanvasArea, "after the undo of " + n);
  EXPECT_LE(messages, 1) << "the undo of " << n << " said more than once that memory ran short";
  const QImage& expected = messages ? after : before;
  const std::string what = messages ? "an undo that ran short changed the " : "undo did not give back the ";
  // (The step's name gives way to the redo's, so the status line is not compared.)
  bool same = true;
  for (const auto& [area, part] : {std::pair{kCanvasArea, "page"}, std::pair{NaviPreview(), "navigator"},
                                   std::pair{LayerRow(), "layer row"}}) {
    const bool differs = Differs(expected, now, area);
    EXPECT_FALSE(differs) << what << part << " of " << n;
    same = same && !differs;
  }
  std::printf("  undo: %s, %s\n", messages ? "ran short" : "no message",
              same ? "the page as expected" : "the page not as expected");
  *back = messages == 0;
}

// The page saved as <name>.vyp and read back: its layer holds exactly the pixels
// of `reference`, when given.
void SavedLayerIs(CProgram& program, const QString& folder, const QString& name, const TSavedLayer* reference,
                  TSavedLayer* out, const QString& what) {
  const QString path = QDir(folder).filePath(name + QStringLiteral(".vyp"));
  ASSERT_TRUE(SaveDocument(program, path, name)) << "the page could not be saved " << what.toStdString()
                                                 << ": the ceiling leaves too little to check it";
  ASSERT_NO_FATAL_FAILURE(ReadSaved(path, out));
  EXPECT_EQ(out->width, kPageWidth);
  EXPECT_EQ(out->height, kPageHeight);
  if (!reference) return;
  EXPECT_EQ(out->ofsx, reference->ofsx) << "the layer's place " << what.toStdString();
  EXPECT_EQ(out->ofsy, reference->ofsy) << "the layer's place " << what.toStdString();
  const TPixelDiff d = Compare(*reference->image, *out->image);
  EXPECT_EQ(d.count, 0) << "the layer " << what.toStdString() << " differs from the page before it in "
                        << d.count << " pixels, within (" << d.bounds.left() << ", " << d.bounds.top()
                        << ") - (" << d.bounds.right() << ", " << d.bounds.bottom() << ")";
}

// Whether the transform bar shows (its buttons over what `without` showed there).
bool TransformBarUp(const QImage& without) { return Differs(without, Screen(), kTransformBar); }

TEST(MemoryShortageFloatingEndToEnd,
     MovedAndTransformedSelectionsEndWithAMessageOrTheirChangeAndThePixelsWhole) {
  if (ProgramSanitized()) GTEST_SKIP() << kSanitizedSkip;
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(WriteA4Config(home));
  const QString folder = home.FilePath(QStringLiteral("saves"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const QString errors = home.FilePath(QStringLiteral("stderr.txt"));

  CProgram program(home);
  // A run that failed shows what the program wrote to its standard error.
  struct TErrorsOnFailure {
    QString path;
    ~TErrorsOnFailure() {
      if (::testing::Test::HasFailure())
        std::printf("the program's standard error:\n%s\n", qPrintable(ErrorsText(path)));
    }
  } errorsOnFailure{errors};
  std::printf("ceiling: %llu MB\n", static_cast<unsigned long long>(Ceiling() >> 20));
  ASSERT_TRUE(StartWithNewPage(program, Ceiling(), errors));
  const QRect tools = WindowRect(kTools);
  ASSERT_FALSE(tools.isEmpty()) << "no tool bar";

  // The ink: a filled rectangle across the page's width; then the selection.
  const QImage blank = Canvas();
  ASSERT_TRUE(PickTool(ToolButton(tools, kFillRectTool)));
  Drag(kFillDrag.topLeft(), kFillDrag.bottomRight(), 10);
  ASSERT_EQ(Messages(QStringLiteral("floating_1_fill")), 0) << "the fill ran short: the ceiling is too low";
  const QImage filled = Canvas();
  Shot(filled, QStringLiteral("floating_1_filled.png"));
  ASSERT_TRUE(Differs(blank, filled, kCanvasArea)) << "the rectangle was not filled";
  ASSERT_TRUE(PickTool(ToolButton(tools, kSelectRectTool)));
  Drag(kSelection.topLeft(), kSelection.bottomRight(), 10);
  ASSERT_EQ(Messages(QStringLiteral("floating_2_select")), 0)
      << "the selection ran short: the ceiling is too low";
  // The layer as saved before the gestures.
  auto reference = std::make_unique<TSavedLayer>();
  ASSERT_NO_FATAL_FAILURE(SavedLayerIs(program, folder, QStringLiteral("floating_2_page"), nullptr,
                                       reference.get(), QStringLiteral("before the gestures")));
  // The page is saved after each gesture and read back: its layer is the one from
  // before the gesture when the gesture was refused or undone (`given`), and then
  // the reference for the next gesture either way.
  const auto savedAfter = [&](const QString& shot, const QString& name, bool given) {
    auto saved = std::make_unique<TSavedLayer>();
    SavedLayerIs(program, folder, shot + QStringLiteral("_page"), given ? reference.get() : nullptr,
                 saved.get(), QStringLiteral("after ") + name);
    if (saved->image) reference = std::move(saved);
  };
  QImage page = Canvas();
  Shot(page, QStringLiteral("floating_2_selected.png"));
  ASSERT_TRUE(program.Running());
  int shortages = 0;
  PrintAddressSpace(program, "with the page, its ink and the selection");

  // The move tool: a press on the selected pixels, a drag, the release.
  {
    const QString name = QStringLiteral("the move tool's drag");
    const QString shot = QStringLiteral("floating_3_move");
    ASSERT_TRUE(PickTool(ToolButton(tools, kMoveTool)));
    page = Canvas();
    const QPoint from = kSelection.center();
    Xdo({QStringLiteral("mousemove"), QString::number(from.x()), QString::number(from.y()),
         QStringLiteral("mousedown"), QStringLiteral("1")});
    for (int i = 1; i <= 20; ++i) {
      const QPoint at = from + kMoveBy * i / 20;
      Xdo({QStringLiteral("mousemove"), QString::number(at.x()), QString::number(at.y())});
    }
    Sync();
    const bool atPress = !StrayWindows().isEmpty();
    PrintAddressSpace(program, "with the part lifted");
    Shot(Screen(), shot + QStringLiteral("_dragged.png"));
    Xdo({QStringLiteral("mouseup"), QStringLiteral("1")});
    Settle(700);
    TGestureEnd end;
    ASSERT_NO_FATAL_FAILURE(GestureEnd(program, name, page, true, true, 0, shot, &end));
    if (end.messages) {
      ++shortages;
      std::printf("  ran short at the %s\n", atPress ? "press (the lift)" : "release (the drop)");
    }
    // A lift that runs short is refused: the drag after it moves nothing.
    if (atPress) {
      EXPECT_FALSE(end.changed) << "the press ran short, and yet the drag changed the page";
    }
    bool back = true;
    if (end.changed) {
      const QRectF to = QRectF(kSelection).translated(kMoveBy);
      const int wrong = Misplaced(page, end.after, kCanvasArea, kSelection, to,
                                  [](QPointF p) { return p - QPointF(kMoveBy); });
      std::printf("  canvas pixels not where the drag puts the block: %d\n", wrong);
      EXPECT_LT(wrong, 100) << "the canvas does not show the block where the drag put it: " << wrong
                            << " pixels differ";
    }
    // (A change without its step has failed already; an undo would take back an
    // earlier step, and the saved page shows what the change lost.)
    if (end.changed && end.step) {
      ASSERT_NO_FATAL_FAILURE(UndoGivesBack(program, name, page, end.after, shot, &back));
      if (!back) ++shortages;
    }
    ASSERT_NO_FATAL_FAILURE(savedAfter(shot, name, back));
    PrintAddressSpace(program, "after it and the save");
  }

  // Select > Transform, the box dragged and scaled, then Apply or Cancel.
  struct TTransformCase {
    const char* name;
    const char* shot;
    QPoint moveBy;
    double scale;
    bool apply;
  };
  const TTransformCase transforms[] = {
      {"the transform's Apply", "floating_4_apply", kApplyMoveBy, kApplyScale, true},
      {"the transform's Cancel", "floating_5_cancel", kCancelMoveBy, kCancelScale, false},
  };
  ASSERT_TRUE(PickTool(ToolButton(tools, kSelectRectTool)));
  for (const TTransformCase& c : transforms) {
    const QString name = QString::fromUtf8(c.name);
    const QString shot = QString::fromUtf8(c.shot);
    page = Canvas();
    const QImage withoutBar = Screen();
    QString why;
    ASSERT_TRUE(ChooseMenuItem(TBarMenu::kSelect, {{kSelectRows, 13}}, &why)) << why.toStdString();
    const int atBegin = Messages(shot + QStringLiteral("_begin"));
    ASSERT_TRUE(program.Running()) << "the program ended at the start of " << c.name;
    Shot(Screen(), shot + QStringLiteral("_begun.png"));
    // (Above the transform bar, which covers the foot of the canvas while it shows.)
    PageInPlace(page, Canvas(), kCanvasAboveBar, std::string("at the start of ") + c.name);
    EXPECT_LE(atBegin, 1) << "the start of " << c.name << " said more than once that memory ran short";
    const bool begun = TransformBarUp(withoutBar);
    // A lift that runs short is refused, with the layer untouched.
    EXPECT_FALSE(atBegin && begun) << "the start of " << c.name << " ran short, and yet the transform began";
    bool back = true;
    if (!begun) {
      // The lift ran short: nothing floats and the page is as it was.
      TGestureEnd end;
      ASSERT_NO_FATAL_FAILURE(GestureEnd(program, name, page, false, true, atBegin, shot, &end));
      EXPECT_EQ(atBegin, 1) << "no transform began, and nothing said why";
      ++shortages;
      std::printf("  ran short at the start (the lift)\n");
    } else {
      if (atBegin) ++shortages;
      // The part floats where it was, inside its box (the selection's colour is not
      // shown meanwhile).
      const int moved = InkDiffers(page, Canvas(), kCanvasAboveBar, kSelection, 5);
      std::printf("  canvas pixels the start changed: %d\n", moved);
      EXPECT_LT(moved, 50) << "the start of " << c.name << " changed the canvas in " << moved << " pixels";
      // The box: moved by a drag inside it, then scaled about its centre by a drag
      // of its bottom-right corner.
      const QPoint inside = kSelection.center();
      Drag(inside, inside + c.moveBy, 20);
      const QRect box = kSelection.translated(c.moveBy);
      const QPointF centre = QRectF(box).center();
      const QPointF corner = QPointF(box.bottomRight()) + QPointF(1, 1);
      Drag(corner.toPoint(), (centre + (corner - centre) * c.scale).toPoint(), 20);
      const int whileMoving = Messages(shot + QStringLiteral("_box"));
      EXPECT_EQ(whileMoving, 0) << "moving the box of " << c.name << " ran short";
      Shot(Screen(), shot + QStringLiteral("_box.png"));
      PrintAddressSpace(program, "with the part lifted for the transform");
      const QPoint button = c.apply ? kApplyButton : kCancelButton;
      Click(button.x(), button.y());
      bool cancelled = !c.apply;
      const int messages = Messages(shot + QStringLiteral("_commit"));
      EXPECT_LE(messages, 1) << c.name << " said more than once that memory ran short";
      bool pending = TransformBarUp(withoutBar);
      // A commit that ran short may keep the part floating, whole: the artist cancels,
      // and again while a Cancel that runs short keeps it floating.
      for (int tries = 1; pending && messages && tries <= 3; ++tries) {
        cancelled = true;
        Shot(Screen(), shot + QStringLiteral("_pending_%1.png").arg(tries));
        std::printf("  %s ran short, the transform pending: Cancel\n", c.name);
        Click(kCancelButton.x(), kCancelButton.y());
        const int more = Messages(shot + QStringLiteral("_cancel_%1").arg(tries));
        EXPECT_LE(more, 1) << "a Cancel after " << c.name << " said more than once that memory ran short";
        pending = TransformBarUp(withoutBar);
        if (!more) break;
      }
      EXPECT_FALSE(pending) << "the transform stayed pending after " << c.name;
      TGestureEnd end;
      ASSERT_NO_FATAL_FAILURE(GestureEnd(program, name, page, c.apply, !cancelled, messages, shot, &end));
      if (end.messages) {
        ++shortages;
        std::printf("  ran short at the commit\n");
      }
      if (end.changed) {
        const QRectF to((centre.x() - box.width() * c.scale / 2), (centre.y() - box.height() * c.scale / 2),
                        box.width() * c.scale, box.height() * c.scale);
        const QPointF c0 = QRectF(kSelection).center();
        const double s = c.scale;
        const int wrong = Misplaced(page, end.after, kCanvasArea, kSelection, to,
                                    [&](QPointF p) { return c0 + (p - centre) / s; });
        std::printf("  canvas pixels not where %s puts the block: %d\n", c.name, wrong);
        EXPECT_LT(wrong, 100) << "the canvas does not show the block where " << c.name << " put it: " << wrong
                              << " pixels differ";
      }
      if (end.changed && end.step) {
        ASSERT_NO_FATAL_FAILURE(UndoGivesBack(program, name, page, end.after, shot, &back));
        if (!back) ++shortages;
      }
    }
    ASSERT_NO_FATAL_FAILURE(savedAfter(shot, name, back));
    PrintAddressSpace(program, "after it and the save");
  }

  std::printf("gestures or undos that ran short: %d\n", shortages);
  EXPECT_GE(shortages, 1) << "nothing ran short: the ceiling no longer tests anything";
  const QString report = ErrorsText(errors);
  EXPECT_FALSE(report.contains(QStringLiteral("terminate called"))) << report.toStdString();
  EXPECT_TRUE(QuitUnsaved(program)) << "the program did not quit";
}

}  // namespace
}  // namespace sarn::e2e
