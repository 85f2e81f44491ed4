#include "app/tools/form_align.h"

#include <gtest/gtest.h>

#include <QMouseEvent>
#include <QToolButton>

#include "app/tools/align_palette_model.h"
#include "engine/document/manga_engine.h"
#include "engine/input/manga_tool.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class FormAlignTest : public CPaletteWindowTest {
 protected:
  int savedLocale = 0;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override {
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
};

void Press(QWidget* w, int x, int y) {
  const QPointF p(x, y);
  QMouseEvent e(QEvent::MouseButtonPress, p, w->mapToGlobal(p), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// Which modes need a set-up on the canvas, and which start it at once.
TEST(AlignPaletteModel, SettleDerivesTheSetupStateAndTheButton) {
  struct TCase {
    int brush;
    bool canvas;
    bool entryBefore;
    int vanish;
    int curve;
    bool button;
    bool entryAfter;
  };
  const TCase cases[] = {
      {0, true, true, 0, 0, false, false},   // off ends a set-up
      {2, true, true, 0, 0, false, false},   // crisscross needs none
      {1, true, false, 0, 0, true, false},   // parallel: the button picks a direction
      {1, false, false, 0, 0, false, false}, // no document: never
      {1, true, true, 0, 0, false, true},    // already picking
      {3, true, false, 3, 0, false, true},   // three vanishing points: set-up starts
      {3, true, false, 4, 0, true, false},   // four: done
      {6, true, false, 0, 1, false, true},   // curve with one point: set-up starts
      {6, true, false, 0, 2, true, false},
      {4, true, false, 0, 0, true, false},   // radial
      {7, false, false, 0, 0, false, false},
  };
  for (const TCase& c : cases) {
    CMangaAlign a;
    a.SetBrush(c.brush);
    a.rulerEntry = c.entryBefore;
    a.vanishCount = c.vanish;
    a.curvePoints.assign(static_cast<size_t>(c.curve), CVector2<double>(1.0, 1.0));
    EXPECT_EQ(AlignSettle(a, c.canvas), c.button) << "brush " << c.brush;
    EXPECT_EQ(a.rulerEntry, c.entryAfter) << "brush " << c.brush;
  }
}

TEST(AlignPaletteModel, CaptionNamesTheModeOfThePageAndOffIsNeverTranslated) {
  const int saved = SLocale();
  CMangaAlign a;
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(AlignCaption(a, kAlignPageBrush), u"Snap: off");
  a.SetBrush(kAlignBrushXY);
  a.SetShape(kAlignShapeMm);
  EXPECT_EQ(AlignCaption(a, kAlignPageBrush), u"Snap: Crisscross");
  EXPECT_EQ(AlignCaption(a, kAlignPageShape), u"Snap: Ruler (mm)");
  a.SetBrush(kAlignBrush3D);
  EXPECT_EQ(AlignCaption(a, kAlignPageBrush), u"Snap: 3D Perspective");
  SetSLocale(kLocaleJapanese);
  a.SetBrush(kAlignBrushNone);
  EXPECT_EQ(AlignCaption(a, kAlignPageBrush), u"スナップ: off");
  SetSLocale(saved);
}

TEST(AlignPaletteModel, StripClicksChooseModesAndAlwaysEndTheSetup) {
  struct TCase {
    int page, x, brush, shape;
  };
  // Starting from brush 5 and shape 2.
  const TCase cases[] = {{0, 0, 1, 2},  {0, 17, 1, 2},  {0, 18, 2, 2}, {0, 125, 7, 2},
                         {1, 0, 5, 1},  {1, 53, 5, 3},  {1, 54, 5, 2}, {1, 125, 5, 2}};
  for (const TCase& c : cases) {
    CMangaAlign a;
    a.SetBrush(5);
    a.SetShape(2);
    a.rulerEntry = true;
    AlignClickStrip(a, c.page, c.x);
    EXPECT_EQ(a.Brush(), c.brush) << c.page << " " << c.x;
    EXPECT_EQ(a.Shape(), c.shape) << c.page << " " << c.x;
    EXPECT_FALSE(a.rulerEntry);
  }
  CMangaAlign a;
  a.SetBrush(5);
  a.SetShape(2);
  AlignClickOff(a, kAlignPageShape);
  EXPECT_EQ(a.Brush(), 5);
  EXPECT_EQ(a.Shape(), 0);
}

TEST(AlignPaletteModel, PageFollowsWhatTheToolSnaps) {
  CMangaTool t;
  t.SetBrushNormal();
  EXPECT_EQ(AlignPageOfTool(t), kAlignPageBrush);
  t.SetSelectRect();
  EXPECT_EQ(AlignPageOfTool(t), kAlignPageShape);
  t.SetViewMove();
  EXPECT_EQ(AlignPageOfTool(t), -1);
}

TEST_F(FormAlignTest, StartsOffWithItsCaptionAndSitsBelowTheNavigator) {
  QWidget navi;
  navi.setGeometry(300, 120, 230, 200);
  TFormAlign form(&host, mainWindow.get(), &navi);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: off"));
  EXPECT_FALSE(form.SpeedButtonBrush->isEnabled());
  EXPECT_EQ(form.size(), QSize(184, 29));
  EXPECT_EQ(form.x(), navi.frameGeometry().left());
  EXPECT_EQ(form.y(), navi.frameGeometry().top() + navi.frameGeometry().height());
  EXPECT_TRUE(form.visibleSetting);
  form.move(40, 50);
  form.SaveConfig();
  int left = 0;
  ASSERT_TRUE(ConfigGetNum(host.config, "AlignWindow", "Left", left));
  EXPECT_EQ(left, 40);
  TFormAlign again(&host, mainWindow.get(), &navi);
  EXPECT_EQ(again.pos(), QPoint(40, 50));
}

// Vanishing point with fewer than four points starts its set-up at once and leaves
// the set-up button disabled; crisscross ends it.
TEST_F(FormAlignTest, VanishingPointStartsItsSetupAndCrisscrossEndsIt) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  TFormAlign form(&host, mainWindow.get(), nullptr);
  form.align.vanishCount = 2;
  Press(&form, 26 + 2 * 18 + 5, 10);  // the third icon of the strip
  EXPECT_EQ(form.align.Brush(), kAlignBrushVanish);
  EXPECT_TRUE(form.align.rulerEntry);
  EXPECT_FALSE(form.SpeedButtonBrush->isEnabled());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: Vanishing Point"));
  Press(&form, 26 + 18 + 5, 10);
  EXPECT_EQ(form.align.Brush(), kAlignBrushXY);
  EXPECT_FALSE(form.align.rulerEntry);
  EXPECT_FALSE(form.SpeedButtonBrush->isEnabled());
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: Crisscross"));
  Press(&form, 8, 10);  // the off cell
  EXPECT_EQ(form.align.Brush(), kAlignBrushNone);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: off"));
}

// The chosen mode is lit, the others dimmed.
TEST_F(FormAlignTest, TheChosenIconIsLitAndTheOthersDimmed) {
  TFormAlign form(&host, mainWindow.get(), nullptr);
  form.align.SetBrush(kAlignBrushCircle);
  form.UpdateControl();
  const int lit = 4 * 18;
  const int dim = 0;
  // A corner pixel of each cell is the icon's white background.
  EXPECT_EQ(form.stripCanvas.PixelGet(lit + 1, 1), TBpp32(0xFFFFFFFFu));
  const TBpp32 dimmed = form.stripCanvas.PixelGet(dim + 1, 1);
  EXPECT_LT(dimmed.r, 255);
  EXPECT_GT(dimmed.r, 150);
  EXPECT_EQ(form.offCanvas.PixelGet(1, 1), dimmed);
}

// The set-up button on parallel: the direction is picked from the canvas view's
// centre; the button stays off while picking. On radial it starts from a clean state.
TEST_F(FormAlignTest, SetupButtonStartsTheDirectionPickOrThePointEntry) {
  CCanvas canvas(&host.system, 200, 100);
  host.child = canvas.child;
  TFormAlign form(&host, mainWindow.get(), nullptr);
  // Every document points to the palette's snap state.
  canvas.Doc()->align = &form.align;
  CMangaAlign& a = form.align;
  a.SetBrush(kAlignBrushPara);
  form.UpdateControl();
  EXPECT_TRUE(form.SpeedButtonBrush->isEnabled());
  double cx = 0.0;
  double cy = 0.0;
  canvas.child->view.GetViewCenter(&cx, &cy);
  form.SpeedButtonBrush->click();
  EXPECT_TRUE(a.rulerEntry);
  EXPECT_EQ(a.Brush(), kAlignBrushPara);
  EXPECT_EQ(a.directionStartX, static_cast<int>(cx));
  EXPECT_EQ(a.directionStartY, static_cast<int>(cy));
  EXPECT_FALSE(form.SpeedButtonBrush->isEnabled());

  form.align.curvePoints = {{1.0, 1.0}, {2.0, 2.0}};
  form.align.curveEllipse = true;
  form.align.rotateCenterSet = true;
  form.align.vanishCount = 4;
  Press(&form, 26 + 3 * 18 + 5, 10);  // radial, which ends the pick
  EXPECT_EQ(form.align.Brush(), kAlignBrushRadial);
  ASSERT_TRUE(form.SpeedButtonBrush->isEnabled());
  form.SpeedButtonBrush->click();
  EXPECT_TRUE(form.align.rulerEntry);
  EXPECT_TRUE(form.align.curvePoints.empty());
  EXPECT_FALSE(form.align.curveEllipse);
  EXPECT_FALSE(form.align.rotateCenterSet);
  EXPECT_EQ(form.align.vanishCount, 0);
  EXPECT_FALSE(form.SpeedButtonBrush->isEnabled());
}

TEST_F(FormAlignTest, WithoutADocumentTheSetupButtonIsOffWhateverTheMode) {
  TFormAlign form(&host, mainWindow.get(), nullptr);
  for (int b = 0; b <= 7; ++b) {
    form.align.SetBrush(b);
    form.align.vanishCount = 4;
    form.align.curvePoints.assign(3, CVector2<double>(1.0, 1.0));
    form.UpdateControl();
    EXPECT_FALSE(form.SpeedButtonBrush->isEnabled()) << b;
  }
}

// The shape page for a shape tool; a tool that snaps neither keeps the page.
TEST_F(FormAlignTest, PageFollowsTheToolAndShowsTheShapeModes) {
  TFormAlign form(&host, mainWindow.get(), nullptr);
  form.align.SetShape(kAlignShapeGrid);
  MangaTool().SetSelectRect();
  form.UpdateSnapView();
  EXPECT_EQ(form.page, kAlignPageShape);
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Snap: Grid"));
  EXPECT_TRUE(form.SpeedButtonBrush->isHidden());
  // Beyond the three shape cells: no change, set-up ended.
  form.align.rulerEntry = true;
  Press(&form, 26 + 5 * 18, 10);
  EXPECT_EQ(form.align.Shape(), kAlignShapeGrid);
  MangaTool().SetViewMove();
  form.UpdateSnapView();
  EXPECT_EQ(form.page, kAlignPageShape);
  MangaTool().SetBrushNormal();
  form.UpdateSnapView();
  EXPECT_EQ(form.page, kAlignPageBrush);
  EXPECT_FALSE(form.SpeedButtonBrush->isHidden());
}

}  // namespace
}  // namespace sarn::test
