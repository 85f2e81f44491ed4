// The mosaic and noise dialogs through their real road on a small document.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QSlider>
#include <QTest>

#include "app/filters/deferred_preview.h"
#include "app/filters/filter_entries.h"
#include "app/filters/form_filter_mosaic.h"
#include "app/filters/form_filter_noise.h"
#include "app/palettes/up_down.h"
#include "engine/filters/mosaic.h"
#include "engine/filters/noise.h"
#include "tests/app/filters/filter_dialog_env.h"

namespace sarn::test {
namespace {

class PixelDialogTest : public CFilterDialogTest {
 protected:
  // The mosaic reads from a copy so that cells already written into `img` do not feed later cells.
  template <class TTile>
  static void MosaicDirect(CFilterInfo* i, TTile* img, int cw, int ch) {
    TTile src;
    src.Copy(*img);
    Mosaic(i, src, *img, cw, ch, 1);
  }
  // Typing key by key makes the edit emit the same signals as a user would.
  static void Type(QLineEdit* edit, const char* text) {
    edit->clear();
    QTest::keyClicks(edit, QString::fromLatin1(text));
  }
};

TEST_F(PixelDialogTest, MosaicLinkedSizesFollowTypingAndUnlinkedStayApart) {
  TFormFilterMosaic* form = FormFilterMosaic();
  Answer([&](QDialog*) {
    Type(form->EditX, "16");
    // With the sizes linked, the height and the Y edit follow the typed width.
    EXPECT_EQ(form->CellWidth(), 16);
    EXPECT_EQ(form->CellHeight(), 16);
    EXPECT_EQ(form->EditY->text(), QStringLiteral("16"));
    form->CheckBoxSync->setChecked(false);
    Type(form->EditY, "5");
    EXPECT_EQ(form->CellWidth(), 16);
    EXPECT_EQ(form->CellHeight(), 5);
    // A number beyond the range is held to it.
    Type(form->EditX, "300");
    // Widths are held to at most 255.
    EXPECT_EQ(form->CellWidth(), 255);
    form->CheckBoxSync->setChecked(true);
    Type(form->EditX, "2");
    return false;
  });
  FilterMosaicExecute();
}

TEST_F(PixelDialogTest, MosaicAtAQuarterZoomPreviewsSmallerCellsAndAppliesTheTypedOnes) {
  TFormFilterMosaic* form = FormFilterMosaic();
  canvas->child->view.info->zoom = 0.25;
  // The expected pixels use cells of 2, the size actually typed, even though the preview shows
  // cells of 1.
  const auto expected = Direct32([](CFilterInfo* i, CImageTile32* img) { MosaicDirect(i, img, 2, 2); });
  const int steps = Steps();
  Answer([&](QDialog*) {
    EXPECT_EQ(form->CellWidth(), 2);
    // Cells of 2 at a quarter are cells of 1: the preview is the work copy itself.
    CImageTile32 plain;
    // The work copy is refreshed and saved before `UpdateChild`; equal pixels prove the preview
    // changed nothing at this zoom.
    Work()->WorkUpdate();
    plain.Copy(Work()->work32);
    form->UpdateChild();
    EXPECT_EQ(TilePixels(Work()->work32), TilePixels(plain));
    return true;
  });
  FilterMosaicExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Mosaic)");
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
}

TEST_F(PixelDialogTest, MosaicReopensWithTheLastSizesAndPreviewsThemAtOnce) {
  TFormFilterMosaic* form = FormFilterMosaic();
  Answer([&](QDialog*) {
    Type(form->EditX, "8");
    return false;
  });
  FilterMosaicExecute();
  const auto before = TilePixels(Layer()->img32);
  Answer([&](QDialog*) {
    EXPECT_EQ(form->CellWidth(), 8);
    EXPECT_EQ(form->CellHeight(), 8);
    // `ComboBoxType` is disabled when nothing is selected.
    EXPECT_FALSE(form->ComboBoxType->isEnabled());  // no selection
    // The saved 8-pixel cells are already previewed when the dialog opens, with no edit needed.
    EXPECT_NE(TilePixels(Work()->work32), before);
    return false;
  });
  FilterMosaicExecute();
  EXPECT_EQ(TilePixels(Layer()->img32), before);
  Answer([&](QDialog*) {
    Type(form->EditX, "2");
    return false;
  });
  FilterMosaicExecute();
}

TEST_F(PixelDialogTest, MosaicPreviewWaitsForTheSizesToRest) {
  TFormFilterMosaic* form = FormFilterMosaic();
  uint64_t now = 50000;
  form->TimerUpdate->tick = [&] { return now; };
  Answer([&](QDialog*) {
    // One click raises the linked sizes from 2 to 3 at once, but `shownX` keeps 2 until they have
    // rested.
    form->UpDownX->Click(true);
    EXPECT_EQ(form->CellHeight(), 3);
    now += 400;
    form->TimerUpdate->OnTick();
    EXPECT_EQ(form->shownX, 2);
    // 400 ms is not enough rest and 501 ms is, so the wait lies between them.
    now += 101;
    form->TimerUpdate->OnTick();
    EXPECT_EQ(form->shownX, 3);
    EXPECT_EQ(form->shownY, 3);
    form->UpDownX->Click(false);
    return false;
  });
  FilterMosaicExecute();
  form->TimerUpdate->tick = NTick;
}

TEST_F(PixelDialogTest, NoiseBoxKeepsItsGrainUntilTheNextOpening) {
  TFormFilterNoise* form = FormFilterNoise();
  uint64_t seed = 777;
  form->tick = [&] { return seed; };
  std::vector<uint32_t> first;
  Answer([&](QDialog*) {
    form->UpdateView(true);
    CImage32 a;
    a.Copy(form->previewImage);
    // Within one opening the grain stays fixed, so a second `UpdateView` gives the same 150 x 150
    // preview.
    form->UpdateView(true);
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 150; ++x) EXPECT_EQ(a.PixelGet(x, y).Word(), form->previewImage.PixelGet(x, y).Word());
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 150; ++x) first.push_back(a.PixelGet(x, y).Word());
    return false;
  });
  FilterNoiseExecute();
  // A new tick value at the next opening gives new grain.
  seed = 778;
  Answer([&](QDialog*) {
    std::vector<uint32_t> second;
    for (int y = 0; y < 150; ++y)
      for (int x = 0; x < 150; ++x) second.push_back(form->previewImage.PixelGet(x, y).Word());
    EXPECT_NE(second, first);
    return false;
  });
  FilterNoiseExecute();
  form->tick = NTick;
}

