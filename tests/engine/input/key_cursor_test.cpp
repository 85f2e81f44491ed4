// Held keys and their temporary tool meanings, and the cursor chosen after each
// event.

#include <gtest/gtest.h>

#include "engine/document/event_lock.h"
#include "engine/document/manga_select.h"
#include "engine/input/manga_key_state.h"
#include "gesture_fixture.h"

namespace sarn {
namespace {

using testing::GestureTest;

TEST_F(GestureTest, KeyStatesOfHeldKeys) {
  struct Case {
    std::vector<uint16_t> keys;
    bool stamp;
    int32_t state;
  };
  const Case cases[] = {
      {{CMangaKeyState::kSpace}, false, 1},
      {{CMangaKeyState::kSpace, CMangaKeyState::kShift}, false, 2},
      {{CMangaKeyState::kCtrl, CMangaKeyState::kAlt}, false, 3},
      {{CMangaKeyState::kSpace, CMangaKeyState::kCtrl}, false, 6},
      {{CMangaKeyState::kSpace, CMangaKeyState::kCtrl, CMangaKeyState::kAlt}, false, 7},
      {{CMangaKeyState::kAlt}, false, 8},
      {{CMangaKeyState::kAlt}, true, 9},
      {{CMangaKeyState::kShift}, false, 10},
      {{CMangaKeyState::kA}, false, 11},
  };
  for (const Case& c : cases) {
    if (c.stamp)
      tool.SetBrushStamp();
    else
      tool.SetBrushNormal();
    // Each held set must give its state number, and releasing every key must bring the state back
    // to 0, so one case cannot leak into the next.
    for (uint16_t k : c.keys) Hold(k);
    EXPECT_EQ(hub.keyState, c.state) << c.state;
    for (uint16_t k : c.keys) Release(k);
    EXPECT_EQ(hub.keyState, 0);
  }
  // Shift outside the canvas view is no straight brush.
  view.inside = false;
  Hold(CMangaKeyState::kShift);
  EXPECT_EQ(hub.keyState, 0);
  Release(CMangaKeyState::kShift);
}

TEST_F(GestureTest, AutoRepeatedKeyDownsAreRefused) {
  // Only the first press of Space is taken; the repeat neither redraws nor changes the state.
  EXPECT_EQ(hub.OnKeyDown(CMangaKeyState::kSpace), 0);
  const int redraws = view.redraws;
  hub.OnKeyDown(CMangaKeyState::kSpace);
  EXPECT_EQ(view.redraws, redraws);
  EXPECT_EQ(hub.keyState, 1);
}

TEST_F(GestureTest, EscDropsEnteredPointsAndRestoresTheCommittedCurve) {
  tool.SetFillPolygon();
  Click(10, 10);
  Click(40, 10);
  align.brush = kAlignBrushCurve;
  align.curveSaved = {{1, 1}, {2, 2}, {3, 3}};
  align.curvePoints = {{9, 9}};
  align.rulerEntry = true;
  align.ellipseMade = true;
  // Esc is also marked as down on the live keyboard, for the parts that poll it instead of the
  // event.
  keys.down.push_back(CMangaKeyState::kEsc);
  // Esc clears the two clicked polygon points, puts back the three saved curve points in place of
  // the one being entered, ends ruler entry and keeps the made ellipse as curveEllipse.
  EXPECT_EQ(hub.OnKeyDown(CMangaKeyState::kEsc), fuAlignControl);
  EXPECT_TRUE(hub.polygonPoints.empty());
  EXPECT_EQ(align.curvePoints.size(), 3u);
  EXPECT_FALSE(align.rulerEntry);
  EXPECT_TRUE(align.curveEllipse);
}

TEST_F(GestureTest, NonConvertTapResetsTheRotationOnlyWhenShort) {
  for (uint64_t held : {150u, 250u}) {
    view.angle = 1.0;
    hub.OnKeyDown(CMangaKeyState::kNonConvert);
    // Back-date the press instead of waiting.
    const int slot = hub.keySequence.Index(0);
    // The event at Index(0) is made older by held ticks, so the release sees a hold of 150 or 250,
    // either side of the 200 threshold.
    hub.keySequence.events[slot].tick -= held;
    const TFormUpdateFlag f = hub.OnKeyUp(CMangaKeyState::kNonConvert);
    EXPECT_EQ(f, held < 200 ? fuNaviView : 0) << held;
    EXPECT_EQ(view.angle, held < 200 ? 0.0 : 1.0) << held;
  }
}

TEST_F(GestureTest, CursorRules) {
  tool.SetBrushNormal();
  EXPECT_EQ(hub.Cursor(), 1);
  // A locked layer refuses the brush; the selection pen paints the selection there.
  doc.ActiveLayer()->locked = true;
  EXPECT_EQ(hub.Cursor(), 21);
  system.selectPen = true;
  tool.SetSelectPen();
  EXPECT_EQ(hub.Cursor(), 1);
  system.selectPen = false;
  tool.SetBrushNormal();
  doc.ActiveLayer()->locked = false;
  // Over a transparent pixel of a protected layer, and off the layer altogether.
  doc.ActiveLayer()->protectAlpha = true;
  Move(30, 30, 0);
  EXPECT_EQ(hub.Cursor(), 27);
  Move(-50, 5000, 0);
  EXPECT_EQ(hub.Cursor(), 27);
  doc.ActiveLayer()->protectAlpha = false;
  Move(30, 30, 0);
  EXPECT_EQ(hub.Cursor(), 1);
  // Outside the selection.
  TBpp8 on;
  on.v = 255;
  // One selected pixel at (200, 200) leaves the pointer at (30, 30) outside the selection.
  doc.ActiveSelect()->mask.PixelSet(200, 200, on);
  EXPECT_EQ(hub.Cursor(), 27);
  doc.ActiveSelect()->mask.Clear();
  // A held lock shows the hourglass whatever the tool.
  SetEventLocked(true);
  EXPECT_EQ(hub.Cursor(), 36);
  tool.SetViewMove();
  EXPECT_EQ(hub.Cursor(), 36);
  SetEventLocked(false);
  EXPECT_EQ(hub.Cursor(), 3);
}

TEST_F(GestureTest, CursorOfToolsAndKeys) {
  struct Case {
    std::function<void(CMangaTool&)> set;
    std::vector<uint16_t> keys;
    int32_t cursor;
  };
  const Case cases[] = {
      {[](CMangaTool& t) { t.SetBrushEraser(); }, {}, 10},
      {[](CMangaTool& t) { t.SetViewRot(); }, {}, 59},
      {[](CMangaTool& t) { t.SetViewSpoit(); }, {}, 19},
      {[](CMangaTool& t) { t.SetViewRuler(); }, {}, 20},
      {[](CMangaTool& t) { t.SetViewZoomIn(); }, {}, 6},
      {[](CMangaTool& t) { t.SetViewZoomOut(); }, {}, 7},
      {[](CMangaTool& t) { t.SetMove(); }, {}, 2},
      {[](CMangaTool& t) { t.SetFillRect(); }, {}, 8},
      {[](CMangaTool& t) { t.SetGrad(); }, {}, 30},
      {[](CMangaTool& t) { t.SetSelectRect(); }, {}, 12},
      {[](CMangaTool& t) { t.SetSelectRect(); }, {CMangaKeyState::kShift}, 13},
      {[](CMangaTool& t) { t.SetSelectRect(); }, {CMangaKeyState::kCtrl}, 14},
      {[](CMangaTool& t) { t.SetSelectEllipse(); }, {}, 43},
      {[](CMangaTool& t) { t.SetSelectPolygon(); }, {CMangaKeyState::kShift}, 41},
      {[](CMangaTool& t) { t.SetSelectRope(); }, {CMangaKeyState::kCtrl}, 39},
      {[](CMangaTool& t) { t.SetSelectWand(); }, {}, 15},
      {[](CMangaTool& t) { t.SetDiv(); }, {}, 21},
      {[](CMangaTool& t) { t.SetBrushNormal(); }, {CMangaKeyState::kA}, 35},
      {[](CMangaTool& t) { t.SetFillRect(); }, {CMangaKeyState::kAlt}, 19},
      {[](CMangaTool& t) { t.SetFillRect(); }, {CMangaKeyState::kCtrl, CMangaKeyState::kAlt}, 8},
      {[](CMangaTool& t) { t.SetFillRect(); }, {CMangaKeyState::kSpace}, 3},
      {[](CMangaTool& t) { t.SetFillRect(); }, {CMangaKeyState::kSpace, CMangaKeyState::kCtrl}, 6},
  };
  TBpp32 ink(0, 0, 0, 255);
  doc.ActiveLayer()->img32.PixelSet(300, 200, ink);  // an empty layer cannot move
  Move(30, 30, 0);
  // Each case sets its tool, holds its keys only while the cursor is read, and releases them so
  // the next case starts with no keys held.
  for (const Case& c : cases) {
    c.set(tool);
    for (uint16_t k : c.keys) Hold(k);
    EXPECT_EQ(hub.Cursor(), c.cursor) << c.cursor;
    for (uint16_t k : c.keys) Release(k);
  }
  // The wand and the picker off the document: "not allowed", nothing read.
  view.clientWidth = 1000;
  Move(700, 30, 0);
  tool.SetSelectWand();
  EXPECT_EQ(hub.Cursor(), 21);
  tool.SetViewSpoit();
  EXPECT_EQ(hub.Cursor(), 21);
  tool.SetFillBucket();
  EXPECT_EQ(hub.Cursor(), 18);
}

TEST_F(GestureTest, BucketCursorRefusesBlackLinesUnlessCtrlIsDown) {
  tool.SetFillBucket();
  control.bucketProtect = true;
  TBpp32 black(0, 0, 0, 255);
  doc.ActiveLayer()->img32.PixelSet(30, 30, black);
  // The cache is cleared so the cursor sees the black pixel just written.
  doc.ClearCache();
  Move(30, 30, 0);
  EXPECT_EQ(hub.Cursor(), 21);
  Hold(CMangaKeyState::kCtrl);
  EXPECT_EQ(hub.Cursor(), 18);
  Release(CMangaKeyState::kCtrl);
  // Released Ctrl and one pixel over, off the black line, the bucket is allowed again.
  Move(31, 30, 0);
  EXPECT_EQ(hub.Cursor(), 18);
}

TEST_F(GestureTest, LayerPickCaptionListsTheLayersUnderThePointer) {
  doc.ActiveLayer()->name = u"Bottom";
  int index = -1;
  CMangaLayer* top = doc.AddLayer32(&index, false, false);
  ASSERT_NE(top, nullptr);
  top->name = u"Top";
  TBpp32 red(0, 0, 255, 255);
  // Both layers have ink at (30, 30), so both must appear in the caption, the upper one first.
  doc.LayerAt(0)->img32.PixelSet(30, 30, red);
  top->img32.PixelSet(30, 30, red);
  Move(30, 30, 0);
  Hold(CMangaKeyState::kA);
  ASSERT_EQ(hub.keyState, 11);
  const std::u16string caption = hub.captionCoord;
  EXPECT_NE(caption.find(u" [ * Top] [Bottom] "), std::u16string::npos);
  Release(CMangaKeyState::kA);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

using testing::GestureTest;

TEST_F(GestureTest, CurveRulerCursorFollowsTheCurveAndItsBar) {
  tool.SetBrushNormal();
  align.brush = kAlignBrushCurve;
  align.curveSubdiv = {{100, 100}, {200, 100}};
  align.curveBarRect = NRECT(300, 10, 100, 20);
  align.closeButton.rect = NRECT(300, 10, 20, 20);
  align.mirrorButton.rect = NRECT(340, 10, 20, 20);
  align.rotateButton.rect = NRECT(360, 10, 20, 20);
  struct Case {
    double x, y;
    int32_t cursor;
  };
  for (const Case& c :
       {Case{150, 150, 29}, Case{150, 260, 27}, Case{365, 15, 4}, Case{305, 15, 0}, Case{390, 15, 2}}) {
    Move(c.x, c.y, 0);
    EXPECT_EQ(hub.Cursor(), c.cursor) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace sarn
