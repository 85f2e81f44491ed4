/*
 * Tests that drive the main form's document commands through its menus the way a user would. The
 * fixture shows a main form in English and replaces the ask hook with one that records each
 * question and returns answer_. Each test installs a runDialog hook that fills in the dialog's
 * fields and returns true for OK or false for Cancel. Trigger opens every top-level menu first so
 * that items get their enabled state, then fires the named action. Each result is read from the
 * document's size, its selection mask and its undo history.
 */
#include "app/shell/main_form_document.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSlider>
#include <QSpinBox>
#include <QTabWidget>

#include <memory>

#include "app/canvas/mdi_child.h"
#include "app/shell/form_canvas_reso.h"
#include "app/shell/form_canvas_size.h"
#include "app/shell/form_dither.h"
#include "app/canvas/form_export.h"
#include "app/shell/form_grid_set.h"
#include "app/shell/form_homo.h"
#include "app/shell/form_koma_div.h"
#include "app/imageio/form_rasterize_option.h"
#include "app/shell/form_rot.h"
#include "app/shell/form_select_extend.h"
#include "app/shell/form_select_mode.h"
#include "engine/document/manga_system.h"
#include "app/shell/form_zoom.h"
#include "app/shell/main_form.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Gives every test a fresh, shown main form and the hooks that answer its questions and dialogs.
class DocumentMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // English is set so that the recorded questions and undo labels can be compared with English
    // text.
    SetSLocale(kLocaleEnglish);
    form_ = std::make_unique<TMainForm>();
    form_->resize(900, 700);
    form_->show();
    QApplication::processEvents();
    // Every question a command asks is kept in questions_ and answered with answer_, so a test can
    // check both what was asked and what a refusal leaves behind.
    DocumentCommandHooks().ask = [this](const std::u16string& q) {
      questions_.push_back(q);
      return answer_;
    };
  }
  void TearDown() override {
    // Default hooks are restored first, so no later code calls lambdas that captured this fixture.
    DocumentCommandHooks() = TDocumentCommandHooks();
    // Each child is marked unmodified before closing, so closing the windows does not run into
    // unsaved changes.
    for (QMdiSubWindow* w : form_->MDIArea()->subWindowList())
      if (auto* child = qobject_cast<TMDIChild*>(w)) child->core->modified = false;
    form_->MDIArea()->closeAllSubWindows();
    // Deferred deletes are flushed so the closed children are gone before the form itself is
    // destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
    form_.reset();
  }
  TMDIChild* Doc(int w, int h) {
    // Creates a document of the given size with a 32-bit layer and lets pending events run before
    // the child is used.
    TMDIChild* c = form_->CreateDocument(w, h, 600, kLayer32bpp, false, TBpp32(), -1);
    QApplication::processEvents();
    return c;
  }
  // The menus set their items' state as they open, as the user would see them.
  void OpenMenus() {
    for (QAction* top : form_->menuBar()->actions())
      if (QMenu* m = top->menu()) emit m->aboutToShow();
  }
  // ASSERT in a void helper only returns from the helper, so callers that must stop wrap Trigger
  // in ASSERT_NO_FATAL_FAILURE.
  void Trigger(const char* name) {
    OpenMenus();
    QAction* a = form_->findChild<QAction*>(QString::fromLatin1(name));
    ASSERT_NE(a, nullptr) << name;
    ASSERT_TRUE(a->isEnabled()) << name;
    a->trigger();
  }
  // Empty string when the history has no step to undo, so a test can compare labels without
  // checking for null first.
  static std::string Label(TMDIChild* c) { return c->undo.NextUndo() ? c->undo.NextUndo()->label : ""; }

  std::unique_ptr<TMainForm> form_;
  std::vector<std::u16string> questions_;
  // Starts as true so that commands which ask a question go ahead unless a test refuses.
  bool answer_ = true;
};

