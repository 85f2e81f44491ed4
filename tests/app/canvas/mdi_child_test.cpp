// The canvas window under Qt's offscreen platform: its texts, the calls it makes of
// the main window, wheel zoom, scroll bars, the context-menu rule, placement, the
// cursors, pen pressure and undo through the window's own views.

#include "app/canvas/mdi_child.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPointingDevice>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStyle>
#include <QStyleOptionTitleBar>
#include <QTabletEvent>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/tool_cursor.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/input/manga_event_brush.h"
#include "engine/input/manga_tool.h"
#include "engine/input/tablet.h"
#include "engine/raster/rect.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view_filter.h"
#include "engine/view/manga_view_info.h"
#include "platform/dialog_services.h"
#include "platform/qt/qt_dialog_services.h"
#include "tests/app/canvas/canvas_env.h"
#include "tests/engine/view/short_surfaces.h"

namespace sarn {
namespace {

void Mouse(QWidget* w, QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held,
           Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
  QMouseEvent e(type, QPointF(p), w->mapToGlobal(QPointF(p)), button, held, modifiers);
  QApplication::sendEvent(w, &e);
}

// Alpha-covered pixels of one column of the active layer.
int ColumnCoverage(CMangaEngine* doc, int x) {
  int n = 0;
  for (int y = 0; y < doc->height; ++y) n += doc->ActiveLayer()->img32.PixelGet(x, y).a > 0 ? 1 : 0;
  return n;
}

bool LayerBlank(CMangaEngine* doc) {
  for (int y = 0; y < doc->height; y += 1) {
    for (int x = 0; x < doc->width; x += 1) {
      if (doc->ActiveLayer()->img32.PixelGet(x, y).a != 0) return false;
    }
  }
  return true;
}

class CanvasWindow : public ::testing::Test {
 protected:
  CMangaSystem system;
  test::CRecordingHost host;
  std::unique_ptr<QMdiArea> area;
  std::vector<QMenu*> menus;
  TMDIChild* child = nullptr;

  void SetUp() override {
    test::CanvasApp();
    SetCanvasHost(&host);
    MangaTool().Copy(CMangaTool());
    MangaTool().keepDensity = false;
    MangaTool().SetBrushNormal();
    host.Control()->normalInfo.width = 10.0;
    area = std::make_unique<QMdiArea>();
    area->resize(1200, 900);
    area->show();
    child = Open(400, 300);
  }

  void TearDown() override {
    // The pen leaves, so that no later test finds the shared tablet in proximity
    // (the hub would drop its mouse strokes for the pen's).
    QEvent leave(QEvent::TabletLeaveProximity);
    QApplication::sendEvent(QApplication::instance(), &leave);
    area.reset();
    SetCanvasHost(nullptr);
  }

  TMDIChild* Open(int w, int h, int dpi = 600) {
    auto* c = new TMDIChild(&system);
    auto doc = std::make_unique<CMangaEngine>(host.Align(), &system);
    EXPECT_TRUE(doc->Initialize(w, h, kLayer32bpp));
    doc->SetDpi(dpi);
    doc->UpdateCopy();
    c->SetCore(std::move(doc));
    c->popupMenu = [this](QMenu* m, const QPoint&) { menus.push_back(m); };
    area->addSubWindow(c);
    c->show();
    QCoreApplication::processEvents();
    return c;
  }

