// The object style dialogs offscreen: what GetStyle shows and SetStyle writes, and
// the controls that follow each other.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>

#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/palettes/up_down.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Each test builds its own dialog on the palette window and loads this one object, whose name the
// dialogs show.
class ObjectStyleDialogsTest : public CPaletteWindowTest {
 protected:
  CMangaVector object;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    object.prop.name = u"Shape";
  }
};

TEST_F(ObjectStyleDialogsTest, PropertyDialogShowsTheRoundingRateRoundedHalfAwayFromZero) {
  TFormObjectProperty form(&host, mainWindow.get());
  object.prop.type = kVectorRect;
  object.prop.round = true;
  // GetStyle shows the rate as a whole percentage in both the combo and the up-down: 0.333 gives
  // 33.3, shown 33; 0.125 gives 12.5, shown 13, so a half rounds up; 1.0 gives 100.
  for (const auto& [rate, text] : {std::pair{0.333, "33"}, std::pair{0.125, "13"}, std::pair{1.0, "100"}}) {
    object.prop.roundRate = rate;
    form.GetStyle(&object);
    EXPECT_EQ(form.ComboBoxFillRound->currentText(), QLatin1String(text)) << rate;
    EXPECT_EQ(form.UpDownFillRound->Position(), QString::fromLatin1(text).toInt());
  }
  // SetStyle writes from the controls, which still hold the last rate loaded, 100, so out gets
  // rounding on and a rate of 1.0.
  TMangaVectorProp out;
  out.type = kVectorRect;
  form.SetStyle(out);
  EXPECT_TRUE(out.round);
  EXPECT_DOUBLE_EQ(out.roundRate, 1.0);
}

TEST_F(ObjectStyleDialogsTest, RectangleAntiAliasingWaitsForRounding) {
  TFormObjectProperty form(&host, mainWindow.get());
  object.prop.type = kVectorRect;
  object.prop.round = false;
  object.prop.aa = true;
  // A rectangle without rounding gets the box disabled, but its checked state is still loaded from
  // aa.
  form.GetStyle(&object);
  EXPECT_FALSE(form.CheckBoxAA->isEnabled());
  EXPECT_TRUE(form.CheckBoxAA->isChecked());
  EXPECT_TRUE(form.CheckBoxRound->isEnabled());
  // Each click on the rounding box enables or disables the anti-aliasing box at once.
  form.CheckBoxRound->click();
  EXPECT_TRUE(form.CheckBoxAA->isEnabled());
  form.CheckBoxRound->click();
  EXPECT_FALSE(form.CheckBoxAA->isEnabled());

  // Rounded already: enabled from the start. An ellipse is never roundable.
  object.prop.round = true;
  form.GetStyle(&object);
  EXPECT_TRUE(form.CheckBoxAA->isEnabled());
  object.prop.type = kVectorEllipse;
  form.GetStyle(&object);
  EXPECT_TRUE(form.CheckBoxAA->isEnabled());
  EXPECT_FALSE(form.CheckBoxRound->isEnabled());
  EXPECT_FALSE(form.CheckBoxRound->isChecked());
  // A polygon keeps its anti-aliasing box when the rounding is taken off.
  object.prop.type = kVectorPolygon;
  form.GetStyle(&object);
  form.CheckBoxRound->click();
  EXPECT_TRUE(form.CheckBoxAA->isEnabled());
}