TEST_F(DocumentMenuTest, ItemsAreConnectedAndRotateHasItsSubmenu) {
  // Without a canvas the commands are disabled.
  OpenMenus();
  // Only items tied to a canvas are checked here; the selection colour settings stay enabled
  // without one.
  for (const char* name : {"EditCropItem", "FilterDrawCloudItem"})
    EXPECT_FALSE(form_->Item(QString::fromLatin1(name))->isEnabled()) << name;
  TMDIChild* c = Doc(300, 200);
  // Merge wants a second layer, crop and the selection commands a selection.
  int index = -1;
  // The second layer and the full selection together enable every item in the list below.
  c->core->AddLayer32(&index, false, false);
  Trigger("SelectAllItem");
  OpenMenus();
  for (const char* name : {"FileRasterNewItem", "FileRasterClipItem", "EditLayerMergeItem", "EditResampleItem",
                           "EditResizeItem", "EditCropItem", "SelectExpandItem", "SelectBorderItem",
                           "FilterColorMonoYItem", "FilterDrawSandItem"})
    EXPECT_TRUE(form_->Item(QString::fromLatin1(name))->isEnabled()) << name;
  QMenu* rotate = form_->Item(QStringLiteral("EditRotateItem"))->menu();
  ASSERT_NE(rotate, nullptr);
  // The EditRotateItem action carries a submenu rather than running a command itself.
  EXPECT_EQ(rotate->actions().size(), 6);  // five turns and a separator
  // None of the steps above asks a question.
  EXPECT_TRUE(questions_.empty());
}

TEST_F(DocumentMenuTest, CanvasSizeAsksBeforeEnlargingAndCancelKeepsTheDocument) {
  TMDIChild* c = Doc(1000, 800);
  ASSERT_NE(c, nullptr);
  // The hook types 1200 into the width and calls WidthKeyUp so the model takes in the typed text,
  // as a key release would.
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormCanvasSize*>(d);
    if (!f) return false;
    f->EditWidth->setText(QStringLiteral("1200"));
    f->model.WidthKeyUp();
    f->model.anchor = 4;
    return true;
  };
  // The first run refuses the enlargement: the question names the new size, 1200 × 800, and the
  // width stays at 1000 with no undo step.
  answer_ = false;
  Trigger("EditResizeItem");
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], u"Proceed to expand?\n\n1200 px * 800 px");
  EXPECT_EQ(c->core->width, 1000);
  EXPECT_FALSE(c->undo.CanUndo());
  answer_ = true;
  Trigger("EditResizeItem");
  EXPECT_EQ(c->core->width, 1200);
  EXPECT_EQ(Label(c), "Resize");
  EXPECT_TRUE(c->core->modified);
}

TEST_F(DocumentMenuTest, ImageSizeMergeAndRotateThroughTheMenus) {
  TMDIChild* c = Doc(1000, 500);
  ASSERT_NE(c, nullptr);
  // Merge shows the rasterize options. Resizing into a 512 × 512 box keeps the aspect ratio, so
  // 1000 × 500 becomes 512 × 256.
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    if (auto* r = qobject_cast<TFormRasterizeOption*>(d)) {
      r->ComboBoxBpp->setCurrentIndex(0);
      r->CheckBoxResize->setChecked(true);
      r->EditWidth->setText(QStringLiteral("512"));
      r->EditHeight->setText(QStringLiteral("512"));
      return true;
    }
    return false;
  };
  int index = -1;
  c->core->AddLayer32(&index, false, false);
  Trigger("EditLayerMergeItem");
  EXPECT_EQ(c->core->width, 512);
  EXPECT_EQ(c->core->height, 256);
  EXPECT_EQ(Label(c), "Combine Layers");

  // The resample dialog opens with the current width, 512, so it reads the size the merge left.
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormCanvasReso*>(d);
    if (!f) return false;
    EXPECT_EQ(f->EditWidth->text(), QStringLiteral("512"));
    f->EditDpi->setText(QStringLiteral("350"));
    return true;
  };
  Trigger("EditResampleItem");
  EXPECT_EQ(c->core->dpi, 350);
  EXPECT_EQ(Label(c), "dpi");

  // Rotate right is fired directly from its submenu item; the sides swap to 256 × 512 and the step
  // is recorded.
  form_->Item(QStringLiteral("EditRotateRightItem"))->trigger();
  EXPECT_EQ(c->core->width, 256);
  EXPECT_EQ(c->core->height, 512);
  EXPECT_EQ(Label(c), "Rotate (Right)");
}

TEST_F(DocumentMenuTest, SelectionDialogShowsMillimetresAndExpandRecordsAStep) {
  TMDIChild* c = Doc(300, 200);
  ASSERT_NE(c, nullptr);
  // Position keeps the pixel count within 1 to 100: 1000 gives 100 and 0 gives 1.
  TFormSelectExtend* f = FormSelectExtend();
  f->UpDownPixel->setValue(10);
  f->UpdateCaption();
  EXPECT_EQ(f->LabelMm->text(), QStringLiteral("( 0.42 mm )"));
  f->UpDownPixel->setValue(1000);
  EXPECT_EQ(f->Position(), 100);
  f->UpDownPixel->setValue(0);
  EXPECT_EQ(f->Position(), 1);
  // Any dialog is accepted here; the only check is that Expand shows the dialog with this title.
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    EXPECT_EQ(d->windowTitle(), QStringLiteral("Expand Selection"));
    return true;
  };
  Trigger("SelectAllItem");
  Trigger("SelectExpandItem");
  EXPECT_EQ(Label(c), "Select (Extend)");
}

