// The concentration line, flash and speed line dialogs through their real road.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QWheelEvent>
#include <QLabel>
#include <QLineEdit>
#include <QSlider>

#include <algorithm>

#include "app/filters/deferred_preview.h"
#include "app/filters/form_filter_concent.h"
#include "app/filters/form_filter_ryusen.h"
#include "app/filters/form_filter_uni.h"
#include "app/palettes/up_down.h"
#include "engine/document/manga_select.h"
#include "engine/ops/manga_after.h"
#include "platform/random.h"
#include "tests/app/filters/filter_dialog_env.h"

namespace sarn::test {
namespace {

// Runs the concentration, speed line and flash dialogs on a cleared layer, so any inked pixel
// comes from the filter.
class LineDialogTest : public CFilterDialogTest {
 protected:
  void SetUp() override {
    CFilterDialogTest::SetUp();
    // Lines on an empty layer, so that what was drawn is all there is.
    Layer()->img32.Clear();
    canvas->Doc()->UpdateCopy();
  }
  // The pixels a layer would get from the mask drawn by draw.
  std::vector<uint32_t> Painted(const std::function<void(CImageTile8*)>& draw) {
    CImageTile8 mask;
    mask.Resize(200, 100);
    draw(&mask);
    CImageTile32 saved;
    saved.Copy(Layer()->img32);
    CMangaUndo scratch;
    CMangaAfter::Fill32_(Bpp32(0xFF000000), mask, canvas->Doc(), &scratch, "x");
    auto out = TilePixels(Layer()->img32);
    Layer()->img32.Copy(saved);
    return out;
  }
  static int Count(const std::vector<bool>& v) { return static_cast<int>(std::count(v.begin(), v.end(), true)); }
  // Row-major flags for the 200 x 100 layer, true where alpha is non-zero.
  static std::vector<bool> Inked(const CImageTile32& img) {
    std::vector<bool> out;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) out.push_back(img.PixelGet(x, y).a != 0);
    return out;
  }
};

TEST_F(LineDialogTest, ConcentOkPaintsExactlyTheLinesOfTheLastPreview) {
  TFormFilterConcent* form = FormFilterConcent();
  std::vector<bool> previewed;
  const int steps = Steps();
  Answer([&](QDialog*) {
    // With no selection the centre is the middle of the 200 x 100 canvas.
    EXPECT_DOUBLE_EQ(form->centreX, 100);
    EXPECT_DOUBLE_EQ(form->centreY, 50);
    form->TrackBarDensity->setValue(60);
    // Forces a preview after the density change, so the work copy holds the lines that OK must
    // reproduce.
    form->UpdateChild(false);
    previewed = Inked(Work()->work32);
    return true;
  });
  FilterConcentExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Line)");
  EXPECT_EQ(Inked(Layer()->img32), previewed);
  EXPECT_GT(Count(previewed), 0);
  // The same as the generator called directly with the mapped parameters and seed.
  canvas->child->UndoRedo(0);
  const auto expected = Painted([&](CImageTile8* mask) {
    CFilterLine g;
    form->GetLineInfo(&g);
    // Reseeding with the dialog's seed makes `Rasterlize` draw the same random lines as the dialog
    // did.
    SRand(form->seed);
    NRECT rect(0, 0, 200, 100);
    g.Rasterlize(mask, &rect, 1.0, 100, 50, TBpp8(255));
  });
  canvas->child->UndoRedo(1);
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
  // The dialog keeps its settings between openings, so the density is put back to 25 for later
  // tests.
  form->TrackBarDensity->setValue(25);
}

TEST_F(LineDialogTest, ConcentReopensWithTheSameLinesUntilANewSeed) {
  TFormFilterConcent* form = FormFilterConcent();
  std::vector<bool> first;
  Answer([&](QDialog*) {
    first = Inked(Work()->work32);
    return false;
  });
  FilterConcentExecute();
  EXPECT_GT(Count(first), 0);
  Answer([&](QDialog*) {
    EXPECT_EQ(Inked(Work()->work32), first);
    const uint32_t seed = form->seed;
    // The tick is forced away from the current seed, so `ButtonRndClick` must produce a different
    // seed and new lines.
    form->Timer->tick = [seed] { return uint64_t(seed) + 12345; };
    form->ButtonRndClick();
    EXPECT_NE(form->seed, seed);
    EXPECT_NE(Inked(Work()->work32), first);
    form->Timer->tick = NTick;
    return false;
  });
  FilterConcentExecute();
  // Both openings were cancelled, so every layer pixel stays zero.
  EXPECT_EQ(TilePixels(Layer()->img32), std::vector<uint32_t>(200 * 100, 0));
}

