// The brush snap guides: one reference picture per mode, and the values the guides
// write back into the snap state.

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "golden.h"
#include "overlay_fixture.h"

namespace sarn {
namespace {

// Opaque white as a packed pixel word; the snap tests fill with it and count any other word as a
// drawn guide.
constexpr uint32_t kWhiteViewSnap = 0xFFFFFFFFu;

// A white stretch image of the client's size, with the canvas at its origin 1:1.
struct SnapRun {
  OverlayFixture f;
  CImage32 image;
  // Both size pairs of the fixture and the image share one width and height, and drawScale is 1,
  // so guide coordinates fall on image pixels one to one; SetBrushNormal selects a tool that
  // snaps, which the skip test later swaps for a fill tool.
  SnapRun(int w = 200, int h = 150) : f(w, h, w, h), image(w, h) {
    image.Fill(TBpp32(kWhiteViewSnap));
    f.view.drawScale = 1.0;
    MangaTool().SetBrushNormal();
  }
  // The whole image is the area to draw, and skip goes straight through to DrawBrushSnap.
  void Draw(bool skip = false) {
    f.Aux().DrawBrushSnap(&image, NRECT(0, 0, image.width, image.height), skip);
  }
};

// The name serves as both the test-name suffix and the golden file suffix, as in "snap_radial".
struct TModeCase {
  const char* name;
  TMangaAlignBrush mode;
};

class SnapGolden : public ::testing::TestWithParam<TModeCase> {};

// Every mode gets the same angle, centre, four vanishing points and marks, so the picture changes
// only with the mode.
TEST_P(SnapGolden, GuideMatchesReference) {
  SnapRun r;
  CMangaAlign& a = r.f.align;
  a.SetBrush(GetParam().mode);
  a.paraAngle = std::numbers::pi / 6;
  a.centerX = 80;
  a.centerY = 70;
  a.vanishPoints = {CVector2<double>(20, 40), CVector2<double>(80, 50), CVector2<double>(20, 120),
                    CVector2<double>(80, 100)};
  a.vanishCount = 4;
  // Only the "basemark" case, whose mode is kAlignBrushNone, turns baseMark on.
  r.f.Aux().baseMark = GetParam().mode == kAlignBrushNone;
  a.marks = {60.0, 50.0, -1.0, -1.0};
  r.Draw();
  ExpectGoldenImage(r.image, std::string("snap_") + GetParam().name);
}

// The name lambda yields test names such as Modes/SnapGolden.GuideMatchesReference/circle.
INSTANTIATE_TEST_SUITE_P(
    Modes, SnapGolden,
    ::testing::Values(TModeCase{"basemark", kAlignBrushNone}, TModeCase{"parallel", kAlignBrushPara},
                      TModeCase{"crisscross", kAlignBrushXY}, TModeCase{"vanish", kAlignBrushVanish},
                      TModeCase{"radial", kAlignBrushRadial}, TModeCase{"circle", kAlignBrushCircle}),
    [](const auto& info) { return std::string(info.param.name); });

// The first pass skips with a snapping tool and the second draws with the fill-rect tool; both
// must leave the image flat white.
TEST(ViewSnap, NothingWhileSkippedOrForToolsThatDoNotSnap) {
  for (bool skip : {true, false}) {
    SnapRun r;
    r.f.align.SetBrush(kAlignBrushRadial);
    if (!skip) MangaTool().SetFillRect();
    r.Draw(skip);
    EXPECT_TRUE(r.image.IsFlat(TBpp32(kWhiteViewSnap))) << skip;
  }
}

// In the expected rows the view centre sits at row 700; lines every 50 from 700 - 600 = 100 to 700
// + 550 = 1250 give (1250 - 100) / 50 + 1 = 24 rows, sampled down column 10.
TEST(ViewSnap, ParallelLinesAtAngleZeroFiftyPixelsApart) {
  // A client 600 high: 24 lines from 600 above to 550 below the view centre.
  SnapRun r(200, 600);
  r.image.Resize(200, 1400);
  r.image.Fill(TBpp32(kWhiteViewSnap));
  r.f.view.canvasOriginY = 400.0;
  r.f.align.SetBrush(kAlignBrushPara);
  r.f.align.paraAngle = 0.0;
  r.Draw();
  std::vector<int> rows;
  for (int y = 0; y < r.image.height; ++y) {
    if (r.image.PixelGet(10, y).Word() != kWhiteViewSnap) rows.push_back(y);
  }
  ASSERT_EQ(rows.size(), 24u);
  EXPECT_EQ(rows.front(), 700 - 600);
  EXPECT_EQ(rows.back(), 700 + 550);
}

TEST(ViewSnap, CrisscrossLatticeIsFixedToTheStretchImage) {
  SnapRun full(400, 100);
  full.f.align.SetBrush(kAlignBrushXY);
  full.Draw();
  // A partial update's work image cut at x = 230 starts its lines at -30.
  SnapRun part(170, 100);
  part.f.align.SetBrush(kAlignBrushXY);
  part.f.view.workOffsetX = 230;
  part.Draw();
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 170; ++x) {
      ASSERT_EQ(part.image.PixelGet(x, y), full.image.PixelGet(x + 230, y)) << x << " " << y;
    }
  }
  // One pixel must be a line, so the comparison cannot pass on two blank images.
  EXPECT_NE(part.image.PixelGet(70, 50).Word(), kWhiteViewSnap);
}

