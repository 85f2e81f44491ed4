#include "app/shell/palettes.h"

#include <algorithm>

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLabel>
#include <QMouseEvent>

#include "app/canvas/canvas_host.h"
#include "app/layers/form_layer.h"
#include "app/tools/form_toolbar.h"
#include "engine/brush/manga_control.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "platform/qt/trackbar_widget.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

using PalettesTest = CPaletteWindowTest;

// The Window menu's toggles, the temporary hide with its choices and its restore of
// each wish, and the reset of the places.
TEST_F(PalettesTest, WindowMenuTabAndInitialize) {
  CPalettes palettes(&host, mainWindow.get());
  EXPECT_EQ(palettes.PaletteShown("WindowLayerItem"), 1);
  EXPECT_EQ(palettes.PaletteShown("WindowToolItem"), 1);
  EXPECT_EQ(palettes.PaletteShown("WindowNaviItem"), 1);
  EXPECT_EQ(palettes.PaletteShown("WindowAlignItem"), 1);
  palettes.TogglePalette("WindowToolItem");
  EXPECT_EQ(palettes.PaletteShown("WindowToolItem"), 0);
  EXPECT_FALSE(palettes.Toolbar()->visibleSetting);

  bool hide[12] = {};
  hide[1] = true;  // the layer palette's choice
  palettes.HideForTab(hide);
  EXPECT_EQ(palettes.PaletteShown("WindowLayerItem"), 0);
  EXPECT_TRUE(palettes.Layer()->visibleSetting);  // the wish is kept
  palettes.RestoreFromTab();
  EXPECT_EQ(palettes.PaletteShown("WindowLayerItem"), 1);
  EXPECT_EQ(palettes.PaletteShown("WindowToolItem"), 0);  // not wanted: stays hidden

  palettes.Layer()->move(5, 5);
  palettes.InitWindowPositions();
  // Against the main window's right edge however wide its check boxes make it, with
  // the object palette and the brush palette above it standing left of it.
  const int layerLeft = palettes.Layer()->x();
  EXPECT_EQ(layerLeft + palettes.Layer()->width(), 100 + 1000 - 2);
  EXPECT_EQ(palettes.Object()->x() + 212, layerLeft);
  EXPECT_EQ(palettes.Brush()->x(), palettes.Object()->x());
  EXPECT_EQ(palettes.PaletteShown("WindowToolItem"), 1);
  EXPECT_TRUE(palettes.Toolbar()->visibleSetting);
  // The first tool is the brush, chosen through the tool bar.
  EXPECT_TRUE(MangaTool().IsBrushBrush());
  EXPECT_TRUE(palettes.ToolbarSetActiveTool(1));
  EXPECT_TRUE(MangaTool().IsBrushErase());
}

// The colour window and the swatch palette: their Window menu toggles, their hide
// choices, the picker layout and lock the Color menu reaches, and the follow of the
// foreground colour.
TEST_F(PalettesTest, ColourWindowAndSwatchPaletteThroughTheLinks) {
  CPalettes palettes(&host, mainWindow.get());
  EXPECT_EQ(palettes.PaletteShown("WindowColorItem"), 1);
  EXPECT_EQ(palettes.PaletteShown("WindowPaletteItem"), 1);
  palettes.TogglePalette("WindowPaletteItem");
  EXPECT_EQ(palettes.PaletteShown("WindowPaletteItem"), 0);
  palettes.TogglePalette("WindowPaletteItem");
  bool hide[12] = {};
  hide[5] = true;  // the colour window's choice
  palettes.HideForTab(hide);
  EXPECT_EQ(palettes.PaletteShown("WindowColorItem"), 0);
  EXPECT_EQ(palettes.PaletteShown("WindowPaletteItem"), 1);
  palettes.RestoreFromTab();
  EXPECT_EQ(palettes.PaletteShown("WindowColorItem"), 1);

  EXPECT_EQ(palettes.ColorPickerType(), 0);
  palettes.ColorSetPickerType(1);
  EXPECT_EQ(palettes.Color()->picker.Type(), 1);
  EXPECT_EQ(palettes.PaletteLocked(), 0);
  palettes.PaletteToggleLock();
  EXPECT_EQ(palettes.PaletteLocked(), 1);

  CMangaControl* control = CanvasHost().Control();
  control->SetColor(Bpp32(0xFFFF0000));
  palettes.ColorOnSpoit();
  EXPECT_EQ(palettes.Color()->picker.GetColor(), Bpp32(0xFFFF0000));
  palettes.ColorPickerSlots(1);
  EXPECT_EQ(palettes.Color()->picker.slot, 1);
  palettes.ColorPickerSlots(0);
  EXPECT_EQ(palettes.Color()->picker.slot, 0);
  // Both colour windows reach the tool options window through the links.
  EXPECT_EQ(palettes.Color()->links, &palettes);
  EXPECT_EQ(palettes.Palette()->links, &palettes);
  control->InitColor();
}

// The object palette adds a text with the tool options' anti-aliasing box as it is
// ticked (off by default), not with a fixed answer.
TEST_F(PalettesTest, TextAntiAliasingFollowsTheToolOptionsBox) {
  CPalettes palettes(&host, mainWindow.get());
  ASSERT_NE(palettes.Control(), nullptr);
  ASSERT_EQ(palettes.Object()->Links(), &palettes);
  QCheckBox* box = palettes.Control()->CheckBoxTextAA;
  ASSERT_NE(box, nullptr);
  const bool was = box->isChecked();
  box->setChecked(false);
  EXPECT_FALSE(palettes.Object()->Links()->ControlTextAA());
  box->setChecked(true);
  EXPECT_TRUE(palettes.Object()->Links()->ControlTextAA());
  box->setChecked(was);
}

void Mouse(QWidget* w, QEvent::Type type, int x) {
  const QPointF p(x, 8);
  QMouseEvent e(type, p, w->mapToGlobal(p), Qt::LeftButton,
                type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QCoreApplication::sendEvent(w, &e);
}

// A click on the slider without moving sets the opacity where it was clicked, with
// one record; moving only shows the value, the layer changes on release.
TEST_F(PalettesTest, OpacitySliderWritesOnceOnRelease) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  CPalettes palettes(&host, mainWindow.get());
  TFormLayer* form = palettes.Layer();
  form->UpdateControl();
  CMangaLayer* L = canvas.Doc()->ActiveLayer();
  QWidget* bar = form->PaintBoxAlpha;
  Mouse(bar, QEvent::MouseButtonPress, 50);
  Mouse(bar, QEvent::MouseMove, 30);
  EXPECT_EQ(L->alpha, 255);
  EXPECT_FALSE(canvas.child->undo.CanUndo());
  Mouse(bar, QEvent::MouseButtonRelease, 30);
  EXPECT_NEAR(L->alpha, 30 * 255 / 100, 3);
  ASSERT_TRUE(canvas.child->undo.CanUndo());
  EXPECT_EQ(canvas.child->undo.NextUndo()->label, "Layer Property (Opacity)");
  EXPECT_TRUE(form->LabelAlphaValue->text().endsWith(QLatin1Char('%')));
}

}  // namespace
}  // namespace sarn::test
