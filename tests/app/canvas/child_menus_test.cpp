/*
 * Drives the canvas window's popup menus and transform panel directly, without mouse input. Each
 * test sets the shared snap state or the window's pointer positions, calls PrepareMenu to refresh
 * the enabled and checked states, then triggers actions and reads the result back from the snap
 * state or from recording callbacks swapped into the window. The fixture installs a recording host
 * and a dialog service that keeps message texts, and forces the English locale so that captions
 * and messages compare as fixed strings. Pure helpers such as ParseFrameMargins and
 * TransformRotStep are checked on their own tables.
 */
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMenu>
#include <QToolButton>
#include <QComboBox>
#include <QPushButton>

#include <algorithm>

#include <cmath>
#include <memory>

#include "app/canvas/mdi_child.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_system.h"
#include "engine/util/angle.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view_info.h"
#include "platform/dialog_services.h"
#include "engine/devtools/debug_log.h"
#include "engine/devtools/manga_bench.h"
#include "tests/app/canvas/canvas_env.h"

namespace sarn {
namespace {

// Records each message text and answers OK; the colour and folder pickers report a cancel.
class CTexts final : public IDialogServices {
 public:
  std::vector<std::u16string> texts;
  int MessageBox(ViewWindow, const std::u16string&, const std::u16string& text, uint32_t) override {
    texts.push_back(text);
    return kIdOk;
  }
  bool ChooseColor(ViewWindow, uint32_t, uint32_t*, uint32_t*) override { return false; }
  bool BrowseFolder(ViewWindow, const std::u16string&, std::u16string*) override { return false; }
};

class ChildMenus : public ::testing::Test {
 protected:
  CMangaSystem system;
  test::CRecordingHost host;
  CTexts dialogs;
  std::unique_ptr<QMdiArea> area;
  TMDIChild* child = nullptr;
  // Locale in force before the test, restored in TearDown so that the forced English does not
  // reach later tests.
  int locale = 0;