TEST(ViewSnap, VanishingPointIsStoredAndParallelLinesRestartTheEntry) {
  SnapRun r;
  CMangaAlign& a = r.f.align;
  // The first two points give slope 1/2 and the last two give slope -1/2, so the stored vanishing
  // point is their crossing and the count stays 4.
  a.SetBrush(kAlignBrushVanish);
  a.vanishPoints = {CVector2<double>(0, 0), CVector2<double>(10, 5), CVector2<double>(0, 40),
                    CVector2<double>(10, 35)};
  a.vanishCount = 4;
  r.Draw();
  // y = x / 2 and y = 40 - x / 2 cross at (40, 20).
  EXPECT_EQ(a.vanishX, 40);
  EXPECT_EQ(a.vanishY, 20);
  EXPECT_EQ(a.vanishCount, 4);

  SnapRun p;
  CMangaAlign& b = p.f.align;
  b.SetBrush(kAlignBrushVanish);
  // Two sloped parallel lines.
  b.vanishPoints = {CVector2<double>(0, 0), CVector2<double>(10, 5), CVector2<double>(0, 40),
                    CVector2<double>(10, 45)};
  b.vanishCount = 4;
  p.Draw();
  EXPECT_EQ(b.vanishCount, 0);
  EXPECT_TRUE(p.image.IsFlat(TBpp32(kWhiteViewSnap)));
}

// With one point at (20, 20) and the pointer at (120, 20), the guide runs along row 20; (70, 20)
// is its midpoint and (70, 60) lies off it.
TEST(ViewSnap, VanishingSetupWithOnePointJoinsThePointer) {
  SnapRun r;
  CMangaAlign& a = r.f.align;
  a.SetBrush(kAlignBrushVanish);
  a.vanishPoints[0] = CVector2<double>(20, 20);
  a.vanishCount = 1;
  a.pointerX = 120;
  a.pointerY = 20;
  r.Draw();
  EXPECT_NE(r.image.PixelGet(70, 20).Word(), kWhiteViewSnap);
  EXPECT_EQ(r.image.PixelGet(70, 60).Word(), kWhiteViewSnap);
}

// ---- the curve ruler

struct CurveRun {
  OverlayFixture f{200, 150, 200, 150};
  CurveRun() {
    f.align.SetBrush(kAlignBrushCurve);
    // Each button gets its own colour so its position shows up in the golden frame.
    const uint32_t colours[4] = {0xFF2060C0u, 0xFF20A040u, 0xFFC08020u, 0xFF8020A0u};
    TAlignButton* buttons[4] = {&f.align.rotateButton, &f.align.closeButton, &f.align.updownButton,
                                &f.align.mirrorButton};
    for (int i = 0; i < 4; ++i) buttons[i]->image.Fill(TBpp32(colours[i]));
    // Grey background; the tests read any pixel that is not 0xFFC0C0C0 as drawn.
    f.ClearDisplay(0xFFC0C0C0u);
  }
  // false means a normal draw; the interactive-update test passes true and expects nothing drawn.
  void Draw() { f.Aux().DrawBrushSnapCurve(f.Display(), NRECT(0, 0, 200, 150), false); }
};

