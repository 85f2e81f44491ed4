// The layer property and halftone dialogs, as the layer palette drives them: what
// each kind of layer enables, the colour labels, live edits that Cancel takes back
// whole and OK records as one step, and the halftone controls shared by both.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>

#include <memory>

#include "app/l10n/translate/translators.h"
#include "app/layers/form_layer.h"
#include "app/layers/form_layer_halftone.h"
#include "app/layers/form_layer_property.h"
#include "app/layers/layer_property_model.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/raster/blt_info.h"
#include "engine/util/manga_string.h"
#include "platform/ui_services.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// ---------------------------------------------------------------- plain values

TEST(LayerPropertyModel, HalftoneControlsChooseAScreenOrNothing) {
  // Each case gives the Apply box, the type index and the line text, then the expected validity,
  // screen type and line count.
  struct Case {
    bool apply;
    int type;
    const char16_t* lines;
    bool valid;
    THalftoneType screen;
    int count;
  } const cases[] = {
      {true, 0, u"60", true, kHalftoneCircle, 60},
      {true, 1, u"4", true, kHalftoneXLine, 4},
      {true, 2, u" 45 ", true, kHalftoneYLine, 45},
      {false, 1, u"60", true, kHalftoneNone, 60},
      {true, 0, u"99999", true, kHalftoneCircle, 99999},
      {true, 0, u"abc", false, kHalftoneNone, 0},
      {true, 0, u"", false, kHalftoneNone, 0},
      {true, 0, u"6 0", false, kHalftoneNone, 0},
      {true, 0, u"99999999999", false, kHalftoneNone, 0},
      {false, 0, u"x", false, kHalftoneNone, 0},
  };
  for (const Case& c : cases) {
    // A line text with surrounding spaces parses (" 45 " gives 45). Letters, empty text, an inner
    // space and a number too large to parse are invalid. With Apply unticked the choice is no
    // screen, but still carries the parsed count.
    const THalftoneChoice h = HalftoneFromControls(c.apply, c.type, c.lines);
    // The UTF-16 text is narrowed unit by unit for the failure message; all cases are ASCII.
    EXPECT_EQ(h.valid, c.valid) << std::string(c.lines, c.lines + std::char_traits<char16_t>::length(c.lines));
    // An invalid choice carries no type or count worth checking.
    if (!c.valid) continue;
    EXPECT_EQ(h.type, c.screen);
    EXPECT_EQ(h.lines, c.count);
  }
  // YLine maps to index 2 and XLine to 1; circle, none and the unknown 7 all map to 0.
  EXPECT_EQ(HalftoneTypeIndex(kHalftoneYLine), 2);
  EXPECT_EQ(HalftoneTypeIndex(kHalftoneXLine), 1);
  EXPECT_EQ(HalftoneTypeIndex(kHalftoneCircle), 0);
  EXPECT_EQ(HalftoneTypeIndex(kHalftoneNone), 0);
  EXPECT_EQ(HalftoneTypeIndex(7), 0);
}