TEST_F(PixelDialogTest, NoiseOkUsesTheOpeningsSeedAndTheStrength) {
  TFormFilterNoise* form = FormFilterNoise();
  form->tick = [] { return uint64_t(4242); };
  const int steps = Steps();
  Answer([&](QDialog*) {
    EXPECT_TRUE(form->ComboBox->isEnabled());
    form->TrackBar->setValue(100);
    form->ComboBox->setCurrentIndex(1);
    return true;
  });
  // Seeding with the opening's tick before the direct call reproduces the noise the dialog
  // applied.
  NoiseSeed(4242);
  // Strength 100 and mode index 1 are passed as the slider and combo box set them.
  const auto expected = Direct32([](CFilterInfo* i, CImageTile32* img) { Noise(i, *img, 100.0, 1); });
  FilterNoiseExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Noise)");
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
  // Strength and mode are kept; on an 8-bit layer the mode box is disabled.
  Make8();
  Answer([&](QDialog*) {
    EXPECT_EQ(form->TrackBar->value(), 100);
    EXPECT_EQ(form->ComboBox->currentIndex(), 1);
    // The mode box is disabled on an 8-bit layer, and the 8-bit `Noise` call takes no mode.
    EXPECT_FALSE(form->ComboBox->isEnabled());
    return true;
  });
  NoiseSeed(4242);
  const auto expected8 = Direct8([](CFilterInfo* i, CImageTile8* img) { Noise(i, *img, 100.0); });
  FilterNoiseExecute();
  EXPECT_EQ(TilePixels(Layer()->img8), expected8);
  // The strength, mode and tick persist in the form, so they are put back for later tests.
  form->TrackBar->setValue(32);
  form->ComboBox->setCurrentIndex(0);
  form->tick = NTick;
}

