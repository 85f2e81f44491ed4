/*
 * Tests the tool options palette in two layers: pure model functions that map a tool to its panel
 * and client height and a fill opacity percentage to an alpha, and the palette window itself,
 * built by the fixture on the canvas host's control record. A palette is driven the way the main
 * window drives it: a tool is set, then EnableDisable, UpdatePanel and UpdateView refresh it.
 * Widget values reach the record either when a control reacts at once or when UpdateTimer copies
 * them all. The config tests save through SaveConfig and build a second palette to read the values
 * back into its widgets and the record.
 */
#include "app/tools/form_control.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

#include <cmath>
#include <fstream>
#include <iterator>
#include <limits>

#include "app/canvas/canvas_host.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/tools/tool_bar_model.h"
#include "app/palettes/up_down.h"
#include "app/canvas/mdi_child.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/input/manga_event_mouse.h"
#include "engine/palettes/current_texture.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn::test {
namespace {

// Each tool index, as ApplyToolSetter takes it, against its panel and client height. Tools 0 to 3
// add 28 more than the others to the 32, which matches the stamp panel sitting at y 60 in the size
// test below. Tools 4 and 9 share the fill panel and 16 and 19 share the select panel; the view
// tools 23 to 25 get a flat 65.
TEST(ToolOptionsModel, EachToolShowsItsPanelAtItsHeight) {
  struct TCase {
    int tool;
    TControlPanel panel;
    int height;
  };
  const TCase cases[] = {
      {0, kPanelBrush, 32 + 28 + 82},  {1, kPanelErase, 32 + 28 + 88}, {2, kPanelDot, 32 + 28 + 37},
      {3, kPanelStamp, 32 + 28 + 117}, {4, kPanelFill, 32 + 129},      {9, kPanelFill, 32 + 129},
      {10, kPanelPath, 32 + 94},       {11, kPanelDiv, 32 + 94},       {12, kPanelBucket, 32 + 110},
      {13, kPanelGrad, 32 + 85},       {14, kPanelText, 32 + 36},      {15, kPanelMove, 32 + 36},
      {16, kPanelSelect, 32 + 81},     {19, kPanelSelect, 32 + 81},    {20, kPanelWand, 32 + 111},
      {21, kPanelSelectPen, 32 + 79},  {22, kPanelSpoit, 32 + 59},     {23, kPanelNone, 65},
      {24, kPanelNone, 65},            {25, kPanelNone, 65},
  };
  for (const TCase& c : cases) {
    CMangaTool tool;
    // An index the setter rejects stops the loop here, so the checks below never run against the
    // previous tool.
    ASSERT_TRUE(ApplyToolSetter(tool, c.tool));
    EXPECT_EQ(ControlPanelOf(tool), c.panel) << c.tool;
    EXPECT_EQ(ControlClientHeight(tool), c.height) << c.tool;
  }
  // Zoom-in, set directly rather than by index, also shows no panel.
  CMangaTool zoom;
  zoom.SetViewZoomIn();
  EXPECT_EQ(ControlPanelOf(zoom), kPanelNone);
}

// The percentage is scaled by 2.55 and rounded half away from zero: 1 % gives 2.55, so 3, and 50 %
// gives 127.5, so 128.
TEST(ToolOptionsModel, FillOpacityRoundsHalfAwayFromZero) {
  EXPECT_EQ(FillAlphaOfPercent(0), 0);
  EXPECT_EQ(FillAlphaOfPercent(1), 3);
  EXPECT_EQ(FillAlphaOfPercent(50), 128);
  EXPECT_EQ(FillAlphaOfPercent(100), 255);
}

class FormControlTest : public CPaletteWindowTest {
 protected:
  // The record belongs to the canvas host, not to a palette, so values written by one palette are
  // still there after it is destroyed and are read by the next one.
  CMangaControl& Record() { return *CanvasHost().Control(); }
  std::unique_ptr<TFormControl> Make() {
    auto f = std::make_unique<TFormControl>(&host, mainWindow.get(), CanvasHost().Control());
    return f;
  }
  // Sets the global tool by index and then refreshes the palette in this order: enabled states,
  // visible panel and window size, then the view.
  void Choose(TFormControl& f, int tool) {
    ApplyToolSetter(MangaTool(), tool);
    f.EnableDisable();
    f.UpdatePanel();
    f.UpdateView();
  }
};

// The view tools show only the empty panel at 185 by 65. Switching to the stamp grows the window
// to 32 + 28 + 117 = 177 and shows PanelBrushType above the stamp panel at y 60.
TEST_F(FormControlTest, TheViewToolsShowNoSettingsIn185By65) {
  auto f = Make();
  for (int tool : {23, 24, 25}) {
    Choose(*f, tool);
    EXPECT_EQ(f->VisiblePanel(), kPanelNone);
    EXPECT_EQ(f->size(), QSize(185, 65)) << tool;
    EXPECT_TRUE(f->panels[kPanelNone]->isVisibleTo(f.get()));
    EXPECT_FALSE(f->PanelBrushType->isVisibleTo(f.get()));
  }
  Choose(*f, 3);
  EXPECT_EQ(f->size(), QSize(185, 32 + 28 + 117));
  EXPECT_TRUE(f->PanelBrushType->isVisibleTo(f.get()));
  EXPECT_EQ(f->panels[kPanelStamp]->y(), 60);
  EXPECT_FALSE(f->panels[kPanelNone]->isVisibleTo(f.get()));
}

// Fill Rect starts with Round unchecked, so its anti-aliasing box, the width and odd-even are
// disabled.
TEST_F(FormControlTest, RoundTurnsAntiAliasingOnForFillAndSelectRect) {
  auto f = Make();
  Choose(*f, 4);  // Fill Rect
  EXPECT_FALSE(f->CheckBoxFillRound->isChecked());
  EXPECT_FALSE(f->CheckBoxFillAA->isEnabled());
  EXPECT_FALSE(f->EditFillWidth->isEnabled());
  EXPECT_FALSE(f->CheckBoxFillOddEven->isEnabled());
  // Choosing a ratio checks "Round".
  f->UpDownFillRound->Click(false);
  EXPECT_TRUE(f->CheckBoxFillRound->isChecked());
  EXPECT_TRUE(f->CheckBoxFillAA->isEnabled());
  // The down click leaves the round ratio at 0.95 in the record.
  EXPECT_DOUBLE_EQ(Record().fillRoundRatio, 0.95);
  Choose(*f, 7);  // Fill Line: the width, no round
  EXPECT_TRUE(f->EditFillWidth->isEnabled());
  EXPECT_FALSE(f->CheckBoxFillRound->isEnabled());
  // Select Rect follows the same rule: its anti-aliasing box waits for Round.
  Choose(*f, 16);  // Select Rect
  EXPECT_FALSE(f->CheckBoxSelectAA->isEnabled());
  f->CheckBoxSelectRound->click();
  EXPECT_TRUE(f->CheckBoxSelectAA->isEnabled());
  EXPECT_TRUE(Record().selectRound);
}

// Wand type 1 disables the reference box; the index also reaches the record as wandType 1 once
// EnableDisable has run.
TEST_F(FormControlTest, WandOnTheActiveLayerCannotReferToTheSelection) {
  auto f = Make();
  Choose(*f, 20);
  EXPECT_TRUE(f->CheckBoxWandRef->isEnabled());
  f->ComboBoxWandType->setCurrentIndex(1);
  f->EnableDisable();
  EXPECT_FALSE(f->CheckBoxWandRef->isEnabled());
  EXPECT_EQ(Record().wandType, 1);
}

TEST_F(FormControlTest, FillOpacityFromTheSliderTheEditAndTheArrows) {
  auto f = Make();
  Choose(*f, 4);
  // Releasing the slider at 0 stores alpha 0, while the edit shows 1.
  f->fillAlphaBar.SetPos(0, 0);
  f->FillAlphaSliderUp();
  EXPECT_EQ(Record().fillAlpha, 0);
  EXPECT_EQ(f->EditFillAlpha->text(), QStringLiteral("1"));
  f->EditFillAlpha->setText(QStringLiteral("150"));
  // 150 is above the range, so the edit is rewritten to 100 and the alpha becomes 255.
  f->EditFillAlphaKeyUp();
  EXPECT_EQ(f->EditFillAlpha->text(), QStringLiteral("100"));
  EXPECT_EQ(Record().fillAlpha, 255);
  f->EditFillAlpha->setText(QStringLiteral("50"));
  f->EditFillAlphaKeyUp();
  EXPECT_EQ(Record().fillAlpha, 128);
  EXPECT_DOUBLE_EQ(f->fillAlphaBar.Pos(0), 50);
  // Text that is no number changes nothing.
  f->EditFillAlpha->setText(QStringLiteral("x"));
  f->EditFillAlphaKeyUp();
  EXPECT_EQ(Record().fillAlpha, 128);
  // One step up from 50 % is 51 %, and 51 × 2.55 = 130.05, which rounds to 130.
  f->UpDownFillAlpha->Click(true);
  EXPECT_EQ(Record().fillAlpha, 130);
}

// Fill Line starts at 15 pixels. Unit index 1 turns the arrows off and converts the entered value
// using the document's resolution: the same entry of 1 gives 236.2 px with no canvas and 118.1 px
// at 300 dpi, half as much, matching 300 / 2.54.
TEST_F(FormControlTest, FillWidthKeepsItsPhysicalSizeAcrossResolutions) {
  auto f = Make();
  Choose(*f, 7);
  EXPECT_EQ(f->EditFillWidth->text(), QStringLiteral("15"));
  EXPECT_DOUBLE_EQ(f->FillWidthPixels(), 15.0);
  f->ComboBoxFillWidth->setCurrentIndex(1);
  f->ComboBoxFillWidthSelect();
  EXPECT_FALSE(f->UpDownFillWidth->isEnabled());
  f->EditFillWidth->setText(QStringLiteral("1"));
  f->EditFillWidthKeyUp();
  EXPECT_NEAR(f->FillWidthPixels(), 236.2, 0.05);
  CCanvas canvas(&host.system);
  canvas.Doc()->SetDpi(300);
  host.child = canvas.child;
  // SetFillWidth recomputes the pixels from the active document's resolution, and UpdateTimer then
  // copies the result into the record.
  f->SetFillWidth();
  EXPECT_NEAR(f->FillWidthPixels(), 118.1, 0.05);
  f->UpdateTimer();
  EXPECT_NEAR(Record().fillWidth, 118.1, 0.05);
  // Back in pixels the arrows never go below 1; text that is no number is left alone.
  f->ComboBoxFillWidth->setCurrentIndex(0);
  f->ComboBoxFillWidthSelect();
  EXPECT_TRUE(f->UpDownFillWidth->isEnabled());
  f->EditFillWidth->setText(QStringLiteral("1"));
  f->UpDownFillWidthClick(false);
  EXPECT_EQ(f->EditFillWidth->text(), QStringLiteral("1"));
  EXPECT_DOUBLE_EQ(f->FillWidthPixels(), 1.0);
  f->EditFillWidth->setText(QStringLiteral("abc"));
  f->UpDownFillWidthClick(true);
  EXPECT_EQ(f->EditFillWidth->text(), QStringLiteral("abc"));
  EXPECT_DOUBLE_EQ(f->FillWidthPixels(), 1.0);
  // The canvas is local to this test, so the host's pointer to its child is cleared before the
  // canvas is destroyed.
  host.child = nullptr;
}

// Each control is set away from its starting value, then a single UpdateTimer copies all of them
// into the record.
TEST_F(FormControlTest, TheTimerPushesTheControlsIntoTheRecord) {
  auto f = Make();
  f->CheckBoxBrushAA->setChecked(false);
  f->CheckBoxBrushBezier->setChecked(false);
  f->UpDownDot->SetPosition(3);
  f->ComboBoxBrushBuffer->setCurrentIndex(7);
  f->ComboBoxStampType->setCurrentIndex(0);
  f->CheckBoxErasePressureTrans->setChecked(true);
  f->ComboBoxGradFill->setCurrentIndex(1);
  f->CheckBoxEnvDiv->setChecked(false);
  f->EditDivWidth->setText(QStringLiteral("12"));
  // Out of range text counts as the last position.
  f->EditDivHeight->setText(QStringLiteral("5000"));
  f->UpdateTimer();
  const CMangaControl& c = Record();
  EXPECT_FALSE(c.brushAA);
  EXPECT_EQ(c.bezier, 0);
  EXPECT_EQ(c.dotSize, 3);
  // Buffer index 7 lands in the stabilizer field.
  EXPECT_EQ(c.stabilizer, 7);
  EXPECT_EQ(c.stampMode, 1);
  EXPECT_EQ(c.stampType, 0);
  EXPECT_FALSE(c.patternInfo.softEdge);
  EXPECT_TRUE(c.eraserInfo.pressTrans);
  EXPECT_EQ(c.gradFill, 1);
  EXPECT_FALSE(c.divUseSettings);
  EXPECT_EQ(c.divWidth, 12);
  EXPECT_EQ(c.divHeight, 4);
  // The brush type list writes only when chosen.
  f->ComboBoxBrushType->setCurrentIndex(3);
  emit f->ComboBoxBrushType->activated(3);
  EXPECT_EQ(c.lineMode, 3);
  // Puts lineMode back to 0 on the record, which outlives this palette.
  Record().lineMode = 0;
}

// Choosing the stamp calls updateCurrentTexture at least once. It also points the record at the
// current texture's 32-bit image and leaves the 8-bit pointer null.
TEST_F(FormControlTest, PatternStampTakesTheCurrentPatternOrNoneAfterAFailure) {
  auto f = Make();
  CCurrentTexture pattern;
  int loads = 0;
  f->currentTexture = &pattern;
  f->updateCurrentTexture = [&loads] { ++loads; };
  Choose(*f, 3);
  EXPECT_GE(loads, 1);
  EXPECT_EQ(Record().patternTexture32, &pattern.texture32);
  EXPECT_EQ(Record().patternTexture8, nullptr);
  // The preview shows the checker pattern: black at (20, 4), white at (4, 4).
  EXPECT_EQ(f->stampPreview[0].PixelGet(20, 4).Word(), 0xFF000000u);
  EXPECT_EQ(f->stampPreview[0].PixelGet(4, 4).Word(), 0xFFFFFFFFu);
  EXPECT_FALSE(pattern.Load(u"/no/such/pattern.png"));
  // After a failed load, UpdateTimer clears both texture pointers instead of keeping one to an
  // image that did not load.
  f->UpdateTimer();
  EXPECT_EQ(Record().patternTexture32, nullptr);
  EXPECT_EQ(Record().patternTexture1, nullptr);
}

// Red is put at the source point (60, 40) and blue at (70, 45), so the centre pixel (25, 25) of
// each preview shows which layer point it is centred on.
TEST_F(FormControlTest, CopyStampPreviewsShowTheSourceAndThePointBeingCopied) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  CMangaLayer* layer = canvas.Doc()->ActiveLayer();
  ASSERT_TRUE(layer && layer->type == kLayer32bpp);
  layer->img32.PixelSet(60, 40, TBpp32(0xFFFF0000u));
  layer->img32.PixelSet(70, 45, TBpp32(0xFF0000FFu));
  auto f = Make();
  f->ComboBoxStampMode->setCurrentIndex(0);
  Choose(*f, 3);
  ASSERT_EQ(Record().stampMode, 0);
  // No source picked yet: the bare checkerboard.
  const uint32_t bare = f->stampPreview[0].PixelGet(25, 25).Word();
  EXPECT_NE(bare, 0xFFFF0000u);
  // A source picked at (60, 40), no stroke yet: only the first preview, centred on it.
  CMangaEventMouse& mouse = *canvas.child->event.mouse;
  mouse.stampSourceSet = true;
  mouse.stampPending = true;
  mouse.stampSourceX = 60;
  mouse.stampSourceY = 40;
  f->UpdateView();
  EXPECT_EQ(f->stampPreview[0].PixelGet(25, 25).Word(), 0xFFFF0000u);
  EXPECT_EQ(f->stampPreview[1].PixelGet(25, 25).Word(), bare);
  // A stroke begun at (100, 50), the pointer now at (110, 55): the second preview's
  // centre is the point copied now, ten right and five down from the source.
  mouse.stampPending = false;
  mouse.stampTargetX = 100;
  mouse.stampTargetY = 50;
  // The offset is truncated: 110.4 − 100 gives 10 and 55.7 − 50 gives 5, so the copied point is
  // (70, 45), the blue pixel. Rounding would give (70, 46), which holds neither colour.
  mouse.imageX = 110.4;
  mouse.imageY = 55.7;
  f->UpdateView();
  EXPECT_EQ(f->stampPreview[0].PixelGet(25, 25).Word(), 0xFFFF0000u);
  EXPECT_EQ(f->stampPreview[1].PixelGet(25, 25).Word(), 0xFF0000FFu);
  // Beyond the page a 32-bit layer shows white.
  mouse.stampSourceX = 0;
  mouse.stampSourceY = 0;
  f->UpdateView();
  EXPECT_EQ(f->stampPreview[0].PixelGet(10, 10).Word(), 0xFFFFFFFFu);
  // Pattern mode never shows the layer.
  f->ComboBoxStampMode->setCurrentIndex(1);
  f->UpdateTimer();
  mouse.stampSourceX = 60;
  mouse.stampSourceY = 40;
  f->UpdateView();
  EXPECT_NE(f->stampPreview[0].PixelGet(25, 25).Word(), 0xFFFF0000u);
  host.child = nullptr;
}