TEST_F(LineDialogTest, ConcentWithASelectionCentresThereAndPaintsOnlyInside) {
  TFormFilterConcent* form = FormFilterConcent();
  CImageTile8& mask = canvas->Doc()->ActiveSelect()->mask;
  for (int y = 20; y < 60; ++y)
    for (int x = 120; x < 170; ++x) mask.PixelSet(x, y, TBpp8(255));
  Answer([&](QDialog*) {
    // The selection covers x 120..169 and y 20..59, whose centre is (145, 40).
    EXPECT_DOUBLE_EQ(form->centreX, 145);
    EXPECT_DOUBLE_EQ(form->centreY, 40);
    return true;
  });
  FilterConcentExecute();
  int inside = 0;
  int outside = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) {
      if (Layer()->img32.PixelGet(x, y).a == 0) continue;
      (x >= 120 && x < 170 && y >= 20 && y < 60 ? inside : outside)++;
    }
  EXPECT_GT(inside, 0);
  EXPECT_EQ(outside, 0);
  // The selection is shared with later tests, so it is cleared here.
  mask.Clear();
}

TEST_F(LineDialogTest, WaveCountZeroDisablesAmplitudeAndPhaseOnTheNextTick) {
  TFormFilterConcent* form = FormFilterConcent();
  Answer([&](QDialog*) {
    EXPECT_FALSE(form->TrackBarWavePower->isEnabled());
    form->UpDownWaveNum->SetPosition(3);
    // Enabling follows the wave count only on a timer tick, not at the moment the count changes.
    form->TimerTimer();
    EXPECT_TRUE(form->TrackBarWavePower->isEnabled());
    EXPECT_TRUE(form->TrackBarWavePhase->isEnabled());
    EXPECT_TRUE(form->LabelWavePhaseValue->isEnabled());
    form->UpDownWaveNum->SetPosition(0);
    form->TimerTimer();
    EXPECT_FALSE(form->TrackBarWavePower->isEnabled());
    EXPECT_FALSE(form->TrackBarWavePhase->isEnabled());
    EXPECT_FALSE(form->LabelWavePower->isEnabled());
    return false;
  });
  FilterConcentExecute();
}

TEST_F(LineDialogTest, TrackBarMovesPreviewFastAndOnceInFull800MsLater) {
  TFormFilterConcent* form = FormFilterConcent();
  uint64_t now = 70000;
  // A fixed clock lets the test step time by exact milliseconds.
  form->Timer->tick = [&] { return now; };
  Answer([&](QDialog*) {
    form->InitState();
    const auto snapshot = form->snapshot;
    form->lastPreviewMs = 7;
    form->TrackBarLen->setValue(80);  // a fast preview: the full one's time is kept
    EXPECT_EQ(form->lastPreviewMs, 7u);
    EXPECT_TRUE(form->StateChanged());
    // At 800 ms after the change there is still no full preview; at 801 ms it runs and the
    // snapshot catches up.
    now += 800;
    form->TimerTimer();
    EXPECT_EQ(form->snapshot, snapshot);
    now += 1;
    form->TimerTimer();
    EXPECT_NE(form->snapshot, snapshot);
    EXPECT_FALSE(form->StateChanged());
    now += 5000;
    form->lastPreviewMs = 7;
    // No change since the last full preview, so the tick leaves `lastPreviewMs` alone.
    form->TimerTimer();  // nothing changed: no full preview
    EXPECT_EQ(form->lastPreviewMs, 7u);
    form->TrackBarLen->setValue(50);
    return false;
  });
  FilterConcentExecute();
  form->Timer->tick = NTick;
}