TEST(LayerPropertyModel, LabelsAndTheControlsBlock) {
  // A disabled component shows --- in place of its value.
  EXPECT_EQ(ColorComponentText(u'R', 64, true), u"R : 64");
  EXPECT_EQ(ColorComponentText(u'G', 64, false), u"G : ---");
  // Effect 0 shows "-" for both values. With effect 2, strength 128 reads as 50 %.
  EXPECT_EQ(EdgeWidthText(0, 3), u"-");
  EXPECT_EQ(EdgeWidthText(1, 3), u"3 px");
  EXPECT_EQ(EdgeStrengthText(0, 128), u"-");
  EXPECT_EQ(EdgeStrengthText(2, 128), u"50 %");
  // A zero offset shows nothing, while -128,0 shows both values.
  EXPECT_EQ(LayerOffsetText(0, 0), u"");
  EXPECT_EQ(LayerOffsetText(-128, 0), u"ofsx:-128 ofsy:0");
  // Index 2 is kept; 3 and -1 map to 0.
  EXPECT_EQ(LayerAAIndex(2), 2);
  EXPECT_EQ(LayerAAIndex(3), 0);
  EXPECT_EQ(LayerAAIndex(-1), 0);

  // prop starts with a name, colour, screen and offset that the controls do not carry, so the test
  // can confirm ControlsToProp leaves them alone.
  TMangaLayerProp prop;
  prop.name = u"keep";
  prop.color = TBpp32(0xFF123456u);
  prop.halftoneType = kHalftoneXLine;
  prop.ofsx = -128;
  prop.aa = 2;
  TLayerPropertyControls controls;
  // Fractional values are truncated: alpha 127.9 becomes 127, and edge alpha 200.5 becomes 200.
  controls.alpha = 127.9;
  controls.modeIndex = 0;
  controls.aaIndex = -1;  // nothing selected keeps the value
  controls.draft = true;
  controls.effectIndex = 1;
  controls.edgePx = 4;
  controls.edgeAlpha = 200.5;
  // The flag decides what mode index 0 means: Through when true, Normal when false.
  ControlsToProp(controls, true, &prop);
  EXPECT_EQ(prop.alpha, 127);
  EXPECT_EQ(prop.mode, kModeThrough);
  EXPECT_EQ(prop.aa, 2);
  EXPECT_TRUE(prop.draft);
  EXPECT_EQ(prop.effect, 1);
  EXPECT_EQ(prop.wcEdgePx, 4);
  EXPECT_EQ(prop.wcEdgeAlpha, 200);
  EXPECT_EQ(prop.name, u"keep");
  EXPECT_EQ(prop.color, TBpp32(0xFF123456u));
  EXPECT_EQ(prop.halftoneType, kHalftoneXLine);
  EXPECT_EQ(prop.ofsx, -128);
  ControlsToProp(controls, false, &prop);
  EXPECT_EQ(prop.mode, kModeNormal);
}

// ---------------------------------------------------------------- the dialogs

class LayerDialogsTest : public CPaletteWindowTest {
 protected:
  // Fixture with a 400x300 canvas at English and a layer palette whose property and halftone
  // dialogs are reached through formProperty and formHalftone.
  int locale = 0;
  std::unique_ptr<CCanvas> canvas;
  std::unique_ptr<TFormLayer> form;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    canvas = std::make_unique<CCanvas>(&host.system, 400, 300);
    host.child = canvas->child;
    form = std::make_unique<TFormLayer>(&host, mainWindow.get());
  }
  void TearDown() override {
    form.reset();
    canvas.reset();
    SetSLocale(locale);
    CPaletteWindowTest::TearDown();
  }
  CMangaEngine* Doc() const { return canvas->Doc(); }
  CMangaUndo& Undo() const { return canvas->child->undo; }
  // An 8-bit layer with its left half inked, made active.
  CMangaLayer* AddInked8() {
    int index = 0;
    CMangaLayer* L = Doc()->AddLayer8(&index, false);
    CFillInfo<TBpp8> ink;
    ink.color = TBpp8(160);
    // Fills value 160 over x 0 to 200 on all 300 rows, the left half of the 400-wide canvas.
    L->img8.Fill(&ink, 0, 0, 200, 300);
    L->OnUpdate();
    Doc()->SetActive(index);
    return L;
  }
  TFormLayerProperty* Prop() const { return form->formProperty; }
  TFormLayerHalftone* Halftone() const { return form->formHalftone; }
};