// StampModeSelect calls showBrushPalette only when the mode list is on index 1.
TEST_F(FormControlTest, PatternModeOpensTheBrushPaletteCopyDoesNot) {
  auto f = Make();
  int shown = 0;
  f->showBrushPalette = [&shown] { ++shown; };
  f->ComboBoxStampMode->setCurrentIndex(0);
  f->StampModeSelect();
  EXPECT_EQ(shown, 0);
  f->ComboBoxStampMode->setCurrentIndex(1);
  f->StampModeSelect();
  EXPECT_EQ(shown, 1);
}

TEST_F(FormControlTest, SettingsAreWrittenInOrderAndReadBack) {
  {
    auto f = Make();
    f->CheckBoxFillAA->setChecked(false);
    f->ComboBoxGradType->setCurrentIndex(2);
    f->UpDownWandExtend->SetPosition(9);
    f->CheckBoxTextAA->setChecked(true);
    f->EditFillWidth->setText(QStringLiteral("42.7"));
    f->EditFillWidthKeyUp();
    // Only savedWidth is set, so the value saved as EraserR below comes from savedWidth.
    Record().eraserInfo.savedWidth = 33.5;
    f->SaveConfig();
  }
  testing_util::CScratchFolder dir;
  ASSERT_TRUE(host.config.Save(dir.Wide("config.xml")));
  std::ifstream in(dir.Native("config.xml"));
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const char* order[] = {"Left", "Top", "Visible", "BrushAA", "BrushBezier", "BrushDot", "BrushStamp",
                         "BrushStampMode", "BrushBuffer", "ErasePressureSize", "ErasePressureTrans",
                         "EraseSoftEdge", "MoveActive2", "EraserR", "EraserMinR", "EraserAlpha", "FillAA",
                         "FillWidth", "FillOddEven", "FillBucketExtend", "FillBucketType", "FillBucketAA",
                         "FillBucketProtect", "SelectAA", "SelectOddEven", "SelectWandExtend",
                         "SelectWandType", "SelectPenAA", "SelectWandRef", "SelectWandAA", "GradType",
                         "GradWrap", "GradFill", "SpoitIgnoreColor", "SpoitIgnoreDraft", "DivideValueX",
                         "DivideValueY", "DivideUnitX", "DivideUnitY", "TextAA"};
  size_t at = 0;
  for (const char* key : order) {
    // Each search starts where the previous key was found, so the test fails if a key is written
    // out of order. The trailing space keeps a key from matching a longer name that begins with
    // it, such as BrushStamp inside BrushStampMode.
    const size_t next = text.find("<" + std::string(key) + " ", at);
    ASSERT_NE(next, std::string::npos) << key;
    at = next;
  }
  // Both eraser widths are set to 10 first, so 33.5 can only come from the reloaded config.
  Record().eraserInfo.width = Record().eraserInfo.savedWidth = 10;
  auto g = Make();
  EXPECT_FALSE(g->CheckBoxFillAA->isChecked());
  EXPECT_EQ(g->ComboBoxGradType->currentIndex(), 2);
  EXPECT_EQ(g->UpDownWandExtend->Position(), 9);
  EXPECT_TRUE(g->CheckBoxTextAA->isChecked());
  // The width comes back truncated, in pixels.
  EXPECT_EQ(g->EditFillWidth->text(), QStringLiteral("42"));
  EXPECT_DOUBLE_EQ(g->FillWidthPixels(), 42.0);
  EXPECT_DOUBLE_EQ(Record().eraserInfo.width, 33.5);
  EXPECT_DOUBLE_EQ(Record().eraserInfo.savedWidth, 33.5);
}

