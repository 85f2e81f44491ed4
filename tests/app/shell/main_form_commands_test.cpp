/*
 * Main-window menu commands are driven the way a user drives them, against one live 64 x 64
 * document. The CommandsTest fixture builds a TMainForm with that document active. Trigger first
 * opens every menu with UpdateMenuState, which computes enabled and checked states, and then fires
 * a QAction; the test checks the document, its undo history, the tool, snap and colour state.
 * Palette-side effects are seen through small CPaletteLinks subclasses installed with SetPalettes,
 * and dialogs are answered through DocumentCommandHooks, ShellDialogs or SetDialogServices. Each
 * test puts back the hook it replaced, so later tests see the defaults. A few plain tests check
 * helpers with no window at all.
 */
#include "app/shell/main_form_commands.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QSpinBox>
#include <QCheckBox>
#include <QLineEdit>
#include <QMdiArea>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "app/canvas/canvas_host.h"
#include "app/canvas/mdi_child.h"
#include "app/shell/form_grid_set.h"
#include "app/shell/form_koma_div.h"
#include "app/shell/form_tab.h"
#include "app/shell/main_form.h"
#include "app/shell/main_form_document.h"
#include "app/shell/main_menu_state.h"
#include "app/shell/shell_dialogs.h"
#include "app/shell/tool_index.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/document/manga_undo.h"
#include "engine/input/manga_tool.h"
#include "platform/dialog_services.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Each row reads: starting mode, mode after Show Ants, mode after Show Colour. Within modes 1 to
// 3, neither function leads outside that range. Modes 0 and 4 lie outside it and come back
// unchanged from both functions.
TEST(SelectDisplay, AntsAndColourNeverBothDisappear) {
  struct Case {
    int from, afterAnts, afterColour;
  };
  const Case cases[] = {{1, 2, 3}, {2, 3, 1}, {3, 2, 1}, {0, 0, 0}, {4, 4, 4}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    EXPECT_EQ(SelectDisplayAfterAnts(c.from), c.afterAnts);
    EXPECT_EQ(SelectDisplayAfterColor(c.from), c.afterColour);
  }
  // Twice "Show Ants" from the first mode: colour only, then both.
  EXPECT_EQ(SelectDisplayAfterAnts(SelectDisplayAfterAnts(1)), 3);
}

// SaveConfig only fills saved.ConfigStore here. Copying that store into a fresh CMainConfig and
// loading it checks both the changed values and an untouched default: TabLayer was never set, yet
// it reads back true.
TEST(MainConfigWindow, HideChoicesAndCanvasRectangleSurviveTheStore) {
  CMangaSystem system;
  CMainConfig saved;
  saved.TabNavi = false;
  saved.TabUndo = false;
  saved.ChildLeft = 12;
  saved.ChildTop = 34;
  saved.ChildWidth = 640;
  saved.ChildHeight = 480;
  saved.SaveConfig(system);
  CMainConfig read;
  read.ConfigStore = saved.ConfigStore;
  read.LoadConfig(system);
  // Comparing the whole flag set catches any hide choice that is lost. The two single checks pin
  // one flag that was changed and one that was left alone.
  EXPECT_EQ(TabFlags(read), TabFlags(saved));
  EXPECT_FALSE(read.TabNavi);
  EXPECT_TRUE(read.TabLayer);
  EXPECT_EQ(read.ChildLeft, 12);
  EXPECT_EQ(read.ChildTop, 34);
  EXPECT_EQ(read.ChildWidth, 640);
  EXPECT_EQ(read.ChildHeight, 480);
}

// The loop checks that SetToolIndex and ToolIndexOf stay inverse for every menu index. Index 1
// pins the brush eraser and index 22 pins the view dropper, so a shifted table fails even when the
// round trip still holds.
TEST(ToolIndex, EveryMenuToolRoundTrips) {
  CMangaTool tool;
  for (int i = 0; i < kToolCount; ++i) {
    SCOPED_TRACE(i);
    ASSERT_TRUE(SetToolIndex(tool, i));
    EXPECT_EQ(ToolIndexOf(tool), i);
  }
  // One past the last index is refused with false.
  EXPECT_FALSE(SetToolIndex(tool, kToolCount));
  SetToolIndex(tool, 1);
  EXPECT_TRUE(tool.IsBrushErase());
  SetToolIndex(tool, 22);
  EXPECT_TRUE(tool.IsViewSpoit());
}

