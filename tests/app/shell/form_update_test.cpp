/*
 * Tests TMainForm's refresh dispatch FormUpdate and several of its hooks with recording fakes.
 * CRecorder keeps the flag bit of each refresh that ran, in call order, and folds consecutive
 * repeats, so a bit served by two callbacks appears once. CRecordingPalettes and CRecordingChild
 * stand in for the palettes and a canvas, each override adding its bit. The FormUpdate cases pin
 * the serving order and which bits drop without a canvas. The later suites cover the
 * active-document accessors, the marching-ants interval, tablet and key hooks, the watch timer,
 * ending a transform and file drops.
 */
#include <gtest/gtest.h>

#include <QMdiArea>

#include <string>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"

#include <QApplication>
#include <QDropEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QTabletEvent>
#include <QUrl>

#include "engine/util/tick.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Records which refresh ran, as the flag bit that asked for it.
struct CRecorder {
  std::vector<int> served;
  // Only adjacent repeats fold: a bit served again after another bit is recorded twice, and the
  // order check would show it.
  void Add(int bit) {
    if (served.empty() || served.back() != bit) served.push_back(bit);
  }
};

class CRecordingPalettes final : public CPaletteLinks {
 public:
  explicit CRecordingPalettes(CRecorder* r) : r_(r) {}
  // Both brush calls count as 0x400 and fold into one entry.
  void BrushFormResize() override { r_->Add(0x400); }
  void BrushUpdateView() override { r_->Add(0x400); }
  void BrushControlTakeBrushSize() override { r_->Add(0x4); }
  void BrushControlFormResize() override { r_->Add(0x4); }
  void BrushControlUpdateCaption(int) override { r_->Add(0x4); }
  void LayerShowActiveTop() override { r_->Add(0x100000); }
  void ColorUpdateView() override { r_->Add(0x8); }
  void ColorOnSpoit() override { r_->Add(0x1000); }
  void LayerUpdateView() override { r_->Add(0x1); }
  void LayerFormResize() override { r_->Add(0x800); }
  // Counted rather than recorded, so it never shows in the serving order.
  void LayerUpdateControl() override { controls++; }
  void ObjectUpdateView() override { r_->Add(0x2); }
  void ObjectFormResize() override { r_->Add(0x80); }
  void NaviUpdateView() override { r_->Add(0x10); }
  void NaviFormResize() override { r_->Add(0x20); }
  void AlignUpdateControl() override { r_->Add(0x40); }
  // Records 0x80000 unless the last entry is 0x10000. A call made as part of the toolbar's redraw
  // is therefore folded into the toolbar's bit.
  void ControlUpdateView() override {
    // Also the second half of the tool palette's redraw.
    if (r_->served.empty() || r_->served.back() != 0x10000) r_->Add(0x80000);
  }
  void ToolbarUpdateView() override { r_->Add(0x10000); }
  void ToolbarSetActiveToolAuto() override { r_->Add(0x20000); }
  void BrushChangeMode() override { r_->Add(0x20000); }
  // A fixed row 3, so the test can see it reach DisplayLayerPreview.
  int LayerPreviewIndex() override { return 3; }
  int controls = 0;

 private:
  CRecorder* r_;
};

class CRecordingChild final : public TMDIChild {
 public:
  CRecordingChild(CMangaSystem* system, CRecorder* r) : TMDIChild(system), r_(r) {}
  void UpdateView() override { r_->Add(0x100); }
  void FormResize() override { r_->Add(0x200); }
  void ResizeScrollBar() override { r_->Add(0x200000); }
  void CorrectScrollBar() override { r_->Add(0x200000); }
  void DisplayLayerPreview(int index) override {
    previewIndex = index;
    r_->Add(0x400000);
  }
  int previewIndex = -1;

 private:
  CRecorder* r_;
};

class FormUpdateTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    form_ = std::make_unique<TMainForm>();
    form_->SetPalettes(&palettes_);
  }
  void TearDown() override {
    form_->SetPalettes(nullptr);
    form_.reset();
  }
  // The MDI area owns the child once added. It is shown and activated so that AC() returns it.
  CRecordingChild* AddChild() {
    auto* child = new CRecordingChild(&form_->MangaSystem, &recorder_);
    form_->MDIArea()->addSubWindow(child);
    child->show();
    form_->MDIArea()->setActiveSubWindow(child);
    return child;
  }
  CRecorder recorder_;
  // Declared after recorder_ so its pointer is to a built recorder. form_ comes last and is
  // destroyed first.
  CRecordingPalettes palettes_{&recorder_};
  std::unique_ptr<TMainForm> form_;
};

// With every bit set, each refresh runs once in this order. The four canvas bits 0x100, 0x200,
// 0x200000 and 0x400000 come right after the brush control. The preview row 3 comes from
// LayerPreviewIndex.
TEST_F(FormUpdateTest, EveryBitIsServedOnceInTheFixedOrder) {
  CRecordingChild* child = AddChild();
  recorder_.served.clear();
  form_->FormUpdate(0x7FFFFFFF);
  const std::vector<int> expected = {0x400, 0x4,    0x100,   0x200,   0x200000, 0x400000, 0x100000,
                                     0x8,   0x1000, 0x1,     0x800,   0x2,      0x80,     0x10,
                                     0x20,  0x40,   0x80000, 0x10000, 0x20000};
  EXPECT_EQ(recorder_.served, expected);
  EXPECT_EQ(child->previewIndex, 3);
}

// Without a canvas, 0x100, 0x200, 0x200000, 0x400000 and 0x100000 drop, and the rest keep their
// order. 0x100 alone serves nothing, while 0x101 serves only the layer list. 0x2000, 0x4000,
// 0x8000, 0x40000 and 0x800000 serve none of the recorded refreshes here.
TEST_F(FormUpdateTest, WithoutACanvasTheCanvasBitsAreDropped) {
  form_->FormUpdate(0x7FFFFFFF);
  const std::vector<int> expected = {0x400, 0x4,  0x8,  0x1000, 0x1,     0x800,   0x2,
                                     0x80,  0x10, 0x20, 0x40,   0x80000, 0x10000, 0x20000};
  EXPECT_EQ(recorder_.served, expected);

  struct Case {
    int flags;
    std::vector<int> served;
  };
  const Case cases[] = {
      {0, {}},        {0x100, {}}, {0x101, {0x1}}, {0x2000 | 0x4000 | 0x8000 | 0x40000 | 0x800000, {}},
      {0x100000, {}},
  };
  for (const Case& c : cases) {
    recorder_.served.clear();
    form_->FormUpdate(c.flags);
    EXPECT_EQ(recorder_.served, c.served) << std::hex << c.flags;
  }
  // The layer palette's list is redrawn and its controls follow.
  palettes_.controls = 0;
  // 0x101 also runs the layer palette's control update, exactly once.
  form_->FormUpdate(0x101);
  EXPECT_EQ(palettes_.controls, 1);
}

// AC() returns the active child even before viewReady, but ACI() returns it only once it is ready.
// ActLayer() is null until the document has layers, and null again when current is -1. A raster
// layer has no object list. A vector layer has one, and ActVector() gives the added object.
TEST_F(FormUpdateTest, ActiveDocumentAccessors) {
  EXPECT_EQ(form_->AC(), nullptr);
  EXPECT_EQ(ActLayer(), nullptr);
  CRecordingChild* child = AddChild();
  // A window still being set up is the active one, but not yet ready.
  EXPECT_EQ(form_->AC(), child);
  EXPECT_EQ(form_->ACI(), nullptr);
  child->viewReady = true;
  EXPECT_EQ(form_->ACI(), child);

  // A fresh document has no layer: no active layer.
  EXPECT_EQ(ActLayer(), nullptr);
  ASSERT_TRUE(child->core->Initialize(64, 64, kLayer32bpp));
  ASSERT_NE(ActLayer(), nullptr);
  EXPECT_EQ(ActVectors(), nullptr);  // a raster layer has no objects
  EXPECT_EQ(ActVector(), nullptr);
  child->core->layers.current = -1;
  EXPECT_EQ(ActLayer(), nullptr);

  // Initializing again replaces the layers with a single vector layer.
  ASSERT_TRUE(child->core->Initialize(64, 64, kLayerVector));
  ASSERT_NE(ActVectors(), nullptr);
  EXPECT_EQ(ActVector(), nullptr);  // a vector layer without objects
  int index = -1;
  CMangaVector* object = ActVectors()->add(&index);
  ASSERT_NE(object, nullptr);
  EXPECT_EQ(ActVector(), object);
}