TEST_F(ObjectStyleDialogsTest, LineWidthShowsInTheChosenUnitAndArrowsCountPixelsOnly) {
  TFormObjectProperty form(&host, mainWindow.get());
  object.prop.type = kVectorFrame;
  object.prop.lineWidth = 100;
  // A frame has a line width, so the edit is enabled and shows the 100 pixels as loaded.
  form.GetStyle(&object);
  EXPECT_TRUE(form.EditLineWidth->isEnabled());
  EXPECT_EQ(form.EditLineWidth->text(), QStringLiteral("100"));
  // In centimetres the same width reads 0.42, with two decimals, and the arrows are disabled;
  // StepLineWidth then leaves the text as it is.
  form.ComboBoxWidth->setCurrentIndex(kUnitCm);
  form.SelectWidthUnit();
  EXPECT_EQ(form.EditLineWidth->text(), QStringLiteral("0.42"));
  EXPECT_FALSE(form.UpDownLineWidth->isEnabled());
  form.StepLineWidth(true);
  EXPECT_EQ(form.EditLineWidth->text(), QStringLiteral("0.42"));
  form.ComboBoxWidth->setCurrentIndex(kUnitPixel);
  form.SelectWidthUnit();
  EXPECT_TRUE(form.UpDownLineWidth->isEnabled());
  // Back in pixels, a step down from 1 stays at 1 and a step up gives 2.
  form.EditLineWidth->setText(QStringLiteral("1"));
  form.StepLineWidth(false);
  EXPECT_EQ(form.EditLineWidth->text(), QStringLiteral("1"));
  form.StepLineWidth(true);
  EXPECT_EQ(form.EditLineWidth->text(), QStringLiteral("2"));

  // A rectangle has no line width: the record's width stays.
  TMangaVectorProp rect;
  rect.type = kVectorRect;
  rect.lineWidth = 7;
  // A rectangle's record keeps its 7.
  form.SetStyle(rect);
  EXPECT_EQ(rect.lineWidth, 7);
  TMangaVectorProp frame;
  frame.type = kVectorFrame;
  // A frame has its width written from the dialog, 100 here.
  form.SetStyle(frame);
  EXPECT_EQ(frame.lineWidth, 100);
}

TEST_F(ObjectStyleDialogsTest, PropertyDialogCarriesOpacityColourAndName) {
  TFormObjectProperty form(&host, mainWindow.get());
  object.prop.type = kVectorEllipse;
  object.prop.alpha = 128;
  object.prop.color = TBpp32(0xFF102030u);
  object.prop.aa = false;
  form.GetStyle(&object);
  EXPECT_EQ(form.EditName->text(), QStringLiteral("Shape"));
  // Opacity shows as a percentage of 255 with the fraction dropped: 128 gives 50.2 and reads 50%.
  EXPECT_EQ(form.LabelAlpha->text(), QStringLiteral("50%"));
  // SetValue takes a fractional value, and SetStyle writes 200 from 200.7.
  form.Alpha.SetValue(200.7);
  form.CheckBoxAA->setChecked(true);
  TMangaVectorProp out;
  out.type = kVectorEllipse;
  form.SetStyle(out);
  EXPECT_EQ(out.alpha, 200);
  EXPECT_TRUE(out.aa);
  EXPECT_EQ(out.color.Word(), 0xFF102030u);
}

TEST_F(ObjectStyleDialogsTest, ImageDialogZoomIsAPercentageWrittenToBothAxes) {
  TFormObjectImg form(&host, mainWindow.get());
  object.prop.type = kVectorImage;
  object.prop.zoomx = 1.5;
  object.prop.zoomy = 0.5;
  object.prop.dpi = 300;
  object.prop.repeatx = 2;
  object.prop.repeaty = 4;
  object.prop.alpha = 127;
  form.GetStyle(&object);
  // Zoom shows as a percentage of zoomx, so 1.5 reads 150; zoomy is not shown, and SetStyle writes
  // the one percentage to both axes, so zoomy becomes 1.5.
  EXPECT_EQ(form.EditZoom->text(), QStringLiteral("150"));
  EXPECT_EQ(form.ComboBoxDpi->currentText(), QStringLiteral("300"));
  EXPECT_EQ(form.EditRepeatY->text(), QStringLiteral("4"));
  // 127 of 255 is 49.8, shown as 49%.
  EXPECT_EQ(form.LabelAlpha->text(), QStringLiteral("49%"));
  TMangaVectorProp out;
  form.SetStyle(out);
  EXPECT_DOUBLE_EQ(out.zoomx, 1.5);
  EXPECT_DOUBLE_EQ(out.zoomy, 1.5);
  EXPECT_EQ(out.dpi, 300);
  EXPECT_EQ(out.repeatx, 2);
  EXPECT_EQ(out.repeaty, 4);
  EXPECT_EQ(out.alpha, 127);
}