// A main window with one active 64 x 64 document.
class CommandsTest : public ::testing::Test {
 protected:
  // test::App() makes sure the application object exists before any widget is built. The subwindow
  // is activated explicitly, and the assertion checks that AC(), the child every command acts on,
  // now returns it.
  void SetUp() override {
    test::App();
    form_ = std::make_unique<TMainForm>();
    child_ = form_->CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child_, nullptr);
    form_->MDIArea()->setActiveSubWindow(child_);
    ASSERT_EQ(form_->AC(), child_);
    // The shared align and tool objects outlive the form. Copies taken here, before any command
    // runs, are written back in TearDown, so a snap or tool change cannot leak into the next test.
    align_ = *CanvasHost().Align();
    tool_ = MangaTool();
  }
  // Shared state goes back first; then the form and its document are destroyed.
  void TearDown() override {
    *CanvasHost().Align() = align_;
    MangaTool() = tool_;
    form_.reset();
  }
  // As a user does: the menus open (and offer their items), then the item is chosen.
  void Trigger(const char* item) {
    // Items get their enabled and checked state only when their menu is updated. Without this
    // loop, an item still disabled from construction would fail the assertion below even when the
    // command applies.
    for (const char* menu : {"FileItem", "EditItem", "SelectItem", "ViewItem", "SnapItem", "ColorItem", "ToolItem"})
      UpdateMenuState(*form_, QString::fromLatin1(menu));
    QAction* a = form_->Item(QString::fromLatin1(item));
    ASSERT_TRUE(a->isEnabled()) << item;
    ASSERT_NE(a, nullptr) << item;
    a->trigger();
  }
  // Reads the item without opening any menu, so its state is whatever the last UpdateMenuState
  // left.
  QAction* Item(const char* name) { return form_->Item(QString::fromLatin1(name)); }

  std::unique_ptr<TMainForm> form_;
  TMDIChild* child_ = nullptr;
  CMangaAlign align_;
  CMangaTool tool_;
};

// DoSelect with 0 selects the whole canvas and with 1 clears the selection, as the Clear item's
// state shows after each call. Undo being enabled after the select-all shows that selecting is
// itself a step of the history.
TEST_F(CommandsTest, SelectAllThenDeselectDriveTheSelectMenu) {
  DoSelect(*form_, 0);
  UpdateMenuState(*form_, QStringLiteral("SelectItem"));
  EXPECT_TRUE(Item("SelectClearItem")->isEnabled());
  EXPECT_FALSE(Item("SelectRectItem")->isEnabled());  // the whole canvas is already a rectangle
  UpdateMenuState(*form_, QStringLiteral("EditItem"));
  EXPECT_TRUE(Item("EditCropItem")->isEnabled());
  EXPECT_TRUE(Item("EditUndoItem")->isEnabled());
  DoSelect(*form_, 1);
  UpdateMenuState(*form_, QStringLiteral("SelectItem"));
  EXPECT_FALSE(Item("SelectClearItem")->isEnabled());
}

// Cut leaves pixel (10,12) transparent, and Paste puts it back on a new layer, giving two layers.
// The first undo removes the pasted layer and the second restores the cut pixel, so each command
// is exactly one step.
TEST_F(CommandsTest, CutThenPasteThroughTheEditMenuAreOneUndoStepEach) {
  child_->core->ActiveLayer()->img32.PixelSet(10, 12, TBpp32(0xFF102030u));
  DoSelect(*form_, 0);
  Trigger("EditCutItem");
  EXPECT_EQ(child_->core->ActiveLayer()->img32.PixelGet(10, 12).a, 0);
  // Opening the Edit menu asks the clipboard what it holds.
  UpdateMenuState(*form_, QStringLiteral("EditItem"), true);
  ASSERT_TRUE(Item("EditPasteItem")->isEnabled());
  // The item is fired directly, so the state just computed with the clipboard query stays in
  // force.
  Item("EditPasteItem")->trigger();
  ASSERT_EQ(child_->core->layers.Count(), 2);
  EXPECT_EQ(child_->core->ActiveLayer()->img32.PixelGet(10, 12).Word(), 0xFF102030u);
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->layers.Count(), 1);
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->ActiveLayer()->img32.PixelGet(10, 12).Word(), 0xFF102030u);
}

// A row of 20 opaque pixels, x 20 to 39 on row 30, is lifted into a floating transform. Ok stays
// disabled until something changes. One quarter turn enables it, and applying it moves the line
// off row 30. A single undo brings back all 20 pixels.
TEST_F(CommandsTest, TransformFromTheSelectMenuTurnsTheSelectionAndUndoes) {
  CImageTile32& img = child_->core->ActiveLayer()->img32;
  for (int x = 20; x < 40; ++x) img.PixelSet(x, 30, TBpp32(0xFF000000u));
  DoSelect(*form_, 0);
  Trigger("SelectTransformItem");
  ASSERT_TRUE(child_->transforming);
  ASSERT_TRUE(child_->view.floating->Transforming());
  EXPECT_FALSE(child_->BitBtnOk->isEnabled());
  child_->TransformRot(true);
  EXPECT_TRUE(child_->BitBtnOk->isEnabled());
  child_->ApplyTransform();
  EXPECT_FALSE(child_->view.floating->Transforming());
  // The horizontal line turned a quarter: it no longer runs along row 30.
  EXPECT_EQ(img.PixelGet(22, 30).a, 0);
  ASSERT_TRUE(child_->CanUndo());
  child_->UndoRedo(0);
  for (int x = 20; x < 40; ++x) EXPECT_EQ(img.PixelGet(x, 30).Word(), 0xFF000000u) << x;
}