TEST_F(DocumentMenuTest, CloudAsksOnALargeLayerAndCancelChangesNothing) {
  // 2048 × 2048 is large enough to make the cloud filter ask first; refusing leaves the history
  // empty.
  TMDIChild* c = Doc(2048, 2048);
  ASSERT_NE(c, nullptr);
  answer_ = false;
  Trigger("FilterDrawCloudItem");
  ASSERT_EQ(questions_.size(), 1u);
  EXPECT_EQ(questions_[0], u"Proceed to apply in a large range?\n\n2048 * 2048 pixel");
  EXPECT_FALSE(c->undo.CanUndo());
}

TEST_F(DocumentMenuTest, RenderNewOpensTheFlatImageAndCancelDoesNothing) {
  TMDIChild* c = Doc(300, 200);
  ASSERT_NE(c, nullptr);
  int index = -1;
  c->core->AddLayer32(&index, false, false);
  // With every dialog cancelled, neither Render New nor Merge opens a window or records a step.
  DocumentCommandHooks().runDialog = [](QDialog*) { return false; };
  Trigger("FileRasterNewItem");
  Trigger("EditLayerMergeItem");
  EXPECT_EQ(form_->MDIArea()->subWindowList().size(), 1);
  EXPECT_FALSE(c->undo.CanUndo());
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* r = qobject_cast<TFormRasterizeOption*>(d);
    if (!r) return false;
    // Index 1 of the depth combo gives an 8-bit layer. The unreadable height makes the resize
    // ignored, so the new document keeps 300 × 200.
    r->ComboBoxBpp->setCurrentIndex(1);
    r->CheckBoxResize->setChecked(true);
    r->EditWidth->setText(QStringLiteral("30"));
    r->EditHeight->setText(QStringLiteral("not a number"));  // ignored: rendered size kept
    return true;
  };
  Trigger("FileRasterNewItem");
  ASSERT_EQ(form_->MDIArea()->subWindowList().size(), 2);
  TMDIChild* made = qobject_cast<TMDIChild*>(form_->MDIArea()->activeSubWindow());
  ASSERT_NE(made, nullptr);
  EXPECT_NE(made, c);
  EXPECT_EQ(made->core->width, 300);
  EXPECT_EQ(made->core->height, 200);
  EXPECT_EQ(made->core->ActiveLayer()->type, kLayer8bpp);
  EXPECT_FALSE(c->undo.CanUndo());  // the source is not changed
}

TEST_F(DocumentMenuTest, FreeLayerRotationOfZeroRecordsNothing) {
  TMDIChild* c = Doc(200, 100);
  ASSERT_NE(c, nullptr);
  double typed = 0.0;
  // typed is captured by reference so the same hook can enter 0 and then 30 degrees.
  DocumentCommandHooks().runDialog = [&typed](QDialog* d) {
    auto* f = qobject_cast<TFormRot*>(d);
    if (!f) return false;
    EXPECT_EQ(f->EditDeg->text(), QStringLiteral("0"));
    EXPECT_GT(f->source.width, 1);
    f->EditDeg->setText(QString::number(typed));
    f->UpdateRad();
    return true;
  };
  // A 0 degree rotation is accepted but leaves the history empty.
  RotateLayerRad();
  EXPECT_FALSE(c->undo.CanUndo());
  typed = 30.0;
  RotateLayerRad();
  EXPECT_EQ(Label(c), "Layer (Rotate)");
  // RotateLayer(0) is a fixed turn and adds a second step, unlike the free rotation by zero.
  RotateLayer(0);
  EXPECT_EQ(c->undo.steps, 2);
}