TEST_F(LayerDialogsTest, AVectorLayerOffersOnlyAntiAliasing) {
  int index = 0;
  CMangaLayer* V = Doc()->AddLayerVector(&index, false);
  V->aa = 1;
  Doc()->SetActive(index);
  // Initialize loads the layer into the controls; for a vector layer only the AA row is enabled,
  // and it shows aa = 1.
  Prop()->Initialize(V);
  EXPECT_TRUE(Prop()->LabelAA->isEnabled());
  EXPECT_TRUE(Prop()->ComboBoxAA->isEnabled());
  EXPECT_EQ(Prop()->ComboBoxAA->currentIndex(), 1);
  EXPECT_FALSE(Prop()->ColorEnabled());
  EXPECT_FALSE(Prop()->CheckBoxHalftone->isEnabled());
  EXPECT_FALSE(Prop()->CheckBoxHalftone->isChecked());
  EXPECT_FALSE(Prop()->ComboBoxHalftoneLine->isEnabled());
  EXPECT_FALSE(Prop()->ComboBoxEffect->isEnabled());
  EXPECT_FALSE(Prop()->widthBar.enabled);
  EXPECT_EQ(Prop()->LabelR->text(), QStringLiteral("R : ---"));
  EXPECT_EQ(Prop()->LabelB->text(), QStringLiteral("B : ---"));
  EXPECT_FALSE(Prop()->LabelR->isEnabled());
  EXPECT_TRUE(Prop()->LabelDensity->text().isEmpty());
  // The swatch shows the checkerboard, not the layer's colour.
  EXPECT_NE(Prop()->swatchImage.PixelGet(2, 2), V->color);
  // The blend combo offers 11 modes.
  EXPECT_EQ(Prop()->ComboBoxMode->count(), 11);
}

TEST_F(LayerDialogsTest, ColourLabelsAndDensityOfAnInkLayer) {
  CMangaLayer* L = AddInked8();
  L->color = TBpp32(0xFF404040u);
  L->ofsx = -128;
  Prop()->Initialize(L);
  EXPECT_TRUE(Prop()->ColorEnabled());
  // Colour 0xFF404040 has 0x40 = 64 in each channel.
  EXPECT_EQ(Prop()->LabelR->text(), QStringLiteral("R : 64"));
  EXPECT_EQ(Prop()->LabelDensity->text(), QStringLiteral("[ 74 % ]"));
  // Pixel (10,10) of the swatch shows the layer colour, and pixel (1,10) near its left edge is
  // red.
  EXPECT_EQ(Prop()->swatchImage.PixelGet(10, 10), TBpp32(0xFF404040u));
  EXPECT_EQ(Prop()->swatchImage.PixelGet(1, 10), TBpp32(0xFFFF0000u));
  EXPECT_EQ(Prop()->StatusBar->text(), QStringLiteral("ofsx:-128 ofsy:0"));
  // The line box shows the stored count, disabled until "Apply" is ticked.
  EXPECT_TRUE(Prop()->CheckBoxHalftone->isEnabled());
  EXPECT_FALSE(Prop()->CheckBoxHalftone->isChecked());
  EXPECT_EQ(Prop()->ComboBoxHalftoneLine->currentText(), QStringLiteral("60"));
  EXPECT_FALSE(Prop()->ComboBoxHalftoneLine->isEnabled());
  // Ticking Apply enables both the line box and the type box.
  Prop()->CheckBoxHalftone->click();
  EXPECT_TRUE(Prop()->ComboBoxHalftoneLine->isEnabled());
  EXPECT_TRUE(Prop()->ComboBoxHalftoneType->isEnabled());
  L->color = TBpp32(0xFF402040u);
  Prop()->UpdateView();
  // With unequal channels (G is 0x20 = 32), the density label goes empty.
  EXPECT_TRUE(Prop()->LabelDensity->text().isEmpty());
  EXPECT_EQ(Prop()->LabelG->text(), QStringLiteral("G : 32"));
}