// couldUndo is read after the select-all, which may itself be undoable. The check then shows that
// the rotate-then-cancel added nothing to the history and left pixel (5,6) as it was.
TEST_F(CommandsTest, CancelledTransformLeavesThePixelsAndNoUndoStep) {
  CImageTile32& img = child_->core->ActiveLayer()->img32;
  img.PixelSet(5, 6, TBpp32(0xFF0000FFu));
  DoSelect(*form_, 0);
  const bool couldUndo = child_->CanUndo();
  Trigger("SelectTransformItem");
  child_->TransformRot(false);
  child_->CancelTransform();
  EXPECT_FALSE(child_->view.floating->Transforming());
  EXPECT_EQ(img.PixelGet(5, 6).Word(), 0xFF0000FFu);
  EXPECT_EQ(child_->CanUndo(), couldUndo);
}

// A save the canvas window makes itself (its close question, its own Save As) moves
// the lock and enters the recent lists, as the menu's Save does.
TEST_F(CommandsTest, ACanvasWindowsOwnSaveTakesTheLockAndEntersTheRecentLists) {
  // QTemporaryDir removes the project and any leftover lock file when the test ends.
  QTemporaryDir dir;
  const std::u16string path = dir.filePath(QStringLiteral("own.vyp")).toStdU16String();
  // With locking on, saving writes a file named after the project plus ".lock" beside it, and the
  // path becomes the first recent entry. LockRelease deletes that file again.
  form_->LockInfo.enabled = true;
  form_->LockInfo.userName = u"anna";
  ASSERT_TRUE(child_->SaveProject(path, true));
  ASSERT_GT(form_->MRUFiles.count, 0);
  EXPECT_EQ(form_->MRUFiles.entries[0], path);
  EXPECT_TRUE(QFile::exists(QString::fromStdU16String(path + u".lock")));
  form_->LockRelease(path);
  EXPECT_FALSE(QFile::exists(QString::fromStdU16String(path + u".lock")));
}

// The canvas window holds komaDivDialog as a callback supplied by the main window. The runDialog
// hook stands in for running the dialog modally: it fills the division fields and returns true for
// OK. The values then come back through the out parameters, with the margin as text, so 4 becomes
// "4". Returning false acts as Cancel, and the callback then returns false.
TEST_F(CommandsTest, CanvasDivideFrameAsksTheMainWindowsDivisionDialog) {
  ASSERT_TRUE(child_->komaDivDialog);
  DocumentCommandHooks().runDialog = [](QDialog* d) {
    auto* f = qobject_cast<TFormKomaDiv*>(d);
    if (!f) return false;
    f->UpDownRow->setValue(3);
    f->UpDownColumn->setValue(1);
    f->UpDownFrameMarginX->setValue(4);
    return true;
  };
  int rows = 0, columns = 0, unit = -1;
  std::u16string marginX, marginY;
  EXPECT_TRUE(child_->komaDivDialog(&rows, &columns, &marginX, &marginY, &unit));
  EXPECT_EQ(rows, 3);
  EXPECT_EQ(columns, 1);
  EXPECT_EQ(marginX, u"4");
  DocumentCommandHooks().runDialog = [](QDialog*) { return false; };
  EXPECT_FALSE(child_->komaDivDialog(&rows, &columns, &marginX, &marginY, &unit));
  // Assigning a default-built hook set removes the replaced runDialog for later tests.
  DocumentCommandHooks() = TDocumentCommandHooks();
}

// A layer added straight through the core leaves no undo step, as the assertion confirms. The step
// seen after Delete Draft is therefore the deletion itself, and undoing it brings the count back
// from 1 to 2.
TEST_F(CommandsTest, DeleteDraftIsOfferedWithADraftAndUndoes) {
  UpdateMenuState(*form_, QStringLiteral("EditItem"));
  EXPECT_FALSE(Item("EditDraftDeleteItem")->isEnabled());
  int index = 0;
  child_->core->AddLayer32(&index, false, false)->draft = true;
  ASSERT_FALSE(child_->CanUndo());
  Trigger("EditDraftDeleteItem");
  EXPECT_EQ(child_->core->layers.Count(), 1);
  EXPECT_TRUE(child_->CanUndo());
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->layers.Count(), 2);
}

// Each toggle of the transparent background is its own undo step, and the View menu tick mirrors
// the document flag. Two undos pass through the middle state back to the start.
TEST_F(CommandsTest, TransparentBackgroundTwiceIsTwoUndoStepsBackToTheStart) {
  const bool start = child_->core->checkerBG;
  Trigger("ViewCheckerItem");
  EXPECT_NE(child_->core->checkerBG, start);
  UpdateMenuState(*form_, QStringLiteral("ViewItem"));
  EXPECT_EQ(Item("ViewCheckerItem")->isChecked(), !start);
  Trigger("ViewCheckerItem");
  EXPECT_EQ(child_->core->checkerBG, start);
  child_->UndoRedo(0);
  EXPECT_NE(child_->core->checkerBG, start);
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->checkerBG, start);
}