  QWidget* Canvas() const { return child->Canvas(); }
  // The client point over an image point.
  QPoint At(double ix, double iy) const {
    double cx = 0.0;
    double cy = 0.0;
    child->view.ImageToClient(ix, iy, &cx, &cy);
    return QPoint(static_cast<int>(std::lround(cx)), static_cast<int>(std::lround(cy)));
  }
  void Press(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(Canvas(), QEvent::MouseButtonPress, p, b, b);
  }
  void Move(QPoint p, Qt::MouseButtons held = Qt::LeftButton) {
    Mouse(Canvas(), QEvent::MouseMove, p, Qt::NoButton, held);
  }
  void Release(QPoint p, Qt::MouseButton b = Qt::LeftButton) {
    Mouse(Canvas(), QEvent::MouseButtonRelease, p, b, Qt::NoButton);
  }
  void Stroke(QPoint from, QPoint to) {
    Press(from);
    for (int i = 1; i <= 8; ++i) Move(from + (to - from) * i / 8);
    Release(to);
  }
};

TEST(CanvasTexts, CaptionAndPanels) {
  EXPECT_EQ(ChildCaption(u"Untitled", 1.0), u"Untitled ( 100% )");
  EXPECT_EQ(ChildCaption(u"Untitled", 0.333), u"Untitled ( 33% )");
  // Any character of a path stays what it is.
  EXPECT_EQ(ChildCaption(u"/home/ユーザー/漫画 ページ.vyp", 0.125),
            u"漫画 ページ.vyp - /home/ユーザー/漫画 ページ.vyp ( 12% )");
  EXPECT_EQ(ZoomPanelText(0.333, false), u"33%");
  EXPECT_EQ(ZoomPanelText(0.125, false), u"12%");
  EXPECT_EQ(ZoomPanelText(2.0, true), u"200% (Invert)");
  EXPECT_EQ(PixelPanelText(4961, 7016), u"4961 * 7016 pixel");
  EXPECT_EQ(CmPanelText(4961, 7016, 600, u'.'), u"21.00 * 29.70 cm");
  EXPECT_EQ(CmPanelText(4961, 7016, 600, u','), u"21,00 * 29,70 cm");
  EXPECT_EQ(CmPanelText(100, 100, 0, u'.'), u"0.00 * 0.00 cm");
  EXPECT_EQ(DpiPanelText(600), u"600dpi");
}

TEST(CanvasTexts, ContextMenuRule) {
  struct TCase {
    int button, x, y;
    uint64_t now;
    bool noKey, opens;
  };
  // Press at (100, 100); the middle press at tick 1000.
  const TCase cases[] = {
      {2, 100, 100, 5000, true, true},   {2, 101, 100, 1000, true, false}, {2, 100, 99, 1000, true, false},
      {2, 100, 100, 1000, false, false}, {4, 109, 109, 1299, true, true},  {4, 91, 91, 1299, true, true},
      {4, 110, 100, 1000, true, false},  {4, 100, 90, 1000, true, false},  {4, 100, 100, 1300, true, false},
      {4, 100, 100, 1000, false, false}, {1, 100, 100, 1000, true, false},
  };
  for (const TCase& c : cases) {
    EXPECT_EQ(ContextMenuWanted(c.button, c.x, c.y, 100, 100, c.now, 1000, c.noKey), c.opens)
        << c.button << " at " << c.x << "," << c.y << " tick " << c.now;
  }
}

TEST(CanvasTexts, EdgeScrollSteps) {
  int dx = 0;
  int dy = 0;
  EdgeScrollStep(398, 150, 400, 300, &dx, &dy);
  EXPECT_EQ(dx, -40);
  EXPECT_EQ(dy, 0);
  EdgeScrollStep(2, 298, 400, 300, &dx, &dy);
  EXPECT_EQ(dx, 40);
  EXPECT_EQ(dy, -40);
  EdgeScrollStep(3, 297, 400, 300, &dx, &dy);
  EXPECT_EQ(dx, 0);
  EXPECT_EQ(dy, 0);
}

TEST(CanvasCursors, TableAndPictures) {
  test::CanvasApp();
  for (int unlisted : {0, 5, 9, 11, 24, 25, 60, 61, 63, -1}) {
    EXPECT_EQ(ScreenCursorOf(unlisted), 0) << unlisted;
  }
  EXPECT_EQ(ScreenCursor(ScreenCursorOf(60)).shape(), Qt::ArrowCursor);
  EXPECT_EQ(ScreenCursor(ScreenCursorOf(21)).shape(), Qt::ForbiddenCursor);
  EXPECT_EQ(ScreenCursor(ScreenCursorOf(36)).shape(), Qt::WaitCursor);
  EXPECT_EQ(ScreenCursor(ScreenCursorOf(57)).shape(), Qt::IBeamCursor);
  EXPECT_EQ(ScreenCursorOf(8), 29);
  EXPECT_EQ(ScreenCursorOf(62), 29);
  EXPECT_EQ(ScreenCursorName(ScreenCursorOf(1)), QStringLiteral("BRUSH"));
  EXPECT_EQ(ScreenCursorName(ScreenCursorOf(26)), QStringLiteral("MOVELINK"));
  // Every listed tool cursor of ours has its picture.
  for (int tool = 1; tool <= 62; ++tool) {
    const int screen = ScreenCursorOf(tool);
    if (screen <= 0) continue;
    const QCursor c = ScreenCursor(screen);
    EXPECT_EQ(c.shape(), Qt::BitmapCursor) << tool;
    EXPECT_FALSE(c.pixmap().isNull()) << tool;
  }
}

TEST_F(CanvasWindow, NewWindowShowsItsTitleAndPanels) {
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Untitled ( 100% )"));
  EXPECT_EQ(child->StatusText(0), QStringLiteral("100%"));
  EXPECT_EQ(child->StatusText(1), QStringLiteral("400 * 300 pixel"));
  EXPECT_EQ(child->StatusText(3), QStringLiteral("600dpi"));
  // The first resize asked the main window to refresh the navigator.
  EXPECT_NE(std::find(host.flags.begin(), host.flags.end(), 0x10), host.flags.end());

  child->Zoom(0.333);
  EXPECT_EQ(child->StatusText(0), QStringLiteral("33%"));
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Untitled ( 33% )"));
  child->view.info->mirrorX = -1.0;
  child->UpdateCaption();
  EXPECT_EQ(child->StatusText(0), QStringLiteral("33% (Invert)"));
  EXPECT_EQ(child->windowTitle(), QStringLiteral("Untitled ( 33% )"));
  // A saved document's path keeps every character, whatever the locale's code page.
  child->Engine()->title = u"/home/画家/原稿 ①.vyp";
  child->UpdateCaption();
  EXPECT_EQ(child->windowTitle(), QString::fromUtf8("原稿 ①.vyp - /home/画家/原稿 ①.vyp ( 33% )"));
}

TEST_F(CanvasWindow, PageSizedDocumentShowsCentimetres) {
  child = Open(4961, 7016, 600);
  EXPECT_EQ(child->StatusText(1), QStringLiteral("4961 * 7016 pixel"));
  EXPECT_EQ(child->StatusText(2), QStringLiteral("21.00 * 29.70 cm"));
  EXPECT_EQ(child->StatusText(3), QStringLiteral("600dpi"));
}

TEST_F(CanvasWindow, WheelDownZoomsInOneStepAboutThePointer) {
  const QPoint at = At(150, 120);
  Move(at, Qt::NoButton);
  ASSERT_TRUE(child->cursorInside);
  CMangaViewInfo probe(&child->view);
  probe.Copy(child->view.info.get());
  probe.ZoomIn();
  double ix = 0.0;
  double iy = 0.0;
  child->view.ClientToImage(at.x(), at.y(), &ix, &iy);

  QWheelEvent wheel(QPointF(at), Canvas()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, -120), Qt::NoButton,
                    Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Canvas(), &wheel);
  EXPECT_DOUBLE_EQ(child->view.info->zoom, probe.zoom);
  EXPECT_GT(child->view.info->zoom, 1.0);
  double cx = 0.0;
  double cy = 0.0;
  child->view.ImageToClient(ix, iy, &cx, &cy);
  EXPECT_NEAR(cx, at.x(), 1.0);
  EXPECT_NEAR(cy, at.y(), 1.0);
  EXPECT_NE(child->windowTitle(), QStringLiteral("Untitled ( 100% )"));
  // The horizontal bar's range follows the zoom: 2 cw + W z, less the page cw, plus 1.
  const int cw = child->view.ClientWidth();
  EXPECT_EQ(child->ScrollBarX->maximum(), static_cast<int>(2.0 * cw + 400 * probe.zoom) - cw + 1);

