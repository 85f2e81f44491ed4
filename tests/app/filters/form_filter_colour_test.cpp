// The five colour dialogs through their real road on a small document: Cancel after
// previews changes nothing, OK pushes one record that equals the algorithm called
// directly, and each opening resets or keeps what it should.

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QSlider>

#include <functional>
#include <string>

#include "app/filters/colour_filter_values.h"
#include "app/filters/form_filter_argb.h"
#include "app/filters/form_filter_balance.h"
#include "app/filters/form_filter_channel.h"
#include "app/filters/form_filter_hsv.h"
#include "app/filters/form_filter_poster.h"
#include "app/palettes/up_down.h"
#include "engine/ops/filter_colour.h"
#include "tests/app/filters/filter_env.h"

namespace sarn::test {
namespace {

using FilterColourTest = CFilterCanvasTest;

// Every pixel of the active layer's image of its kind.
std::vector<uint32_t> PixelsOf(const CMangaLayer* layer) {
  // Reads the fixed 200 × 100 area of the test canvas, taking Word() from a 32-bit layer and v
  // from any other kind.
  std::vector<uint32_t> out;
  for (int y = 0; y < 100; ++y)
    for (int x = 0; x < 200; ++x)
      out.push_back(layer->type == kLayer32bpp ? layer->img32.PixelGet(x, y).Word() : layer->img8.PixelGet(x, y).v);
  return out;
}

// One dialog: how to open it, how a user changes it, and the same change as the
// algorithm called directly.
struct TDialogCase {
  // The name labels SCOPED_TRACE; change is called inside runDialog while the dialog is shown;
  // direct must give the same pixels as OK did.
  const char* name;
  std::function<void()> execute;
  std::function<void()> change;
  std::string label;
  std::function<TFilterRun()> direct;
};

std::vector<TDialogCase> Cases() {
  return {
      {"ARGB", FilterARGBExecute,
       [] {
         TFormFilterARGB* f = FormFilterARGB();
         f->ComboBoxR->setCurrentIndex(5);
         // In Qt, setCurrentIndex does not emit activated, which fires only on user choices, so
         // the test emits it by hand to reach the dialog's handler.
         emit f->ComboBoxR->activated(5);
         f->ComboBoxA->setCurrentIndex(9);
         emit f->ComboBoxA->activated(9);
       },
       "Filter (ARGB)", [] { return FilterARGBRun(9, 5, 2, 3); }},
      {"Balance", FilterBalanceExecute,
       [] {
         TFormFilterBalance* f = FormFilterBalance();
         // 150 px into the cyan-red slider: -255 + 150 * 510 / 201 = 125.6.
         f->FormMouseDown(64 + 150, 20);
         // The full press, move and release path drives the slider the way a drag does.
         f->FormMouseMove(64 + 150, 20);
         f->FormMouseUp(64 + 150, 20);
         f->ComboBoxType->setCurrentIndex(1);
         emit f->ComboBoxType->activated(1);
       },
       "Filter (Balance)",
       [] {
         TColorBalance b;
         // 125.6 truncates to 125, and a positive cyan-red value lands on red; mode 1 comes from
         // the type combo's index 1.
         b.red = 125;
         b.mode = 1;
         return FilterBalanceRun(b);
       }},
      {"Channel", FilterChannelExecute,
       [] {
         FormFilterChannel()->TrackBarR->setValue(250);
         FormFilterChannel()->TrackBarB->setValue(40);
       },
       "Filter (Channel)", [] { return FilterChannelRun(250, 100, 40); }},
      {"HSV", FilterHSVExecute,
       [] {
         FormFilterHSV()->TrackBarH->setValue(90);
         FormFilterHSV()->TrackBarS->setValue(150);
         FormFilterHSV()->TrackBarV->setValue(80);
       },
       "Filter (HSV)", [] { return FilterHSVRun(90, 150, 80); }},
      {"Poster", FilterPosterExecute,
       [] {
         TFormFilterPoster* f = FormFilterPoster();
         f->EditStep->setText(QStringLiteral("4"));
         // QLineEdit::setText does not emit textEdited, so the signal is sent by hand to reach the
         // dialog's handler.
         emit f->EditStep->textEdited(QStringLiteral("4"));
       },
       "Filter (Poster)", [] { return FilterPosterRun(4); }},
  };
}

TEST_F(FilterColourTest, CancelAfterPreviewsChangesNothing) {
  for (const TDialogCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    const auto before = PixelsOf(Layer());
    bool changedWork = false;
    FilterHost().runDialog = [&](QDialog* d) {
      d->show();  // the first preview of the dialogs that draw one on showing
      c.change();
      // A difference between the work copy and the layer at (40, 30) proves that a preview really
      // ran before Cancel.
      changedWork = Work()->work32.PixelGet(40, 30).Word() != Layer()->img32.PixelGet(40, 30).Word();
      d->hide();
      return false;
    };
    c.execute();
    EXPECT_TRUE(changedWork);
    EXPECT_EQ(PixelsOf(Layer()), before);
    EXPECT_FALSE(Child()->undo.CanUndo());
    EXPECT_FALSE(Work()->previewActive);
    // Cancel sends no refresh, just as it leaves the layer and undo list alone.
    EXPECT_TRUE(flags.empty());
  }
}

TEST_F(FilterColourTest, OkPushesOneRecordEqualToTheAlgorithm) {
  for (const TDialogCase& c : Cases()) {
    SCOPED_TRACE(c.name);
    flags.clear();
    // A fresh document each time: exactly one record after OK.
    canvas = std::make_unique<CCanvas>(&host.system, 200, 100);
    Paint(Layer());
    const auto original = PixelsOf(Layer());
    FilterHost().runDialog = [&](QDialog* d) {
      d->show();
      c.change();
      d->hide();
      return true;
    };
    c.execute();
    EXPECT_EQ(Child()->undo.steps, 1);
    EXPECT_EQ(Child()->undo.NextUndo()->label, c.label);
    // OK sends the refresh once, and only once.
    EXPECT_EQ(flags, std::vector<int>{0x21});
    const auto applied = PixelsOf(Layer());
    EXPECT_NE(applied, original);
    // Back to the start, then the algorithm itself over the whole layer.
    Child()->UndoRedo(0);
    CFilterInfo info;
    info.rect = NRECT(0, 0, 200, 100);
    c.direct().run32(&info, &Layer()->img32);
    EXPECT_EQ(PixelsOf(Layer()), applied);
  }
}

TEST_F(FilterColourTest, EachOpeningResetsOrKeepsWhatItShould) {
  // First openings: change everything, then Cancel.
  FilterHost().runDialog = [](QDialog*) {
    FormFilterARGB()->ComboBoxG->setCurrentIndex(7);
    FormFilterBalance()->CheckBox->setChecked(true);
    FormFilterBalance()->barYellowBlue.SetPosForce(0, 80);
    FormFilterBalance()->ComboBoxType->setCurrentIndex(2);
    FormFilterChannel()->TrackBarG->setValue(10);
    FormFilterHSV()->TrackBarH->setValue(200);
    FormFilterHSV()->TrackBarS->setValue(20);
    FormFilterPoster()->UpDownStep->SetPosition(7);
    return false;
  };
  // Each dialog opens with the changing runDialog above and is cancelled.
  for (auto execute : {FilterARGBExecute, FilterBalanceExecute, FilterChannelExecute, FilterHSVExecute,
                       FilterPosterExecute})
    execute();
  // The second openings, as the user finds them.
  FilterHost().runDialog = [](QDialog*) { return false; };
  FilterARGBExecute();
  // G is back at its starting index 2, and Reset is disabled because the combos show the identity
  // again.
  EXPECT_EQ(FormFilterARGB()->ComboBoxG->currentIndex(), 2);
  EXPECT_FALSE(FormFilterARGB()->ButtonReset->isEnabled());
  FilterBalanceExecute();
  // The balance dialog keeps its multi-channel tick but resets its bars, type and text fields.
  EXPECT_TRUE(FormFilterBalance()->CheckBox->isChecked());  // kept
  EXPECT_EQ(FormFilterBalance()->barYellowBlue.Pos(0), 0.0);
  EXPECT_EQ(FormFilterBalance()->ComboBoxType->currentIndex(), 0);
  EXPECT_EQ(FormFilterBalance()->Edit3->text(), QStringLiteral("0"));
  FilterChannelExecute();
  EXPECT_EQ(FormFilterChannel()->TrackBarG->value(), 100);
  FilterHSVExecute();
  EXPECT_EQ(FormFilterHSV()->TrackBarH->value(), 0);
  EXPECT_EQ(FormFilterHSV()->TrackBarS->value(), 100);
  FilterPosterExecute();
  EXPECT_EQ(FormFilterPoster()->Steps(), 7);  // kept
  // Undoes the kept tick, since the form holds it between openings.
  FormFilterBalance()->CheckBox->setChecked(false);
}

TEST_F(FilterColourTest, ArgbResetIsEnabledExactlyOffTheIdentity) {
  TFormFilterARGB* f = FormFilterARGB();
  // Starts from the identity, where Reset is disabled.
  f->InitParam();
  EXPECT_FALSE(f->ButtonReset->isEnabled());
  auto choose = [](QComboBox* list, int index) {
    list->setCurrentIndex(index);
    emit list->activated(index);
  };
  choose(f->ComboBoxR, 5);
  EXPECT_TRUE(f->ButtonReset->isEnabled());
  // Choosing index 1 for R restores the identity, so Reset turns off again.
  choose(f->ComboBoxR, 1);
  EXPECT_FALSE(f->ButtonReset->isEnabled());
  choose(f->ComboBoxB, 10);
  // Reset puts the identity back and previews the unchanged layer.
  Work()->WorkUpdate();
  // A marker pixel in the work copy; the preview that Reset triggers replaces it with the layer's
  // pixel.
  Work()->work32.PixelSet(10, 10, TBpp32(0xFF123456u));
  f->ButtonReset->click();
  EXPECT_EQ(f->ComboBoxB->currentIndex(), 3);
  EXPECT_FALSE(f->ButtonReset->isEnabled());
  EXPECT_EQ(Work()->work32.PixelGet(10, 10).Word(), Layer()->img32.PixelGet(10, 10).Word());
  Work()->WorkClear();
  // With G, B and R at 2, 3 and 1, only A at 0 of the twelve indexes is the identity.
  for (int a = 0; a < 12; ++a) EXPECT_EQ(ArgbIsIdentity(a, 1, 2, 3), a == 0) << a;
}

TEST_F(FilterColourTest, BalanceValuesTruncateAndOneAxisAtATime) {
  TFormFilterBalance* f = FormFilterBalance();
  f->InitParam();
  f->CheckBox->setChecked(false);
  f->barCyanRed.SetPosForce(0, -0.7);
  f->UpdateControl();
  // −0.7 truncates toward zero, so the edit shows "0" and GetBalance gives all six channels 0.
  EXPECT_EQ(f->Edit1->text(), QStringLiteral("0"));
  const TColorBalance none = f->GetBalance();
  EXPECT_EQ(none.cyan + none.red + none.magenta + none.green + none.yellow + none.blue, 0);
  // Cyan-red to -100, then a drag of magenta-green: cyan-red goes back to 0 at once.
  f->barCyanRed.SetPosForce(0, -100);
  // Row 48 is the magenta-green bar; the press alone leaves cyan-red at −100, and the first move
  // resets it.
  f->FormMouseDown(64 + 150, 48);
  EXPECT_EQ(f->barCyanRed.Pos(0), -100.0);
  f->FormMouseMove(64 + 160, 48);
  EXPECT_EQ(f->barCyanRed.Pos(0), 0.0);
  f->FormMouseUp(64 + 160, 48);
  // With multi-channel operation both stay.
  f->CheckBox->setChecked(true);
  f->barCyanRed.SetPosForce(0, -100.9);
  // −100.9 truncates to cyan 100; by the formula in the Balance case, x = 20 gives about −204,
  // which lands on magenta.
  f->FormMouseDown(64 + 20, 48);
  f->FormMouseMove(64 + 20, 48);
  f->FormMouseUp(64 + 20, 48);
  const TColorBalance both = f->GetBalance();
  EXPECT_EQ(both.cyan, 100);
  EXPECT_EQ(both.red, 0);
  EXPECT_GT(both.magenta, 0);
  f->CheckBox->setChecked(false);
  f->InitParam();
}

TEST_F(FilterColourTest, BalanceMapsEachSignToItsColour) {
  const struct {
    double cr, mg, yb;
    int cyan, red, magenta, green, yellow, blue;
  } cases[] = {
      {125.9, 0, 0, 0, 125, 0, 0, 0, 0},     {-30.2, 0, 0, 30, 0, 0, 0, 0, 0},
      {0, 255, -255, 0, 0, 0, 255, 255, 0},  {0, -1, 1, 0, 0, 1, 0, 0, 1},
      {-0.7, 0.99, -0.01, 0, 0, 0, 0, 0, 0}, {400, -400, 0, 0, 255, 255, 0, 0, 0},
  };
  for (const auto& c : cases) {
    // The last argument passes through unchanged as the mode.
    const TColorBalance b = BalanceOf(c.cr, c.mg, c.yb, 2);
    EXPECT_EQ(b.cyan, c.cyan);
    EXPECT_EQ(b.red, c.red);
    EXPECT_EQ(b.magenta, c.magenta);
    EXPECT_EQ(b.green, c.green);
    EXPECT_EQ(b.yellow, c.yellow);
    EXPECT_EQ(b.blue, c.blue);
    EXPECT_EQ(b.mode, 2);
  }
  // The text truncates the same way: −12.9 shows "−12", and −0.7 shows "0" with no sign.
  EXPECT_EQ(BalanceText(-0.7), u"0");
  EXPECT_EQ(BalanceText(-12.9), u"-12");
}

TEST_F(FilterColourTest, APressAndReleaseOutsideTheSlidersStillPreviews) {
  TFormFilterBalance* f = FormFilterBalance();
  f->InitParam();
  Work()->WorkUpdate();
  Work()->work32.PixelSet(10, 10, TBpp32(0xFF123456u));
  // x 5 lies left of the bars, which start at 64; the release still triggers a preview that
  // rebuilds the work copy.
  f->FormMouseDown(5, 150);
  f->FormMouseUp(5, 150);
  // The preview rebuilt the work copy from the layer.
  EXPECT_EQ(Work()->work32.PixelGet(10, 10).Word(), Layer()->img32.PixelGet(10, 10).Word());
  Work()->WorkClear();
}

TEST_F(FilterColourTest, PosterKeepsItsCountAgainstTypedNumbersOutOfRange) {
  TFormFilterPoster* f = FormFilterPoster();
  f->UpDownStep->SetPosition(5);
  // Typed text outside the range, or that is no number, leaves the count at 5; only code setting
  // the position is held to the range.
  f->EditStep->setText(QStringLiteral("300"));
  EXPECT_EQ(f->Steps(), 5);
  f->EditStep->setText(QStringLiteral("abc"));
  EXPECT_EQ(f->Steps(), 5);
  f->EditStep->setText(QStringLiteral("1"));
  EXPECT_EQ(f->Steps(), 5);
  f->UpDownStep->SetPosition(1000);  // set by code: held to the range
  EXPECT_EQ(f->Steps(), 256);
  // The text reads 300 again at OK, but the count in force is 256, and a record is still pushed.
  f->EditStep->setText(QStringLiteral("300"));
  FilterHost().runDialog = [](QDialog*) { return true; };
  FilterPosterExecute();
  // OK posterized with the count in force, 256 levels: the layer is unchanged then.
  ASSERT_TRUE(Child()->undo.CanUndo());
  EXPECT_EQ(Child()->undo.NextUndo()->label, "Filter (Poster)");
  // Puts back the count of 2 that the form keeps between openings.
  f->UpDownStep->SetPosition(2);
}

TEST_F(FilterColourTest, PosterPreviewsOnlyWhileTicked) {
  TFormFilterPoster* f = FormFilterPoster();
  f->UpDownStep->SetPosition(2);
  f->CheckBoxPreview->setChecked(true);
  f->UpdateView();
  EXPECT_NE(Work()->work32.PixelGet(40, 30).Word(), Layer()->img32.PixelGet(40, 30).Word());
  // Unticking restores the work copy to the layer at once, and ticking again draws the preview
  // anew.
  f->CheckBoxPreview->setChecked(false);
  EXPECT_EQ(Work()->work32.PixelGet(40, 30).Word(), Layer()->img32.PixelGet(40, 30).Word());
  f->CheckBoxPreview->setChecked(true);
  EXPECT_NE(Work()->work32.PixelGet(40, 30).Word(), Layer()->img32.PixelGet(40, 30).Word());
  Work()->WorkClear();
}

TEST_F(FilterColourTest, LayerKindsTheDialogsDoNotProcessGetNoRecord) {
  Make8();
  const auto before = PixelsOf(Layer());
  FilterHost().runDialog = [](QDialog*) { return true; };
  // These four dialogs leave an 8-bit layer alone and push no record, but each still sends one
  // refresh.
  for (auto execute : {FilterARGBExecute, FilterBalanceExecute, FilterChannelExecute, FilterHSVExecute}) {
    flags.clear();
    execute();
    EXPECT_FALSE(Child()->undo.CanUndo());
    // The refresh runs all the same.
    EXPECT_EQ(flags, std::vector<int>{0x21});
  }
  EXPECT_EQ(PixelsOf(Layer()), before);
  // Posterize does 8-bit layers.
  FormFilterPoster()->UpDownStep->SetPosition(3);
  FilterPosterExecute();
  ASSERT_TRUE(Child()->undo.CanUndo());
  EXPECT_EQ(Child()->undo.NextUndo()->label, "Filter (Poster)");
  const auto applied = PixelsOf(Layer());
  Child()->UndoRedo(0);
  EXPECT_EQ(PixelsOf(Layer()), before);
  CFilterInfo info;
  info.rect = NRECT(0, 0, 200, 100);
  // Posterize's direct run uses run8 on the 8-bit image, and the result must match the
  // undone-then-redone state.
  FilterPosterRun(3).run8(&info, &Layer()->img8);
  EXPECT_EQ(PixelsOf(Layer()), applied);
  FormFilterPoster()->UpDownStep->SetPosition(2);
}

}  // namespace
}  // namespace sarn::test