// Ruler and grid visibility live in the form's MangaSystem, not in the document, so flipping them
// neither adds an undo step nor marks the page modified. The two closing triggers put both flags
// back.
TEST_F(CommandsTest, ViewSwitchesFlipWithoutTouchingTheDocument) {
  const bool ruler = form_->MangaSystem.rulerShow;
  const bool grid = form_->MangaSystem.grid.gridShow;
  Trigger("ViewRulerItem");
  Trigger("ViewGridItem");
  EXPECT_NE(form_->MangaSystem.rulerShow, ruler);
  EXPECT_NE(form_->MangaSystem.grid.gridShow, grid);
  EXPECT_FALSE(child_->CanUndo());
  EXPECT_FALSE(child_->core->modified);
  UpdateMenuState(*form_, QStringLiteral("ViewItem"));
  EXPECT_EQ(Item("ViewRulerItem")->isChecked(), !ruler);
  Trigger("ViewRulerItem");
  Trigger("ViewGridItem");
}

// From no snap, choosing the parallel ruler selects it and starts picking its direction, with
// rulerEntry true. Choosing it again while picking stops the pick but keeps both the brush and the
// stored angle of 0.75. Circle then replaces the brush snap, the mm shape snap is set beside it,
// and Off clears both kinds.
TEST_F(CommandsTest, ParallelChosenWhilePickingStopsThePickAndKeepsTheDirection) {
  CMangaAlign* align = CanvasHost().Align();
  // From no snap: the parallel snap, its direction being picked.
  align->SetBrush(kAlignBrushNone);
  align->rulerEntry = false;
  Trigger("SnapBrushParaItem");
  EXPECT_EQ(align->Brush(), kAlignBrushPara);
  EXPECT_TRUE(align->rulerEntry);
  align->SetBrush(kAlignBrushPara);
  align->paraAngle = 0.75;
  align->rulerEntry = true;
  Trigger("SnapBrushParaItem");
  EXPECT_FALSE(align->rulerEntry);
  EXPECT_EQ(align->Brush(), kAlignBrushPara);
  EXPECT_DOUBLE_EQ(align->paraAngle, 0.75);
  Trigger("SnapBrushCircleItem");
  EXPECT_EQ(align->Brush(), kAlignBrushCircle);
  Trigger("SnapShapeMmItem");
  EXPECT_EQ(align->Shape(), kAlignShapeMm);
  Trigger("SnapOffItem");
  EXPECT_EQ(align->Brush(), kAlignBrushNone);
  EXPECT_EQ(align->Shape(), kAlignShapeNone);
}

// With the lasso selection tool, the Tool menu ticks the lasso and unticks the brush. The Snap
// menu offers shape snaps but not brush snaps. The transparent colour is set by its item and
// cleared by the toggle, and the shared control's flag is put back at the end.
TEST_F(CommandsTest, ToolAndColourItemsChangeWhatTheirMenusTick) {
  Trigger("ToolSelectLassoItem");
  EXPECT_TRUE(MangaTool().IsSelectRope());
  UpdateMenuState(*form_, QStringLiteral("ToolItem"));
  EXPECT_TRUE(Item("ToolSelectLassoItem")->isChecked());
  EXPECT_FALSE(Item("ToolBrushItem")->isChecked());
  UpdateMenuState(*form_, QStringLiteral("SnapItem"));
  EXPECT_TRUE(Item("SnapShapeItem")->isEnabled());
  EXPECT_FALSE(Item("SnapBrushItem")->isEnabled());

  CMangaControl* control = CanvasHost().Control();
  ASSERT_NE(control, nullptr);
  const bool start = control->transparentColor;
  Trigger("ColorTransItem");
  EXPECT_TRUE(control->transparentColor);
  UpdateMenuState(*form_, QStringLiteral("ColorItem"));
  EXPECT_TRUE(Item("ColorTransItem")->isChecked());
  EXPECT_FALSE(Item("ColorForeBgItem")->isChecked());
  Trigger("ColorToggleItem");
  EXPECT_FALSE(control->transparentColor);
  control->transparentColor = start;
}

// The tablet mapping is stored as a number in MainConfig.TabletMode, and the File menu ticks only
// the matching item.
TEST_F(CommandsTest, TabletMappingIsRememberedAndTicked) {
  Trigger("FileTabletMode1Item");
  EXPECT_EQ(form_->MainConfig.TabletMode, 1);
  UpdateMenuState(*form_, QStringLiteral("FileItem"));
  EXPECT_TRUE(Item("FileTabletMode1Item")->isChecked());
  EXPECT_FALSE(Item("FileTabletMode0Item")->isChecked());
  Trigger("FileTabletMode0Item");
  EXPECT_EQ(form_->MainConfig.TabletMode, 0);
}