// The commands that make a selection from pixels are one undo step each: a single
// undo takes the selection back to where it was.
TEST_F(DocumentMenuTest, SelectionsFromPixelsAreOneUndoStepEach) {
  // One row per command that turns pixels into a selection.
  struct Case {
    const char* before;  // a command run first, or none
    const char* item;
    const char* label;
    int steps;  // undo steps in the history afterwards
  };
  // Only the rect case runs a command first, so its history holds two steps.
  const Case cases[] = {
      {nullptr, "SelectConvertItem", "Select Pixels", 1},
      {nullptr, "SelectConvertAddItem", "Select Pixels", 1},
      {nullptr, "SelectForeItem", "Select (Range)", 1},
      {"SelectConvertItem", "SelectRectItem", "Select (to Rect)", 2},
  };
  // Each case gets a new document, so its history starts empty.
  for (const Case& k : cases) {
    SCOPED_TRACE(k.item);
    TMDIChild* c = Doc(120, 80);
    ASSERT_NE(c, nullptr);
    // An L of ink in the foreground colour: not a rectangle.
    const TBpp32 ink = c->event.control ? c->event.control->Color() : TBpp32(0, 0, 0, 0xFF);
    CImageTile32& img = c->core->ActiveLayer()->img32;
    // A 10 × 30 block at x 10..19, y 10..39, plus a row at y 35 for x 20..49: its bounding box is
    // x 10..49, y 10..39.
    for (int y = 10; y < 40; ++y)
      for (int x = 10; x < 20; ++x) img.PixelSet(x, y, ink);
    for (int x = 20; x < 50; ++x) img.PixelSet(x, 35, ink);
    ASSERT_FALSE(c->undo.CanUndo());
    if (k.before) ASSERT_NO_FATAL_FAILURE(Trigger(k.before));
    ASSERT_NO_FATAL_FAILURE(Trigger(k.item));
    EXPECT_EQ(Label(c), k.label);
    const CImageTile8& mask = c->core->ActiveSelect()->mask;
    // (12, 12) is inside the block. (45, 12) has no ink but lies in the bounding box, so only the
    // rect case selects it.
    EXPECT_EQ(mask.PixelGet(12, 12).v, 255);
    EXPECT_EQ(mask.PixelGet(45, 12).v, k.before ? 255 : 0);
    int steps = 0;
    // The loop is capped at 10 so a history that never empties cannot hang the test; steps counts
    // the whole history.
    while (c->undo.CanUndo() && steps < 10) {
      c->UndoRedo(0);
      ++steps;
      if (steps == 1) {
        // The first undo already shows the selection before the command.
        const CImageTile8& undone = c->core->ActiveSelect()->mask;
        // In the rect case the first undo goes back to the pixel selection: (12, 12) selected,
        // (45, 12) not.
        EXPECT_EQ(undone.PixelGet(12, 12).v, k.before ? 255 : 0);
        EXPECT_EQ(undone.PixelGet(45, 12).v, 0);
      }
    }
    EXPECT_EQ(steps, k.steps);
  }
}

