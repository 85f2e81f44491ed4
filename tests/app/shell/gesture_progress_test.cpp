// Tool gestures on the canvas of the main window, with the progress window and the
// document operations as the program has them: a gradient across a fresh page leaves
// no progress window behind and the page takes the next stroke; a bucket fill that
// memory cannot hold says so and leaves the page as it was.

#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <QMouseEvent>

#include <memory>

#include "app/canvas/canvas_widget.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/canvas_host_link.h"
#include "app/shell/form_progress.h"
#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "app/shell/progress.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/input/event_ops.h"
#include "engine/input/manga_tool.h"
#include "engine/input/manga_event_brush.h"
#include "engine/ops/event_ops_impl.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/manga_string.h"
#include "engine/util/memory_shortage.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class GestureOnThePage : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    locale_ = SLocale();
    SetSLocale(kLocaleEnglish);
    SetDialogServices(&dialogs_);
    SetEventOps(&DocumentEventOps());
    MangaTool().Copy(CMangaTool());
    form_ = std::make_unique<TMainForm>();
    form_->show();
    canvasHost_ = std::make_unique<CShellCanvasHost>(form_.get());
    canvasHost_->Install();
    progress_ = std::make_unique<TFormProgress>();
    SetProgressForm(progress_.get());
    link_.Install();
    paletteHost_ = std::make_unique<CShellPaletteHost>(form_.get());
    palettes_ = std::make_unique<CPalettes>(paletteHost_.get(), form_.get());
    form_->SetPalettes(palettes_.get());
  }
  void TearDown() override {
    SetMemoryCeiling(0);
    form_->SetPalettes(nullptr);
    palettes_.reset();
    paletteHost_.reset();
    form_->MDIArea()->closeAllSubWindows();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    canvasHost_.reset();
    form_.reset();
    SetProgressForm(nullptr);
    progress_.reset();
    SetEventOps(nullptr);
    SetDialogServices(nullptr);
    MangaTool().Copy(CMangaTool());
    SetSLocale(locale_);
  }
  TMDIChild* Page(int w, int h) {
    TMDIChild* child = form_->CreateDocument(w, h, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    EXPECT_NE(child, nullptr);
    if (!child) return nullptr;
    form_->MDIArea()->setActiveSubWindow(child);
    child->viewReady = true;
    QApplication::processEvents();
    child_ = child;
    return child;
  }
  // The page pixel under a point of the canvas.
  TBpp32 PixelUnder(QPoint p) const {
    double ix = 0.0;
    double iy = 0.0;
    child_->view.ClientToImage(p.x(), p.y(), &ix, &iy);
    return child_->Engine()->ActiveLayer()->img32.PixelGet(static_cast<int>(ix), static_cast<int>(iy));
  }
  void Mouse(QEvent::Type type, QPoint p, Qt::MouseButton button, Qt::MouseButtons held) {
    QWidget* canvas = child_->Canvas();
    QMouseEvent e(type, QPointF(p), canvas->mapToGlobal(QPointF(p)), button, held, Qt::NoModifier);
    QApplication::sendEvent(canvas, &e);
  }
  void Drag(QPoint from, QPoint to) {
    Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
    Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
    for (int i = 1; i <= 6; ++i) Mouse(QEvent::MouseMove, from + (to - from) * i / 6, Qt::NoButton, Qt::LeftButton);
    Mouse(QEvent::MouseButtonRelease, to, Qt::LeftButton, Qt::NoButton);
  }

  test::CRecordingDialogs dialogs_;
  int locale_ = 0;
  std::unique_ptr<TMainForm> form_;
  std::unique_ptr<CShellCanvasHost> canvasHost_;
  std::unique_ptr<TFormProgress> progress_;
  CShellProgressLink link_;
  std::unique_ptr<CShellPaletteHost> paletteHost_;
  std::unique_ptr<CPalettes> palettes_;
  TMDIChild* child_ = nullptr;
};

