/*
 * Exercises the levels dialog at three depths: the pure gamma and caption helpers, the arrow
 * widget `CFilterLevelArrows` driven by pixel positions from `PixelOf`, and the whole dialog run
 * through `FilterLevelExecute`. In the fixture runs, the `answer` callback plays the user inside
 * the open dialog. Returning true is treated as OK and must push one undo step; returning false is
 * treated as cancel and must leave the layer, the step count and `flags` untouched. The locale is
 * shared state, so every test that changes it saves it first and restores it at the end.
 */
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include <algorithm>
#include <functional>
#include <numeric>

#include "app/l10n/filter_level_str.h"
#include "app/l10n/translate/translators.h"
#include "app/filters/filter_entries.h"
#include "app/filters/filter_host.h"
#include "app/filters/filter_level_arrows.h"
#include "app/filters/filter_level_hist.h"
#include "app/filters/form_filter_level.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/filters/filter_table.h"
#include "engine/util/manga_string.h"
#include "engine/view/manga_view_filter.h"
#include "tests/app/filters/level_dialog_env.h"
#include "tests/engine/filters/filter_test_util.h"

namespace sarn::test {
namespace {

using filter_test::Same;

// The bars lie where the dialog puts them; a value v sits at pixel 44 + v x 256 / 255,
// and the last pixel of a bar is 299.
constexpr int kInputY = 115;
// The two y values fall inside the bars built from the rects {44, 108, 256, 21} and {44, 136, 256,
// 21}: 115 lies in 108..128 and 143 lies in 136..156.
constexpr int kOutputY = 143;
// Rounds to the nearest pixel and clamps to the bar's last pixel. For example v = 50 gives 44 +
// 50, which is 94; v = 64 gives 108; v = 255 gives 300, clamped to 299; v = 0 gives 44.
int PixelOf(double v) { return std::min(299, 44 + static_cast<int>(v * 256.0 / 255.0 + 0.5)); }

using FilterLevelTest = CFilterFormTest<TFormFilterLevel>;

// A lo and hi pair with mid exactly halfway reads 1.00, as {50, 152.5, 255} shows. A nearby mid
// can still round to 1.00 (129) or show 0.98 (126); the readout always has two decimals.
TEST(FilterLevelGamma, TheMiddleArrowGivesGammaAndItsReadout) {
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  const struct {
    double lo, mid, hi;
    const char16_t* text;
  } cases[] = {
      {0, 64, 255, u"Gamma: 0.50"},   {0, 192, 255, u"Gamma: 3.00"}, {0, 128, 255, u"Gamma: 1.00"},
      {50, 152.5, 255, u"Gamma: 1.00"}, {0, 129, 255, u"Gamma: 1.00"}, {0, 126, 255, u"Gamma: 0.98"},
      {0, 1, 255, u"Gamma: 0.01"},    {0, 254, 255, u"Gamma: 4.94"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GammaReadout(LevelGamma(c.lo, c.mid, c.hi)), c.text) << c.lo << " " << c.mid << " " << c.hi;
  }
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(GammaReadout(1.0), u"ガンマ: 1.00");
  SetSLocale(kLocaleChinese);
  EXPECT_EQ(GammaReadout(0.5), u"伽玛: 0.50");
  SetSLocale(saved);
}

// Ids 0 to 2 have texts, and an id out of that range, such as 3 or -1, yields an empty string
// rather than failing.
TEST(FilterLevelGamma, TextsInTheThreeLanguages) {
  const int saved = SLocale();
  const struct {
    int locale, id;
    const char16_t* text;
  } cases[] = {
      {kLocaleJapanese, 0, u"標準"}, {kLocaleEnglish, 0, u"Default"}, {kLocaleChinese, 0, u"标准"},
      {kLocaleJapanese, 1, u"RGB"},  {kLocaleChinese, 1, u"RGB"},     {kLocaleEnglish, 2, u"Gamma"},
      {kLocaleJapanese, 2, u"ガンマ"}, {kLocaleChinese, 2, u"伽玛"},   {kLocaleEnglish, 3, u""},
      {kLocaleJapanese, -1, u""},
  };
  for (const auto& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(FilterLevelStr(c.id), c.text) << c.locale << " " << c.id;
  }
  SetSLocale(saved);
}

TEST(FilterLevelArrows, MovingTheBlackOrWhitePointCentresTheMiddle) {
  CFilterLevelArrows arrows({44, 108, 256, 21}, {44, 136, 256, 21});
  // The black point dragged to 50: the middle goes halfway, to 152.5, gamma 1.
  arrows.inputBar.dragging = true;
  arrows.inputBar.active = 0;
  arrows.inputBar.SetPos(0, 50);
  arrows.CorrectGamma();
  EXPECT_DOUBLE_EQ(arrows.inputBar.Pos(1), 152.5);
  EXPECT_DOUBLE_EQ(arrows.Gamma(), 1.0);
  arrows.inputBar.dragging = false;

  // The same by the pointer, which lands on the nearest level it can.
  arrows.InitParams();
  EXPECT_TRUE(arrows.OnMouseDown(PixelOf(0), kInputY));
  EXPECT_TRUE(arrows.OnMouseMove(PixelOf(50), kInputY));
  EXPECT_TRUE(arrows.OnMouseUp(PixelOf(50), kInputY));
  // Pixel 94 maps back to (94 - 44) x 255 / 256, about 49.8, which is why a tolerance of 0.5 is
  // used rather than exact equality.
  EXPECT_NEAR(arrows.inputBar.Pos(0), 50.0, 0.5);
  EXPECT_DOUBLE_EQ(arrows.inputBar.Pos(1), (arrows.inputBar.Pos(0) + 255.0) / 2);
  EXPECT_DOUBLE_EQ(arrows.Gamma(), 1.0);
  // A move without a press drags nothing and asks for nothing.
  EXPECT_FALSE(arrows.OnMouseMove(PixelOf(90), kInputY));
  EXPECT_NEAR(arrows.inputBar.Pos(0), 50.0, 0.5);

  // The white point dragged down centres the middle too.
  arrows.OnMouseDown(PixelOf(255), kInputY);
  arrows.OnMouseMove(PixelOf(200), kInputY);
  arrows.OnMouseUp(PixelOf(200), kInputY);
  EXPECT_DOUBLE_EQ(arrows.inputBar.Pos(1), (arrows.inputBar.Pos(0) + arrows.inputBar.Pos(2)) / 2);
}

TEST(FilterLevelArrows, InputArrowsKeepTheirOrderOutputArrowsMayCross) {
  CFilterLevelArrows arrows({44, 108, 256, 21}, {44, 136, 256, 21});
  // The middle pulled past the black point stops one level above it.
  arrows.OnMouseDown(PixelOf(128), kInputY);
  EXPECT_EQ(arrows.inputBar.active, 1);
  arrows.OnMouseMove(0, kInputY);
  arrows.OnMouseUp(0, kInputY);
  EXPECT_DOUBLE_EQ(arrows.inputBar.Pos(1), arrows.inputBar.Pos(0) + 1.0);
  // The read-outs are the arrow levels as integers: 0 for black and 1 for the clamped middle.
  EXPECT_EQ(arrows.Readout(0), 0);
  EXPECT_EQ(arrows.Readout(1), 1);

  // Output black to 200, then output white down to 20: they cross and the table inverts.
  arrows.OnMouseDown(PixelOf(0), kOutputY);
  arrows.OnMouseMove(PixelOf(200), kOutputY);
  arrows.OnMouseUp(PixelOf(200), kOutputY);
  // `PixelOf(250)` is 295, which is closer to the output white arrow at 299 than to the moved
  // black one at 245.
  arrows.OnMouseDown(PixelOf(250), kOutputY);
  arrows.OnMouseMove(PixelOf(20), kOutputY);
  arrows.OnMouseUp(PixelOf(20), kOutputY);
  const TLevelTableInfo t = arrows.TableInfo();
  EXPECT_NEAR(t.outLow, 200, 1);
  EXPECT_NEAR(t.outHigh, 20, 1);
  uint8_t table[256];
  // With `outLow` above `outHigh` the table runs downhill, so the darkest input maps brighter than
  // the lightest.
  MakeLevelTable(table, &t);
  EXPECT_GT(table[0], table[255]);

  // A press outside both bars moves nothing but still flags the read-outs.
  arrows.InitParams();
  // (10, 10) is outside both rects, yet `OnMouseDown` still returns true; the values stay at their
  // `InitParams` defaults.
  EXPECT_TRUE(arrows.OnMouseDown(10, 10));
  EXPECT_EQ(arrows.TableInfo().inMid, 128);
  EXPECT_EQ(arrows.TableInfo().outHigh, 255);
}

TEST_F(FilterLevelTest, TheMiddleArrowDraggedShowsItsGamma) {
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  TFormFilterLevel form;
  form.FormMouseDown(PixelOf(128), kInputY);
  form.FormMouseMove(PixelOf(64), kInputY);
  form.FormMouseUp(PixelOf(64), kInputY);
  EXPECT_EQ(form.LabelGamma->text(), QStringLiteral("Gamma: 0.50"));
  // The pointer at pixel 108 is (108 - 44) x 255 / 256 = 63.75 levels, and the edit box drops the
  // fraction instead of rounding.
  EXPECT_EQ(form.EditMid->text(), QStringLiteral("63"));  // the pointer reaches 63.75
  EXPECT_EQ(form.EditLow->text(), QStringLiteral("0"));
  EXPECT_EQ(form.EditHigh->text(), QStringLiteral("255"));
  // Resetting the form also rewrites the gamma label and the edit boxes, not only the arrows.
  form.InitParams();
  EXPECT_EQ(form.LabelGamma->text(), QStringLiteral("Gamma: 1.00"));
  EXPECT_EQ(form.EditMid->text(), QStringLiteral("128"));
  SetSLocale(saved);
}

TEST_F(FilterLevelTest, HistogramsOfBothKindsAndTheMipLevelOfALargeLayer) {
  CMangaLayer* layer = Layer();
  // `TBpp32(10, 20, 30, 255)` lands in r[30] and b[10], so its first argument is the blue channel.
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) layer->img32.PixelSet(x, y, TBpp32(10, 20, 30, 255));
  layer->OnUpdate();
  TLevelHistograms h;
  LevelHistograms(layer, &h);
  const auto sum = [](const auto& t) { return std::accumulate(t.begin(), t.end(), uint64_t{0}); };
  // One count per channel per pixel: 3 x 200 x 100 = 60000 in the combined table.
  EXPECT_EQ(sum(h.all), 3u * 200 * 100);  // one count per channel
  EXPECT_EQ(h.r[30], 200u * 100);
  EXPECT_EQ(h.g[20], 200u * 100);
  EXPECT_EQ(h.b[10], 200u * 100);

