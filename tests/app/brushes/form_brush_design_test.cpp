/*
 * Exercises the brush design dialog in English. A brush is loaded with GetBrushInfo, edited
 * through the type list, size box, pressure curve and name field, then written back with
 * SetBrushInfo. Edits land in the dialog's work copy, which SetBrushInfo copies into the target
 * brush, so GetBrushInfo must come first. SetUp saves the locale and forces English, and TearDown
 * restores it.
 */
#include "app/brushes/form_brush_design.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

class BrushDesignTest : public CPaletteWindowTest {
 protected:
  int savedLocale = 0;
  std::unique_ptr<TFormBrushDesign> d;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
    SetSLocale(kLocaleEnglish);
    d = std::make_unique<TFormBrushDesign>();
  }
  void TearDown() override {
    d.reset();
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
  QString SizeText() const { return d->ComboBoxWidth->currentText(); }
  void SetSize(const char* text) { d->ComboBoxWidth->setEditText(QString::fromLatin1(text)); }
};

TEST_F(BrushDesignTest, APenOffersTheRoundStylesAndAirbrushTakesItsDefaults) {
  CBrushInfo pen;
  pen.name = u"Pen";
  pen.alpha = 0.6;
  pen.control = 2.0;
  d->GetBrushInfo(&pen);
  // A pen is offered seven types and a bitmap brush only five, so the list depends on the kind of
  // brush loaded.
  EXPECT_EQ(d->ComboBoxType->count(), 7);
  EXPECT_EQ(d->ComboBoxType->itemText(3), QStringLiteral("Airbrush"));
  EXPECT_TRUE(d->CheckBoxIrinuki->isEnabled());
  d->ComboBoxType->setCurrentIndex(3);
  d->TypeSelected();
  EXPECT_EQ(d->work.type, kBrushAir);
  EXPECT_TRUE(d->CheckBoxPressTrans->isChecked());
  // Picking Airbrush loads its defaults: size 50, pressure transparency on and minimum 70. The
  // loaded alpha and control are kept, as the next lines check.
  EXPECT_EQ(SizeText(), QStringLiteral("50"));
  EXPECT_EQ(d->minBar.Pos(0), 70);
  EXPECT_EQ(d->work.alpha, 0.6);
  EXPECT_EQ(d->work.control, 2.0);
  EXPECT_TRUE(d->CheckBoxIrinuki->isEnabled());

  CBrushInfo out;
  out.SetType(d->SelectedType());
  d->SetBrushInfo(&out);
  EXPECT_EQ(out.type, kBrushAir);
  EXPECT_EQ(out.width, 50);
  EXPECT_EQ(out.savedWidth, 50);
  // The minimum bar's 70 is written back as the ratio 0.7.
  EXPECT_DOUBLE_EQ(out.minR, 0.7);
  EXPECT_DOUBLE_EQ(out.alpha, 0.6);
  EXPECT_EQ(out.name, u"Pen");

  CBrushInfo bitmap;
  bitmap.SetBitmap();
  d->GetBrushInfo(&bitmap);
  EXPECT_EQ(d->ComboBoxType->count(), 5);
  EXPECT_EQ(d->ComboBoxType->itemText(2), QStringLiteral("Scatter"));
}

TEST_F(BrushDesignTest, SizeArrowsAndTypedSizes) {
  CBrushInfo pen;
  pen.SetStatus(12.5, true, false, 0);
  d->GetBrushInfo(&pen);
  EXPECT_EQ(SizeText(), QStringLiteral("12.5"));
  struct TCase {
    const char* from;
    bool up;
    const char* to;
  } cases[] = {{"9.5", true, "10"},    {"31", true, "32"},  {"100", true, "105"},
               {"2000", true, "2000"}, {"1.5", false, "1"}, {"1", false, "1"}};
  for (const TCase& c : cases) {
    SetSize(c.from);
    d->StepSize(c.up);
    EXPECT_EQ(SizeText(), QString::fromLatin1(c.to)) << c.from;
  }
  SetSize("5000");
  // A typed 5000 is clamped to 2000 in the work copy while the box still shows what was typed.
  // Text that is not a number leaves the work copy unchanged.
  EXPECT_EQ(d->work.width, 2000);
  EXPECT_EQ(SizeText(), QStringLiteral("5000"));
  SetSize("abc");
  EXPECT_EQ(d->work.width, 2000);
  CBrushInfo out;
  out.SetStatus(33, true, false, 0);
  d->SetBrushInfo(&out);
  EXPECT_EQ(out.width, 33);  // not a number: the widths stay
}

TEST_F(BrushDesignTest, PressureCurve) {
  CBrushInfo pen;
  d->GetBrushInfo(&pen);
  // Horizontal position sets the gamma: x = 0 gives the lowest, 0.01; x = 40 gives 1.0; and x = 79
  // gives 3.925.
  for (auto [x, gamma] : {std::pair{0, 0.01}, {40, 1.0}, {79, 3.925}}) {
    d->CurveDown(x, 10, 1);
    EXPECT_DOUBLE_EQ(d->work.control, gamma) << x;
    d->CurveUp();
  }
  // A press with button 2 resets gamma to 1.0, whatever its position.
  d->CurveDown(10, 10, 2);
  EXPECT_DOUBLE_EQ(d->work.control, 1.0);
  d->CurveDown(90, 10, 1);  // outside the box
  EXPECT_FALSE(d->curveDrag);
}

TEST_F(BrushDesignTest, ShowingDrawsTheSampleAndANameIsNeededForOk) {
  CBrushInfo pen;
  pen.SetStatus(300, true, false, 0);
  d->GetBrushInfo(&pen);
  d->show();
  // The stroke is drawn at most 100 wide over white, framed.
  EXPECT_NE(d->previewImage.PixelGet(216, 80).Word(), d->previewImage.PixelGet(3, 3).Word());
  d->EditName->clear();
  // clear does not emit textEdited, so the signal is sent by hand to run the dialog's check, which
  // disables OK for an empty name.
  emit d->EditName->textEdited(QString());
  EXPECT_FALSE(d->BitBtnOk->isEnabled());
  d->hide();
}

}  // namespace
}  // namespace sarn::test