TEST_F(ObjectStyleDialogsTest, ImageDialogKeepsTheResolutionForTextsThatAreNoResolution) {
  TFormObjectImg form(&host, mainWindow.get());
  // Non-numeric, zero, negative and empty resolution texts all leave dpi at 72, while repeat x is
  // still written.
  for (const char* text : {"abc", "0", "-150", ""}) {
    TMangaVectorProp out;
    out.dpi = 72;
    form.ComboBoxDpi->setEditText(QString::fromLatin1(text));
    form.EditRepeatX->setText(QStringLiteral("3"));
    form.SetStyle(out);
    EXPECT_EQ(out.dpi, 72) << text;
    EXPECT_EQ(out.repeatx, 3) << text;  // the other fields are written
  }
}

TEST_F(ObjectStyleDialogsTest, ComicDialogShowsMillimetresAndKeepsFieldsAfterABadOuterWidth) {
  TFormObjectComic form(mainWindow.get());
  object.prop.type = kVectorComic;
  object.prop.comic = TComicTemplate{18.0, 27.0, 22.0, 31.0, 0.3, true, -0.25};
  // A preset is chosen first to show that GetStyle clears the choice to -1 when it loads an
  // object's own sizes.
  form.ComboBoxTemplate->setCurrentIndex(1);
  form.GetStyle(&object);
  EXPECT_EQ(form.ComboBoxTemplate->currentIndex(), -1);
  // Sizes show with two decimals; cut and open show ten times over as whole numbers: 0.3 reads 3,
  // and -0.25 gives -2.5, shown as -3, away from zero.
  EXPECT_EQ(form.EditInnerWidth->text(), QStringLiteral("18.00"));
  EXPECT_EQ(form.EditCut->text(), QStringLiteral("3"));
  EXPECT_EQ(form.EditOpen->text(), QStringLiteral("-3"));
  EXPECT_TRUE(form.EditOpen->isEnabled());

  form.EditInnerWidth->setText(QStringLiteral("16"));
  // The outer width cannot be read, so SetStyle writes only the inner width of 16 and leaves outer
  // height, cut and the open state as they were, though the controls changed.
  form.EditOuterWidth->setText(QStringLiteral("wide"));
  form.EditOuterHeight->setText(QStringLiteral("40"));
  form.UpDownCut->SetPosition(5);
  form.CheckBoxOpen->setChecked(false);
  // out starts as a copy, so every field SetStyle does not write shows its old value.
  TMangaVectorProp out = object.prop;
  form.SetStyle(out);
  EXPECT_EQ(out.comic, (TComicTemplate{16.0, 27.0, 22.0, 31.0, 0.3, true, -0.25}));
}

TEST_F(ObjectStyleDialogsTest, ComicPresetFillsTheControlsAndTypingDeselectsIt) {
  TFormObjectComic form(mainWindow.get());
  // The combo holds four presets.
  EXPECT_EQ(form.ComboBoxTemplate->count(), 4);
  // Preset 3 fills the name from the combo's item text and every size, with open ticked at 0.
  form.SelectPreset(3);
  EXPECT_EQ(form.EditName->text(), form.ComboBoxTemplate->itemText(3));
  EXPECT_EQ(form.EditOuterWidth->text(), QStringLiteral("18.2"));
  EXPECT_TRUE(form.CheckBoxOpen->isChecked());
  EXPECT_TRUE(form.EditOpen->isEnabled());
  EXPECT_EQ(form.EditOpen->text(), QStringLiteral("0"));
  TMangaVectorProp out;
  form.SetStyle(out);
  EXPECT_EQ(out.comic, (TComicTemplate{15.0, 22.0, 18.2, 25.7, 0.3, true, 0.0}));
  // Unticking open disables both its edit and its millimetre label.
  form.CheckBoxOpen->click();
  EXPECT_FALSE(form.EditOpen->isEnabled());
  EXPECT_FALSE(form.LabelOpenMm->isEnabled());
  // Emitting textEdited, as typing does, deselects the preset; Qt's setText alone does not emit
  // it.
  emit form.EditInnerHeight->textEdited(QStringLiteral("2"));
  EXPECT_EQ(form.ComboBoxTemplate->currentIndex(), -1);
}

}  // namespace
}  // namespace sarn::test