  // An 8-bit layer fills only the combined table.
  CMangaLayer* grey = AddActive(kLayer8bpp);
  grey->img8.Fill(TBpp8(7));
  grey->OnUpdate();
  LevelHistograms(grey, &h);
  EXPECT_EQ(h.all[7], 200u * 100);
  EXPECT_EQ(sum(h.r) + sum(h.g) + sum(h.b), 0u);

  // Other kinds and no layer: all empty.
  int index = 0;
  // A vector layer and a null layer both give all-zero tables rather than leaving the previous
  // counts in `h`.
  CMangaLayer* vector = Doc()->AddLayerVector(&index, false);
  LevelHistograms(vector, &h);
  EXPECT_EQ(sum(h.all), 0u);
  LevelHistograms(nullptr, &h);
  EXPECT_EQ(sum(h.all), 0u);

  // 4000 x 3000: level 2 (1000 x 750) is the first whose half fits 768 x 768.
  CCanvas large(&host.system, 4000, 3000);
  int big = 0;
  CMangaLayer* large8 = large.Doc()->AddLayer8(&big, false);
  LevelHistograms(large8, &h);
  // The sum shows that only the 1000 x 750 level is counted, not the full 4000 x 3000 image.
  EXPECT_EQ(sum(h.all), 1000u * 750);
}

TEST_F(FilterLevelTest, CancelAfterPreviewsChangesNothing) {
  Paint(Layer());
  CImageTile32 before;
  before.Copy(Layer()->img32);
  const int steps = Steps();
  bool previewed = false;
  // The callback drags the input middle to 40 and the output black to 90, then checks the preview
  // while the dialog is still open.
  answer = [&](TFormFilterLevel* f) {
    f->FormMouseDown(PixelOf(128), kInputY);
    f->FormMouseMove(PixelOf(40), kInputY);
    f->FormMouseUp(PixelOf(40), kInputY);
    f->FormMouseDown(PixelOf(0), kOutputY);
    f->FormMouseMove(PixelOf(90), kOutputY);
    f->FormMouseUp(PixelOf(90), kOutputY);
    // The preview changed the work copy, not the layer.
    CMangaViewFilter* work = canvas->child->view.filter.get();
    // The preview lives in the view's work copy, so during the dialog it may differ from the layer
    // while the layer stays as painted.
    previewed = work->previewActive && !Same(work->work32, Layer()->img32);
    return false;
  };
  FilterLevelExecute(-1);
  EXPECT_TRUE(previewed);
  // After cancel, the layer pixels, the undo step count and `flags` are all unchanged, and preview
  // mode is switched off.
  EXPECT_TRUE(Same(before, Layer()->img32));
  EXPECT_EQ(Steps(), steps);
  EXPECT_TRUE(flags.empty());
  EXPECT_FALSE(canvas->child->view.filter->previewActive);
}

TEST_F(FilterLevelTest, OkPushesOneRecordAndEqualsTheFilterItself) {
  for (int kind : {kLayer32bpp, kLayer8bpp}) {
    // The first pass uses the default 32-bit layer, and the second adds an 8-bit active layer. In
    // each pass the result is compared with the filter run directly on a copy.
    CMangaLayer* layer = kind == kLayer32bpp ? Layer() : AddActive(kLayer8bpp);
    Paint(layer);
    CImageTile32 expect32;
    CImageTile8 expect8;
    expect32.Copy(layer->img32);
    expect8.Copy(layer->img8);
    const int steps = Steps();
    // `flags` is cleared per pass, so the check at the end sees only this pass's refresh.
    flags.clear();
    TLevelTableInfo used;
    answer = [&](TFormFilterLevel* f) {
      // Pixel 74 maps to 30 x 255 / 256, which is 29.88 levels, so `inLow` reads 29.
      f->FormMouseDown(PixelOf(0), kInputY);
      f->FormMouseMove(PixelOf(30), kInputY);
      f->FormMouseUp(PixelOf(30), kInputY);
      // A press and a release with no move in between. The only requirement on the result is that
      // gamma ends away from 1.
      f->FormMouseDown(PixelOf(150), kInputY);
      f->FormMouseUp(PixelOf(100), kInputY);
      f->FormMouseDown(PixelOf(255), kOutputY);
      f->FormMouseMove(PixelOf(220), kOutputY);
      f->FormMouseUp(PixelOf(220), kOutputY);
      // The dialog's table info is kept before OK so that `FilterLevel` can replay the same table
      // on the saved copy.
      used = f->TableInfo();
      return true;
    };
    FilterLevelExecute(-1);
    ASSERT_EQ(Steps(), steps + 1) << kind;
    EXPECT_EQ(LastLabel(), "Filter (Level)");
    EXPECT_NE(used.gamma, 1.0);
    EXPECT_EQ(used.inLow, 29);
    EXPECT_LT(used.outHigh, 255);
    CFilterInfo info;
    info.rect.Set(0, 0, layer->Width(), layer->Height());
    if (kind == kLayer32bpp) {
      // The same table is passed for all three channel arguments, matching a dialog whose
      // histogram is the combined one.
      FilterLevel(&info, &expect32, &used, &used, &used);
      EXPECT_TRUE(Same(expect32, layer->img32));
    } else {
      FilterLevel(&info, &expect8, &used, &used, &used);
      EXPECT_TRUE(Same(expect8, layer->img8));
    }
    // Exactly one flag value, 0x21, is raised per OK.
    EXPECT_EQ(flags, std::vector<int>{0x21});
  }
}

TEST_F(FilterLevelTest, KindsWithoutLevelsGetNoRecord) {
  AddActive(kLayer1bpp);
  Layer()->img1.PixelSet(3, 3, TBpp1(1));
  CImageTile1 before;
  before.Copy(Layer()->img1);
  const int steps = Steps();
  answer = [&](TFormFilterLevel* f) {
    // A 1-bit layer yields an empty histogram in the open dialog.
    EXPECT_EQ(std::accumulate(f->hist.all.begin(), f->hist.all.end(), 0u), 0u);
    f->FormMouseDown(PixelOf(128), kInputY);
    f->FormMouseUp(PixelOf(60), kInputY);
    return true;
  };
  FilterLevelExecute(-1);
  // OK on a 1-bit layer leaves its pixels as they were and adds no undo step.
  EXPECT_TRUE(Same(before, Layer()->img1));
  EXPECT_EQ(Steps(), steps);
  EXPECT_EQ(flags, std::vector<int>{0x21});  // the palettes refresh all the same
}

TEST_F(FilterLevelTest, EachOpeningResetsTheArrowsAndKeepsTheHistogramChoice) {
  Paint(Layer());
  int opening = 0;
  answer = [&](TFormFilterLevel* f) {
    ++opening;
    // Every opening must show the reset arrows, even though the previous opening dragged the
    // middle to 200 and cancelled.
    const TLevelTableInfo t = f->TableInfo();
    EXPECT_EQ(t.inLow, 0) << opening;
    EXPECT_EQ(t.inMid, 128) << opening;
    EXPECT_EQ(t.inHigh, 255) << opening;
    EXPECT_EQ(t.outLow, 0) << opening;
    EXPECT_EQ(t.outHigh, 255) << opening;
    EXPECT_EQ(f->EditMid->text(), QStringLiteral("128"));
    f->FormMouseDown(PixelOf(128), kInputY);
    f->FormMouseUp(PixelOf(200), kInputY);
    return false;
  };
  // The argument picks the histogram combo index: 1 or 0 set it, while -1 leaves whatever the last
  // opening chose.
  FilterLevelExecute(1);  // the object palette's colour histogram
  EXPECT_EQ(FormFilterLevel()->ComboBoxHist->currentIndex(), 1);
  FilterLevelExecute(-1);  // the Filter menu or Last Filter keeps it
  EXPECT_EQ(FormFilterLevel()->ComboBoxHist->currentIndex(), 1);
  FilterLevelExecute(0);
  EXPECT_EQ(FormFilterLevel()->ComboBoxHist->currentIndex(), 0);
  EXPECT_EQ(opening, 3);

  // Without a canvas nothing opens.
  FilterHost().activeCanvas = [] { return static_cast<TMDIChild*>(nullptr); };
  FilterLevelExecute(-1);
  EXPECT_EQ(opening, 3);
}

// Numbers 1 and 2 of the Filter menu and of Last Filter open the two dialogs.
TEST_F(FilterLevelTest, LastFilterNumbersOneAndTwo) {
  std::vector<QString> shown;
  // `runDialog` is replaced so that both the levels and the tone curve dialogs can be recorded by
  // object name and cancelled.
  FilterHost().runDialog = [&](QDialog* d) {
    shown.push_back(d->objectName());
    return false;
  };
  FormFilterLevel()->ComboBoxHist->setCurrentIndex(1);
  for (int number : {1, 2}) {
    const TFilterEntry* entry = FilterEntries().Get(number);
    ASSERT_NE(entry, nullptr) << number;
    (*entry)();
  }
  EXPECT_EQ(shown, (std::vector<QString>{QStringLiteral("TFormFilterLevel"), QStringLiteral("TFormFilterTonecurve")}));
  EXPECT_EQ(FormFilterLevel()->ComboBoxHist->currentIndex(), 1);
}

TEST_F(FilterLevelTest, CaptionsInEnglish) {
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  TFormFilterLevel form;
  // The translation is applied to a form that already exists, and its captions change in place.
  TranslateFilterLevel();
  EXPECT_EQ(form.windowTitle(), QStringLiteral("Levels"));
  EXPECT_EQ(form.LabelInput->text(), QStringLiteral("Input"));
  EXPECT_EQ(form.LabelHistogram->text(), QStringLiteral("Histogram"));
  EXPECT_EQ(form.ComboBoxHist->itemText(0), QStringLiteral("Default"));
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
