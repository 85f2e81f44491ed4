/*
 * Tests the dialog models, which keep a dialog's arithmetic apart from its widgets. A
 * CUnitSizeManager is bound to edits and combos whose text and index are public fields. Each test
 * writes such a field the way a user would, calls the model's key-up or unit handler, and reads
 * back what the model wrote into the other fields. The free helpers for the grid, rotation,
 * selection, homogenise, export, panel-division and dither dialogs are checked value by value, and
 * so is number parsing in the C locale.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "app/shell/canvas_reso_model.h"
#include "app/shell/canvas_size_model.h"
#include "app/shell/dialog_text.h"
#include "app/shell/dither_model.h"
#include "app/canvas/export_model.h"
#include "app/shell/grid_set_model.h"
#include "app/shell/homo_model.h"
#include "app/shell/koma_div_model.h"
#include "app/shell/rot_model.h"
#include "app/shell/select_extend_model.h"
#include "engine/draw/dither.h"

namespace sarn {
namespace {

// An edit whose text is a public field: a test sets it as typed input, and the model's writes land
// in it.
class CFakeEdit final : public IUnitEdit {
 public:
  std::string Text() const override { return text; }
  void SetText(const std::string& t) override { text = t; }
  std::string text;
};

// The index starts at -1, so no unit counts as chosen until the model or a test picks one.
class CFakeCombo final : public IUnitCombo {
 public:
  int ItemIndex() const override { return index; }
  void SetItemIndex(int i) override { index = i; }
  int index = -1;
};

struct TFields {
  CFakeEdit w, h;
  CFakeCombo wu, hu;
  // Init takes the width edit, the width unit, the height edit and the height unit, in that order.
  void Bind(CUnitSizeManager& m) { m.Init(&w, &wu, &h, &hu); }
};

TEST(CanvasResoModel, ConstrainProportionsAndUnitsMoveTogether) {
  TFields f;
  CCanvasResoModel m;
  f.Bind(m.sizeManager);
  // Fill with 2000 x 1000 and aspect kept. Typing width 1000 gives height 1000 * 1000 / 2000 =
  // 500, and Result returns both numbers.
  m.Fill(2000, 1000, 600, 0);
  EXPECT_EQ(f.w.text, "2000");
  f.w.text = "1000";
  m.WidthKeyUp();
  EXPECT_EQ(f.h.text, "500");
  int w = 0, h = 0;
  m.Result(&w, &h);
  EXPECT_EQ(w, 1000);
  EXPECT_EQ(h, 500);
  // Unlocked: the other side stays.
  m.aspect = false;
  // With aspect off, a height edit leaves the width text at 1000.
  f.h.text = "700";
  m.HeightKeyUp();
  EXPECT_EQ(f.w.text, "1000");
  // "cm" for the width switches the height too.
  f.wu.index = kUnitCm;
  // SelectUnitX copies the width's unit to the height combo and to the manager's unitY.
  m.SelectUnitX();
  EXPECT_EQ(f.hu.index, kUnitCm);
  EXPECT_EQ(m.sizeManager.unitY, kUnitCm);
  // A resolution that is not an integer reads as 600.
  m.dpiText = "abc";
  // Text that does not parse as an integer makes Dpi fall back to 600.
  EXPECT_EQ(m.Dpi(), 600);
  m.dpiText = "350";
  EXPECT_EQ(m.Dpi(), 350);
}

TEST(CanvasResoModel, LayerModeTakesTheLayersProportions) {
  TFields f;
  CCanvasResoModel m;
  f.Bind(m.sizeManager);
  // The last Fill argument 1 takes the layer's 300 x 100 proportions: width 150 gives height 150 *
  // 100 / 300 = 50.
  m.Fill(300, 100, 600, 1);
  f.w.text = "150";
  m.WidthKeyUp();
  EXPECT_EQ(f.h.text, "50");
}

TEST(CanvasSizeModel, AnchorOutlineAndPercent) {
  TFields f;
  CCanvasSizeModel m;
  f.Bind(m.sizeManager);
  m.Fill(1000, 800, 600);
  f.w.text = "1200";
  m.WidthKeyUp();
  // The canvas size model starts unlocked, so a new width leaves the height at 800.
  EXPECT_EQ(f.h.text, "800");  // not locked by default
  NRECT thumb;
  // 1000 x 800 fitted into 125 x 137: the width limits it, scale 0.125, so the thumbnail is 125 x
  // 100.
  m.FitPreview(125, 137, &thumb);
  EXPECT_EQ(thumb.width, 125);
  EXPECT_EQ(thumb.height, 100);
  int x0, y0, dx, dy;
  // With the default anchor, the 200 added pixels split into 100 on each side. The outline
  // therefore starts 100 document pixels left of the picture, scaled by scaleX. dx and dy are
  // inclusive extents, one less than the span.
  m.Outline(thumb, &x0, &y0, &dx, &dy);
  // 100 document pixels left of the picture, as tall as the thumbnail.
  EXPECT_EQ(x0, thumb.x + static_cast<int>(-100 * m.scaleX));
  EXPECT_EQ(y0, thumb.y);
  EXPECT_EQ(dy, thumb.height - 1);
  // Anchor 8 and a smaller size touch the thumbnail's bottom-right corner.
  m.anchor = 8;
  f.w.text = "600";
  m.WidthKeyUp();
  f.h.text = "400";
  m.HeightKeyUp();
  m.Outline(thumb, &x0, &y0, &dx, &dy);
  // With anchor 8, the outline's right and bottom edges, extent plus one, meet the thumbnail's
  // edges.
  EXPECT_EQ(x0 + dx + 1, thumb.x + thumb.width);
  EXPECT_EQ(y0 + dy + 1, thumb.y + thumb.height);

  const struct {
    int x, y, anchor;
  } clicks[] = {{59, 0, 2}, {0, 59, 6}, {25, 25, 4}, {0, 0, 0}};
  for (const auto& c : clicks) {
    m.Click(c.x, c.y, 60);
    EXPECT_EQ(m.anchor, c.anchor) << c.x << "," << c.y;
  }
  // Percent of the size the dialog was filled with.
  m.Fill(1000, 800, 600);
  f.wu.index = kUnitPercent;
  m.SelectUnitX();
  f.w.text = "50";
  m.WidthKeyUp();
  EXPECT_DOUBLE_EQ(m.sizeManager.widthPx, 500.0);
  EXPECT_NE(f.hu.index, kUnitPercent);  // the other unit is not touched
}

TEST(MoveDistance, CentimetresToPixelsAreNotRounded) {
  // The move dialog keeps its distance in pixels as a double: 1 cm at 600 dpi.
  TFields f;
  CUnitSizeManager m;
  f.Bind(m);
  m.Set(kUnitPixel, kUnitPixel, 0, 0, 600);
  f.wu.index = kUnitCm;
  m.OnSelectUnitX(600);
  f.w.text = "1";
  m.OnWidthKeyUp(600);
  // 1 cm at 600 dpi is 600 / 2.54, about 236.22 px, kept as a fraction.
  EXPECT_NEAR(m.widthPx, 600 / 2.54, 1e-9);
  EXPECT_NE(m.widthPx, std::round(m.widthPx));
}

TEST(GridSetModel, ValuesAreClampedAndBadTextIgnored) {
  CMangaGrid grid;
  int zoom = 0;
  TGridSetTexts t = GridSetFill(grid, 8);
  EXPECT_EQ(t.widthCm, "1.00");
  EXPECT_EQ(t.page, 1);
  t.page = 0;
  t.widthPixel = "3";
  t.heightPixel = "2000";
  // Page 0 is the pixel page. Values clamp into 5..1000: 3 becomes 5 and 2000 becomes 1000.
  // gridUnit 0 records that page.
  ASSERT_TRUE(GridSetApply(t, &grid, &zoom));
  EXPECT_EQ(grid.gridUnit, 0);
  EXPECT_EQ(grid.gridPixelX, 5);
  EXPECT_EQ(grid.gridPixelY, 1000);
  t.page = 1;
  t.widthCm = "0.05";
  t.heightCm = "150";
  // On the cm page the range is 0.1..100: 0.05 becomes 0.1 and 150 becomes 100.
  ASSERT_TRUE(GridSetApply(t, &grid, &zoom));
  EXPECT_EQ(grid.gridUnit, 1);
  EXPECT_DOUBLE_EQ(grid.gridCmX, 0.1);
  EXPECT_DOUBLE_EQ(grid.gridCmY, 100.0);
  t.widthCm = "x";
  t.heightCm = "2";
  // One unparsable field refuses the whole apply. The valid height 2 is not stored either.
  EXPECT_FALSE(GridSetApply(t, &grid, &zoom));
  EXPECT_DOUBLE_EQ(grid.gridCmY, 100.0);
  // Reset on the cm page leaves the pixel page alone.
  t.widthPixel = "42";
  // Resetting the cm page writes "1.0" to its texts and leaves the pixel texts alone.
  GridSetResetCm(&t);
  EXPECT_EQ(t.widthCm, "1.0");
  EXPECT_EQ(t.widthPixel, "42");
}

TEST(RotModel, DegreesClockwiseAndDrags) {
  CRotModel m;
  m.degText = "90";
  m.UpdateRad();
  // 90 degrees clockwise is -pi/2; counter-clockwise gives +pi/2. Unparsable text keeps the
  // previous angle.
  EXPECT_DOUBLE_EQ(m.angle, -CRotModel::kPi / 2);
  m.clockwise = false;
  m.UpdateRad();
  EXPECT_DOUBLE_EQ(m.angle, CRotModel::kPi / 2);
  m.degText = "oops";
  m.UpdateRad();
  EXPECT_DOUBLE_EQ(m.angle, CRotModel::kPi / 2);
  // A quarter turn clockwise on screen (from the right of the centre to below it).
  for (bool cw : {true, false}) {
    CRotModel d;
    d.clockwise = cw;
    // Around the centre of 300 x 300, the drag runs from (250, 150) to (150, 250). The recorded
    // text is 90.0 clockwise and -90.0 otherwise, and reparsing it with UpdateRad gives the same
    // angle.
    d.Drag(250, 150, 300, 300, false);
    d.Drag(150, 250, 300, 300, true);
    EXPECT_EQ(d.degText, cw ? "90.0" : "-90.0");
    const double dragged = d.angle;
    d.UpdateRad();  // a key released afterwards keeps the same turn
    EXPECT_NEAR(d.angle, dragged, 1e-12);
  }
  CRotModel z;
  // A new model's angle is 0, and Smooth reports false for it.
  EXPECT_FALSE(z.Smooth());  // angle 0: never filtered
}

TEST(SelectDialogs, MillimetreCaptionAndRange) {
  // 10 px at 600 dpi is 10 * 25.4 / 600 = 0.4233 mm, shown as 0.42. 100 px at 254 dpi is exactly
  // 10 mm.
  EXPECT_EQ(SelectMmCaption(10, 600), u"( 0.42 mm )");
  EXPECT_EQ(SelectMmCaption(100, 254), u"( 10.00 mm )");
  const struct {
    const char* text;
    int pos;
  } cases[] = {{"0", 1}, {"101", 100}, {"50", 50}, {"x", 7}};
  for (const auto& c : cases) EXPECT_EQ(SelectPixelPosition(c.text, 7), c.pos) << c.text;
}

TEST(SmallDialogs, HomogeniseExportPanelsAndDither) {
  // Values clamp to 255, which is 100 percent; 128 is 50 percent. Unparsable text gives 255.
  // HomoInit gives 255 for black and 127 for grey 128, both 255 minus the grey level.
  EXPECT_EQ(HomoValue("300"), 255);
  EXPECT_EQ(HomoPer("300"), 100);
  EXPECT_EQ(HomoValue("abc"), 255);
  EXPECT_EQ(HomoPer("128"), 50);
  EXPECT_EQ(HomoInit(TBpp32(0, 0, 0, 255)), 255);
  EXPECT_EQ(HomoInit(TBpp32(128, 128, 128, 255)), 127);

  EXPECT_EQ(ExportCaption(1000, 500), u"1000 * 500 (32bpp)");
  EXPECT_EQ(JpegQualityText(79), u"79%");
  // The warning shows below quality 80.
  EXPECT_TRUE(JpegQualityWarn(79));
  EXPECT_FALSE(JpegQualityWarn(80));

  // A 1 x 1 division cannot be confirmed. Dividing 2 by 1 over 75 x 80 gives one line at y 40,
  // half of 80, and a zero count gives none.
  EXPECT_FALSE(KomaDivOkEnabled(1, 1));
  EXPECT_TRUE(KomaDivOkEnabled(2, 1));
  const auto lines = KomaDivLines(2, 1, 75, 80);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_DOUBLE_EQ(lines[0].y0, 40.0);
  EXPECT_TRUE(KomaDivLines(0, 3, 75, 80).empty());
  EXPECT_EQ(KomaDivGap("x"), 0);

  EXPECT_FALSE(DitherLinesEnabled(2));
  CDither dither;
  dither.SetHalftoneInfo(45, 600);
  // DitherUpdate returns true only when a setting changes. A new dpi keeps the lpi at 45, and type
  // 2 is stored too.
  EXPECT_FALSE(DitherUpdate(&dither, 0, 600, false));  // nothing changed
  EXPECT_TRUE(DitherUpdate(&dither, 0, 350, false));
  EXPECT_EQ(dither.dpi, 350);
  EXPECT_EQ(dither.lpi, 45);
  EXPECT_TRUE(DitherUpdate(&dither, 2, 350, false));
  EXPECT_EQ(dither.type, 2);
}

TEST(DialogText, NumbersInTheCLocale) {
  EXPECT_EQ(ParseIntText("12"), 12);
  // The C locale's parsing rejects a fraction as an integer, empty text, and a comma as the
  // decimal mark.
  EXPECT_FALSE(ParseIntText("12.5"));
  EXPECT_FALSE(ParseIntText(""));
  EXPECT_EQ(ParseDoubleText("2.5"), 2.5);
  EXPECT_FALSE(ParseDoubleText("2,5"));
  EXPECT_EQ(FixedStr(0.4233, 2), "0.42");
}

}  // namespace
}  // namespace sarn