// The margins come to 15 a side, so the bar's left is 80 - 15 - 39 = 26 and its width is 71 + 78 =
// 149; buttons sit 2 inside the bar and 22 apart, and close sits at 26 + 149 - 22 = 153.
TEST(ViewSnapCurve, NarrowRulerGetsAFrameWideEnoughForItsButtons) {
  CurveRun r;
  r.f.align.curvePoints = {{80, 100}, {120, 100}};
  r.Draw();
  const CMangaAlign& a = r.f.align;
  // Points 40 apart: 41 wide, 71 with the margins, then 39 more on each side.
  EXPECT_EQ(a.curveBarRect, NRECT(26, 61, 149, 24));
  EXPECT_EQ(a.rotateButton.rect, NRECT(28, 63, 20, 20));
  EXPECT_EQ(a.updownButton.rect, NRECT(50, 63, 20, 20));
  EXPECT_EQ(a.mirrorButton.rect, NRECT(72, 63, 20, 20));
  EXPECT_EQ(a.closeButton.rect, NRECT(153, 63, 20, 20));
  EXPECT_EQ(a.handleRects[0], NRECT(175, 92, 16, 16));
  EXPECT_EQ(a.handleRects[1], NRECT(92, 116, 16, 16));
  EXPECT_EQ(a.handleRects[2], NRECT(175, 116, 16, 16));
  // The subdivided curve must start and end exactly on the two ruler points.
  ASSERT_GE(a.curveSubdiv.size(), 2u);
  EXPECT_EQ(a.curveSubdiv.front(), CVector2<double>(80, 100));
  EXPECT_EQ(a.curveSubdiv.back(), CVector2<double>(120, 100));
}

TEST(ViewSnapCurve, OnePointWhileEditingShowsTheCrossAndNoStroke) {
  CurveRun r;
  r.f.align.rulerEntry = true;
  r.f.align.curvePoints = {{50, 50}};
  r.f.align.pointerX = 120;
  r.f.align.pointerY = 90;
  // The stale subdivision must be cleared, because a single point has no stroke.
  r.f.align.curveSubdiv = {{1, 1}, {2, 2}};
  r.Draw();
  EXPECT_TRUE(r.f.align.curveSubdiv.empty());
  EXPECT_NE(r.f.Display()->PixelGet(95, 90).Word(), 0xFFC0C0C0u);  // the cross's arm
  EXPECT_NE(r.f.Display()->PixelGet(50, 50).Word(), 0xFFC0C0C0u);  // the point's marker
  // (85, 70) is the midpoint between the point (50, 50) and the pointer (120, 90), so it stays
  // grey only if no line joins them.
  EXPECT_EQ(r.f.Display()->PixelGet(85, 70).Word(), 0xFFC0C0C0u);  // no line between them
}

TEST(ViewSnapCurve, GoldenFrame) {
  CurveRun r;
  r.f.align.curvePoints = {{40, 110}, {80, 60}, {130, 90}, {160, 70}};
  r.Draw();
  ExpectGoldenImage(*r.f.Display(), "snap_curve");
}

TEST(ViewSnapCurve, NoGuideDuringInteractiveUpdates) {
  CurveRun r;
  r.f.align.curvePoints = {{40, 110}, {80, 60}};
  r.f.Aux().DrawBrushSnapCurve(r.f.Display(), NRECT(0, 0, 200, 150), true);
  // With true, the curve ruler leaves the display untouched.
  EXPECT_TRUE(r.f.Display()->IsFlat(TBpp32(0xFFC0C0C0u)));
}

}  // namespace
}  // namespace sarn