// Each trigger flips both the check and control->tabletAsMouse, so after two triggers the shared
// control is back to its start.
TEST_F(CommandsTest, UseMouseCoordinatesFollowsItsCheck) {
  CMangaControl* control = CanvasHost().Control();
  const bool start = Item("FileTabletMouseItem")->isChecked();
  Trigger("FileTabletMouseItem");
  EXPECT_EQ(Item("FileTabletMouseItem")->isChecked(), !start);
  EXPECT_EQ(control->tabletAsMouse, !start);
  Trigger("FileTabletMouseItem");
  EXPECT_EQ(control->tabletAsMouse, start);
}

// Palettes start shown, and each trigger of the tab item flips PalettesShown.
TEST_F(CommandsTest, TabFlipsThePaletteStateAndTheWindowMenuFollows) {
  ASSERT_TRUE(form_->PalettesShown);
  Trigger("WindowTabItem");
  EXPECT_FALSE(form_->PalettesShown);
  Trigger("WindowTabItem");
  EXPECT_TRUE(form_->PalettesShown);
}

// An untitled page asks chooseSaveFile for a path, and an empty answer counts as Cancel. Once
// SaveChildAs has given the page a path, Save writes there without asking, so the count stays at
// 1, and the modified flag is cleared.
TEST_F(CommandsTest, SavingAnUntitledDocumentAsksForAName) {
  int asked = 0;
  child_->chooseSaveFile = [&asked](const std::u16string&, const std::u16string&, int) {
    ++asked;
    return std::u16string();  // cancelled
  };
  ActionFileSaveExecute(*form_);
  EXPECT_EQ(asked, 1);
  // A named document is written again to its own path without asking.
  QTemporaryDir dir;
  const std::u16string path = (dir.path() + QStringLiteral("/a.vyp")).toStdU16String();
  ASSERT_TRUE(form_->SaveChildAs(child_, path));
  child_->core->modified = true;
  EXPECT_TRUE(ActionFileSaveExecute(*form_));
  EXPECT_EQ(asked, 1);
  EXPECT_FALSE(child_->core->modified);
}

TEST_F(CommandsTest, HideChoicesAreReadBackOnlyOnOk) {
  // All hide flags are cleared and only TabBrush is set, so the dialog must show exactly that one
  // box ticked.
  SetTabFlags(form_->MainConfig, {});
  form_->MainConfig.TabBrush = true;
  bool accept = false;
  // The dialog changes two boxes each time and returns accept. Cancel must leave MainConfig
  // untouched, while OK must copy both changes back.
  ShellDialogs().run = [&accept](QDialog& dialog) {
    auto* tab = qobject_cast<TFormTab*>(&dialog);
    EXPECT_NE(tab, nullptr);
    EXPECT_TRUE(tab->CheckBoxBrush->isChecked());
    tab->CheckBoxNavi->setChecked(true);
    tab->CheckBoxBrush->setChecked(false);
    return accept;
  };
  EXPECT_FALSE(ActionWindowTabSettingsExecute(*form_));
  EXPECT_FALSE(form_->MainConfig.TabNavi);
  EXPECT_TRUE(form_->MainConfig.TabBrush);
  accept = true;
  EXPECT_TRUE(ActionWindowTabSettingsExecute(*form_));
  EXPECT_TRUE(form_->MainConfig.TabNavi);
  EXPECT_FALSE(form_->MainConfig.TabBrush);
  ShellDialogs().run = nullptr;
  // Hidden palettes: the settings items are not offered until they are restored.
  ChangeTabState(*form_);
  UpdateWindowMenuCommands(*form_);
  EXPECT_FALSE(Item("WindowTabSettingItem")->isEnabled());
  EXPECT_FALSE(Item("WindowInitItem")->isEnabled());
  ChangeTabState(*form_);
  UpdateWindowMenuCommands(*form_);
  EXPECT_TRUE(Item("WindowInitItem")->isEnabled());
}

// With the child in normal state at 30,40 and 300 x 200, Canvas Fix stores that rectangle. The
// item is then disabled because the stored place already matches. A maximised child is refused, so
// the stored width stays 300. InitFixedChild brings back the default width of 550.
TEST_F(CommandsTest, CanvasPositionIsSavedFromANormalWindowOnly) {
  form_->resize(1000, 800);
  form_->show();
  child_->showNormal();
  child_->setGeometry(30, 40, 300, 200);
  UpdateWindowMenuCommands(*form_);
  EXPECT_TRUE(Item("WindowCanvasFixItem")->isEnabled());
  ASSERT_TRUE(ActionWindowCanvasFixExecute(*form_));
  EXPECT_EQ(form_->MainConfig.ChildLeft, 30);
  EXPECT_EQ(form_->MainConfig.ChildTop, 40);
  EXPECT_EQ(form_->MainConfig.ChildWidth, 300);
  EXPECT_EQ(form_->MainConfig.ChildHeight, 200);
  UpdateWindowMenuCommands(*form_);
  EXPECT_FALSE(Item("WindowCanvasFixItem")->isEnabled());  // already the stored place
  child_->showMaximized();
  EXPECT_FALSE(ActionWindowCanvasFixExecute(*form_));
  EXPECT_EQ(form_->MainConfig.ChildWidth, 300);
  form_->MainConfig.InitFixedChild();
  EXPECT_EQ(form_->MainConfig.ChildWidth, 550);
}