// Each stored value is outside its range, and the new palette must not pass it through. GradType 5
// falls back to 0, BrushStampMode −1 becomes 1, BrushDot 9 becomes 3, and DivideValueX 0 becomes
// 1. The infinite EraserR leaves the width at 10, EraserMinR 7 ends as 1.0, and NaN leaves alpha
// at 1.
TEST_F(FormControlTest, StoredValuesOutsideTheirRangesAreRefusedOrKeptInRange) {
  const char* s = "ControlWindow";
  ConfigSetNum(host.config, s, "Left", 10);
  ConfigSetNum(host.config, s, "GradType", 5);
  ConfigSetNum(host.config, s, "BrushStampMode", -1);
  ConfigSetNum(host.config, s, "BrushDot", 9);
  ConfigSetNum(host.config, s, "DivideValueX", 0);
  ConfigSetReal(host.config, s, "EraserR", std::numeric_limits<double>::infinity());
  ConfigSetReal(host.config, s, "EraserMinR", 7.0);
  ConfigSetReal(host.config, s, "EraserAlpha", std::nan(""));
  CBrushInfo& e = Record().eraserInfo;
  e.width = e.savedWidth = 10;
  e.minR = 0;
  e.alpha = 1;
  auto f = Make();
  EXPECT_EQ(f->ComboBoxGradType->currentIndex(), 0);
  EXPECT_EQ(f->ComboBoxStampMode->currentIndex(), 1);
  EXPECT_EQ(f->UpDownDot->Position(), 3);
  EXPECT_EQ(f->UpDownDivWidth->Position(), 1);
  EXPECT_DOUBLE_EQ(e.width, 10);
  EXPECT_DOUBLE_EQ(e.minR, 1.0);
  EXPECT_DOUBLE_EQ(e.alpha, 1.0);
  // A finite size that is too large is clamped to 2000, and both width and savedWidth take that
  // value.
  ConfigSetReal(host.config, s, "EraserR", 5000.0);
  auto g = Make();
  EXPECT_DOUBLE_EQ(e.width, 2000.0);
  EXPECT_DOUBLE_EQ(e.savedWidth, 2000.0);
}