  void SetUp() override {
    test::CanvasApp();
    SetCanvasHost(&host);
    SetDialogServices(&dialogs);
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    area = std::make_unique<QMdiArea>();
    area->resize(800, 600);
    area->show();
    // A 200 x 100 page; the snap state the window gets is the host's, the same object Align()
    // returns, which the next line resets to defaults.
    child = test::ShowCanvasWindow(*area, &system, host.Align(), 200, 100);
    *Align() = CMangaAlign();
  }
  void TearDown() override {
    // The area owns the window, so the window is gone before the host and the dialog service are
    // uninstalled.
    area.reset();
    *host.Align() = CMangaAlign();
    SetSLocale(locale);
    SetDialogServices(nullptr);
    SetCanvasHost(nullptr);
  }
  CMangaAlign* Align() { return host.Align(); }
  // findChild returns null for a name that is not in the menu.
  QAction* Item(QMenu* m, const char* name) { return m->findChild<QAction*>(QString::fromLatin1(name)); }
};

TEST_F(ChildMenus, BrushMenuTicksTheModeAndEnablesTheCentreItemsByMode) {
  struct Case {
    int mode;
    bool center, way, curveCenter;
  };
  // Mode 4 and mode 5 enable the snap centre, 1 the snap direction, 6 the curve centre, and 0 none
  // of them; only mode 4 ticks ItemSnapRad.
  const Case cases[] = {{4, true, false, false}, {5, true, false, false}, {1, false, true, false},
                        {6, false, false, true}, {0, false, false, false}};
  QMenu* m = child->PopupMenuBrush;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    Align()->SetBrush(c.mode);
    // The states are read after PrepareMenu, which refreshes them from the mode set just above.
    child->PrepareMenu(m);
    EXPECT_EQ(Item(m, "ItemSnapCenter")->isEnabled(), c.center);
    EXPECT_EQ(Item(m, "ItemSnapWay")->isEnabled(), c.way);
    EXPECT_EQ(Item(m, "ItemCurveSnapCenter")->isEnabled(), c.curveCenter);
    EXPECT_FALSE(Item(m, "ItemCurveSnapCenterEnd")->isEnabled());
    EXPECT_TRUE(Item(m, "ItemSnapRad")->isChecked() == (c.mode == 4));
    EXPECT_FALSE(Item(m, "RowDivItem2")->isEnabled());  // no frame under the pointer
  }
  EXPECT_EQ(Item(m, "ItemSnapCenter")->text(), QStringLiteral("Set Snap Center"));
  EXPECT_EQ(Item(m, "ItemSnapNone")->text(), QStringLiteral("Snap Off"));
  EXPECT_EQ(m->actions().size(), 19);  // 15 items and 4 separators
}

TEST_F(ChildMenus, CurveCentreIsSetAtThePressAndOnlyThenCleared) {
  QMenu* m = child->PopupMenuBrush;
  Align()->SetBrush(6);
  // Both centre items take this press point in image coordinates; the fractional parts show which
  // item keeps them.
  child->pressImageX = 12.75;
  child->pressImageY = 30.5;
  child->PrepareMenu(m);
  EXPECT_FALSE(Item(m, "ItemCurveSnapCenterEnd")->isEnabled());
  Item(m, "ItemCurveSnapCenter")->trigger();
  EXPECT_TRUE(Align()->rotateCenterSet);
  // The curve centre keeps the fractional x, 12.75, unlike the plain snap centre below.
  EXPECT_EQ(Align()->rotateCenterX, 12.75);
  child->PrepareMenu(m);
  // The end item becomes enabled once a curve centre is set and PrepareMenu runs again.
  EXPECT_TRUE(Item(m, "ItemCurveSnapCenterEnd")->isEnabled());
  Item(m, "ItemCurveSnapCenterEnd")->trigger();
  EXPECT_FALSE(Align()->rotateCenterSet);

  // Mode 4's centre is stored as integers: 12.75 and 30.5 become 12 and 30, so 30.5 is truncated
  // rather than rounded to 31.
  Align()->SetBrush(4);
  child->PrepareMenu(m);
  Item(m, "ItemSnapCenter")->trigger();
  EXPECT_EQ(Align()->centerX, 12);  // truncated
  EXPECT_EQ(Align()->centerY, 30);
}

TEST_F(ChildMenus, FixedLengthTogglesAndModesApplyToTheSharedSnapState) {
  QMenu* m = child->PopupMenuBrush;
  Align()->SetBrush(6);
  child->PrepareMenu(m);
  // Each trigger flips rotateFixed; the check mark follows only after PrepareMenu.
  Item(m, "ItemCurveSnapFixed")->trigger();
  EXPECT_TRUE(Align()->rotateFixed);
  child->PrepareMenu(m);
  EXPECT_TRUE(Item(m, "ItemCurveSnapFixed")->isChecked());
  Item(m, "ItemCurveSnapFixed")->trigger();
  EXPECT_FALSE(Align()->rotateFixed);
  // A snap item sets the shared brush mode; ItemSnapXY selects mode 2.
  Item(m, "ItemSnapXY")->trigger();
  EXPECT_EQ(Align()->Brush(), 2);

  QMenu* s = child->PopupMenuShape;
  child->PrepareMenu(s);
  EXPECT_EQ(Item(s, "ItemShapeRuler2")->text(), QStringLiteral("Ruler Snap (mm)"));
  // Picking the grid sets shape 1, and after PrepareMenu it is ticked while ItemShapeNone is not.
  Item(s, "ItemShapeGrid")->trigger();
  EXPECT_EQ(Align()->Shape(), 1);
  child->PrepareMenu(s);
  EXPECT_TRUE(Item(s, "ItemShapeGrid")->isChecked());
  EXPECT_FALSE(Item(s, "ItemShapeNone")->isChecked());
}

TEST_F(ChildMenus, DivisionItemsFollowTheFrameUnderThePointer) {
  int rowsAsked = -1;
  // The frame test accepts only image point (40, 20), so the fractional pointer position must
  // reach it as integers.
  child->canDivFrameRect = [](int x, int y) { return x == 40 && y == 20; };
  child->divFrameRect = [&](int, int, bool rows) {
    rowsAsked = rows ? 1 : 0;
    return 0;
  };
  // 40.9 and 20.2 arrive as 40 and 20 and the items enable; x = 41.0 below fails the test, so 40.9
  // was truncated, not rounded up to 41.
  child->pointerImageX = 40.9;
  child->pointerImageY = 20.2;
  QMenu* d = child->PopupMenuDiv;
  child->PrepareMenu(d);
  ASSERT_EQ(d->actions().size(), 3);
  EXPECT_TRUE(Item(d, "ColumnDivItem3")->isEnabled());
  Item(d, "ColumnDivItem3")->trigger();
  // A column division passes rows as false, recorded as 0; -1 would mean the callback never ran.
  EXPECT_EQ(rowsAsked, 0);
  child->pointerImageX = 41.0;
  child->PrepareMenu(d);
  EXPECT_FALSE(Item(d, "RowDivItem3")->isEnabled());
}

TEST(FrameMargins, WholeNumbersOnlyAndABadFieldNeverZeroesTheOther) {
  struct Case {
    const char16_t* x;
    const char16_t* y;
    bool ok;
    int bad, mx, my;
  };
  // Each field must be a plain whole number, a sign allowed: "3a", " 3", an empty string and "4.5"
  // are refused. bad names the first failing field (0 for x, 1 for y, -1 for none), and on any
  // failure both outputs keep their prior 1, even when x alone was good.
  const Case cases[] = {{u"5", u"7", true, -1, 5, 7},  {u"3a", u"7", false, 0, 1, 1},
                        {u"5", u"", false, 1, 1, 1},   {u"-2", u"0", true, -1, -2, 0},
                        {u" 3", u"4", false, 0, 1, 1}, {u"3", u"4.5", false, 1, 1, 1}};
  for (const Case& c : cases) {
    // The outputs start at 1 and bad at -1, so each case can see whether the parser wrote them.
    int mx = 1, my = 1, bad = -1;
    EXPECT_EQ(ParseFrameMargins(c.x, c.y, &mx, &my, &bad), c.ok);
    EXPECT_EQ(bad, c.bad);
    EXPECT_EQ(mx, c.mx);
    EXPECT_EQ(my, c.my);
  }
}

TEST_F(ChildMenus, BadMarginIsRejectedWithAMessageAndDividesNothing) {
  int divided = 0;
  // The stub answers 3 rows, 2 columns and margins "3a" and "7"; the bad x margin must stop the
  // division before divFrameRectN runs.
  child->komaDivDialog = [](int* r, int* c, std::u16string* x, std::u16string* y, int* u) {
    *r = 3;
    *c = 2;
    *x = u"3a";
    *y = u"7";
    *u = 0;
    return true;
  };
  // The comma expression counts the call and returns 0.
  child->divFrameRectN = [&](int, int, int, int, int, int, int) { return ++divided, 0; };
  child->DivFrameRectN();
  EXPECT_EQ(divided, 0);
  // Exactly one message explains the refused margin.
  ASSERT_EQ(dialogs.texts.size(), 1u);
  int my = -1;
  // With valid margins the divider runs and receives the row count 3 and the y margin parsed from
  // "7".
  child->komaDivDialog = [](int* r, int* c, std::u16string* x, std::u16string* y, int* u) {
    *r = 3;
    *c = 2;
    *x = u"4";
    *y = u"7";
    *u = 1;
    return true;
  };
  child->divFrameRectN = [&](int, int, int rows, int, int, int marginY, int) {
    EXPECT_EQ(rows, 3);
    my = marginY;
    return 0;
  };
  child->DivFrameRectN();
  EXPECT_EQ(my, 7);
}

TEST_F(ChildMenus, RotateButtonsTurnBy15DegreesWithTheMirrorSwappingTheSign) {
  // One step is 15 degrees in radians; the first argument picks the sign and a mirrored view
  // (second argument true) negates it.
  EXPECT_DOUBLE_EQ(TransformRotStep(true, false), Rad(15.0));
  EXPECT_DOUBLE_EQ(TransformRotStep(false, false), -Rad(15.0));
  EXPECT_DOUBLE_EQ(TransformRotStep(true, true), -Rad(15.0));
  EXPECT_DOUBLE_EQ(TransformRotStep(false, true), Rad(15.0));
  std::vector<double> steps;
  child->transformRotate = [&](double s) { steps.push_back(s); };
  // With mirrorX at -1 the right button's step comes out negative and the left's positive, the
  // reverse of the unmirrored signs.
  child->view.info->mirrorX = -1.0;
  child->SpeedButtonRight->click();
  child->SpeedButtonLeft->click();
  ASSERT_EQ(steps.size(), 2u);
  EXPECT_DOUBLE_EQ(steps[0], -Rad(15.0));
  EXPECT_DOUBLE_EQ(steps[1], Rad(15.0));
}

TEST_F(ChildMenus, ApplyAndCancelEndTheTransformWithTheChosenFilter) {
  int filter = -1;
  int cancels = 0;
  // The stub records the filter index and returns 0x10, which must reach the host's refresh flags,
  // checked below.
  child->applyTransform = [&](int f) { return filter = f, 0x10; };
  child->cancelTransform = [&] { ++cancels; };
  // Setting transforming and then calling FormResize brings up the panel.
  child->transforming = true;
  child->FormResize();
  ASSERT_TRUE(child->PanelTransform->isVisible());
  child->ComboBoxFilter->setCurrentIndex(2);
  // The flags are cleared so the checks see only what Apply and Cancel send.
  host.flags.clear();
  // A disabled button ignores click(), so Apply is enabled by hand first.
  child->BitBtnOk->setEnabled(true);
  child->BitBtnOk->click();
  EXPECT_EQ(filter, 2);
  EXPECT_FALSE(child->PanelTransform->isVisible());
  EXPECT_NE(std::find(host.flags.begin(), host.flags.end(), 0x10), host.flags.end());
  child->transforming = true;
  child->FormResize();
  host.flags.clear();
  child->BitBtnCancel->click();
  EXPECT_EQ(cancels, 1);
  EXPECT_FALSE(child->PanelTransform->isVisible());
  // The layers have their pixels back: the layer palette, the object palette and the
  // navigator are told, as after a commit (0x1 | 0x2 | 0x20).
  EXPECT_NE(std::find(host.flags.begin(), host.flags.end(), 0x23), host.flags.end());
  // The filter index is shared by every window, so it is put back to 0 for later tests.
  child->ComboBoxFilter->setCurrentIndex(0);
}

// An Apply or a Cancel that ran short leaves the part floating, whole: the window
// stays in its transform with the panel up, so that either can be tried again.
TEST_F(ChildMenus, ATransformLeftPendingKeepsItsPanel) {
  child->applyTransform = [](int) { return 0; };  // ran short: nothing applied
  child->cancelTransform = [] {};                 // could not put the part back
  ASSERT_TRUE(child->view.floating->BeginTransform());
  child->view.floating->transformOfsX = 5;
  child->transforming = true;
  child->FormResize();
  child->BitBtnOk->setEnabled(true);
  child->BitBtnOk->click();
  EXPECT_TRUE(child->transforming);
  EXPECT_TRUE(child->PanelTransform->isVisible());
  EXPECT_TRUE(child->BitBtnOk->isEnabled());
  child->BitBtnCancel->click();
  EXPECT_TRUE(child->transforming);
  EXPECT_TRUE(child->PanelTransform->isVisible());
  // Memory back: the cancel puts the part back and the panel goes.
  child->cancelTransform = [this] { child->view.floating->CancelTransform(); };
  child->BitBtnCancel->click();
  EXPECT_FALSE(child->transforming);
  EXPECT_FALSE(child->view.floating->Pending());
  EXPECT_FALSE(child->PanelTransform->isVisible());
}

// Keeps pushed lines and the last label; visible decides whether the window prints at all.
class CLog final : public IDebugLog {
 public:
  bool visible = false;
  std::vector<std::u16string> lines;
  std::u16string label;
  bool Visible() const override { return visible; }
  void PushString(const std::u16string& line) override { lines.push_back(line); }
  void UpdateLabel(const std::u16string& text) override { label = text; }
};

// The bench slots are global, so each step writes totalMs again before StrokeDebugLog reads and
// clears them.
TEST_F(ChildMenus, DebugLogsPrintOnlyWhileShownAndAlwaysClearTheSlots) {
  CLog log;
  SetDebugLog(&log);
  MangaBench()->totalMs[0] = 5;
  MangaBench()->totalMs[10] = 2;
  // Hidden log: nothing printed, yet slots 0 and 10 read 0 afterwards.
  child->StrokeDebugLog(true);
  EXPECT_TRUE(log.lines.empty());
  EXPECT_EQ(MangaBench()->Ms(0), 0);
  EXPECT_EQ(MangaBench()->Ms(10), 0);
  log.visible = true;
  MangaBench()->totalMs[0] = 5;
  child->StrokeDebugLog(false);  // no stroke was open: nothing printed
  EXPECT_TRUE(log.lines.empty());
  MangaBench()->totalMs[0] = 5;
  child->StrokeDebugLog(true);
  // Three lines, as StrokeDebugLines gives without the wc line: the shares, the brush update and
  // an empty line.
  ASSERT_EQ(log.lines.size(), 3u);
  EXPECT_EQ(log.lines[0], u"draw 5 (100 %), mm 0 (0 %), view 0 (0 %)");
  // The label is set only when passed true; false leaves it empty.
  child->ScrollDebugLog(false);
  EXPECT_TRUE(log.label.empty());
  child->ScrollDebugLog(true);
  EXPECT_EQ(log.label.rfind(u"SC: ", 0), 0u);
  // The log is uninstalled before it goes out of scope.
  SetDebugLog(nullptr);
}

}  // namespace
}  // namespace sarn