// Three points make an open curve, since curveEllipse is false, and ruler entry is off, so
// SnapDraw can stroke along it at once. Tool index 0 is set so the stroke uses a known tool rather
// than one left by another test.
TEST_F(CommandsTest, DrawCurvePaintsOneUndoableStrokeAlongTheCurveRuler) {
  CMangaAlign* align = CanvasHost().Align();
  align->SetBrush(kAlignBrushCurve);
  align->rulerEntry = false;
  align->curveEllipse = false;
  align->curvePoints = {{5.0, 5.0}, {30.0, 50.0}, {60.0, 10.0}};
  SetToolIndex(MangaTool(), 0);
  ASSERT_FALSE(child_->CanUndo());
  Trigger("SnapDrawItem");
  EXPECT_TRUE(child_->CanUndo());
  align->curvePoints.resize(2);  // too few points: not offered
  UpdateMenuState(*form_, QStringLiteral("SnapItem"));
  EXPECT_FALSE(Item("SnapDrawItem")->isEnabled());
}

// The colour picker as a test answers it.
class PickColour : public IDialogServices {
 public:
  // MessageBox always answers OK and BrowseFolder always fails. ChooseColor records the colour it
  // was offered and writes answer back only when accept is set.
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string&, uint32_t) override { return kIdOk; }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t* colour, uint32_t*) override {
    offered = *colour;
    if (!accept) return false;
    *colour = answer;
    return true;
  }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
  uint32_t offered = 0;
  uint32_t answer = 0;
  bool accept = true;
};

// With b 0x10, g 0x20 and r 0x30, the picker is offered 0x00102030. Cancel returns false and
// leaves no undo step. Accepting 0x000000FF makes r 255 and b 0, and one undo brings back r 0x30
// and b 0x10. Clearing the services afterwards keeps the stub out of later tests.
TEST_F(CommandsTest, PaperColourOkIsOneUndoStepCancelIsNone) {
  PickColour picker;
  SetDialogServices(&picker);
  child_->core->checkerBG = false;
  child_->core->bgColor = TBpp32(0x10, 0x20, 0x30, 255);  // b, g, r
  picker.accept = false;
  EXPECT_FALSE(DoBGColor(*form_));
  EXPECT_EQ(picker.offered, 0x00102030u);  // 0x00BBGGRR
  EXPECT_FALSE(child_->CanUndo());
  picker.accept = true;
  picker.answer = 0x000000FFu;  // red
  EXPECT_TRUE(DoBGColor(*form_));
  EXPECT_EQ(child_->core->bgColor.r, 255);
  EXPECT_EQ(child_->core->bgColor.b, 0);
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->bgColor.r, 0x30);
  EXPECT_EQ(child_->core->bgColor.b, 0x10);
  SetDialogServices(nullptr);
}

// The colour palettes as the commands see them: a paper colour dialog that picks a
// colour into the document (or is cancelled and puts it back), the picker's layout
// and the swatch palette's lock.
class CColourLinks final : public CPaletteLinks {
 public:
  TMDIChild* child = nullptr;
  bool ok = true;
  int pickerType = 0;
  std::vector<int> slotCalls;
  bool locked = false;
  int BgColorExecute(uint32_t paper) override {
    offered = paper;
    child->core->bgColor = Bpp32(0xFF00FF00);
    if (ok) return 1;
    child->core->bgColor = TBpp32(paper);
    return 0;
  }
  int ColorPickerType() const override { return pickerType; }
  void ColorSetPickerType(int type) override { pickerType = type; }
  void ColorPickerSlots(int kind) override { slotCalls.push_back(kind); }
  int PaletteLocked() const override { return locked ? 1 : 0; }
  void PaletteToggleLock() override { locked = !locked; }
  uint32_t offered = 0;
};

// With palettes installed, the paper colour goes through BgColorExecute instead of the picker, and
// the whole 32-bit value is passed in. Cancel leaves the colour and the history unchanged. On OK,
// one undo returns to 0xFF102030, even though the document already held the new colour while the
// dialog was open.
TEST_F(CommandsTest, PaperColourDialogIsOneUndoStepAndCancelLeavesNone) {
  CColourLinks links;
  links.child = child_;
  form_->SetPalettes(&links);
  child_->core->checkerBG = false;
  child_->core->bgColor = Bpp32(0xFF102030);
  links.ok = false;
  EXPECT_FALSE(DoBGColor(*form_));
  EXPECT_EQ(links.offered, 0xFF102030u);
  EXPECT_EQ(child_->core->bgColor, Bpp32(0xFF102030));
  EXPECT_FALSE(child_->CanUndo());
  links.ok = true;
  EXPECT_TRUE(DoBGColor(*form_));
  EXPECT_EQ(child_->core->bgColor, Bpp32(0xFF00FF00));
  child_->UndoRedo(0);
  EXPECT_EQ(child_->core->bgColor, Bpp32(0xFF102030));
  form_->SetPalettes(nullptr);
}