// Every live change (opacity, blend, colour, draft, name typed) goes back on Cancel
// with no step recorded; OK records one "Layer Property" step that undoes them all.
TEST_F(LayerDialogsTest, CancelRestoresEveryFieldAndOkIsOneStep) {
  CMangaLayer* L = AddInked8();
  L->name = u"Ink";
  L->color = TBpp32(0xFF000000u);
  const TMangaLayerProp before = L->GetProp();
  const int steps = Undo().steps;
  // Makes each live change through the dialog's handlers. Each change reaches the layer at once,
  // as the checks inside show.
  auto edit = [&](QDialog&) {
    TFormLayerProperty* p = Prop();
    p->EditName->setText(QStringLiteral("Tone"));
    const QRect a = TFormLayerProperty::PaintBoxAlpha();
    // A press and release in the middle of the alpha bar, 8 px down, brings opacity below 200.
    p->FormMouseDown(a.x() + a.width() / 2, a.y() + 8, kButtonLeft);
    p->FormMouseUp(a.x() + a.width() / 2, a.y() + 8, kButtonLeft);
    EXPECT_LT(L->alpha, 200);
    p->ComboBoxMode->setCurrentIndex(1);
    p->ComboBoxModeSelect();
    EXPECT_EQ(L->mode, kModeMultiply);
    // chooseColor replaces the colour dialog. It returns 0x00BBGGRR, while the layer stores
    // 0xAARRGGBB, so 0x00FF8000 becomes 0xFF0080FF.
    p->chooseColor = [](uint32_t* c) {
      *c = 0x00FF8000u;  // blue 0xFF, green 0x80, red 0
      return true;
    };
    p->PaintBoxClick();
    EXPECT_EQ(L->color, TBpp32(0xFF0080FFu));
    p->CheckBoxDraft->setChecked(true);
    p->CheckBoxHalftone->setChecked(true);
    p->ComboBoxHalftoneType->setCurrentIndex(1);
    // Returning false is Cancel, which must undo every live change.
    return false;
  };
  form->runDialog = edit;
  // PopupProp runs the property dialog on the layer at the given index.
  form->PopupProp(Doc()->ActiveIndex());
  const TMangaLayerProp after = L->GetProp();
  EXPECT_EQ(after.name, before.name);
  EXPECT_EQ(after.alpha, before.alpha);
  EXPECT_EQ(after.mode, before.mode);
  EXPECT_EQ(after.color, before.color);
  EXPECT_EQ(after.draft, before.draft);
  EXPECT_EQ(after.halftoneType, before.halftoneType);
  // Cancel records no undo step.
  EXPECT_EQ(Undo().steps, steps);

  form->runDialog = [&](QDialog& dialog) {
    edit(dialog);
    return true;
  };
  form->PopupProp(Doc()->ActiveIndex());
  EXPECT_EQ(L->name, u"Tone");
  EXPECT_EQ(L->mode, kModeMultiply);
  EXPECT_TRUE(L->draft);
  EXPECT_EQ(L->halftoneType, kHalftoneXLine);  // "Row Line" on OK
  // The line count is the 60 the box showed.
  EXPECT_EQ(L->halftoneLine, 60);
  EXPECT_FALSE(L->img1.AllocatedRect().IsNull());  // the screen is computed
  // All the edits form one undo step, and a single undo brings back the name, mode, alpha and the
  // absence of a screen.
  EXPECT_EQ(Undo().steps, steps + 1);
  EXPECT_EQ(Undo().NextUndo()->label, "Layer Property");
  canvas->child->UndoRedo(0);
  EXPECT_EQ(L->name, u"Ink");
  EXPECT_EQ(L->mode, before.mode);
  EXPECT_EQ(L->alpha, before.alpha);
  EXPECT_EQ(L->halftoneType, kHalftoneNone);
}

// A line text that is no number leaves the screen as it was; the rest of OK runs.
TEST_F(LayerDialogsTest, PropertyOkWithALineTextThatIsNoNumber) {
  CMangaLayer* L = AddInked8();
  form->runDialog = [&](QDialog&) {
    Prop()->CheckBoxHalftone->setChecked(true);
    Prop()->ComboBoxHalftoneLine->setEditText(QStringLiteral("abc"));
    Prop()->EditName->setText(QStringLiteral("Named"));
    return true;
  };
  form->PopupProp(Doc()->ActiveIndex());
  EXPECT_EQ(L->halftoneType, kHalftoneNone);
  EXPECT_EQ(L->name, u"Named");
}