// RefreshAll does nothing without a canvas. With one, it serves 0x200, 0x20, 0x800 and 0x80 in
// that order. AfterSelectMenu serves only the canvas view, 0x100.
TEST_F(FormUpdateTest, RefreshAllAndAfterSelectMenu) {
  form_->RefreshAll();
  EXPECT_TRUE(recorder_.served.empty());
  AddChild();
  recorder_.served.clear();
  form_->RefreshAll();
  EXPECT_EQ(recorder_.served, (std::vector<int>{0x200, 0x20, 0x800, 0x80}));
  recorder_.served.clear();
  form_->AfterSelectMenu();
  EXPECT_EQ(recorder_.served, (std::vector<int>{0x100}));
}

// Drawing times up to 100 ms give 200, up to 200 give 500, and up to 300 give 1000. Anything above
// gives 1500. Each bound belongs to the lower step (100, 200, 300).
TEST(AntsTimer, IntervalFollowsTheDrawingTime) {
  const std::pair<uint64_t, int> cases[] = {{0, 200},    {100, 200},  {101, 500}, {200, 500},
                                            {250, 1000}, {300, 1000}, {301, 1500}};
  for (auto [ms, interval] : cases) EXPECT_EQ(AntsInterval(ms), interval) << ms;
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Records tool switches and brush redraws by name, in call order.
class CToolRecorder final : public CPaletteLinks {
 public:
  void ToolbarSelectEraserAuto() override { calls.push_back("eraser"); }
  void ToolbarRestoreRememberedTool() override { calls.push_back("restore"); }
  void BrushUpdateView() override { calls.push_back("brush"); }
  std::vector<std::string> calls;
};

// Pressure is shown out of 1023, so 0.5 becomes 512. Coordinates are cut toward zero (10.9 to 10,
// -3.5 to -3) and alt has three decimals. With TailMode 0, turning the pen over switches nothing.
// With TailMode 1, the first inverted event selects the eraser and redraws the brush. A second
// inverted event does nothing while TailEraser is set, and upright restores the remembered tool.
TEST(TabletHook, DiagnosticsWithoutACanvasAndThePenTail) {
  test::App();
  // The locale is saved here and restored at the end, so later tests keep theirs.
  const int locale = SLocale();
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(TabletInfoText(true, 512, 1023, 10.9, -3.5, 1.0),
            u"Pen Tablet Information :  p 512/1023 x 10 y -3 alt 1.000");
  EXPECT_EQ(TabletInfoText(false, 0, 0, 0, 0, 0), u"Pen is not recognized");

  TMainForm form;
  CToolRecorder tools;
  form.SetPalettes(&tools);
  form.OnTabletEvent(true, false, 0.5, 20, 30);
  EXPECT_EQ(form.StatusPanel(1)->text(),
            QStringLiteral("Pen Tablet Information :  p 512/1023 x 20 y 30 alt 1.000"));
  form.OnTabletEvent(false, false, 0, 0, 0);
  EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral("Pen is not recognized"));

  // "TailMode" 0: turning the pen over switches nothing.
  form.MainConfig.TailMode = 0;
  form.OnTabletEvent(true, true, 0.5, 0, 0);
  EXPECT_TRUE(tools.calls.empty());
  EXPECT_FALSE(form.TailEraser);
  // "TailMode" 1: over selects the eraser once, back restores the remembered tool.
  form.MainConfig.TailMode = 1;
  form.OnTabletEvent(true, true, 0.5, 0, 0);
  form.OnTabletEvent(true, true, 0.5, 0, 0);
  EXPECT_TRUE(form.TailEraser);
  form.OnTabletEvent(true, false, 0.5, 0, 0);
  EXPECT_FALSE(form.TailEraser);
  EXPECT_EQ(tools.calls, (std::vector<std::string>{"eraser", "brush", "restore", "brush"}));
  // A real tablet event through the application's hook.
  tools.calls.clear();
  // A leave-proximity event sent to the application reaches the form's hook, which reports the pen
  // as not recognized.
  QTabletEvent leave(QEvent::TabletLeaveProximity, QPointingDevice::primaryPointingDevice(), QPointF(),
                     QPointF(), 0, 0, 0, 0, 0, 0, Qt::NoModifier, Qt::NoButton, Qt::NoButton);
  QApplication::sendEvent(&test::App(), &leave);
  EXPECT_EQ(form.StatusPanel(1)->text(), QStringLiteral("Pen is not recognized"));
  form.SetPalettes(nullptr);
  form.close();
  SetSLocale(locale);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Counts palette refreshes made through UndoUpdateControl.
class CWatchRecorder final : public CPaletteLinks {
 public:
  void UndoUpdateControl() override { ++refreshes; }
  int refreshes = 0;
};

// A tick refreshes only when the active canvas differs from the one the last tick saw. The first
// tick counts as a change, even with no canvas. Ticks while the active window's viewReady is false
// are skipped. Once both windows are deleted, the change to no canvas refreshes once more.
TEST(WatchTimer, RefreshesThePalettesOnceWhenTheActiveCanvasChanges) {
  test::App();
  TMainForm form;
  CWatchRecorder palettes;
  form.SetPalettes(&palettes);
  // The first tick always refreshes, also without a canvas; later ticks do not.
  form.TimerWatchTimer();
  form.TimerWatchTimer();
  EXPECT_EQ(palettes.refreshes, 1);

  auto* a = new TMDIChild(&form.MangaSystem);
  auto* b = new TMDIChild(&form.MangaSystem);
  a->viewReady = b->viewReady = true;
  form.MDIArea()->addSubWindow(a);
  form.MDIArea()->addSubWindow(b);
  a->show();
  b->show();
  form.MDIArea()->setActiveSubWindow(a);
  form.TimerWatchTimer();
  form.TimerWatchTimer();
  EXPECT_EQ(palettes.refreshes, 2);
  form.MDIArea()->setActiveSubWindow(b);
  form.TimerWatchTimer();
  EXPECT_EQ(palettes.refreshes, 3);
  // A window still being set up, or a busy document, is left alone.
  b->viewReady = false;
  // Between ticks only b counts, and it is not ready, so nothing refreshes.
  form.MDIArea()->setActiveSubWindow(a);
  form.MDIArea()->setActiveSubWindow(b);
  form.TimerWatchTimer();
  EXPECT_EQ(palettes.refreshes, 3);
  b->viewReady = true;

  delete a;
  delete b;
  // Lets the MDI area drop the deleted windows before AC() is checked.
  QApplication::processEvents();
  ASSERT_EQ(form.AC(), nullptr);
  form.TimerWatchTimer();
  form.TimerWatchTimer();
  EXPECT_EQ(palettes.refreshes, 4);
  form.SetPalettes(nullptr);
  form.close();
}

// EndTransforming returns true with no canvas and with no transform running. After an unchanged
// transform it also returns true and clears transforming without any dialog.
TEST(Transform, AnUnchangedTransformEndsWithoutAsking) {
  test::App();
  TMainForm form;
  EXPECT_TRUE(form.EndTransforming());  // no canvas
  auto* child = new TMDIChild(&form.MangaSystem);
  form.MDIArea()->addSubWindow(child);
  child->show();
  form.MDIArea()->setActiveSubWindow(child);
  EXPECT_TRUE(form.EndTransforming());  // no transform
  form.BeginTransforming();
  EXPECT_TRUE(child->transforming);
  EXPECT_TRUE(form.EndTransforming());
  EXPECT_FALSE(child->transforming);
  form.close();
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// A canvas that records the key codes handed to KeyDown and KeyUp, and takes every key (returns
// 0).
class CKeyChild final : public TMDIChild {
 public:
  explicit CKeyChild(CMangaSystem* system) : TMDIChild(system) {}
  int KeyDown(int vk) override {
    downs.push_back(vk);
    return 0;
  }
  int KeyUp(int vk) override {
    ups.push_back(vk);
    return 0;
  }
  std::vector<int> downs, ups;
};

// An Alt release is consumed and sent to KeyUp as 0x12 only when more than 400 ms have passed
// since the canvas's lastKeyTick. A quick tap passes through unforwarded. Alt+Space is consumed
// and goes to KeyDown as 0x20, while a plain Space is not filtered.
TEST(KeyHook, AnAltHeldAsADrawingKeyDoesNotReachTheMenuBar) {
  test::App();
  TMainForm form;
  auto* child = new CKeyChild(&form.MangaSystem);
  form.MDIArea()->addSubWindow(child);
  child->show();
  form.MDIArea()->setActiveSubWindow(child);

  // Released after more than 400 ms since the canvas's last key: taken by the hook.
  child->lastKeyTick = NTick() - 1000;
  QKeyEvent held(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_TRUE(form.eventFilter(child, &held));
  EXPECT_EQ(child->ups, (std::vector<int>{0x12}));
  // A quick tap goes on as usual.
  child->lastKeyTick = NTick();
  QKeyEvent tap(QEvent::KeyRelease, Qt::Key_Alt, Qt::NoModifier);
  EXPECT_FALSE(form.eventFilter(child, &tap));
  EXPECT_EQ(child->ups.size(), 1u);
  // Alt+Space goes to the canvas, not to the window menu.
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::AltModifier);
  EXPECT_TRUE(form.eventFilter(child, &space));
  EXPECT_EQ(child->downs, (std::vector<int>{0x20}));
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  EXPECT_FALSE(form.eventFilter(child, &plain));
  form.close();
}

// Each local file URL emits openRequested with remember set, in drop order, and the non-file URL
// is skipped. With a real drop, the open is queued and runs only when events are processed after
// the drop returns.
TEST(Drop, DroppedFilesOpenOneByOneInDropOrder) {
  test::App();
  TMainForm form;
  std::vector<QString> opened;
  QObject::connect(&form, &TMainForm::openRequested, &form, [&opened](const QString& path, bool remember) {
    EXPECT_TRUE(remember);
    opened.push_back(path);
  });
  form.DropFiles({QUrl::fromLocalFile(QStringLiteral("/tmp/b.png")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/a.yrv")),
                  QUrl(QStringLiteral("http://example.invalid/c.png")),
                  QUrl::fromLocalFile(QStringLiteral("/tmp/c.vyp"))});
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("/tmp/b.png"), QStringLiteral("/tmp/a.yrv"),
                                          QStringLiteral("/tmp/c.vyp")}));
  // A real drop: the files open after the drop event has returned, never inside it.
  opened.clear();
  QMimeData mime;
  mime.setUrls({QUrl::fromLocalFile(QStringLiteral("/tmp/d.png"))});
  // A drag-enter is sent before the drop, as in a real drag.
  QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &enter);
  QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(&form, &drop);
  EXPECT_TRUE(opened.empty());
  // The queued open runs here, after the drop event has returned.
  QCoreApplication::processEvents();
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("/tmp/d.png")}));
  form.close();
}

}  // namespace
}  // namespace sarn