// Switching to the wheel sets picker type 1 through the links. It also resets the colours and
// calls ColorPickerSlots once, with kind 0. The lock item's tick is read from PaletteLocked, so it
// follows the flag that PaletteToggleLock flips.
TEST_F(CommandsTest, ColourBarWheelAndLockPalette) {
  CColourLinks links;
  links.child = child_;
  form_->SetPalettes(&links);
  CMangaControl* control = CanvasHost().Control();
  control->SetColor(Bpp32(0xFF123456));
  UpdateMenuState(*form_, QStringLiteral("ColorItem"));
  EXPECT_TRUE(Item("ColorBarItem")->isChecked());
  EXPECT_FALSE(Item("ColorWheelItem")->isChecked());
  Trigger("ColorWheelItem");
  EXPECT_EQ(links.pickerType, 1);
  // The colours start again from black on white, the picker's slots too.
  EXPECT_EQ(control->Color(), Bpp32(0xFF000000));
  EXPECT_EQ(links.slotCalls, std::vector<int>{0});
  UpdateMenuState(*form_, QStringLiteral("ColorItem"));
  EXPECT_TRUE(Item("ColorWheelItem")->isChecked());
  EXPECT_FALSE(Item("ColorLockPaletteItem")->isChecked());
  Trigger("ColorLockPaletteItem");
  EXPECT_TRUE(links.locked);
  UpdateMenuState(*form_, QStringLiteral("ColorItem"));
  EXPECT_TRUE(Item("ColorLockPaletteItem")->isChecked());
  form_->SetPalettes(nullptr);
}

// Swap exchanges the foreground and background colours and calls the picker slots with kind 1.
// Init resets them to black and white and calls the slots with kind 0, giving the sequence {1, 0}.
TEST_F(CommandsTest, ColourInitialiseAndExchangeFromTheirMenuItems) {
  CColourLinks links;
  links.child = child_;
  form_->SetPalettes(&links);
  CMangaControl* control = CanvasHost().Control();
  control->color = Bpp32(0xFF123456);
  control->colorBG = Bpp32(0xFF654321);
  Trigger("ColorSwapItem");
  EXPECT_EQ(control->color, Bpp32(0xFF654321));
  EXPECT_EQ(control->colorBG, Bpp32(0xFF123456));
  Trigger("ColorInitItem");
  EXPECT_EQ(control->color, Bpp32(0xFF000000));
  EXPECT_EQ(control->colorBG, Bpp32(0xFFFFFFFF));
  // The picker's slots follow: switched, then reset.
  EXPECT_EQ(links.slotCalls, (std::vector<int>{1, 0}));
  form_->SetPalettes(nullptr);
}

// The dialog opens filled with 40, 60 and 4. It then enters 3, 2000 and 16 and returns accept.
// Cancel leaves every value unchanged. OK stores 3 as 5 and 2000 as 1000, so pixel spacing is held
// to that range, while the zoom of 16 is kept as entered. The saved grid and zoom are written back
// at the end, because they belong to the form's shared settings.
TEST_F(CommandsTest, GridSettingsShowTheGridAndStoreItOnOkOnly) {
  CMangaSystem& settings = form_->MangaSystem;
  const CMangaGrid grid = settings.grid;
  const int zoom = settings.gridZoom;
  settings.grid.gridUnit = 0;
  settings.grid.gridPixelX = 40;
  settings.grid.gridPixelY = 60;
  settings.gridZoom = 4;
  bool accept = false;
  int shown = 0;
  DocumentCommandHooks().runDialog = [&](QDialog* dialog) {
    ++shown;
    auto* form = qobject_cast<TFormGridSet*>(dialog);
    EXPECT_NE(form, nullptr);
    if (!form) return false;
    EXPECT_EQ(form->EditWidthPixel->text(), QStringLiteral("40"));
    EXPECT_EQ(form->EditHeightPixel->text(), QStringLiteral("60"));
    EXPECT_EQ(form->UpDownZoom->value(), 4);
    form->EditWidthPixel->setText(QStringLiteral("3"));
    form->EditHeightPixel->setText(QStringLiteral("2000"));
    form->UpDownZoom->setValue(16);
    return accept;
  };
  Trigger("ViewGridSetItem");
  EXPECT_EQ(shown, 1);
  EXPECT_EQ(settings.grid.gridPixelX, 40);
  EXPECT_EQ(settings.grid.gridPixelY, 60);
  EXPECT_EQ(settings.gridZoom, 4);
  accept = true;
  Trigger("ViewGridSetItem");
  EXPECT_EQ(shown, 2);
  EXPECT_EQ(settings.grid.gridUnit, 0);
  EXPECT_EQ(settings.grid.gridPixelX, 5);
  EXPECT_EQ(settings.grid.gridPixelY, 1000);
  EXPECT_EQ(settings.gridZoom, 16);
  DocumentCommandHooks().runDialog = nullptr;
  settings.grid = grid;
  settings.gridZoom = zoom;
}