TEST_F(GestureOnThePage, AGradientOnAFreshPageLeavesNoProgressWindowAndThePageDrawsOn) {
  TMDIChild* child = Page(2000, 2000);
  ASSERT_NE(child, nullptr);
  child->event.control->SetColor(TBpp32(0xFF000000u));
  MangaTool().SetGrad();
  child->ToolChanged();
  Drag(QPoint(20, 60), QPoint(400, 60));
  EXPECT_EQ(child->undo.steps, 1);
  EXPECT_FALSE(progress_->isVisible());
  EXPECT_FALSE(ProgressVisible());
  EXPECT_EQ(ProgressDepth(), 0);
  EXPECT_NE(child->Engine()->ActiveLayer()->img32.PixelGet(1000, 1000).a, 0);

  // The next stroke is taken.
  MangaTool().SetBrushNormal();
  child->ToolChanged();
  Drag(QPoint(50, 150), QPoint(200, 250));
  EXPECT_EQ(child->undo.steps, 2);
  EXPECT_TRUE(dialogs_.texts.empty());
}

TEST_F(GestureOnThePage, ABucketFillThatMemoryCannotHoldSaysSoAndChangesNothing) {
  TMDIChild* child = Page(4200, 4200);
  ASSERT_NE(child, nullptr);
  child->event.control->bucketProtect = false;
  MangaTool().SetFillBucket();
  child->ToolChanged();
  const QPoint p(100, 100);
  Mouse(QEvent::MouseMove, p, Qt::NoButton, Qt::NoButton);
  SetMemoryCeiling(8 << 20);
  Mouse(QEvent::MouseButtonPress, p, Qt::LeftButton, Qt::LeftButton);
  Mouse(QEvent::MouseButtonRelease, p, Qt::LeftButton, Qt::NoButton);
  SetMemoryCeiling(0);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0], u"Not enough memory\n\n16 MB");
  EXPECT_EQ(child->undo.steps, 0);
  EXPECT_EQ(PixelUnder(p).a, 0);
  EXPECT_FALSE(ProgressVisible());
}

// A pen stroke whose moves run out of memory part-way: it draws no more, says "Not
// enough memory" once, at its release, and goes whole, the page and the history as
// they were before it; the stroke before it stays, and the next one draws.
TEST_F(GestureOnThePage, AStrokeThatRunsShortStopsAndIsToldOnceAtItsRelease) {
  TMDIChild* child = Page(2000, 2000);
  ASSERT_NE(child, nullptr);
  child->event.control->SetColor(TBpp32(0xFF000000u));
  MangaTool().SetBrushNormal();
  child->ToolChanged();
  Drag(QPoint(50, 150), QPoint(200, 250));
  ASSERT_EQ(child->undo.steps, 1);
  CImageTile32 before;
  ASSERT_TRUE(before.Copy(child->Engine()->ActiveLayer()->img32));

  // The second stroke starts, then every pixel buffer it asks for fails.
  const QPoint from(60, 300);
  Mouse(QEvent::MouseMove, from, Qt::NoButton, Qt::NoButton);
  Mouse(QEvent::MouseButtonPress, from, Qt::LeftButton, Qt::LeftButton);
  for (int i = 1; i <= 3; ++i) Mouse(QEvent::MouseMove, from + QPoint(20 * i, 0), Qt::NoButton, Qt::LeftButton);
  NImageMallocFailNext(1000000);
  for (int i = 4; i <= 20; ++i) Mouse(QEvent::MouseMove, from + QPoint(20 * i, 5 * i), Qt::NoButton, Qt::LeftButton);
  EXPECT_TRUE(dialogs_.texts.empty()) << "told before the release";
  NImageMallocFailNext(0);
  Mouse(QEvent::MouseButtonRelease, from + QPoint(400, 100), Qt::LeftButton, Qt::NoButton);
  ASSERT_EQ(dialogs_.texts.size(), 1u);
  EXPECT_EQ(dialogs_.texts[0].rfind(u"Not enough memory", 0), 0u);
  EXPECT_EQ(child->undo.steps, 1);
  const CImageTile32& now = child->Engine()->ActiveLayer()->img32;
  for (int y = 0; y < 2000; y += 3)
    for (int x = 0; x < 2000; x += 3) ASSERT_EQ(now.PixelGet(x, y).Word(), before.PixelGet(x, y).Word()) << x << "," << y;
  EXPECT_FALSE(child->event.brush->drawing);

  // The next stroke draws and is one step.
  Drag(QPoint(250, 150), QPoint(350, 200));
  EXPECT_EQ(child->undo.steps, 2);
  EXPECT_EQ(dialogs_.texts.size(), 1u);
}

}  // namespace
}  // namespace sarn