TEST_F(LayerDialogsTest, EffectChoiceEnablesTheEdgeSliders) {
  CMangaLayer* L = Doc()->ActiveLayer();
  // A new canvas's active layer is 32bpp, which allows effects but not AA.
  ASSERT_EQ(L->type, kLayer32bpp);
  Prop()->Initialize(L);
  EXPECT_TRUE(Prop()->ComboBoxEffect->isEnabled());
  EXPECT_FALSE(Prop()->ComboBoxAA->isEnabled());
  EXPECT_FALSE(Prop()->widthBar.enabled);
  EXPECT_EQ(Prop()->LabelEffectValue->text(), QStringLiteral("-"));
  Prop()->ComboBoxEffect->setCurrentIndex(1);
  // The selection handler is called directly after the index is set, and it writes the effect to
  // the layer.
  Prop()->ComboBoxEffectSelect();
  EXPECT_EQ(L->effect, kEffectWcEdge);
  EXPECT_TRUE(Prop()->widthBar.enabled);
  EXPECT_TRUE(Prop()->strengthBar.enabled);
  // The default edge width reads 3 px.
  EXPECT_EQ(Prop()->LabelEffectValue->text(), QStringLiteral("3 px"));
  Prop()->ComboBoxEffect->setCurrentIndex(0);
  Prop()->ComboBoxEffectSelect();
  EXPECT_FALSE(Prop()->widthBar.enabled);
  EXPECT_EQ(Prop()->LabelEffectValue2->text(), QStringLiteral("-"));
}

// ">>" offers the configured names; an item puts its name into the name box.
TEST_F(LayerDialogsTest, PresetNamesFillTheNameBox) {
  Prop()->Initialize(Doc()->ActiveLayer());
  QMenu* shown = nullptr;
  // showPresets receives the menu instead of popping it up.
  Prop()->showPresets = [&](QMenu* m) { shown = m; };
  Prop()->SpeedButtonClick();
  ASSERT_EQ(shown, Prop()->PopupMenu);
  // Preset items are numbered from 1: index 2 reads "Undefined 3" and index 13 reads "Undefined
  // 14".
  EXPECT_EQ(Prop()->LayerItem[2]->text(), QStringLiteral("Undefined 3"));
  Prop()->LayerItem[13]->trigger();
  EXPECT_EQ(Prop()->EditName->text(), QStringLiteral("Undefined 14"));
}

// A press in the preview centres the canvas on the document point under it.
TEST_F(LayerDialogsTest, PreviewPressCentresTheCanvas) {
  CMangaLayer* L = Doc()->ActiveLayer();
  Prop()->Initialize(L);
  // previewX and previewY are the preview's top-left; offset (150,20) falls inside the
  // 199-pixel-wide preview.
  const int px = Prop()->previewX, py = Prop()->previewY;
  EXPECT_EQ(Prop()->previewImage.width, 199);
  host.flags.clear();
  Prop()->PaintBoxPreviewMouseDown(px + 150, py + 20);
  ASSERT_FALSE(host.flags.empty());
  // The press reaches the host, and 0x10 is the last flag it records.
  EXPECT_EQ(host.flags.back(), 0x10);
}

TEST_F(LayerDialogsTest, DoubleClickAndMenuOpenTheDialogUnlessLocked) {
  int opened = 0;
  form->runDialog = [&](QDialog& dialog) {
    // runDialog receives the property dialog itself.
    EXPECT_EQ(&dialog, static_cast<QDialog*>(Prop()));
    ++opened;
    return false;
  };
  // OnProp opens the dialog for the active layer.
  form->OnProp();
  EXPECT_EQ(opened, 1);
  // LayerItemClick refreshes the menu, and a locked active layer disables the property item.
  form->LayerItemClick();
  EXPECT_TRUE(form->MenuItem("LayerPropertyItem")->isEnabled());
  Doc()->ActiveLayer()->locked = true;
  form->LayerItemClick();
  EXPECT_FALSE(form->MenuItem("LayerPropertyItem")->isEnabled());
  form->PopupProp(99);  // outside the table: nothing
  EXPECT_EQ(opened, 1);
}

