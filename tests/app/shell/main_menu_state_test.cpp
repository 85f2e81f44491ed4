/*
 * Checks the rules that enable, tick, caption and show main menu items, at two levels. The fixture
 * builds a bare menu bar through BuildMainMenu and keeps the name-to-action map it returns. It
 * then hands an Apply*MenuState function a lookup over that map and a hand-written TMenuState, and
 * reads the actions back by name. The live tests instead create a TMainForm with a real document
 * and drive UpdateMenuState or a ShortcutOverride key event, so the state is gathered from the
 * window. The table tests rely on each Apply call setting every item it checks, whatever the
 * previous row left.
 */
#include "app/shell/main_menu_state.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>

#include <map>
#include <memory>
#include <string>
#include <utility>

#include "app/canvas/mdi_child.h"
#include "app/shell/filter_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/snap_data.h"
#include "engine/raster/clipboard_image.h"
#include "engine/util/clipboard.h"
#include "engine/util/manga_string.h"
#include "platform/clipboard.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// The whole main menu, built as the main window builds it, with the rules applied
// to a situation written out case by case.
class MenuStateTest : public ::testing::Test {
 protected:
  // test::App() is called before any widget is made, as every live test below also does first;
  // bar_ and items_ are both fixture members, so the map never outlives the bar within a test.
  void SetUp() override {
    test::App();
    bar_ = std::make_unique<QMenuBar>();
    items_ = BuildMainMenu(bar_.get());
  }
  // Adapts items_ to the TMenuItemLookup callable the Apply functions take; an unknown name yields
  // nullptr rather than throwing.
  TMenuItemLookup Lookup() {
    return [this](const QString& name) {
      auto it = items_.find(name);
      return it == items_.end() ? nullptr : it->second;
    };
  }
  // Uses at(), so a misspelt item name throws std::out_of_range and fails the test instead of
  // dereferencing a null action.
  QAction* A(const char* name) { return items_.at(QString::fromLatin1(name)); }
  bool On(const char* name) { return A(name)->isEnabled(); }
  bool Ticked(const char* name) { return A(name)->isChecked(); }

  // A state with an open canvas of the given layer kind and a .vyp path; most cases start from it
  // and change one field.
  static TMenuState Canvas(int kind = kLayer32bpp) {
    TMenuState s;
    s.canvas = true;
    s.layerKind = kind;
    s.documentPath = u"/tmp/page.vyp";
    return s;
  }

  std::unique_ptr<QMenuBar> bar_;
  std::map<QString, QAction*> items_;
};