TEST_F(PixelDialogTest, NoiseLeavesEmptyTilesOfTheLayerEmpty) {
  TFormFilterNoise* form = FormFilterNoise();
  // A 300 x 300 layer painted only in its top-left tile.
  canvas = std::make_unique<CCanvas>(&host.system, 300, 300);
  Layer()->img32.PixelSet(10, 10, TBpp32(0xFF808080u));
  canvas->Doc()->UpdateCopy();
  Answer([](QDialog*) { return true; });
  FilterNoiseExecute();
  // Tiles that held no pixels are still absent after OK, so noise did not fill them.
  EXPECT_EQ(Layer()->img32.TileGet(1, 1), nullptr);
  EXPECT_EQ(Layer()->img32.TileGet(2, 0), nullptr);
  (void)form;
}

TEST_F(PixelDialogTest, TheEntriesByLastFilterNumberOpenTheseDialogs) {
  // Last Filter numbers 10 to 17, each paired with the object name of the dialog it must open.
  const std::pair<int, const char*> dialogs[] = {
      {10, "TFormFilterGauss"}, {11, "TFormFilterMotion"},  {12, "TFormFilterRadial"}, {13, "TFormFilterMosaic"},
      {14, "TFormFilterNoise"}, {15, "TFormFilterConcent"}, {16, "TFormFilterRyusen"}, {17, "TFormFilterUni"}};
  for (const auto& [number, name] : dialogs) {
    const TFilterEntry* entry = FilterEntries().Get(number);
    ASSERT_NE(entry, nullptr) << number;
    QString shown;
    Answer([&](QDialog* d) {
      shown = d->objectName();
      return false;
    });
    (*entry)();
    EXPECT_EQ(shown, QString::fromLatin1(name)) << number;
  }
  // Run again by its number, the mosaic keeps its last sizes.
  TFormFilterMosaic* mosaic = FormFilterMosaic();
  Answer([&](QDialog*) {
    // OK with width 8 stores the size that the next run by number must show.
    Type(mosaic->EditX, "8");
    return true;
  });
  (*FilterEntries().Get(13))();
  Answer([&](QDialog*) {
    EXPECT_EQ(mosaic->CellWidth(), 8);
    EXPECT_EQ(mosaic->CellHeight(), 8);
    // The width is put back to 2 so later tests start from it.
    Type(mosaic->EditX, "2");
    return false;
  });
  (*FilterEntries().Get(13))();
}

TEST_F(PixelDialogTest, CancelAfterPreviewsChangesNothing) {
  const auto before = TilePixels(Layer()->img32);
  const int steps = Steps();
  TFormFilterMosaic* mosaic = FormFilterMosaic();
  Answer([&](QDialog*) {
    // The mosaic is previewed at 9 and the noise slider moved to 300; both dialogs are then
    // cancelled.
    mosaic->UpDownX->SetPosition(9);
    mosaic->UpdateChild();
    return false;
  });
  FilterMosaicExecute();
  TFormFilterNoise* noise = FormFilterNoise();
  Answer([&](QDialog*) {
    noise->TrackBar->setValue(300);
    return false;
  });
  FilterNoiseExecute();
  EXPECT_EQ(TilePixels(Layer()->img32), before);
  EXPECT_EQ(Steps(), steps);
  // The settings survive cancel, so they are reset by hand.
  mosaic->UpDownX->SetPosition(2);
  mosaic->UpDownY->SetPosition(2);
  noise->TrackBar->setValue(32);
}

}  // namespace
}  // namespace sarn::test