// ---------------------------------------------------------------- halftone dialog

TEST_F(LayerDialogsTest, HalftoneTypingFourAppliesFiveLines) {
  CMangaLayer* L = AddInked8();
  form->runDialog = [&](QDialog& dialog) {
    EXPECT_EQ(&dialog, static_cast<QDialog*>(Halftone()));
    EXPECT_FALSE(Halftone()->CheckBoxHalftone->isChecked());
    EXPECT_FALSE(Halftone()->ComboBoxHalftoneLine->isEnabled());
    EXPECT_EQ(Halftone()->ComboBoxHalftoneLine->currentText(), QStringLiteral("60"));
    // The dialog is shown so that the typed keys reach its line edit.
    dialog.show();
    Halftone()->CheckBoxHalftone->click();
    EXPECT_EQ(L->halftoneType, kHalftoneCircle);  // dots at once
    EXPECT_TRUE(Halftone()->ComboBoxHalftoneLine->isEnabled());
    // The ramp is black and white dots now.
    for (int x = 10; x < 200; x += 13) {
      const int y = Halftone()->previewImage.PixelGetY(x, 30);
      EXPECT_TRUE(y == 0 || y == 255) << x << ": " << y;
    }
    QLineEdit* edit = Halftone()->ComboBoxHalftoneLine->lineEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("4"));
    // The stored count is 5, not the typed 4.
    EXPECT_EQ(L->halftoneLine, 5);
    dialog.hide();
    return true;
  };
  form->PopupHalftone(Doc()->ActiveIndex());
  EXPECT_EQ(L->halftoneType, kHalftoneCircle);
  EXPECT_EQ(L->halftoneLine, 5);
  // OK records the step under its own halftone label.
  EXPECT_EQ(Undo().NextUndo()->label, "Layer Property (Halftone)");
}

TEST_F(LayerDialogsTest, HalftoneOkWithoutChangeStillRecordsOneStep) {
  CMangaLayer* L = AddInked8();
  // The screen is set and computed before the dialog opens, so the dialog starts from XLine 45.
  L->SetHalftone(kHalftoneXLine, 45, true);
  L->UpdateHalftone();
  const int steps = Undo().steps;
  form->runDialog = [&](QDialog&) {
    EXPECT_TRUE(Halftone()->CheckBoxHalftone->isChecked());
    // XLine appears as index 1, matching HalftoneTypeIndex.
    EXPECT_EQ(Halftone()->ComboBoxHalftoneType->currentIndex(), 1);
    return true;
  };
  form->PopupHalftone(Doc()->ActiveIndex());
  EXPECT_EQ(Undo().steps, steps + 1);
  EXPECT_EQ(Undo().NextUndo()->label, "Layer Property (Halftone)");
  EXPECT_EQ(L->halftoneType, kHalftoneXLine);
  EXPECT_EQ(L->halftoneLine, 45);
  // Undoing the unchanged step leaves XLine 45, because the step's before and after are equal.
  canvas->child->UndoRedo(0);
  EXPECT_EQ(L->halftoneType, kHalftoneXLine);
  EXPECT_EQ(L->halftoneLine, 45);
}

TEST_F(LayerDialogsTest, HalftoneCancelRestoresTheScreen) {
  CMangaLayer* L = AddInked8();
  L->SetHalftone(kHalftoneCircle, 60, true);
  const int steps = Undo().steps;
  form->runDialog = [&](QDialog& dialog) {
    dialog.show();
    // The handlers are called directly so each change applies live; index 2 is YLine.
    Halftone()->ComboBoxHalftoneType->setCurrentIndex(2);
    Halftone()->ComboBoxHalftoneTypeSelect();
    Halftone()->ComboBoxHalftoneLine->setEditText(QStringLiteral("30"));
    Halftone()->ComboBoxHalftoneLineSelect();
    EXPECT_EQ(L->halftoneType, kHalftoneYLine);
    EXPECT_EQ(L->halftoneLine, 30);
    dialog.hide();
    return false;
  };
  form->PopupHalftone(Doc()->ActiveIndex());
  EXPECT_EQ(L->halftoneType, kHalftoneCircle);
  EXPECT_EQ(L->halftoneLine, 60);
  // Cancel restores circle 60 without adding a step.
  EXPECT_EQ(Undo().steps, steps);
}