// levels also covers the tone curve item and gauss also covers sand drawing, since each pair is
// expected to follow one rule.
TEST_F(MenuStateTest, FiltersFollowLayerKindLockAndBusy) {
  struct Case {
    const char* what;
    TMenuState state;
    bool levels, argb, mono, gauss, noise, radialLines;
  };
  TMenuState locked = Canvas(kLayer32bpp);
  locked.layerLocked = true;
  TMenuState busy = Canvas(kLayer32bpp);
  busy.busy = true;
  TMenuState transforming = Canvas(kLayer32bpp);
  transforming.transforming = true;
  TMenuState outlined = Canvas(kLayer32bpp);
  outlined.antsOutline = true;
  // Reading the rows: ARGB needs a 32-bit layer without a selection outline, mono RGB needs
  // 32-bit, levels and gauss accept 8-bit too, and noise and radial lines accept 1-bit as well;
  // vector, folder, locked, busy, transforming or no canvas disable all six.
  const Case cases[] = {
      {"32-bit", Canvas(kLayer32bpp), true, true, true, true, true, true},
      {"32-bit with a selection outline", outlined, true, false, true, true, true, true},
      {"8-bit", Canvas(kLayer8bpp), true, false, false, true, true, true},
      {"1-bit", Canvas(kLayer1bpp), false, false, false, false, true, true},
      {"vector", Canvas(kLayerVector), false, false, false, false, false, false},
      {"folder", Canvas(kLayerFolder), false, false, false, false, false, false},
      {"locked 32-bit", locked, false, false, false, false, false, false},
      {"busy", busy, false, false, false, false, false, false},
      {"transforming", transforming, false, false, false, false, false, false},
      {"no canvas", TMenuState{}, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyFilterMenuState(Lookup(), c.state);
    EXPECT_EQ(On("FilterColorLevelItem"), c.levels);
    EXPECT_EQ(On("FilterColorTonecurveItem"), c.levels);
    EXPECT_EQ(On("FilterColorARGBItem"), c.argb);
    EXPECT_EQ(On("FilterColorMonoRGBItem"), c.mono);
    EXPECT_EQ(On("FilterBlurGaussItem"), c.gauss);
    EXPECT_EQ(On("FilterDrawSandItem"), c.gauss);
    EXPECT_EQ(On("FilterPixelNoiseItem"), c.noise);
    EXPECT_EQ(On("FilterDrawConcentItem"), c.radialLines);
    // Enabled in every row, including no canvas, so this submenu entry is outside the layer rules.
    EXPECT_TRUE(On("FilterBlurItem"));
  }
}

TEST_F(MenuStateTest, LastFilterFollowsItsFilterAndDropsTheAcceleratorMark) {
  TMenuState s = Canvas(kLayer32bpp);
  s.lastFilter = 10;  // Gaussian blur
  A("FilterBlurGaussItem")->setText(QStringLiteral("Gaussian Blur(&G)..."));
  ApplyFilterMenuState(Lookup(), s);
  EXPECT_TRUE(On("FilterRetryItem"));
  // The retry item copies the text of the filter it repeats with the bracketed accelerator
  // removed: "Gaussian Blur(&G)..." becomes "Gaussian Blur...", the same result RemoveKakko gives
  // below.
  EXPECT_EQ(A("FilterRetryItem")->text(), QStringLiteral("Gaussian Blur..."));
  s.layerLocked = true;
  ApplyFilterMenuState(Lookup(), s);
  // A locked layer disables retry just as it disables the filter itself.
  EXPECT_FALSE(On("FilterRetryItem"));
  s.layerLocked = false;
  s.lastFilter = 20;  // no such filter
  ApplyFilterMenuState(Lookup(), s);
  // An unknown filter number leaves nothing to repeat, so the item is disabled.
  EXPECT_FALSE(On("FilterRetryItem"));
}

// "(&L)" is cut, leaving the space before it in "Levels ...", while an ordinary parenthesis such
// as "(long)" and text without brackets come back unchanged.
TEST_F(MenuStateTest, RemoveKakkoOnlyRemovesAThreeCharacterBracket) {
  EXPECT_EQ(RemoveKakko(QStringLiteral("Layer(&L)")), QStringLiteral("Layer"));
  EXPECT_EQ(RemoveKakko(QStringLiteral("Levels (&L)...")), QStringLiteral("Levels ..."));
  EXPECT_EQ(RemoveKakko(QStringLiteral("Hue (long)")), QStringLiteral("Hue (long)"));
  EXPECT_EQ(RemoveKakko(QStringLiteral("Plain")), QStringLiteral("Plain"));
}

// Save needs a path the save route writes: "Untitled" and .vyp pass, .gif does not, while Save As
// stays on. Serial is enabled only in the native row. Transforming disables every document item
// but leaves Open and New, and busy disables those too.
TEST_F(MenuStateTest, FileMenuSavesOnlyWhatTheSaveRoadWrites) {
  struct Case {
    const char* what;
    std::u16string path;
    bool busy, transforming, onion;
    bool save, saveAs, close, print, serial, open;
  };
  const Case cases[] = {
      {"never saved", u"Untitled", false, false, false, true, true, true, true, false, true},
      {"native", u"/a/b.vyp", false, false, true, true, true, true, true, true, true},
      {"unsavable format", u"/a/b.gif", false, false, false, false, true, true, true, false, true},
      {"transforming", u"/a/b.vyp", false, true, true, false, false, false, false, false, true},
      {"busy", u"/a/b.vyp", true, false, true, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    TMenuState s = Canvas();
    s.documentPath = c.path;
    s.busy = c.busy;
    s.transforming = c.transforming;
    s.onion = c.onion;
    ApplyFileMenuState(Lookup(), s);
    EXPECT_EQ(On("FileSaveItem"), c.save);
    EXPECT_EQ(On("FileSaveAsItem"), c.saveAs);
    EXPECT_EQ(On("FileCloseItem"), c.close);
    EXPECT_EQ(On("FilePrintItem"), c.print);
    EXPECT_EQ(On("FileSerialItem"), c.serial);
    EXPECT_EQ(On("FileOpenItem"), c.open);
    // New is expected to follow exactly the same rule as Open, so both share one column.
    EXPECT_EQ(On("FileNewItem"), c.open);
  }
}

TEST_F(MenuStateTest, TwelveRecentFilesTakeDigitsThenZeroQW) {
  TMenuState s;
  // Twelve paths, /d/fa to /d/fl, one letter per entry.
  for (int i = 0; i < 12; ++i) s.recentFiles.push_back(u"/d/f" + std::u16string(1, char16_t(u'a' + i)));
  ApplyFileMenuState(Lookup(), s);
  EXPECT_TRUE(On("FileRecentFileItem"));
  // Accelerators run 1 to 9, then 0, q and w for the tenth to twelfth entries, followed by two
  // spaces and the path.
  EXPECT_EQ(A("ReOpenItem0")->text(), QStringLiteral("&1  /d/fa"));
  EXPECT_EQ(A("ReOpenItem8")->text(), QStringLiteral("&9  /d/fi"));
  EXPECT_EQ(A("ReOpenItem9")->text(), QStringLiteral("&0  /d/fj"));
  EXPECT_EQ(A("ReOpenItem10")->text(), QStringLiteral("&q  /d/fk"));
  EXPECT_EQ(A("ReOpenItem11")->text(), QStringLiteral("&w  /d/fl"));
  EXPECT_TRUE(A("ReOpenItem11")->isVisible());
  // A thirteenth item exists, since A() did not throw, but is hidden because only twelve paths
  // were given.
  EXPECT_FALSE(A("ReOpenItem12")->isVisible());
  // With no recent folders the folder submenu is disabled even though files are listed.
  EXPECT_FALSE(On("FileRecentFolderItem"));
  // Save As into a recent folder needs a folder to offer.
  s = Canvas();
  ApplyFileMenuState(Lookup(), s);
  EXPECT_FALSE(On("FileSaveAsFolderItem"));
  s.recentFolders = {u"/d/"};
  ApplyFileMenuState(Lookup(), s);
  // One folder is enough to enable Save As into a folder, and its entry is numbered like the file
  // list.
  EXPECT_TRUE(On("FileSaveAsFolderItem"));
  EXPECT_EQ(A("ReSaveFolder0")->text(), QStringLiteral("&1  /d/"));
}

TEST_F(MenuStateTest, TabletMappingIsTickedFromTheMode) {
  TMenuState s;
  // Mode 1 ticks FileTabletMode1Item and leaves FileTabletMode0Item unticked.
  s.tabletMode = 1;
  ApplyFileMenuState(Lookup(), s);
  EXPECT_FALSE(Ticked("FileTabletMode0Item"));
  EXPECT_TRUE(Ticked("FileTabletMode1Item"));
}

TEST_F(MenuStateTest, NewViaClipboardNeedsAnImageOnTheClipboard) {
  TMenuState s;
  ApplyFileMenuState(Lookup(), s);
  EXPECT_FALSE(On("FileNewClipItem")) << "an empty clipboard offers nothing to make";
  s.clipboardXml = true;  // text is no image
  ApplyFileMenuState(Lookup(), s);
  EXPECT_FALSE(On("FileNewClipItem"));
  s.clipboardImage = true;
  ApplyFileMenuState(Lookup(), s);
  EXPECT_TRUE(On("FileNewClipItem"));
  // An image flag alone enables the item; busy then overrides the clipboard.
  s.busy = true;
  ApplyFileMenuState(Lookup(), s);
  EXPECT_FALSE(On("FileNewClipItem"));
}

TEST_F(MenuStateTest, ARefreshThatDidNotAskTheClipboardLeavesItsItemsToTheirKeys) {
  // A key refresh does not read the clipboard; Ctrl+Shift+N and Ctrl+V must still
  // reach their commands, which look at the clipboard themselves.
  TMenuState s = Canvas();
  // false marks a refresh that did not read the clipboard; both clipboard items are then left
  // enabled although neither clipboard flag is set.
  s.clipboardAsked = false;
  ApplyFileMenuState(Lookup(), s);
  ApplyEditMenuState(Lookup(), s);
  EXPECT_TRUE(On("FileNewClipItem"));
  EXPECT_TRUE(On("EditPasteItem"));
  // Once the clipboard was asked and reported nothing, both items are disabled.
  s.clipboardAsked = true;
  ApplyFileMenuState(Lookup(), s);
  ApplyEditMenuState(Lookup(), s);
  EXPECT_FALSE(On("FileNewClipItem"));
  EXPECT_FALSE(On("EditPasteItem"));
}

TEST_F(MenuStateTest, EditItemsFollowLayerSelectionAndClipboard) {
  struct Case {
    const char* what;
    TMenuState state;
    bool copy, cut, paste, fill, clear, crop, merge;
  };
  TMenuState emptyVector = Canvas(kLayerVector);
  TMenuState fullVector = Canvas(kLayerVector);
  fullVector.objectCount = 2;
  fullVector.clipboardVectors = true;
  // Copies fullVector, so it keeps two objects and vector clipboard content and differs only in
  // the lock.
  TMenuState lockedVector = fullVector;
  lockedVector.layerLocked = true;
  TMenuState selectedRaster = Canvas(kLayer8bpp);
  selectedRaster.selected = true;
  selectedRaster.clipboardImage = true;
  selectedRaster.layerCount = 2;
  TMenuState lockedRaster = selectedRaster;
  lockedRaster.layerLocked = true;
  TMenuState text = Canvas(kLayerText);
  text.selected = true;
  text.clipboardVectors = true;  // only vector layers take vector objects
  TMenuState busy = selectedRaster;
  busy.busy = true;
  // Reading the rows: copy needs objects on a vector layer or a selection elsewhere. A lock blocks
  // cut, fill and vector paste, but not raster paste, copy, clear, crop or merge. A text layer
  // allows neither cut nor fill and takes no vector paste. Crop is off on vector layers, and merge
  // is on only in the rows with two layers. Busy disables everything.
  const Case cases[] = {
      {"empty vector layer", emptyVector, false, false, false, false, false, false, false},
      {"vector layer with objects", fullVector, true, true, true, false, true, false, false},
      {"locked vector layer", lockedVector, true, true, false, false, true, false, false},
      {"selected 8-bit", selectedRaster, true, true, true, true, true, true, true},
      {"locked 8-bit", lockedRaster, true, false, true, false, true, true, true},
      {"text layer", text, true, false, false, false, true, true, false},
      {"busy", busy, false, false, false, false, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ApplyEditMenuState(Lookup(), c.state);
    EXPECT_EQ(On("EditCopyItem"), c.copy);
    EXPECT_EQ(On("EditCopyCombinedItem"), c.copy);
    EXPECT_EQ(On("EditCutItem"), c.cut);
    EXPECT_EQ(On("EditPasteItem"), c.paste);
    EXPECT_EQ(On("EditFillItem"), c.fill);
    EXPECT_EQ(On("EditClearItem"), c.clear);
    EXPECT_EQ(On("EditCropItem"), c.crop);
    EXPECT_EQ(On("EditLayerMergeItem"), c.merge);
    // Resize is expected on whenever the state is not busy, whatever the layer.
    EXPECT_EQ(On("EditResizeItem"), !c.state.busy);
  }
}

TEST_F(MenuStateTest, SelectItemsAndTheTransformCaption) {
  TMenuState s = Canvas();
  s.selected = true;
  s.shape = 3;  // whole canvas
  s.selectDisplay = 3;
  ApplySelectMenuState(Lookup(), s, QStringLiteral("T"), QStringLiteral("Apply"));
  EXPECT_TRUE(On("SelectClearItem"));
  // With shape 3 the rectangle item is disabled, and selectDisplay 3 ticks both the ants and the
  // colour display items.
  EXPECT_FALSE(On("SelectRectItem"));
  EXPECT_TRUE(Ticked("SelectAntsItem"));
  EXPECT_TRUE(Ticked("SelectColorItem"));
  s.shape = 2;
  ApplySelectMenuState(Lookup(), s, QStringLiteral("T"), QStringLiteral("Apply"));
  EXPECT_TRUE(On("SelectRectItem"));
  // The last two Apply arguments are the transform item's captions: the first while not
  // transforming, the second while transforming.
  EXPECT_EQ(A("SelectTransformItem")->text(), QStringLiteral("T"));
  s.transforming = true;
  ApplySelectMenuState(Lookup(), s, QStringLiteral("T"), QStringLiteral("Apply"));
  EXPECT_TRUE(On("SelectTransformItem"));
  EXPECT_EQ(A("SelectTransformItem")->text(), QStringLiteral("Apply"));
  // While transforming, select all and clear are disabled even with a selection.
  EXPECT_FALSE(On("SelectAllItem"));
  EXPECT_FALSE(On("SelectClearItem"));
}

TEST_F(MenuStateTest, ViewChecksAndBackgroundColour) {
  TMenuState s = Canvas();
  s.checker = false;
  s.mirrored = true;
  ApplyViewMenuState(Lookup(), s);
  EXPECT_TRUE(Ticked("ViewMirrorItem"));
  // mirrored ticks the mirror item; with a canvas the view items stay enabled while checker false
  // leaves its item unticked.
  EXPECT_TRUE(On("ViewAllEndItem"));
  EXPECT_TRUE(On("ViewBGColorItem"));
  EXPECT_FALSE(Ticked("ViewCheckerItem"));
  // A default state has no canvas, so zoom and background colour are disabled.
  ApplyViewMenuState(Lookup(), TMenuState{});
  EXPECT_FALSE(On("ViewZoomInItem"));
  EXPECT_FALSE(On("ViewBGColorItem"));
}

TEST_F(MenuStateTest, SnapPresetsAreListedWithTheirKindNames) {
  // Set so that the kind names in the captions are the English ones.
  SetSLocale(kLocaleEnglish);
  TMenuState s = Canvas();
  for (int i = 0; i < 10; ++i) {
    CSnapData d;
    // type cycles 0 to 4 twice, so r4 and r9 share a kind name.
    d.type = i % 5;
    d.name = u"r" + std::u16string(1, char16_t(u'0' + i));
    s.snaps.push_back(d);
  }
  ApplySnapMenuState(Lookup(), s);
  // Captions are the accelerator digit, kind name, colon and preset name; the tenth preset takes 0
  // as its digit.
  EXPECT_EQ(A("Snap0Item")->text(), QStringLiteral("&1 Parallel : r0"));
  EXPECT_EQ(A("Snap1Item")->text(), QStringLiteral("&2 Radial : r1"));
  EXPECT_EQ(A("Snap4Item")->text(), QStringLiteral("&5 Vanishing Point : r4"));
  EXPECT_EQ(A("Snap9Item")->text(), QStringLiteral("&0 Vanishing Point : r9"));
  EXPECT_TRUE(A("Snap9Item")->isVisible());
  // Shrinking to two presets hides the unused items instead of leaving old captions visible.
  s.snaps.resize(2);
  ApplySnapMenuState(Lookup(), s);
  EXPECT_TRUE(A("Snap1Item")->isVisible());
  EXPECT_FALSE(A("Snap2Item")->isVisible());
  s.canvas = false;
  ApplySnapMenuState(Lookup(), s);
  // Without a canvas no preset item is shown.
  EXPECT_FALSE(A("Snap0Item")->isVisible());
}

TEST_F(MenuStateTest, SnapStoreAndCurveDrawing) {
  struct Case {
    int brush;
    bool setting;
    int curvePoints;
    bool ellipse;
    bool add, draw, drawFade;
  };
  // Reading the rows: add is on for brush 1 unless a setting is in progress, and for brush 6. Draw
  // needs brush 6 with at least three curve points, and the fading draw also needs the curve not
  // to be an ellipse. Brushes 0, 2 and 7 enable nothing.
  const Case cases[] = {
      {0, false, 0, false, false, false, false}, {1, false, 0, false, true, false, false},
      {2, false, 0, false, false, false, false}, {7, false, 0, false, false, false, false},
      {1, true, 0, false, false, false, false},  {6, false, 2, false, true, false, false},
      {6, false, 3, false, true, true, true},    {6, false, 3, true, true, true, false},
  };
  for (const Case& c : cases) {
    // Traced by brush number; two rows share brush 1 and three share brush 6.
    SCOPED_TRACE(c.brush);
    TMenuState s = Canvas();
    s.alignBrush = c.brush;
    s.alignSetting = c.setting;
    s.curvePoints = c.curvePoints;
    s.curveEllipse = c.ellipse;
    ApplySnapMenuState(Lookup(), s);
    EXPECT_EQ(On("SnapAddItem"), c.add);
    EXPECT_EQ(On("SnapDrawItem"), c.draw);
    EXPECT_EQ(On("SnapDrawIriItem"), c.drawFade);
    // The off item is ticked only when the brush is 0.
    EXPECT_EQ(Ticked("SnapOffItem"), c.brush == 0);
  }
}

// The same rules read from a live main window and document.
TEST(MenuStateLive, ALockedLayerOfARealDocumentDisablesEveryFilter) {
  test::App();
  TMainForm form;
  TMDIChild* child = form.CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(child, nullptr);
  form.MDIArea()->setActiveSubWindow(child);
  // UpdateMenuState reads the active child, so the test stops if the activation did not take.
  ASSERT_EQ(form.AC(), child);
  // Only the named top-level menu is refreshed, from the live form.
  UpdateMenuState(form, QStringLiteral("FilterItem"));
  // The filters whose dialogs exist follow the layer; the others stay disabled.
  EXPECT_TRUE(form.Item(QStringLiteral("FilterDrawCloudItem"))->isEnabled());
  EXPECT_TRUE(form.Item(QStringLiteral("FilterColorHSVItem"))->isEnabled());
  // Filters 1 to 19 whose commands are not built must stay disabled even on an unlocked 32-bit
  // layer.
  for (int n = 1; n <= 19; ++n)
    if (!FilterCommandBuilt(FilterItemName(n)))
      EXPECT_FALSE(form.Item(QString::fromLatin1(FilterItemName(n)))->isEnabled()) << FilterItemName(n);
  // Locking the active layer directly on the engine is picked up by the next refresh.
  child->core->ActiveLayer()->locked = true;
  UpdateMenuState(form, QStringLiteral("FilterItem"));
  EXPECT_FALSE(form.Item(QStringLiteral("FilterDrawCloudItem"))->isEnabled());
  EXPECT_FALSE(form.Item(QStringLiteral("FilterDrawSandItem"))->isEnabled());
  UpdateMenuState(form, QStringLiteral("FileItem"));
  EXPECT_TRUE(form.Item(QStringLiteral("FileSaveItem"))->isEnabled());  // "Untitled"
  // An unsaved document is not a native file, so serial stays off.
  EXPECT_FALSE(form.Item(QStringLiteral("FileSerialItem"))->isEnabled());
}

TEST(MenuStateLive, NewViaClipboardFollowsTheClipboardWhenTheFileMenuOpens) {
  test::App();
  TMainForm form;
  // Emptied through the service first, so the first expectation does not depend on what an earlier
  // test left on the clipboard.
  ClipboardService().Open();
  ClipboardService().Empty();
  ClipboardService().Close();
  UpdateMenuState(form, QStringLiteral("FileItem"));
  EXPECT_FALSE(form.Item(QStringLiteral("FileNewClipItem"))->isEnabled());
  CImageTile32 tile;
  ASSERT_TRUE(tile.Resize(4, 4));
  // A 4x4 tile on the clipboard is enough for the File menu refresh to see an image.
  ASSERT_TRUE(SetClipboard(&tile));
  UpdateMenuState(form, QStringLiteral("FileItem"));
  EXPECT_TRUE(form.Item(QStringLiteral("FileNewClipItem"))->isEnabled());
  // Emptying it again disables the item on the next refresh and leaves later tests an empty
  // clipboard.
  SetClipboardEmpty();
  UpdateMenuState(form, QStringLiteral("FileItem"));
  EXPECT_FALSE(form.Item(QStringLiteral("FileNewClipItem"))->isEnabled());
}

TEST(MenuStateLive, CtrlVAndCtrlShiftNStillReachTheirCommandsAfterTheKeyRefresh) {
  test::App();
  TMainForm form;
  TMDIChild* child = form.CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(child, nullptr);
  form.MDIArea()->setActiveSubWindow(child);
  CImageTile32 tile;
  ASSERT_TRUE(tile.Resize(4, 4));
  ASSERT_TRUE(SetClipboard(&tile));
  for (const auto& [key, item] :
       {std::pair{Qt::Key_V, "EditPasteItem"}, std::pair{Qt::Key_N, "FileNewClipItem"}}) {
    SCOPED_TRACE(item);
    // Ctrl+Shift+N for new via clipboard, plain Ctrl+V for paste.
    const Qt::KeyboardModifiers mods =
        key == Qt::Key_N ? Qt::ControlModifier | Qt::ShiftModifier : Qt::ControlModifier;
    // A ShortcutOverride event reaches the form before shortcut bindings are matched, and is what
    // triggers the key refresh here.
    QKeyEvent press(QEvent::ShortcutOverride, key, mods);
    QCoreApplication::sendEvent(&form, &press);
    // The clipboard holds an image, and the item must be enabled after the key refresh.
    EXPECT_TRUE(form.Item(QString::fromLatin1(item))->isEnabled());
  }
  SetClipboardEmpty();
}

TEST(MenuStateLive, AKeyPressBringsTheItemsUpToDateBeforeBindingsAreMatched) {
  test::App();
  TMainForm form;
  // No document yet, so select all starts disabled.
  EXPECT_FALSE(form.Item(QStringLiteral("SelectAllItem"))->isEnabled());
  TMDIChild* child = form.CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
  ASSERT_NE(child, nullptr);
  form.MDIArea()->setActiveSubWindow(child);
  EXPECT_FALSE(form.Item(QStringLiteral("SelectAllItem"))->isEnabled());  // no menu opened yet
  QKeyEvent press(QEvent::ShortcutOverride, Qt::Key_A, Qt::ControlModifier);
  // The Ctrl+A ShortcutOverride refreshes the items, enabling select all on the new canvas; clear
  // stays off because nothing is selected.
  QCoreApplication::sendEvent(&form, &press);
  EXPECT_TRUE(form.Item(QStringLiteral("SelectAllItem"))->isEnabled());
  EXPECT_FALSE(form.Item(QStringLiteral("SelectClearItem"))->isEnabled());
}

}  // namespace
}  // namespace sarn