// Color Settings... is offered with or without a canvas; the dialog starts from the
// shared settings, OK writes its four values back and Cancel leaves them.
TEST_F(DocumentMenuTest, SelectionColourSettingsAreOfferedAndKeptOnOkOnly) {
  CMangaSystem& sys = form_->MangaSystem;
  // The form's settings are copied so their four fields can be put back at the end.
  const CMangaSystem saved = sys;
  sys.selectColor = TBpp32(0xFF, 0, 0, 0xFF);
  sys.selectColorAlpha = 96;
  sys.quickMaskColor = TBpp32(0, 0, 0xFF, 0xFF);
  sys.quickMaskAlpha = 80;
  // The first half runs without a document to show the item is enabled with no canvas.
  OpenMenus();
  EXPECT_TRUE(form_->Item(QStringLiteral("SelectSettingItem"))->isEnabled());
  bool shown = false;
  DocumentCommandHooks().runDialog = [&](QDialog* d) {
    auto* f = qobject_cast<TFormSelectMode*>(d);
    EXPECT_NE(f, nullptr);
    if (!f) return false;
    shown = true;
    EXPECT_EQ(f->emphasisBar->value(), 96);
    EXPECT_EQ(f->emphasisColor.Word(), TBpp32(0xFF, 0, 0, 0xFF).Word());
    EXPECT_EQ(f->quickMaskBar->value(), 80);
    EXPECT_EQ(f->quickMaskColor.Word(), TBpp32(0, 0, 0xFF, 0xFF).Word());
    f->emphasisBar->setValue(200);
    f->emphasisColor = TBpp32(0, 0xFF, 0, 0xFF);
    f->quickMaskBar->setValue(10);
    f->quickMaskColor = TBpp32(0x10, 0x20, 0x30, 0xFF);
    // Changes made in the dialog are dropped because the hook returns Cancel.
    return false;  // cancelled
  };
  Trigger("SelectSettingItem");
  EXPECT_TRUE(shown);
  EXPECT_EQ(sys.selectColorAlpha, 96);
  EXPECT_EQ(sys.selectColor.Word(), TBpp32(0xFF, 0, 0, 0xFF).Word());
  EXPECT_EQ(sys.quickMaskAlpha, 80);
  EXPECT_EQ(sys.quickMaskColor.Word(), TBpp32(0, 0, 0xFF, 0xFF).Word());

  TMDIChild* c = Doc(100, 100);
  ASSERT_NE(c, nullptr);
  OpenMenus();
  EXPECT_TRUE(form_->Item(QStringLiteral("SelectSettingItem"))->isEnabled());
  shown = false;
  DocumentCommandHooks().runDialog = [&](QDialog* d) {
    auto* f = qobject_cast<TFormSelectMode*>(d);
    if (!f) return false;
    shown = true;
    f->emphasisBar->setValue(200);
    f->emphasisColor = TBpp32(0, 0xFF, 0, 0xFF);
    f->quickMaskBar->setValue(10);
    f->quickMaskColor = TBpp32(0x10, 0x20, 0x30, 0xFF);
    return true;
  };
  Trigger("SelectSettingItem");
  EXPECT_TRUE(shown);
  EXPECT_EQ(sys.selectColorAlpha, 200);
  EXPECT_EQ(sys.selectColor.Word(), TBpp32(0, 0xFF, 0, 0xFF).Word());
  EXPECT_EQ(sys.quickMaskAlpha, 10);
  EXPECT_EQ(sys.quickMaskColor.Word(), TBpp32(0x10, 0x20, 0x30, 0xFF).Word());
  // The settings are the program's, not the document's: nothing to undo.
  EXPECT_FALSE(c->undo.CanUndo());
  // The four fields are put back from the copy taken at the start.
  sys.selectColor = saved.selectColor;
  sys.selectColorAlpha = saved.selectColorAlpha;
  sys.quickMaskColor = saved.quickMaskColor;
  sys.quickMaskAlpha = saved.quickMaskAlpha;
}

TEST_F(DocumentMenuTest, SelectionDisplayAndPanelDialogsKeepTheirValues) {
  // The alpha label follows the slider, down to its minimum shown as 0.
  TFormSelectMode* mode = FormSelectMode();
  mode->emphasisBar->setValue(128);
  EXPECT_EQ(mode->LabelAlpha->text(), QStringLiteral("128"));
  mode->emphasisBar->setValue(mode->emphasisBar->minimum());
  EXPECT_EQ(mode->LabelAlpha->text(), QStringLiteral("0"));
  mode->emphasisColor = TBpp32(1, 2, 3, 0xFF);
  // chooseColor stands in for the colour picker: returning false keeps the old colour.
  mode->chooseColor = [](TBpp32*) { return false; };  // cancelled
  mode->PickEmphasis();
  EXPECT_EQ(mode->emphasisColor.Word(), TBpp32(1, 2, 3, 0xFF).Word());
  mode->chooseColor = [](TBpp32* c) {
    *c = TBpp32(9, 8, 7, 0x10);
    return true;
  };
  mode->PickQuickMask();
  // The picked colour's alpha of 0x10 is replaced by 0xFF.
  EXPECT_EQ(mode->quickMaskColor.Word(), TBpp32(9, 8, 7, 0xFF).Word());  // alpha forced

  TFormKomaDiv* koma = FormKomaDiv();
  CMangaSystem settings;
  settings.frameMarginX = 7;
  settings.frameMarginY = 9;
  settings.frameMarginUnit = 1;
  // ButtonInit reloads the margins from the settings pointer, which is cleared afterwards because
  // settings lives on this stack.
  koma->settings = &settings;
  koma->UpDownFrameMarginX->setValue(50);
  koma->ButtonInit->click();
  EXPECT_EQ(koma->UpDownFrameMarginX->value(), 7);
  EXPECT_EQ(koma->UpDownFrameMarginY->value(), 9);
  EXPECT_EQ(koma->ComboBoxFrameMarginUnit->currentIndex(), 1);
  koma->settings = nullptr;

  // The canvas size dialog's anchor survives between showings.
  TMDIChild* c = Doc(100, 100);
  ASSERT_NE(c, nullptr);
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormCanvasSize*>(d);
    // The click moves the anchor to 8 before the dialog is cancelled; the second showing still
    // reads 8.
    if (f) f->model.Click(59, 59, 60);
    return false;
  };
  Trigger("EditResizeItem");
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormCanvasSize*>(d);
    EXPECT_TRUE(f && f->model.anchor == 8);
    return false;
  };
  Trigger("EditResizeItem");
  EXPECT_FALSE(c->undo.CanUndo());
}