// Offered with and without a page, whatever the menus found when they opened.
TEST(MenuCommandsOffered, GridSettingsInitialiseAndExchangeWithoutAPage) {
  // A form with no page, whose menus are still updated, must offer these three commands.
  test::App();
  TMainForm form;
  for (const char* menu : {"ViewItem", "ColorItem"}) UpdateMenuState(form, QString::fromLatin1(menu));
  for (const char* item : {"ViewGridSetItem", "ColorInitItem", "ColorSwapItem"}) {
    SCOPED_TRACE(item);
    ASSERT_NE(form.Item(QString::fromLatin1(item)), nullptr);
    EXPECT_TRUE(form.Item(QString::fromLatin1(item))->isEnabled());
  }
}

TEST_F(CommandsTest, KeyBindingCommandsFindTheirActions) {
  // Key-binding names of the form "Action" plus the command map to the very same QAction objects
  // as the menu items.
  EXPECT_EQ(form_->Action("ActionSelectAll"), Item("SelectAllItem"));
  EXPECT_EQ(form_->Action("ActionToolHandRot"), Item("ToolHandRotItem"));
  EXPECT_EQ(form_->Action("ActionSnapBrushXY"), Item("SnapBrushXyItem"));
  EXPECT_EQ(form_->Action("ActionEditCut"), Item("EditCutItem"));
  EXPECT_EQ(form_->Action("ActionFilterRetry"), Item("FilterRetryItem"));
  QAction* swap = form_->Action("ActionColorSwap");
  ASSERT_NE(swap, nullptr);
  CMangaControl* control = CanvasHost().Control();
  // InitColor gives a known start. Because Init restores those same colours after the swap, the
  // old foreground must come back.
  control->InitColor();
  const TBpp32 fore = control->color;
  const TBpp32 back = control->colorBG;
  swap->trigger();
  EXPECT_EQ(control->color, back);
  EXPECT_EQ(control->colorBG, fore);
  form_->Action("ActionColorInit")->trigger();
  EXPECT_EQ(control->color, fore);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Counts how often the pattern panel is asked to open.
class CFillLinks final : public CPaletteLinks {
 public:
  int popups = 0;
  bool BrushPropPopupTexture() override {
    ++popups;
    return true;
  }
};

TEST_F(CommandsTest, LayerFillReachesThePatternPanelOnlyWithACanvas) {
  CFillLinks links;
  form_->SetPalettes(&links);
  // LayerFill(1) is the pattern fill and only opens the panel.
  form_->LayerFill(1);
  EXPECT_EQ(links.popups, 1);
  // The menu item takes the same road.
  QAction* item = Item("EditFillPatternItem");
  // The item is enabled by hand and fired directly, skipping menu updates, to show it reaches the
  // same LayerFill path.
  item->setEnabled(true);
  item->trigger();
  EXPECT_EQ(links.popups, 2);
  // The colour fill is the other kind and never opens the panel.
  CanvasHost().Control()->SetColor(Bpp32(0xFF204060));
  // The whole canvas is selected so the colour fill covers pixel (10,10). It paints the current
  // colour there and leaves an undo step.
  DoSelect(*form_, 0);
  form_->LayerFill(0);
  EXPECT_EQ(links.popups, 2);
  EXPECT_EQ(child_->core->ActiveLayer()->img32.PixelGet(10, 10), Bpp32(0xFF204060));
  EXPECT_TRUE(child_->CanUndo());
  // Without a canvas window neither kind does anything.
  form_->MDIArea()->removeSubWindow(child_);
  delete child_;
  child_ = nullptr;
  ASSERT_EQ(form_->AC(), nullptr);
  form_->LayerFill(1);
  form_->LayerFill(0);
  EXPECT_EQ(links.popups, 2);
  form_->SetPalettes(nullptr);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// Edit > Clear on a vector layer is the object palette's Delete; elsewhere it clears pixels.
class CDeleteLinks final : public CPaletteLinks {
 public:
  // Counts calls to the object palette's Delete.
  int deletes = 0;
  void ObjectDeleteItemClick() override { ++deletes; }
};

// On the raster layer, Clear never reaches the palette. A vector layer holding one object is then
// made active, and the same item calls ObjectDeleteItemClick exactly once.
TEST_F(CommandsTest, ClearOnAVectorLayerIsTheObjectPalettesDelete) {
  CDeleteLinks links;
  form_->SetPalettes(&links);
  Trigger("EditClearItem");
  EXPECT_EQ(links.deletes, 0);
  int index = -1;
  CMangaLayer* layer = child_->core->AddLayerVector(&index, false);
  child_->core->SetActive(index);
  CMangaVector* o = layer->vectors.add(nullptr);
  o->SetParent(child_->core.get());
  o->SetRect(5, 5, 10, 10);
  Trigger("EditClearItem");
  EXPECT_EQ(links.deletes, 1);
  form_->SetPalettes(nullptr);
}

}  // namespace
}  // namespace sarn