// A line count far above the resolution gives a screen of the smallest cells, in
// either dialog: no hang, no huge allocation.
TEST_F(LayerDialogsTest, HugeLineCountsAreSafeInBothDialogs) {
  CMangaLayer* L = AddInked8();
  form->runDialog = [&](QDialog& dialog) {
    if (&dialog == Halftone()) {
      dialog.show();
      Halftone()->CheckBoxHalftone->click();
      Halftone()->ComboBoxHalftoneLine->setEditText(QStringLiteral("99999"));
      // KeyUp applies the edited text as typing would.
      Halftone()->ComboBoxHalftoneLineKeyUp();
      dialog.hide();
    } else {
      Prop()->CheckBoxHalftone->setChecked(true);
      Prop()->ComboBoxHalftoneType->setCurrentIndex(2);
      Prop()->ComboBoxHalftoneLine->setEditText(QStringLiteral("99999"));
    }
    return true;
  };
  form->PopupHalftone(Doc()->ActiveIndex());
  EXPECT_EQ(L->halftoneLine, 99999);
  // At 99999 lines the cell is at most 2 px wide.
  EXPECT_LE(L->halftone.cellWidth, 2);
  form->PopupProp(Doc()->ActiveIndex());
  EXPECT_EQ(L->halftoneType, kHalftoneYLine);
  EXPECT_EQ(L->halftoneLine, 99999);
  // The property dialog at YLine 99999 keeps the cell area at 4 pixels or fewer.
  EXPECT_LE(L->halftone.cellWidth * L->halftone.cellHeight, 4);
}

// Japanese design captions until the translators run; then English, the halftone
// types having come from the language of the run when the dialogs were made.
TEST_F(LayerDialogsTest, TranslatorsSetTheEnglishCaptions) {
  EXPECT_EQ(Prop()->windowTitle(), QStringLiteral("レイヤー属性"));
  EXPECT_EQ(Halftone()->CheckBoxHalftone->text(), QStringLiteral("適用する"));
  // The combo items are already English because the dialogs were built at English in SetUp, while
  // the titles and check texts keep their Japanese design texts.
  EXPECT_EQ(Prop()->ComboBoxHalftoneType->itemText(1), QStringLiteral("Row Line"));
  EXPECT_EQ(Prop()->ComboBoxEffect->itemText(2), QStringLiteral("WaterColor Edge (Dull)"));
  EXPECT_EQ(Halftone()->ComboBoxHalftoneType->itemText(2), QStringLiteral("Column Line"));
  TranslateLayerProperty();
  TranslateLayerHalftone();
  EXPECT_EQ(Prop()->windowTitle(), QStringLiteral("Layer Property"));
  EXPECT_EQ(Prop()->CheckBoxDraft->text(), QStringLiteral("Draft (Do not Reference/Rasterize)"));
  EXPECT_EQ(Prop()->LabelTrans->text(), QStringLiteral("Opacity"));
  // The AA combo holds three items, and translating it keeps the selection at 0.
  ASSERT_EQ(Prop()->ComboBoxAA->count(), 3);
  EXPECT_EQ(Prop()->ComboBoxAA->itemText(0), QStringLiteral("Each"));
  EXPECT_EQ(Prop()->ComboBoxAA->currentIndex(), 0);
  EXPECT_EQ(Halftone()->windowTitle(), QStringLiteral("Halftone Settings"));
  EXPECT_EQ(Halftone()->LabelHalftone->text(), QStringLiteral("Halftoning"));
  EXPECT_EQ(Halftone()->BitBtnCancel->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace sarn::test