TEST_F(DocumentMenuTest, SmallDialogsFollowTheirFields) {
  TFormHomo* homo = FormHomo();
  // The hook emits textEdited itself because setText does not emit it. The 300 is beyond the
  // slider's range, so the bar stops at 255 and shows 100%, and the typed text stays.
  homo->EditValue->setText(QStringLiteral("300"));
  emit homo->EditValue->textEdited(homo->EditValue->text());
  EXPECT_EQ(homo->TrackBar->value(), 255);
  EXPECT_EQ(homo->LabelValue->text(), QStringLiteral("100%"));
  EXPECT_EQ(homo->EditValue->text(), QStringLiteral("300"));
  homo->Init(0xFF808080u);
  EXPECT_EQ(homo->Value(), 127);

  TFormExport* exp = FormExport();
  // A JPEG quality of 79 shows the label in red; 80 does not.
  exp->TrackBarJpeg->setValue(79);
  EXPECT_EQ(exp->LabelJpegValue->text(), QStringLiteral("79%"));
  EXPECT_EQ(exp->LabelJpegValue->palette().color(QPalette::WindowText), QColor(Qt::red));
  exp->TrackBarJpeg->setValue(80);
  EXPECT_NE(exp->LabelJpegValue->palette().color(QPalette::WindowText), QColor(Qt::red));

  TFormDither* dither = FormDither();
  // Style 2 disables the halftone line choice and style 0 enables it again.
  dither->ComboBoxStyle->setCurrentIndex(2);
  EXPECT_FALSE(dither->ComboBoxHalftoneLine->isEnabled());
  dither->ComboBoxStyle->setCurrentIndex(0);
  EXPECT_TRUE(dither->ComboBoxHalftoneLine->isEnabled());

  TFormKomaDiv* koma = FormKomaDiv();
  // The defaults are 2 rows and 1 column; the two preview pixels show black at (37, 40) and white
  // at (37, 30).
  EXPECT_TRUE(koma->BitBtnOk->isEnabled());  // 2 rows, 1 column
  EXPECT_EQ(koma->previewView.pixel(37, 40), 0xFF000000u);
  EXPECT_EQ(koma->previewView.pixel(37, 30), 0xFFFFFFFFu);
  // With a single row OK is disabled.
  koma->UpDownRow->setValue(1);
  EXPECT_FALSE(koma->BitBtnOk->isEnabled());

  TFormRot* rot = FormRot();
  // 90 degrees clockwise gives −π/2 and the same angle counter-clockwise gives +π/2; UpdateRad
  // must run after each change.
  rot->EditDeg->setText(QStringLiteral("90"));
  rot->UpdateRad();
  EXPECT_DOUBLE_EQ(rot->Angle(), -CRotModel::kPi / 2);
  rot->CheckBoxClock->setChecked(false);
  rot->UpdateRad();
  EXPECT_DOUBLE_EQ(rot->Angle(), CRotModel::kPi / 2);

  TFormZoom* zoom = FormZoom();
  // With the aspect lock off, X = 50 leaves Y at 100; with it on, Y follows to 50.
  zoom->CheckBoxAspect->setChecked(false);
  zoom->EditX->setText(QStringLiteral("50"));
  emit zoom->EditX->textEdited(QStringLiteral("50"));
  EXPECT_EQ(zoom->EditY->text(), QStringLiteral("100"));
  zoom->CheckBoxAspect->setChecked(true);
  emit zoom->EditX->textEdited(QStringLiteral("50"));
  EXPECT_EQ(zoom->EditY->text(), QStringLiteral("50"));

  TFormGridSet* grid = FormGridSet();
  grid->EditWidthPixel->setText(QStringLiteral("42"));
  grid->EditWidthCm->setText(QStringLiteral("3"));
  // Reset sets the centimetre width to 1.0 and leaves the pixel width as typed.
  grid->ButtonResetCm->click();
  EXPECT_EQ(grid->EditWidthCm->text(), QStringLiteral("1.0"));
  EXPECT_EQ(grid->EditWidthPixel->text(), QStringLiteral("42"));
}

}  // namespace
}  // namespace sarn
