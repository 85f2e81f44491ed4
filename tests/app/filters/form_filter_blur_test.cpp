// The Gaussian, motion and radial blur dialogs through their real road on a small
// document: Cancel leaves everything, OK records once and equals the blur called
// directly, reopening resets or keeps what each dialog resets or keeps.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QSlider>

#include <numbers>

#include "app/filters/deferred_preview.h"
#include "app/filters/form_filter_gauss.h"
#include "app/filters/form_filter_motion.h"
#include "app/filters/form_filter_radial.h"
#include "engine/filters/gauss_blur.h"
#include "engine/filters/motion_blur.h"
#include "tests/app/filters/filter_dialog_env.h"

namespace sarn::test {
namespace {

class BlurDialogTest : public CFilterDialogTest {};

TEST_F(BlurDialogTest, GaussOkBlursOnceWithTheMappedSigmaAndReopensAtTwo) {
  TFormFilterGauss* form = FormFilterGauss();
  const auto expected = Direct32([](CFilterInfo* i, CImageTile32* img) { GaussBlur(i, *img, 8.2); });
  const int steps = Steps();
  Answer([&](QDialog*) {
    form->TrackBarValue->setValue(40);
    return true;
  });
  FilterGaussExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (Gauss)");
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
  EXPECT_EQ(flags, std::vector<int>{0x21});

  // Reopened with previews unticked: position 2 and its preview at once.
  form->CheckBoxPreview->setChecked(false);
  CImageTile32 layer;
  layer.Copy(Layer()->img32);
  Answer([&](QDialog*) {
    EXPECT_EQ(form->TrackBarValue->value(), 2);
    EXPECT_EQ(form->LabelPixel->text(), QStringLiteral("0.60"));
    CFilterInfo info;
    info.rect = Work()->FilterRect();
    Work()->MaskOfs(&info.ofsx, &info.ofsy);
    GaussBlur(&info, layer, 0.6);
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x)
        if (Work()->work32.PixelGet(x, y).Word() != layer.PixelGet(x, y).Word()) {
          ADD_FAILURE() << "preview differs at " << x << ", " << y;
          return false;
        }
    return false;
  });
  FilterGaussExecute();
  form->CheckBoxPreview->setChecked(true);
}

TEST_F(BlurDialogTest, GaussLabelShowsTheSigmaOfTheEnds) {
  TFormFilterGauss* form = FormFilterGauss();
  form->TrackBarValue->setValue(0);
  EXPECT_EQ(form->LabelPixel->text(), QStringLiteral("0.20"));
  form->TrackBarValue->setValue(100);
  EXPECT_EQ(form->LabelPixel->text(), QStringLiteral("20.20"));
}

TEST_F(BlurDialogTest, GaussCancelAfterPreviewsChangesNothing) {
  TFormFilterGauss* form = FormFilterGauss();
  const auto before = TilePixels(Layer()->img32);
  const int steps = Steps();
  Answer([&](QDialog*) {
    form->TrackBarValue->setValue(30);
    form->UpdateChild();
    form->TrackBarValue->setValue(60);
    form->UpdateChild();
    EXPECT_NE(TilePixels(Work()->work32), TilePixels(Layer()->img32));
    return false;
  });
  FilterGaussExecute();
  EXPECT_EQ(TilePixels(Layer()->img32), before);
  EXPECT_EQ(Steps(), steps);
  EXPECT_FALSE(Work()->previewActive);
}

TEST_F(BlurDialogTest, GaussSliderDragPreviewsOnceHalfASecondAfterItStops) {
  TFormFilterGauss* form = FormFilterGauss();
  uint64_t now = 100000;
  form->TimerUpdate->tick = [&] { return now; };
  Answer([&](QDialog*) {
    const auto first = TilePixels(Work()->work32);
    for (int v = 3; v <= 12; ++v) {
      now += 100;
      form->TrackBarValue->setValue(v);
      now += 50;
      form->TimerUpdate->OnTick();
    }
    EXPECT_EQ(form->shownValue, 2);
    EXPECT_EQ(TilePixels(Work()->work32), first);
    now += 450;  // 500 ms since the last change: not yet
    form->TimerUpdate->OnTick();
    EXPECT_EQ(form->shownValue, 2);
    now += 1;
    form->TimerUpdate->OnTick();
    EXPECT_EQ(form->shownValue, 12);
    const auto shown = TilePixels(Work()->work32);
    EXPECT_NE(shown, first);
    // Back and forth to the value already shown: nothing renders again.
    form->TrackBarValue->setValue(13);
    form->TrackBarValue->setValue(12);
    now += 1000;
    Work()->work32.PixelSet(0, 0, TBpp32(0x12345678u));  // a marker a new preview would wipe
    form->TimerUpdate->OnTick();
    EXPECT_EQ(Work()->work32.PixelGet(0, 0).Word(), 0x12345678u);
    return false;
  });
  FilterGaussExecute();
  form->TimerUpdate->tick = NTick;
}

TEST_F(BlurDialogTest, GaussOnAnEightBitLayerAndNothingElse) {
  TFormFilterGauss* form = FormFilterGauss();
  Make8();
  const auto expected = Direct8([](CFilterInfo* i, CImageTile8* img) { GaussBlur(i, *img, 0.6); });
  Answer([](QDialog*) { return true; });
  FilterGaussExecute();
  EXPECT_EQ(TilePixels(Layer()->img8), expected);
  EXPECT_EQ(LastLabel(), "Filter (Gauss)");
  (void)form;
  // A vector layer: the dialog opens, OK records nothing.
  int index = 0;
  canvas->Doc()->AddLayerVector(&index, false);
  canvas->Doc()->SetActive(index);
  const int steps = Steps();
  FilterGaussExecute();
  EXPECT_EQ(Steps(), steps);
}

TEST_F(BlurDialogTest, MotionDirectionPressesAndOk) {
  TFormFilterMotion* form = FormFilterMotion();
  const int steps = Steps();
  Answer([&](QDialog*) {
    EXPECT_DOUBLE_EQ(form->angle, 0.0);
    EXPECT_EQ(form->TrackBarStrength->value(), 4);
    // 10 px below the 64 x 64 box's centre, then 10 px right of it.
    form->PaintBoxDirMouse(32, 42, 0);
    EXPECT_DOUBLE_EQ(form->angle, std::numbers::pi / 2);
    form->PaintBoxDirMouse(42, 32, 1);
    EXPECT_DOUBLE_EQ(form->angle, 0.0);
    form->PaintBoxDirMouse(32, 42, 0);
    form->PaintBoxDirMouse(32, 42, 2);
    form->TrackBarStrength->setValue(9);
    return true;
  });
  const auto expected =
      Direct32([](CFilterInfo* i, CImageTile32* img) { MotionBlur(i, *img, 9.0, std::numbers::pi / 2); });
  FilterMotionExecute();
  EXPECT_EQ(Steps(), steps + 1);
  EXPECT_EQ(LastLabel(), "Filter (MotionBlur)");
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
  // Reopened: no angle and strength 4 again; the preview box's tick is kept.
  form->CheckBoxPreview->setChecked(true);
  Answer([&](QDialog*) {
    EXPECT_DOUBLE_EQ(form->angle, 0.0);
    EXPECT_EQ(form->TrackBarStrength->value(), 4);
    EXPECT_TRUE(form->CheckBoxPreview->isChecked());
    return false;
  });
  FilterMotionExecute();
  form->CheckBoxPreview->setChecked(false);
}

TEST_F(BlurDialogTest, MotionPreviewPointIsTheFirstTileOrTheLayerOrigin) {
  TFormFilterMotion* form = FormFilterMotion();
  Answer([&](QDialog*) {
    // The painted layer's first tile is (0, 0): its centre (64, 64) in the box's middle.
    EXPECT_EQ(form->pan.scrollX, 75 - 64);
    EXPECT_EQ(form->pan.scrollY, 75 - 64);
    return false;
  });
  FilterMotionExecute();
  Layer()->img32.Clear();
  Answer([&](QDialog*) {
    EXPECT_EQ(form->pan.scrollX, 75);
    EXPECT_EQ(form->pan.scrollY, 75);
    return false;
  });
  FilterMotionExecute();
}

TEST_F(BlurDialogTest, RadialThumbnailCentreAndOk) {
  TFormFilterRadial* form = FormFilterRadial();
  Answer([&](QDialog*) {
    // 200 x 100: the thumbnail is 150 wide and centred vertically.
    EXPECT_EQ(form->place.width, 150);
    EXPECT_EQ(form->place.height, 75);
    EXPECT_EQ(form->place.x, 0);
    EXPECT_EQ(form->place.y, 38);
    EXPECT_EQ(form->centerX, 100);
    EXPECT_EQ(form->centerY, 50);
    form->PaintBoxMouse(form->place.x, form->place.y, 0);
    EXPECT_EQ(form->centerX, 0);
    EXPECT_EQ(form->centerY, 0);
    form->PaintBoxMouse(75, 75, 1);
    form->TrackBarStrength->setValue(40);
    return true;
  });
  FilterRadialExecute();
  EXPECT_EQ(LastLabel(), "Filter (RadialBlur)");
  const int cx = form->centerX;
  const int cy = form->centerY;
  // The same blur on the layer before it, from the undo record.
  canvas->child->UndoRedo(0);
  const auto expected = Direct32([&](CFilterInfo* i, CImageTile32* img) { RadialBlur(i, *img, 40.0, cx, cy, 0); });
  canvas->child->UndoRedo(1);
  EXPECT_EQ(TilePixels(Layer()->img32), expected);
  // Reopened: the strength is kept, the centre recomputed.
  Answer([&](QDialog*) {
    EXPECT_EQ(form->TrackBarStrength->value(), 40);
    EXPECT_EQ(form->centerX, 100);
    return false;
  });
  FilterRadialExecute();
}

}  // namespace
}  // namespace sarn::test