TEST_F(LineDialogTest, UniTapersAndItsLabel) {
  TFormFilterUni* form = FormFilterUni();
  const int steps = Steps();
  Answer([&](QDialog*) {
    EXPECT_TRUE(form->TrackBarCenter->isEnabled());
    // Ticking "inside" disables the centre slider, and unticking it enables the slider again.
    form->CheckBoxInside->click();
    EXPECT_FALSE(form->TrackBarCenter->isEnabled());
    form->CheckBoxInside->click();
    EXPECT_TRUE(form->TrackBarCenter->isEnabled());
    return true;
  });
  FilterUniExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Uni)");
  EXPECT_GT(Count(Inked(Layer()->img32)), 0);
}

TEST_F(LineDialogTest, RyusenAngleThatIsNoNumberRunsLeftToRightAndPresetsReset) {
  TFormFilterRyusen* form = FormFilterRyusen();
  std::vector<bool> flat;
  Answer([&](QDialog*) {
    EXPECT_EQ(form->TrackBarLen->value(), 75);
    EXPECT_EQ(form->ComboBoxRad->currentText(), QStringLiteral("90"));
    form->ComboBoxRad->setCurrentText(QStringLiteral("0"));
    form->AngleChanged();
    flat = Inked(Work()->work32);
    // Text that is not a number draws the same lines as "0".
    form->ComboBoxRad->setCurrentText(QStringLiteral("abc"));
    form->AngleChanged();
    EXPECT_EQ(Inked(Work()->work32), flat);
    // Each preset resets length, width, the `CheckBoxNuki` box and the angle to its own values.
    form->ComboBoxType->setCurrentIndex(1);
    form->ButtonResetClick();
    EXPECT_EQ(form->TrackBarLen->value(), 100);
    EXPECT_EQ(form->TrackBarWidth->value(), 25);
    EXPECT_FALSE(form->CheckBoxNuki->isChecked());
    EXPECT_EQ(form->ComboBoxRad->currentText(), QStringLiteral("0"));
    form->ComboBoxType->setCurrentIndex(0);
    form->ButtonResetClick();
    EXPECT_EQ(form->TrackBarLen->value(), 75);
    EXPECT_TRUE(form->CheckBoxNuki->isChecked());
    return false;
  });
  FilterRyusenExecute();
  EXPECT_EQ(Count(Inked(Layer()->img32)), 0);
}

TEST_F(LineDialogTest, RyusenPresetListIgnoresWheelAndKeys) {
  TFormFilterRyusen* form = FormFilterRyusen();
  Answer([&](QDialog*) {
    form->TrackBarLen->setValue(40);
    const int before = form->ComboBoxType->currentIndex();
    // A wheel step down and a Down key are both sent straight to the preset box, which must ignore
    // them. Length 40 must survive, which shows that no preset was applied.
    QWheelEvent wheel(QPointF(5, 5), form->ComboBoxType->mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(form->ComboBoxType, &wheel);
    QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
    QCoreApplication::sendEvent(form->ComboBoxType, &down);
    EXPECT_EQ(form->ComboBoxType->currentIndex(), before);
    EXPECT_EQ(form->TrackBarLen->value(), 40);
    return false;
  });
  FilterRyusenExecute();
}

TEST_F(LineDialogTest, RyusenHalftoneOnOneBitLayers) {
  TFormFilterRyusen* form = FormFilterRyusen();
  int index = 0;
  canvas->Doc()->AddLayer1(&index, false);
  canvas->Doc()->SetActive(index);
  Answer([&](QDialog*) {
    // On a 1-bit layer halftone is offered and `CheckBoxAADraw` is disabled.
    EXPECT_TRUE(form->CheckBoxHalftone->isEnabled());
    EXPECT_FALSE(form->CheckBoxAADraw->isEnabled());
    form->CheckBoxHalftone->click();
    EXPECT_TRUE(form->StatusBar->text().startsWith(QStringLiteral("ハーフトーン処理で")));
    return true;
  });
  FilterRyusenExecute();
  EXPECT_EQ(LastLabel(), "Filter (Line)");
  int set = 0;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x) set += Layer()->img1.PixelGet(x, y).Bit();
  EXPECT_GT(set, 0);
  // The halftone choice persists, so it is unticked and the first layer is made active again.
  form->CheckBoxHalftone->setChecked(false);
  canvas->Doc()->SetActive(0);
}

}  // namespace
}  // namespace sarn::test
