/*
 * Checks CMangaTool's model of a kind plus a separate sub-mode per kind. The Set calls choose both
 * the kind and its sub-mode, SetMode writes only the current kind's sub-mode, and GetMode and the
 * Is predicates read them back. Further tests cover Copy, the UI-style predicates that depend on
 * CMangaControl's lineMode, the type and snap predicates, and the single application-wide
 * instance.
 */
#include "engine/input/manga_tool.h"

#include <gtest/gtest.h>

#include "engine/brush/manga_control.h"

namespace sarn {
namespace {

TEST(MangaTool, NewToolIsThePlainBrush) {
  CMangaTool tool;
  EXPECT_TRUE(tool.IsBrushBrush());
  EXPECT_FALSE(tool.keepDensity);
  // Every listed kind starts at sub-mode 0.
  for (int32_t k : {0, 1, 3, 4, 5, 6, 7, 8, 9, 10}) EXPECT_EQ(tool.GetMode(k), 0) << k;
}

// Each kind keeps its own sub-mode across switches. The select ellipse's 1 survives a switch to
// the brush, the brush keeps 2, and the path's 3 survives a switch to select rect and back.
TEST(MangaTool, EachKindKeepsItsOwnSubMode) {
  CMangaTool tool;
  tool.SetSelectEllipse();
  tool.SetBrushNormal();
  tool.SetMode(2);
  EXPECT_TRUE(tool.IsBrushStamp());
  EXPECT_EQ(tool.selectMode, 1);
  tool.SetPath();  // keeps the path sub-mode
  tool.SetMode(3);
  tool.SetSelectRect();
  tool.SetPath();
  EXPECT_TRUE(tool.IsPathPick());
  EXPECT_EQ(tool.GetMode(CMangaTool::kSelect), 0);
  EXPECT_EQ(tool.GetMode(CMangaTool::kBrush), 2);
}

// Div, text and grad have no sub-mode. SetMode(4) on them leaves every sub-mode field as it was,
// and GetMode of their kind stays 0.
TEST(MangaTool, SetModeIgnoresKindsWithoutSubModes) {
  CMangaTool tool;
  const CMangaTool before = tool;
  for (void (CMangaTool::*set)() : {&CMangaTool::SetDiv, &CMangaTool::SetText, &CMangaTool::SetGrad}) {
    (tool.*set)();
    tool.SetMode(4);
    EXPECT_EQ(tool.brushMode, before.brushMode);
    EXPECT_EQ(tool.fillMode, 0);
    EXPECT_EQ(tool.selectMode, 0);
    EXPECT_EQ(tool.pathMode, 0);
    EXPECT_EQ(tool.moveMode, 0);
    EXPECT_EQ(tool.viewMode, 0);
    EXPECT_EQ(tool.GetMode(tool.kind), 0);
  }
  EXPECT_EQ(tool.GetMode(CMangaTool::kDiv), 0);
}

// Each setter yields its kind and sub-mode, and after it, only its own predicate in this table
// holds. The kinds run 0 brush, 1 fill, 4 div, 5 select, 6 move, 7 view, 8 text and 9 grad.
TEST(MangaTool, SettersAndPredicates) {
  struct Case {
    void (CMangaTool::*set)();
    bool (CMangaTool::*is)() const;
    int32_t kind;
    int32_t mode;
  };
  const Case cases[] = {
      {&CMangaTool::SetBrushNormal, &CMangaTool::IsBrushBrush, 0, 0},
      {&CMangaTool::SetBrushDot, &CMangaTool::IsBrushDot, 0, 1},
      {&CMangaTool::SetBrushStamp, &CMangaTool::IsBrushStamp, 0, 2},
      {&CMangaTool::SetBrushEraser, &CMangaTool::IsBrushErase, 0, 3},
      {&CMangaTool::SetFillRect, &CMangaTool::IsFillRect, 1, 0},
      {&CMangaTool::SetFillEllipse, &CMangaTool::IsFillEllipse, 1, 1},
      {&CMangaTool::SetFillPolygon, &CMangaTool::IsFillPolygon, 1, 2},
      {&CMangaTool::SetFillLine, &CMangaTool::IsFillLine, 1, 3},
      {&CMangaTool::SetFillBucket, &CMangaTool::IsFillBucket, 1, 4},
      {&CMangaTool::SetFillFrame, &CMangaTool::IsFillFrame, 1, 5},
      {&CMangaTool::SetFillFrameRect, &CMangaTool::IsFillFrameRect, 1, 6},
      {&CMangaTool::SetSelectRect, &CMangaTool::IsSelectRect, 5, 0},
      {&CMangaTool::SetSelectEllipse, &CMangaTool::IsSelectEllipse, 5, 1},
      {&CMangaTool::SetSelectPolygon, &CMangaTool::IsSelectPolygon, 5, 2},
      {&CMangaTool::SetSelectRope, &CMangaTool::IsSelectRope, 5, 3},
      {&CMangaTool::SetSelectWand, &CMangaTool::IsSelectWand, 5, 4},
      {&CMangaTool::SetSelectPen, &CMangaTool::IsSelectPen, 5, 5},
      {&CMangaTool::SetMove, &CMangaTool::IsMoveMove, 6, 0},
      {&CMangaTool::SetRot, &CMangaTool::IsMoveRot, 6, 1},
      {&CMangaTool::SetViewMove, &CMangaTool::IsViewMove, 7, 0},
      {&CMangaTool::SetViewRot, &CMangaTool::IsViewRot, 7, 1},
      {&CMangaTool::SetViewSpoit, &CMangaTool::IsViewSpoit, 7, 2},
      {&CMangaTool::SetViewZoomIn, &CMangaTool::IsViewZoomIn, 7, 3},
      {&CMangaTool::SetViewZoomOut, &CMangaTool::IsViewZoomOut, 7, 4},
      {&CMangaTool::SetViewRuler, &CMangaTool::IsViewRuler, 7, 5},
      {&CMangaTool::SetDiv, &CMangaTool::IsDiv, 4, 0},
      {&CMangaTool::SetText, &CMangaTool::IsText, 8, 0},
      {&CMangaTool::SetGrad, &CMangaTool::IsGrad, 9, 0},
  };
  for (const Case& c : cases) {
    CMangaTool tool;
    (tool.*c.set)();
    EXPECT_EQ(tool.kind, c.kind);
    EXPECT_EQ(tool.GetMode(c.kind), c.mode);
    EXPECT_TRUE((tool.*c.is)()) << c.kind << "/" << c.mode;
    int matches = 0;
    for (const Case& other : cases) matches += (tool.*other.is)() ? 1 : 0;
    EXPECT_EQ(matches, 1) << c.kind << "/" << c.mode;  // exactly one sub-mode predicate holds
    // No plain kind counts as extension 0.
    EXPECT_FALSE(tool.IsExt(0));
  }
}

// Copy takes the kind, extId and fillMode from the source but leaves keepDensity false. The
// extension kind is neither an edit tool nor shape-snappable.
TEST(MangaTool, CopyCarriesExtensionButNotKeepDensity) {
  CMangaTool source;
  source.kind = CMangaTool::kExt;
  source.extId = 7;
  source.fillMode = 4;
  source.keepDensity = true;
  CMangaTool tool;
  tool.Copy(source);
  // IsExt holds only for the copied id.
  EXPECT_TRUE(tool.IsExt(7));
  EXPECT_FALSE(tool.IsExt(0));
  EXPECT_EQ(tool.fillMode, 4);
  EXPECT_FALSE(tool.keepDensity);
  EXPECT_FALSE(tool.TypeEdit());
  EXPECT_FALSE(tool.ShapeSnappable());
  tool.SetMode(3);  // kind 10 has no sub-mode
  EXPECT_EQ(tool.brushMode, 0);
}

// The UI style depends on the kind and sub-mode, and for the brush on lineMode. The brush is a
// polygon at line modes 2 and 3 and a curve at 6. Fill is a polygon at modes 2, 3 and 5 and a
// rectangle at 0, 1 and 6. Select is a polygon at mode 2 and a rectangle at 0 and 1.
TEST(MangaTool, UserInterfaceStyles) {
  CMangaControl control;
  CMangaTool tool;
  for (int64_t line : {0, 1, 2, 3, 4, 5, 6}) {
    control.lineMode = line;
    tool.SetBrushNormal();
    EXPECT_EQ(tool.UIPolygon(control), line == 2 || line == 3) << line;
    EXPECT_EQ(tool.UICurve(control), line == 6) << line;
    tool.SetFillPolygon();  // the fill polygon takes clicks whatever the line mode
    EXPECT_TRUE(tool.UIPolygon(control));
    EXPECT_FALSE(tool.UICurve(control));
  }
  control.lineMode = 0;
  for (int32_t m = 0; m <= 6; ++m) {
    tool.SetFillRect();
    tool.SetMode(m);
    EXPECT_EQ(tool.UIPolygon(control), m == 2 || m == 3 || m == 5) << m;
    EXPECT_EQ(tool.UIRect(), m == 0 || m == 1 || m == 6) << m;
  }
  for (int32_t m = 0; m <= 5; ++m) {
    tool.SetSelectRect();
    tool.SetMode(m);
    EXPECT_EQ(tool.UIPolygon(control), m == 2) << m;
    EXPECT_EQ(tool.UIRect(), m == 0 || m == 1) << m;
  }
  // Shift snapping holds for grad, the ruler and div, but not for view move.
  tool.SetGrad();
  EXPECT_TRUE(tool.UIShiftSnap());
  tool.SetViewRuler();
  EXPECT_TRUE(tool.UIShiftSnap());
  tool.SetDiv();
  EXPECT_TRUE(tool.UIShiftSnap());
  tool.SetViewMove();
  EXPECT_FALSE(tool.UIShiftSnap());
}

// The dot brush is brush-snappable but not TypeBrush. The stamp and the select pen are TypeBrush,
// and the select pen is also a script. The wand snaps to shapes, not brushes.
TEST(MangaTool, KindsOfTools) {
  CMangaTool tool;
  tool.SetBrushDot();
  EXPECT_FALSE(tool.TypeBrush());
  EXPECT_FALSE(tool.TypeBrushScript());
  EXPECT_TRUE(tool.BrushSnappable());
  tool.SetBrushStamp();
  EXPECT_TRUE(tool.TypeBrush());
  EXPECT_FALSE(tool.TypeBrushScript());
  tool.SetSelectPen();
  EXPECT_TRUE(tool.TypeBrush());
  EXPECT_TRUE(tool.TypeBrushScript());
  EXPECT_TRUE(tool.BrushSnappable());
  EXPECT_FALSE(tool.ShapeSnappable());
  EXPECT_FALSE(tool.TypeEdit());
  tool.SetSelectWand();
  EXPECT_TRUE(tool.ShapeSnappable());
  EXPECT_FALSE(tool.BrushSnappable());

  struct Case {
    int32_t kind;
    bool edit;
    bool shapeSnap;
  };
  for (const Case& c :
       {Case{0, true, false}, Case{1, true, true}, Case{3, true, true}, Case{4, false, true},
        Case{6, true, true}, Case{7, false, false}, Case{8, true, true}, Case{9, true, true}}) {
    // Sets the kind directly: view (7) is neither an edit tool nor shape-snappable, and div (4)
    // only snaps.
    tool.kind = c.kind;
    EXPECT_EQ(tool.TypeEdit(), c.edit) << c.kind;
    EXPECT_EQ(tool.ShapeSnappable(), c.shapeSnap) << c.kind;
  }
}

// MangaTool returns the same object on every call, which is why the event tests reset it in SetUp.
TEST(MangaTool, OneApplicationWideInstance) { EXPECT_EQ(&MangaTool(), &MangaTool()); }

}  // namespace
}  // namespace sarn
