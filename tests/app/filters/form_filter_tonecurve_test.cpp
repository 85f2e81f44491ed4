/*
 * Exercises the tone curve dialog through the pure editor helpers and through full runs of
 * `FilterTonecurveExecute`, whose `answer` callback edits curves by simulated mouse drags. Curve 0
 * is the combined RGB curve and curves 1 to 3 are the channels. Only a 32-bit layer offers channel
 * choice; an 8-bit layer uses curve 0 alone. Edits made on the RGB curve are copied into every
 * channel, while later channel edits stay local. OK is checked against `FilterCurve` run directly
 * with the same tables, and cancel must leave the layer, the undo steps and `flags` unchanged.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>

#include "app/l10n/translate/translators.h"
#include "app/filters/filter_tonecurve_edit.h"
#include "app/filters/form_filter_tonecurve.h"
#include "engine/filters/filter_table.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view_filter.h"
#include "tests/app/filters/level_dialog_env.h"
#include "tests/engine/filters/filter_test_util.h"

namespace sarn::test {
namespace {

using filter_test::Same;
using FilterTonecurveTest = CFilterFormTest<TFormFilterTonecurve>;

// Where input level x and output level y lie on the dialog.
int DialogX(int x) { return x + kToneCurveBoxLeft; }
// Flips the level axis: level 255 lands on the box's top row and level 0 on its bottom row.
int DialogY(int y) { return kToneCurveBoxTop + 255 - y; }

// A left drag on the editor from (x0, y0) to (x1, y1), in levels.
void Bend(TFormFilterTonecurve* f, int x0, int y0, int x1, int y1) {
  // A left press, a move with the button held, then a release, so a point is grabbed or added and
  // dragged.
  f->FormMouseDown(DialogX(x0), DialogY(y0), CToneCurve::kLeft);
  f->FormMouseMove(DialogX(x1), DialogY(y1), true);
  f->FormMouseUp(DialogX(x1), DialogY(y1));
}

// The selection handler is called right after the index is set, so the editor switches channel
// immediately.
void Choose(TFormFilterTonecurve* f, int channel) {
  f->ComboBoxCh->setCurrentIndex(channel);
  f->ComboBoxChSelect();
}

// Compares the 256 table entries rather than the control points.
bool SameTable(const CToneCurveData& a, const CToneCurveData& b) {
  for (int i = 0; i < 256; ++i)
    if (a.Curve(i) != b.Curve(i)) return false;
  return true;
}

TEST(FilterTonecurveEdit, PositionsCursorsAndChannels) {
  int x = -1, y = -1;
  // (4, 259) maps to level (0, 0) and (259, 4) to level (255, 255), matching `DialogX` and
  // `DialogY`.
  ToneCurvePos(4, 259, &x, &y);
  EXPECT_EQ(x, 0);
  EXPECT_EQ(y, 0);
  ToneCurvePos(259, 4, &x, &y);
  EXPECT_EQ(x, 255);
  EXPECT_EQ(y, 255);

  CToneCurve c;
  // Near an end point the cursor offers moving, on the identity line it offers adding, and far
  // from the curve it is the default.
  EXPECT_EQ(ToneCurveCursor(c, 1, 2), TToneCurveCursor::SizeAll);  // the end point
  EXPECT_EQ(ToneCurveCursor(c, 100, 103), TToneCurveCursor::Cross);
  EXPECT_EQ(ToneCurveCursor(c, 100, 160), TToneCurveCursor::Default);

  EXPECT_TRUE(ToneCurveChannelsEnabled(kLayer32bpp));
  for (int kind : {kLayer8bpp, kLayer1bpp, kLayerVector, kLayerText, kLayerFolder, -1})
    EXPECT_FALSE(ToneCurveChannelsEnabled(kind)) << kind;
}

TEST_F(FilterTonecurveTest, TheChannelListOnlyForA32BitLayer) {
  std::vector<bool> enabled;
  answer = [&](TFormFilterTonecurve* f) {
    // Both the channel combo and its label must be enabled only for the 32-bit layer.
    enabled.push_back(f->ComboBoxCh->isEnabled() && f->LabelEdit->isEnabled());
    EXPECT_EQ(f->ComboBoxCh->currentIndex(), 0);
    EXPECT_EQ(f->toneCurve.active, 0);
    return false;
  };
  FilterTonecurveExecute();
  AddActive(kLayer8bpp);
  FilterTonecurveExecute();
  EXPECT_EQ(enabled, (std::vector<bool>{true, false}));
}

TEST_F(FilterTonecurveTest, BendingOnlyRedChangesOnlyRed) {
  Paint(Layer());
  CImageTile32 before, expect;
  before.Copy(Layer()->img32);
  expect.Copy(Layer()->img32);
  const int steps = Steps();
  CToneCurve used;
  answer = [&](TFormFilterTonecurve* f) {
    Choose(f, 1);
    Bend(f, 128, 128, 128, 200);
    // The four curves are copied before OK so that `FilterCurve` can be rerun with the same
    // tables.
    for (int i = 0; i < 4; ++i) used.curves[i].Copy(&f->toneCurve.curves[i]);
    return true;
  };
  FilterTonecurveExecute();
  ASSERT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Tonecurve)");
  // Red is curve 1; its point at 128 is lifted to 200, while curves 0, 2 and 3 keep equal tables.
  EXPECT_EQ(used.curves[1].Curve(128), 200.0);
  EXPECT_TRUE(SameTable(used.curves[0], used.curves[2]));
  EXPECT_TRUE(SameTable(used.curves[0], used.curves[3]));
  int redChanged = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const TBpp32 a = before.PixelGet(x, y), b = Layer()->img32.PixelGet(x, y);
      ASSERT_EQ(a.g, b.g);
      ASSERT_EQ(a.b, b.b);
      ASSERT_EQ(a.a, b.a);
      redChanged += a.r != b.r;
    }
  }
  // Over 15000 of the 20000 pixels must change red, while green, blue and alpha never change.
  EXPECT_GT(redChanged, 100 * 150);
  CFilterInfo info;
  info.rect.Set(0, 0, 200, 100);
  FilterCurve(&info, &expect, used.curves[1].Curve(), used.curves[2].Curve(), used.curves[3].Curve());
  EXPECT_TRUE(Same(expect, Layer()->img32));
  // OK raises the single flag value 0x21.
  EXPECT_EQ(flags, std::vector<int>{0x21});
}

TEST_F(FilterTonecurveTest, PressingAndReleasingTheRGBCurveCopiesItIntoEveryChannel) {
  answer = [&](TFormFilterTonecurve* f) {
    Choose(f, 1);
    Bend(f, 128, 128, 128, 220);
    Choose(f, 3);
    Bend(f, 64, 64, 64, 20);
    EXPECT_FALSE(SameTable(f->toneCurve.curves[1], f->toneCurve.curves[0]));
    // Switching back to RGB alone changes no curve.
    Choose(f, 0);
    EXPECT_FALSE(SameTable(f->toneCurve.curves[1], f->toneCurve.curves[0]));
    // A press and release on the RGB curve, without moving.
    f->FormMouseDown(DialogX(100), DialogY(100), CToneCurve::kLeft);
    f->FormMouseUp(DialogX(100), DialogY(100));
    // A press and release on curve 0 with no move copies it into all three channels, overwriting
    // the earlier red and blue bends.
    for (int i = 1; i < 4; ++i) EXPECT_TRUE(SameTable(f->toneCurve.curves[i], f->toneCurve.curves[0])) << i;
    // A channel edited afterwards changes only that channel.
    Choose(f, 2);
    // Green is edited after the copy and drifts from RGB, while red keeps the copy.
    Bend(f, 200, 200, 200, 150);
    EXPECT_FALSE(SameTable(f->toneCurve.curves[2], f->toneCurve.curves[0]));
    EXPECT_TRUE(SameTable(f->toneCurve.curves[1], f->toneCurve.curves[0]));
    return false;
  };
  FilterTonecurveExecute();
}

TEST_F(FilterTonecurveTest, DraggingTheRGBCurveCarriesTheChannelsAlong) {
  answer = [&](TFormFilterTonecurve* f) {
    f->FormMouseDown(DialogX(128), DialogY(128), CToneCurve::kLeft);
    f->FormMouseMove(DialogX(128), DialogY(180), true);
    // Before the release: the channels follow while the left button is held.
    EXPECT_TRUE(SameTable(f->toneCurve.curves[1], f->toneCurve.curves[0]));
    // The blue channel already reads 180 at level 128 before the release, so the channels follow
    // the RGB curve while the left button is held.
    EXPECT_EQ(f->toneCurve.curves[3].Curve(128), 180.0);
    f->FormMouseUp(DialogX(128), DialogY(180));
    // A right press on the inner point removes it; the release previews again.
    f->FormMouseDown(DialogX(128), DialogY(180), CToneCurve::kRight);
    f->FormMouseUp(DialogX(128), DialogY(180));
    EXPECT_EQ(f->toneCurve.curves[0].points.size(), 2u);
    EXPECT_EQ(f->toneCurve.curves[2].Curve(128), 128.0);
    return false;
  };
  FilterTonecurveExecute();
}

TEST_F(FilterTonecurveTest, CancelAfterPreviewsChangesNothingAndEachOpeningStartsAfresh) {
  Paint(Layer());
  CImageTile32 before;
  before.Copy(Layer()->img32);
  const int steps = Steps();
  bool previewed = false;
  int opening = 0;
  answer = [&](TFormFilterTonecurve* f) {
    ++opening;
    // Each opening starts from two-point identity curves, whatever the previous opening bent.
    for (int i = 0; i < 4; ++i) EXPECT_EQ(f->toneCurve.curves[i].points.size(), 2u) << opening;
    EXPECT_EQ(f->toneCurve.curves[1].Curve(50), 50.0);
    Bend(f, 128, 128, 128, 30);
    Choose(f, 2);
    Bend(f, 60, 60, 60, 120);
    CMangaViewFilter* work = canvas->child->view.filter.get();
    previewed = work->previewActive && !Same(work->work32, Layer()->img32);
    return false;
  };
  FilterTonecurveExecute();
  FilterTonecurveExecute();
  EXPECT_EQ(opening, 2);
  EXPECT_TRUE(previewed);
  // After two cancelled openings the layer, the undo steps and `flags` are as before, and preview
  // is off.
  EXPECT_TRUE(Same(before, Layer()->img32));
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(flags.empty());
  EXPECT_FALSE(canvas->child->view.filter->previewActive);
}

TEST_F(FilterTonecurveTest, An8BitLayerTakesTheRGBCurve) {
  CMangaLayer* layer = AddActive(kLayer8bpp);
  Paint(layer);
  CImageTile8 expect;
  expect.Copy(layer->img8);
  CToneCurveData used;
  answer = [&](TFormFilterTonecurve* f) {
    Bend(f, 100, 100, 100, 40);
    // The 8-bit layer is filtered with curve 0 alone, and its value at 100 is the dragged 40.
    used.Copy(&f->toneCurve.curves[0]);
    return true;
  };
  FilterTonecurveExecute();
  EXPECT_EQ(LastLabel(), "Filter (Tonecurve)");
  CFilterInfo info;
  info.rect.Set(0, 0, 200, 100);
  FilterCurve(&info, &expect, used.Curve());
  EXPECT_TRUE(Same(expect, layer->img8));
  EXPECT_EQ(used.Curve(100), 40.0);
}

TEST_F(FilterTonecurveTest, UntouchedCurvesStillRecordAndOtherKindsDoNot) {
  Paint(Layer());
  CImageTile32 before;
  before.Copy(Layer()->img32);
  int steps = Steps();
  answer = [](TFormFilterTonecurve*) { return true; };
  FilterTonecurveExecute();
  // OK with identity curves still adds a step, although no pixel changes.
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_TRUE(Same(before, Layer()->img32));

  AddActive(kLayer1bpp);
  Layer()->img1.PixelSet(5, 5, TBpp1(1));
  CImageTile1 one;
  one.Copy(Layer()->img1);
  steps = Steps();
  answer = [](TFormFilterTonecurve* f) {
    Bend(f, 128, 128, 128, 10);
    return true;
  };
  FilterTonecurveExecute();
  // On a 1-bit layer a bent curve is ignored: no step is added and no pixel changes.
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(Same(one, Layer()->img1));
}

TEST_F(FilterTonecurveTest, CaptionsInChinese) {
  const int saved = SLocale();
  SetSLocale(kLocaleChinese);
  TFormFilterTonecurve form;
  // The translation is applied to an existing form, and channel item 1 reads "R" in this locale
  // too.
  TranslateFilterTonecurve();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("色调曲线"));
  EXPECT_EQ(form.LabelEdit->text(), QStringLiteral("操作通道"));
  EXPECT_EQ(form.ComboBoxCh->itemText(1), QStringLiteral("R"));
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