// A letter key pressed on a hooked check box reaches the host's key list as 'B'.
TEST_F(FormControlTest, KeysOfHookedControlsGoToTheMainWindow) {
  auto f = Make();
  QKeyEvent press(QEvent::KeyPress, Qt::Key_B, Qt::NoModifier);
  const bool was = f->CheckBoxBrushAA->isChecked();
  QCoreApplication::sendEvent(f->CheckBoxBrushAA, &press);
  ASSERT_FALSE(host.keysDown.empty());
  EXPECT_EQ(host.keysDown.back(), 'B');
  QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
  QCoreApplication::sendEvent(f->CheckBoxBrushAA, &space);
  EXPECT_EQ(f->CheckBoxBrushAA->isChecked(), was);
}

// The palette registers under "FormControl" only while it lives, so it is built and destroyed
// inside the braces, before the locale is restored.
TEST_F(FormControlTest, TranslatedAndListedInTheLanguageOfTheRun) {
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  {
    auto f = Make();
    EXPECT_EQ(TranslatedWindow("FormControl"), f.get());
    TranslateControl();
    EXPECT_EQ(f->windowTitle(), QStringLiteral("Option"));
    EXPECT_EQ(f->findChild<QLabel*>(QStringLiteral("LabelNoToolOption"))->text(), QStringLiteral("No Tool Settings"));
    EXPECT_EQ(f->ComboBoxStampMode->itemText(1), QStringLiteral("Pattern"));
    EXPECT_EQ(f->ComboBoxBrushType->itemText(6), QStringLiteral("Curve"));
  }
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