  // Wheel up comes back to the same zoom.
  QWheelEvent up(QPointF(at), Canvas()->mapToGlobal(QPointF(at)), QPoint(), QPoint(0, 120), Qt::NoButton,
                 Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(Canvas(), &up);
  EXPECT_DOUBLE_EQ(child->view.info->zoom, 1.0);
}

TEST_F(CanvasWindow, FitWindowFitsTheCanvasAndItsRotatedBox) {
  child = Open(1000, 500);
  const double w = child->view.ClientWidth() - (system.rulerShow ? 20 : 0);
  const double h = child->view.ClientHeight() - (system.rulerShow ? 20 : 0);
  child->FitWindow();
  EXPECT_DOUBLE_EQ(child->view.info->zoom, std::min(h / 500, w / 1000) * 0.99);
  // Turned by 90 degrees the box is 500 x 1000 (each plus 1, truncated).
  child->view.info->SetRot(M_PI / 2);
  child->FitWindow();
  double rw = 0.0;
  double rh = 0.0;
  const NRECT whole(0, 0, 1000, 500);
  MinRotRect(&whole, M_PI / 2, &rw, &rh);
  EXPECT_DOUBLE_EQ(child->view.info->zoom,
                   std::min(h / static_cast<int>(rh + 1.0), w / static_cast<int>(rw + 1.0)) * 0.99);
  EXPECT_EQ(child->windowTitle(),
            QStringLiteral("Untitled ( %1% )").arg(static_cast<int>(child->view.info->zoom * 100.0)));
}

// Each move of a hand drag reports the time it took, for the navigator's frame-time
// readout; the release ends the readout. A brush stroke reports none.
TEST_F(CanvasWindow, HandMovesReportTheirFrameTimes) {
  Stroke(At(50, 50), At(150, 80));
  EXPECT_TRUE(host.frameTimes.empty());
  MangaTool().SetViewMove();
  const int clears = host.captionClears;
  Stroke(At(100, 100), At(180, 140));
  EXPECT_GE(host.frameTimes.size(), 7u);
  EXPECT_EQ(host.captionClears, clears + 1);
}

TEST_F(CanvasWindow, ScrollBarsFollowTheViewAndMoveIt) {
  QScrollBar* bar = child->ScrollBarX;
  ASSERT_TRUE(bar->isEnabled());
  const int cw = child->view.ClientWidth();
  // Range of a bar whose maximum 2 cw + W z includes its page cw.
  EXPECT_EQ(bar->maximum(), 2 * cw + 400 - cw + 1);
  EXPECT_EQ(bar->singleStep(), 16);
  EXPECT_EQ(bar->pageStep(), 32);
  const double viewX = child->view.info->viewX;
  bar->setValue(bar->value() + 50);  // as a drag of the bar
  EXPECT_DOUBLE_EQ(child->view.info->viewX, viewX - 50);

  // Setting the bars from the view makes no scroll of its own.
  QSignalSpy spy(bar, &QScrollBar::valueChanged);
  child->view.info->viewX += 20;
  child->view.CorrectScrollBar();
  EXPECT_EQ(spy.count(), 0);
  EXPECT_DOUBLE_EQ(child->view.info->viewX, viewX - 30);
}

TEST_F(CanvasWindow, RightAndMiddleReleasesOpenTheMenuOnlyNearTheirPress) {
  MangaTool().kind = CMangaTool::kDiv;
  Press({100, 100}, Qt::RightButton);
  Release({101, 100}, Qt::RightButton);
  EXPECT_TRUE(menus.empty());
  Press({100, 100}, Qt::RightButton);
  Release({100, 100}, Qt::RightButton);
  ASSERT_EQ(menus.size(), 1u);
  EXPECT_EQ(menus[0], child->PopupMenuDiv);

  Press({100, 100}, Qt::MiddleButton);
  Release({109, 109}, Qt::MiddleButton);
  EXPECT_EQ(menus.size(), 2u);
  Press({100, 100}, Qt::MiddleButton);
  Release({110, 100}, Qt::MiddleButton);
  EXPECT_EQ(menus.size(), 2u);

  // Not while a key is held.
  QKeyEvent shift(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  QApplication::sendEvent(Canvas(), &shift);
  // The pointer's events carry the held key, as the keyboard's state at the time.
  Mouse(Canvas(), QEvent::MouseButtonPress, {100, 100}, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
  Mouse(Canvas(), QEvent::MouseButtonRelease, {100, 100}, Qt::RightButton, Qt::NoButton, Qt::ShiftModifier);
  QKeyEvent shiftUp(QEvent::KeyRelease, Qt::Key_Shift, Qt::NoModifier);
  QApplication::sendEvent(Canvas(), &shiftUp);
  EXPECT_EQ(menus.size(), 2u);

  // The view tool has no menu; the brush in polyline mode neither.
  MangaTool().kind = CMangaTool::kView;
  Press({50, 50}, Qt::RightButton);
  Release({50, 50}, Qt::RightButton);
  EXPECT_EQ(menus.size(), 2u);
  MangaTool().SetBrushNormal();
  host.Control()->lineMode = 2;
  Press({50, 50}, Qt::RightButton);
  Release({50, 50}, Qt::RightButton);
  host.Control()->lineMode = 0;
  EXPECT_EQ(menus.size(), 2u);
}

TEST_F(CanvasWindow, ThreeWindowsOpenPlaceTheNextOne75PixelsOn) {
  area.reset();
  host.placement = QRect(10, 20, 300, 250);
  area = std::make_unique<QMdiArea>();
  area->resize(1200, 900);
  area->show();
  std::vector<TMDIChild*> children;
  for (int i = 0; i < 4; ++i) children.push_back(Open(64, 64));
  EXPECT_EQ(children[0]->geometry(), QRect(10, 20, 300, 250));
  EXPECT_EQ(children[3]->geometry(), QRect(85, 95, 300, 250));
}

TEST_F(CanvasWindow, StrokeShowsAtOnceAndUndoResyncsTheBeforeEditCopy) {
  int hooked = 0;
  child->SetPaintHook([&hooked](QPainter&) { ++hooked; });
  CMangaEngine* doc = child->Engine();
  // Once the curve has its first points, each move repaints the canvas before it
  // returns: no event loop runs in between.
  Press(At(60, 60));
  Move(At(80, 60));
  Move(At(100, 60));
  for (int x = 120; x <= 200; x += 20) {
    const int painted = hooked;
    Move(At(x, 60));
    EXPECT_GT(hooked, painted) << x;
  }
  Release(At(200, 60));
  ASSERT_EQ(child->undo.steps, 1);
  EXPECT_FALSE(LayerBlank(doc));
  EXPECT_GT(hooked, 0);
  // The canvas shows the display buffer itself, pixel for pixel.
  const QImage shown = Canvas()->grab().toImage();
  double cx = 0.0;
  double cy = 0.0;
  child->view.ImageToClient(130, 60, &cx, &cy);
  const QRgb px = shown.pixel(static_cast<int>(cx), static_cast<int>(cy));
  const TBpp32 buf = child->view.displayBuffer->PixelGet(static_cast<int>(cx), static_cast<int>(cy));
  EXPECT_EQ(qRed(px), buf.r);
  EXPECT_EQ(qGreen(px), buf.g);
  EXPECT_LT(qRed(px), 128);  // the black stroke, on the white paper

  EXPECT_TRUE(child->CanUndo());
  child->UndoRedo(0);
  EXPECT_TRUE(LayerBlank(doc));
  // A second stroke across the place of the first is recorded against the restored
  // layer: undoing it must not bring the first one back.
  Stroke(At(130, 20), At(130, 120));
  child->UndoRedo(0);
  EXPECT_TRUE(LayerBlank(doc));
  child->UndoRedo(1);
  EXPECT_GT(ColumnCoverage(doc, 130), 0);
}

// The main window builds its documents (File > New, opened files and images) without
// the snap state and hands them to a window: the window ties each to the one state
// the snap palette sets, so that a stroke on it follows the chosen ruler.
TEST_F(CanvasWindow, AdoptedDocumentFollowsTheSharedSnapState) {
  auto* c = new TMDIChild(&system);
  auto doc = std::make_unique<CMangaEngine>(nullptr, &system);
  ASSERT_TRUE(doc->Initialize(400, 300, kLayer32bpp));
  doc->UpdateCopy();
  c->SetCore(std::move(doc));
  area->addSubWindow(c);
  c->show();
  QCoreApplication::processEvents();
  child = c;
  EXPECT_EQ(child->Engine()->align, host.Align());

  // Crisscross: a stroke that wavers 40 pixels up and down along its way to the
  // right stays on the row it started on.
  host.Align()->SetBrush(kAlignBrushXY);
  Press(At(60, 150));
  for (const auto& [x, y] : {std::pair{80, 150}, {100, 170}, {140, 110}, {180, 190}, {220, 110}, {260, 190}, {300, 150}})
    Move(At(x, y));
  Release(At(300, 150));
  host.Align()->SetBrush(kAlignBrushNone);
  CMangaEngine* e = child->Engine();
  int inked = 0, strayed = 0;
  for (int y = 0; y < e->height; ++y)
    for (int x = 0; x < e->width; ++x)
      if (e->ActiveLayer()->img32.PixelGet(x, y).a > 0) {
        ++inked;
        if (std::abs(y - 150) > 8) ++strayed;
      }
  EXPECT_GT(inked, 1000);
  EXPECT_EQ(strayed, 0) << "the stroke left its row";
}

TEST_F(CanvasWindow, TransformPanelCoversTheBottomOfTheCanvasAndEndsAStroke) {
  Press(At(60, 60));
  Move(At(100, 60));
  Move(At(140, 60));
  child->transforming = true;  // as the main window starts a transform
  child->FormResize();
  EXPECT_FALSE(child->event.brush->drawing);
  EXPECT_EQ(child->undo.steps, 1);
  ASSERT_TRUE(child->PanelTransform->isVisible());
  const QRect canvas = Canvas()->geometry();
  EXPECT_EQ(child->PanelTransform->geometry(),
            QRect(canvas.left(), canvas.bottom() - 63, canvas.width(), 64));
  // The view keeps the whole canvas area: the panel lies over it.
  EXPECT_EQ(child->view.ClientHeight(), canvas.height());
  EXPECT_EQ(child->BitBtnOk->text(), QStringLiteral("Apply"));
  EXPECT_EQ(child->ComboBoxFilter->count(), 3);
  // The filter choice is shared by every window and survives the making of a new one.
  EXPECT_EQ(child->ComboBoxFilter->currentIndex(), TMDIChild::transformFilterIndex);
  child->ComboBoxFilter->setCurrentIndex(2);
  EXPECT_EQ(TMDIChild::transformFilterIndex, 2);
  TMDIChild* other = Open(32, 32);
  EXPECT_EQ(other->ComboBoxFilter->currentIndex(), 2);
  EXPECT_EQ(TMDIChild::transformFilterIndex, 2);
  child->ComboBoxFilter->setCurrentIndex(1);
  if (const char* dir = std::getenv("TAVRIK_SHOT_DIR")) {
    child->grab().save(QString::fromLocal8Bit(dir) + QStringLiteral("/canvas_transform_panel.png"));
  }
  child->BitBtnCancel->click();
  EXPECT_FALSE(child->PanelTransform->isVisible());
  EXPECT_FALSE(child->transforming);
}

TEST_F(CanvasWindow, LayerChangeMidStrokeCommitsTheStroke) {
  Press(At(60, 60));
  Move(At(100, 60));
  Move(At(140, 60));
  ASSERT_TRUE(child->event.brush->drawing);
  EXPECT_FALSE(child->CanUndo());
  child->LayerStateChanged();
  EXPECT_FALSE(child->event.brush->drawing);
  EXPECT_EQ(child->undo.steps, 1);
}

TEST_F(CanvasWindow, BusyDocumentRefusesInputButMovesStillReachTheCaption) {
  child->Engine()->busy = true;
  Stroke(At(60, 60), At(200, 60));
  EXPECT_EQ(child->undo.steps, 0);
  EXPECT_TRUE(LayerBlank(child->Engine()));
  EXPECT_FALSE(child->close());
  child->Engine()->busy = false;
  host.progress = true;
  Stroke(At(60, 60), At(200, 60));
  EXPECT_EQ(child->undo.steps, 0);
  host.progress = false;
  child->view.filter->previewActive = true;
  Stroke(At(60, 60), At(200, 60));
  EXPECT_EQ(child->undo.steps, 0);
  child->view.filter->previewActive = false;
}

TEST_F(CanvasWindow, PaintDuringALongOperationShowsTheLastPicture) {
  Stroke(At(60, 60), At(200, 60));
  const QPoint onStroke = At(130, 60);
  child->Engine()->busy = true;
  child->UpdateView();  // no composing while busy
  child->UpdateDisplay();
  const QImage shown = Canvas()->grab().toImage();
  EXPECT_LT(qGray(shown.pixel(onStroke)), 100);
  child->Engine()->busy = false;
}

QPointingDevice* Pen() {
  const QInputDevice::Capabilities caps =
      QInputDevice::Capability::Position | QInputDevice::Capability::Pressure;
  return new QPointingDevice("pen", 21, QInputDevice::DeviceType::Stylus, QPointingDevice::PointerType::Pen,
                             caps, 1, 3);
}

TEST_F(CanvasWindow, PenStrokeWidensWithRisingPressure) {
  CBrushInfo& brush = host.Control()->normalInfo;
  brush.width = 24.0;
  brush.minR = 0.0;
  brush.pressWidth = true;
  host.Control()->brushPressure = true;
  std::unique_ptr<QPointingDevice> pen(Pen());
  auto send = [&](QEvent::Type type, double ix, double iy, double pressure) {
    const QPoint c = At(ix, iy);
    const double x = c.x();
    const double y = c.y();
    const Qt::MouseButton b = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent e(type, pen.get(), QPointF(x, y), Canvas()->mapToGlobal(QPointF(x, y)), pressure, 0, 0, 0, 0,
                   0, Qt::NoModifier, b, held);
    QApplication::sendEvent(Canvas(), &e);
    EXPECT_TRUE(e.isAccepted());
  };
  send(QEvent::TabletPress, 40, 150, 0.1);
  for (int i = 1; i <= 32; ++i) send(QEvent::TabletMove, 40 + 10 * i, 150, 0.1 + 0.9 * i / 32.0);
  send(QEvent::TabletRelease, 360, 150, 0.0);
  CMangaEngine* doc = child->Engine();
  ASSERT_EQ(child->undo.steps, 1);
  const int thin = ColumnCoverage(doc, 80);
  const int mid = ColumnCoverage(doc, 200);
  const int wide = ColumnCoverage(doc, 340);
  EXPECT_GT(thin, 0);
  EXPECT_LT(thin, mid);
  EXPECT_LT(mid, wide);
  EXPECT_GE(wide, 18);
}

// The panel's perspective box is the floating transform's own flag, which the
// preview and Apply read.
TEST_F(CanvasWindow, PerspectiveBoxSetsTheFloatingTransformsFlag) {
  child->transforming = true;
  child->FormResize();
  ASSERT_TRUE(child->CheckBoxPersp->isChecked());
  ASSERT_TRUE(child->view.floating->perspective);
  child->CheckBoxPersp->click();
  EXPECT_FALSE(child->view.floating->perspective);
  child->CheckBoxPersp->click();
  EXPECT_TRUE(child->view.floating->perspective);
  child->BitBtnCancel->click();
}

// Every press, by mouse or by pen, has the main window set up the taper of the
// stroke it may start before the hub sees it.
TEST_F(CanvasWindow, MouseAndPenPressesSetUpTheStrokeTaper) {
  Stroke(At(60, 60), At(120, 60));
  EXPECT_EQ(host.taperSetUps, 1);
  std::unique_ptr<QPointingDevice> pen(Pen());
  auto send = [&](QEvent::Type type, QPoint c) {
    const Qt::MouseButton b = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
    const Qt::MouseButtons held = type == QEvent::TabletRelease ? Qt::NoButton : Qt::LeftButton;
    QTabletEvent e(type, pen.get(), QPointF(c), Canvas()->mapToGlobal(QPointF(c)), 0.5, 0, 0, 0, 0, 0,
                   Qt::NoModifier, b, held);
    QApplication::sendEvent(Canvas(), &e);
  };
  send(QEvent::TabletPress, At(60, 100));
  EXPECT_EQ(host.taperSetUps, 2);
  send(QEvent::TabletMove, At(100, 100));
  send(QEvent::TabletRelease, At(120, 100));
  EXPECT_EQ(host.taperSetUps, 2);
}

// Tool input reads the view's two mirror factors as the view holds them.
TEST_F(CanvasWindow, EventViewReadsTheViewsMirrorFactors) {
  IEventView* v = child->event.view;
  ASSERT_NE(v, nullptr);
  EXPECT_EQ(v->MirrorX(), 1.0);
  EXPECT_EQ(v->MirrorY(), 1.0);
  child->view.info->mirrorX = -1.0;
  child->view.info->mirrorY = -1.0;
  EXPECT_EQ(v->MirrorX(), -1.0);
  EXPECT_EQ(v->MirrorY(), -1.0);
  child->view.info->mirrorX = 1.0;
  child->view.info->mirrorY = 1.0;
}

// Answers every message box with one button and keeps the texts asked.
class CAnswers final : public IDialogServices {
 public:
  int answer = kIdCancel;
  std::vector<std::u16string> texts;
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return answer;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

class CanvasClose : public CanvasWindow {
 protected:
  CAnswers answers;
  int locale = 0;
  void SetUp() override {
    CanvasWindow::SetUp();
    SetDialogServices(&answers);
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override {
    SetSLocale(locale);
    SetDialogServices(nullptr);
    CanvasWindow::TearDown();
  }
  // An edited document: one stroke since it was opened.
  void Edit() {
    Stroke(At(60, 60), At(200, 60));
    ASSERT_EQ(child->undo.changeCount, 1);
    ASSERT_TRUE(child->Engine()->modified);
  }
};

TEST_F(CanvasClose, UnchangedDocumentsCloseWithoutAQuestion) {
  child->Engine()->modified = true;  // modified, but nothing recorded since opening
  QPointer<TMDIChild> alive(child);
  EXPECT_TRUE(child->close());
  EXPECT_TRUE(answers.texts.empty());
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
}

TEST_F(CanvasClose, QuestionAnswers) {
  Edit();
  answers.answer = kIdCancel;
  EXPECT_FALSE(child->close());
  ASSERT_EQ(answers.texts.size(), 1u);
  EXPECT_EQ(answers.texts[0], u"Save before closing?\n\nUntitled");

  // Yes on a never-saved document opens Save As and keeps the window.
  int saveAs = 0;
  child->saveProjectAs = [&saveAs] { ++saveAs; };
  answers.answer = kIdYes;
  EXPECT_FALSE(child->close());
  EXPECT_EQ(saveAs, 1);

  // Yes with a path: a failed save says so and keeps the window and the document.
  child->Engine()->title = u"/tmp/頁.vyp";
  std::vector<std::u16string> saved;
  bool saveWorks = false;
  child->saveProject = [&](const std::u16string& path) {
    saved.push_back(path);
    return saveWorks;
  };
  EXPECT_FALSE(child->close());
  ASSERT_EQ(saved.size(), 1u);
  EXPECT_EQ(saved[0], u"/tmp/頁.vyp");
  EXPECT_EQ(answers.texts.back(), u"Failed to save the file");
  EXPECT_FALSE(LayerBlank(child->Engine()));
  saveWorks = true;
  EXPECT_TRUE(child->close());
}

TEST_F(CanvasClose, NoDiscardsAndBusyRefusesSilently) {
  Edit();
  child->Engine()->busy = true;
  EXPECT_FALSE(child->close());
  EXPECT_TRUE(answers.texts.empty());
  child->Engine()->busy = false;
  answers.answer = kIdNo;
  EXPECT_TRUE(child->close());
}

// Answers each message box that comes up, as the user would, with the next button of
// a list, and keeps their texts; the boxes are the program's own (Qt's), so that the
// window under them is blocked and left as on a real screen.
class CBoxAnswers final {
 public:
  std::vector<QMessageBox::StandardButton> buttons;
  std::vector<QString> texts;
  CBoxAnswers() {
    dialogs_.Install();
    QObject::connect(&timer_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (!box || texts.size() >= buttons.size()) return;
      texts.push_back(box->text());
      box->button(buttons[texts.size() - 1])->click();
    });
    timer_.start(10);
  }

 private:
  CQtDialogServices dialogs_;
  QTimer timer_;
};

// The centre of a canvas window's close button, in the coordinates of its area's
// window, worked out as the frame lays out its title bar.
QPoint CloseButtonCentre(TMDIChild* child) {
  QStyleOptionTitleBar opt;
  opt.initFrom(child);
  opt.subControls = QStyle::SC_All;
  opt.titleBarFlags = child->windowFlags();
  opt.titleBarState = child->windowState();
  QStyle* style = child->style();
  const int border = style->styleHint(QStyle::SH_TitleBar_NoBorder, &opt, child) ? 0 : 4;
  const int height = style->pixelMetric(QStyle::PM_TitleBarHeight, &opt, child);
  opt.rect = QRect(border, border, child->width() - 2 * border, height - border);
  const QRect button = style->subControlRect(QStyle::CC_TitleBar, &opt, QStyle::SC_TitleBarCloseButton, child);
  return child->mapTo(child->window(), button.center());
}

// A click of the close button with the question answered Cancel leaves the window as it
// was before the click: the pointer has not moved, and the next click asks again (the
// box that blocked the window had made the frame forget the button under the pointer,
// and that click did nothing). No then closes the window without saving.
TEST_F(CanvasClose, CloseButtonAsksAgainAfterCancel) {
  Edit();
  int saves = 0;
  child->saveProject = [&saves](const std::u16string&) { return ++saves, true; };
  child->saveProjectAs = [&saves] { ++saves; };
  CBoxAnswers boxes;
  boxes.buttons = {QMessageBox::Cancel, QMessageBox::Cancel, QMessageBox::No};
  QWindow* window = area->windowHandle();
  const QPoint button = CloseButtonCentre(child);
  // The pointer comes to the button as a hand brings it; then only clicks.
  QCursor::setPos(window->mapToGlobal(button));
  QTest::mouseMove(window, button);
  QCoreApplication::processEvents();
  QPointer<TMDIChild> alive(child);
  for (size_t asked = 1; asked <= 3; ++asked) {
    QTest::mouseClick(window, Qt::LeftButton, Qt::NoModifier, button);
    QCoreApplication::processEvents();
    ASSERT_EQ(boxes.texts.size(), asked) << "click " << asked << " of the close button asked nothing";
    EXPECT_EQ(boxes.texts.back(), QStringLiteral("Save before closing?\n\nUntitled"));
    if (asked < 3) {
      ASSERT_FALSE(alive.isNull());
      EXPECT_TRUE(child->isVisible());
    }
  }
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  EXPECT_TRUE(alive.isNull());
  EXPECT_TRUE(area->subWindowList().isEmpty());
  EXPECT_EQ(saves, 0);
  EXPECT_TRUE(answers.texts.empty());
}

TEST_F(CanvasWindow, PenLeavingProximityGivesTheMouseBackItsStrokes) {
  CTablet* tablet = host.Tablet();
  tablet->Open();
  QEvent enter(QEvent::TabletEnterProximity);
  QApplication::sendEvent(QApplication::instance(), &enter);
  ASSERT_TRUE(child->event.UsingTablet());
  // With the pen near, mouse strokes of a small brush wait for pen events.
  Stroke(At(60, 60), At(200, 60));
  EXPECT_EQ(child->undo.steps, 0);
  QEvent leave(QEvent::TabletLeaveProximity);
  QApplication::sendEvent(QApplication::instance(), &leave);
  EXPECT_FALSE(child->event.UsingTablet());
  Stroke(At(60, 60), At(200, 60));
  EXPECT_EQ(child->undo.steps, 1);
}

// A host whose refresh pumps a second press into the window, as a long operation's
// progress callback would.
TEST_F(CanvasWindow, PressArrivingDuringAPressIsRefused) {
  struct CPumpingHost final : public ICanvasHost {
    std::function<void()> pump;
    void FormUpdate(int) override {
      if (pump) {
        auto p = std::move(pump);
        pump = nullptr;
        p();
      }
    }
  } pumping;
  SetCanvasHost(&pumping);
  const QPoint outer = At(60, 60);
  const QPoint inner = At(150, 150);
  pumping.pump = [&] { Press(inner); };
  Press(outer);
  EXPECT_EQ(child->downX, outer.x());
  EXPECT_EQ(child->downY, outer.y());
  Release(outer);
  SetCanvasHost(&host);
  EXPECT_EQ(child->undo.steps, 1);
}

TEST_F(CanvasWindow, CursorIsSetOnlyWhenItChanges) {
  child->UpdateCursor(1);
  EXPECT_EQ(child->ScreenCursorShown(), 5);
  EXPECT_EQ(Canvas()->cursor().shape(), Qt::BitmapCursor);
  Canvas()->setCursor(Qt::CrossCursor);  // as if someone else had set it
  child->UpdateCursor(1);
  EXPECT_EQ(Canvas()->cursor().shape(), Qt::CrossCursor);
  for (int unlisted : {0, 5, 9, 11, 24, 25, 60, 61}) {
    child->UpdateCursor(1);
    child->UpdateCursor(unlisted);
    EXPECT_EQ(Canvas()->cursor().shape(), Qt::ArrowCursor) << unlisted;
  }
  child->UpdateCursor(36);
  EXPECT_EQ(Canvas()->cursor().shape(), Qt::WaitCursor);
}

TEST_F(CanvasWindow, KeysReachTheHubAsVirtualKeys) {
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(Canvas(), &space);
  EXPECT_TRUE(child->event.keySequence.JustKeydown(0x20));
  QKeyEvent spaceUp(QEvent::KeyRelease, Qt::Key_Space, Qt::NoModifier);
  QApplication::sendEvent(Canvas(), &spaceUp);
  EXPECT_TRUE(child->event.keySequence.NoKeydown());
  // Alt pressed with no key state notes its tick for the main window's Alt release.
  child->lastKeyTick = 0;
  QKeyEvent alt(QEvent::KeyPress, Qt::Key_Alt, Qt::AltModifier);
  QApplication::sendEvent(child->CheckBoxPersp, &alt);
  EXPECT_TRUE(child->event.keySequence.JustKeydown(0x12));
  EXPECT_NE(child->lastKeyTick, 0u);
  // Released again, so that no later test starts with Alt held.
  QKeyEvent altUp(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  QApplication::sendEvent(child->CheckBoxPersp, &altUp);
  EXPECT_TRUE(child->event.keySequence.NoKeydown());
}

TEST_F(CanvasWindow, WheelOverThePanelControlsZoomsTheCanvas) {
  const double zoom = child->view.info->zoom;
  QWheelEvent wheel(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                    Qt::NoScrollPhase, false);
  QApplication::sendEvent(child->ComboBoxFilter, &wheel);
  EXPECT_GT(child->view.info->zoom, zoom);
  EXPECT_EQ(child->ComboBoxFilter->currentIndex(), TMDIChild::transformFilterIndex);
}

// The view's buffers could not be had again after a save shrank them: the canvas
// draws the page at its next repaint that has the memory, rather than stay grey.
TEST_F(CanvasWindow, ARepaintDrawsWhatAnUpdateShortOfMemoryCouldNot) {
  child->UpdateView();
  const CImage32 drawn(*child->view.displayBuffer);
  CShortSurfaces memory;
  memory.Short();
  int w = 0;
  int h = 0;
  child->view.ArrangeHeapBeforeSave(&w, &h);
  child->view.ArrangeHeapAfterSave(w, h);
  child->UpdateView();
  Canvas()->repaint();
  memory.Back();
  ASSERT_TRUE(child->view.RedrawPending());
  ASSERT_EQ(child->view.displayBuffer->width, 1);

  Canvas()->repaint();
  EXPECT_FALSE(child->view.RedrawPending());
  const CImage32& now = *child->view.displayBuffer;
  ASSERT_EQ(now.width, drawn.width);
  ASSERT_EQ(now.height, drawn.height);
  int differ = 0;
  for (int y = 0; y < now.height; ++y) {
    for (int x = 0; x < now.width; ++x) differ += now.PixelGet(x, y) != drawn.PixelGet(x, y);
  }
  EXPECT_EQ(differ, 0);
  // And the window shows it: the page's centre is not the outside colour.
  const QImage shown = Canvas()->grab().toImage();
  const QPoint centre = At(150, 100);
  EXPECT_NE(shown.pixel(centre) & 0xFFFFFFu, CMangaView::kOutsideColor & 0xFFFFFFu);
}

// A press whose handling showed a message box: the box took the release, which the
// canvas and the hub never saw. The drag is over all the same, and the view stays
// where it was while the pointer is on the menus and palettes past the canvas.
TEST_F(CanvasWindow, AReleaseTheCanvasNeverSawEndsTheEdgeScroll) {
  MangaTool().kind = CMangaTool::kSelect;
  MangaTool().selectMode = 0;
  QWindow* window = Canvas()->window()->windowHandle();
  ASSERT_NE(window, nullptr);
  // Through the window system, as a real press comes.
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, Canvas()->mapTo(Canvas()->window(), At(100, 100)));
  ASSERT_TRUE(child->EdgeScrollWanted());
  {
    // A modal box up while the button goes up: the canvas's window, blocked, gets
    // no release.
    QWidget box;
    box.setWindowModality(Qt::ApplicationModal);
    box.resize(60, 40);
    box.show();
    QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, Canvas()->mapTo(Canvas()->window(), At(100, 100)));
  }
  EXPECT_FALSE(child->EdgeScrollWanted());
  const double viewX = child->view.info->viewX;
  const double viewY = child->view.info->viewY;
  QCursor::setPos(Canvas()->mapToGlobal(QPoint(Canvas()->width() + 40, -40)));
  child->CheckCursorInside();
  for (int tick = 0; tick < 5; ++tick) child->EdgeScroll(child->EdgeScrollWanted());
  // Nor does a button held down on another window (a tool bar, a menu) start it again.
  QWidget bar;
  bar.resize(60, 40);
  bar.show();
  QTest::mousePress(bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  for (int tick = 0; tick < 5; ++tick) child->EdgeScroll(child->EdgeScrollWanted());
  QTest::mouseRelease(bar.windowHandle(), Qt::LeftButton, Qt::NoModifier, QPoint(10, 10));
  EXPECT_EQ(child->view.info->viewX, viewX);
  EXPECT_EQ(child->view.info->viewY, viewY);
  // The next press on the canvas is a drag of its own again.
  QTest::mousePress(window, Qt::LeftButton, Qt::NoModifier, Canvas()->mapTo(Canvas()->window(), At(50, 50)));
  EXPECT_TRUE(child->EdgeScrollWanted());
  QTest::mouseRelease(window, Qt::LeftButton, Qt::NoModifier, Canvas()->mapTo(Canvas()->window(), At(60, 60)));
  EXPECT_FALSE(child->EdgeScrollWanted());
}

TEST_F(CanvasWindow, EdgeScrollMovesTheViewOnlyForDraggingTools) {
  MangaTool().kind = CMangaTool::kSelect;
  MangaTool().selectMode = 0;
  EXPECT_FALSE(child->EdgeScrollWanted());  // no drag
  Press(At(100, 100));
  EXPECT_TRUE(child->EdgeScrollWanted());
  Release(At(100, 100));
  MangaTool().SetBrushNormal();
  Press(At(100, 100));
  EXPECT_FALSE(child->EdgeScrollWanted());
  Release(At(100, 100));
}

}  // namespace
}  // namespace sarn
