// The colour window, the swatch palette and the paper colour dialog offscreen: the
// labels and the clipboard pop-up, the swatch pair, following the foreground, the
// swatches with their files, and the paper colour's preview and revert.

#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QToolButton>

#include <filesystem>
#include <memory>

#include "app/tools/form_bg_color.h"
#include "app/tools/form_color.h"
#include "app/tools/form_palette.h"
#include "app/tools/form_palette_prop.h"
#include "app/palettes/palette_links.h"
#include "engine/brush/manga_control.h"
#include "engine/document/form_update_flag.h"
#include "engine/document/manga_engine.h"
#include "engine/palettes/color_text.h"
#include "engine/palettes/palette_file.h"
#include "engine/util/clipboard.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/util/scratch_folder.h"

namespace sarn::test {
namespace {

class ColorWindowsTest : public CPaletteWindowTest {
 protected:
  testing_util::CScratchFolder dir;
  CMangaControl control;
  std::unique_ptr<TFormColor> color;
  std::unique_ptr<TFormPalette> palette;
  int savedLocale = 0;
  // What the swatch dialog does before OK or Cancel.
  std::function<void(TFormPaletteProp*)> inDialog;
  bool dialogOk = true;

  void SetUp() override {
    CPaletteWindowTest::SetUp();
    savedLocale = SLocale();
    SetSLocale(kLocaleEnglish);
    host.settings = dir.Wide();
  }
  void TearDown() override {
    palette.reset();
    color.reset();
    SetSLocale(savedLocale);
    CPaletteWindowTest::TearDown();
  }
  void Open() {
    palette.reset();
    color.reset();
    color = std::make_unique<TFormColor>(&host, mainWindow.get(), &control);
    palette = std::make_unique<TFormPalette>(&host, mainWindow.get(), &control, color.get());
    color->palette = palette.get();
    palette->runDialog = [this](QDialog* d) {
      if (inDialog) inDialog(static_cast<TFormPaletteProp*>(d));
      return dialogOk;
    };
    color->show();
    palette->show();
  }
  // A press and release at a point of the picker's paint box.
  void PickAt(int x, int y) {
    const QRect box = color->PaintBox();
    color->FormMouseDown(box.left() + x, box.top() + y, 1);
    color->FormMouseUp(box.left() + x, box.top() + y, 1);
  }
};

TEST_F(ColorWindowsTest, LabelsShowTheForeground) {
  Open();
  EXPECT_EQ(control.Color(), Bpp32(0xFF000000));
  EXPECT_EQ(color->LabelRGB->text(), QStringLiteral("#000000"));
  EXPECT_EQ(color->LabelDensity->text(), QStringLiteral("[ 100 % ]"));
  control.SetColor(Bpp32(0xFF808080));
  color->OnSpoit();
  EXPECT_EQ(color->LabelR->text(), QStringLiteral("R : 128"));
  EXPECT_EQ(color->LabelG->text(), QStringLiteral("G : 128"));
  EXPECT_EQ(color->LabelB->text(), QStringLiteral("B : 128"));
  EXPECT_EQ(color->LabelRGB->text(), QStringLiteral("#808080"));
  EXPECT_EQ(color->LabelDensity->text(), QStringLiteral("[ 49 % ]"));
  control.SetColor(Bpp32(0xFF800000));
  color->UpdateCaption();
  EXPECT_EQ(color->LabelDensity->text(), QString());
}

TEST_F(ColorWindowsTest, ClipboardPopUpCopiesAndSets) {
  Open();
  control.SetColor(TBpp32(0, 128, 255, 255));
  struct Case {
    const char* clip;
    bool enabled;
    const char* caption;
  } cases[] = {{"#1a2B3c", true, "Set (#1a2B3c)"},
               {"x1a2b3c", true, "Set (#1a2b3c)"},
               {"1a2b3", false, "Set"},
               {"#1a2b3g", false, "Set"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.clip);
    ASSERT_TRUE(SetClipboard(c.clip));
    color->LabelRGBMouseUp(nullptr);
    EXPECT_EQ(color->SetItem->isEnabled(), c.enabled);
    EXPECT_EQ(color->SetItem->text(), QString::fromLatin1(c.caption));
    EXPECT_EQ(color->CopyItem->text(), QStringLiteral("Copy (FF8000)"));
    EXPECT_EQ(color->CopySharpItem->text(), QStringLiteral("Copy (#FF8000)"));
  }
  SetClipboardEmpty();
  color->LabelRGBMouseUp(nullptr);
  EXPECT_FALSE(color->SetItem->isEnabled());

  color->CopyItemClick();
  std::string text;
  ASSERT_TRUE(ClipboardText(&text));
  EXPECT_EQ(text, "FF8000");
  color->CopySharpItemClick();
  ASSERT_TRUE(ClipboardText(&text));
  EXPECT_EQ(text, "#FF8000");

  ASSERT_TRUE(SetClipboard("#1a2B3c"));
  color->LabelRGBMouseUp(nullptr);
  host.flags.clear();
  color->SetItem->trigger();
  EXPECT_EQ(control.Color(), TBpp32(0x3C, 0x2B, 0x1A, 0xFF));
  ASSERT_EQ(host.flags.size(), 1u);
  EXPECT_EQ(host.flags[0], fuColorSpoit);
}

TEST_F(ColorWindowsTest, PickerSwatchPairAndTransparentMarker) {
  Open();
  // The square's top-right corner is pure red.
  PickAt(color->picker.grad.width - 1, 0);
  EXPECT_EQ(control.Color(), Bpp32(0xFFFF0000));
  EXPECT_EQ(color->LabelRGB->text(), QStringLiteral("#FF0000"));
  // The swatch pair swaps the colours and the picker's slot.
  color->FormMouseDown(10, 10, 1);
  EXPECT_EQ(control.Color(), Bpp32(0xFFFFFFFF));
  EXPECT_EQ(control.ColorBG(), Bpp32(0xFFFF0000));
  EXPECT_EQ(color->picker.slot, 1);
  EXPECT_EQ(color->picker.GetColor(), Bpp32(0xFFFFFFFF));
  color->FormMouseDown(10, 10, 1);
  EXPECT_EQ(control.Color(), Bpp32(0xFFFF0000));
  // The transparent marker: the pair's next click only switches back.
  color->FormMouseDown(10, 50, 1);
  EXPECT_TRUE(control.transparentColor);
  color->FormMouseDown(10, 10, 1);
  EXPECT_FALSE(control.transparentColor);
  EXPECT_EQ(control.Color(), Bpp32(0xFFFF0000));
  // The wheel keeps the colour model: a resize takes the picker's colour.
  color->type = 1;
  color->ReflectType();
  EXPECT_EQ(color->picker.Type(), 1);
  color->resize(260, 220);
  color->FormResize();
  EXPECT_EQ(control.Color(), color->picker.GetColor());
}

TEST_F(ColorWindowsTest, SettingsKeepPlaceAndType) {
  Open();
  color->type = 1;
  color->SaveConfig();
  palette->view.locked = true;
  palette->SaveConfig();
  int type = -1;
  ASSERT_TRUE(ConfigGetNum(host.config, "ColorWindow", "Type", type));
  EXPECT_EQ(type, 1);
  Open();
  EXPECT_EQ(color->picker.Type(), 1);
  EXPECT_TRUE(palette->view.locked);
}

TEST_F(ColorWindowsTest, SwatchesAddSelectAndSetTheBackground) {
  Open();
  control.SetColor(Bpp32(0xFF102030));
  inDialog = [](TFormPaletteProp* d) {
    EXPECT_EQ(d->EditName->text(), QStringLiteral("NONAME"));
    EXPECT_EQ(d->EditR->text(), QStringLiteral("16"));
    d->EditName->setText(QStringLiteral("Deep \u6d77"));
    d->EditR->setText(QStringLiteral("300"));  // keeps its low 8 bits: 44
  };
  palette->SpeedButtonAdd->click();
  ASSERT_EQ(palette->palettes[0].size(), 1u);
  EXPECT_EQ(palette->palettes[0][0].color, Bpp32(0xFF2C2030));
  EXPECT_EQ(palette->palettes[0][0].name, u"Deep \u6d77");
  // The new swatch is selected and is the foreground.
  EXPECT_EQ(palette->view.activeIndex, 0);
  EXPECT_EQ(control.Color(), Bpp32(0xFF2C2030));
  EXPECT_EQ(palette->LabelName->text(), QStringLiteral("Deep \u6d77"));
  EXPECT_TRUE(palette->SpeedButtonDelete->isEnabled());
  // Cancel adds nothing.
  inDialog = nullptr;
  dialogOk = false;
  palette->SpeedButtonAdd->click();
  EXPECT_EQ(palette->palettes[0].size(), 1u);
  dialogOk = true;
  inDialog = nullptr;
  control.SetColor(Bpp32(0xFF00FF00));
  palette->SpeedButtonAdd->click();
  // A right click on the first swatch makes it the background colour.
  const int y = TFormPalette::kPanelHeight + 7;
  palette->ViewMouseDown(7, y, 2);
  palette->ViewMouseMove(7, y);
  palette->ViewMouseUp(7, y, 2);
  EXPECT_EQ(control.ColorBG(), Bpp32(0xFF2C2030));
  // The caption is the name of the swatch under the pointer.
  EXPECT_EQ(palette->windowTitle(), QStringLiteral("Deep \u6d77"));
  // A left click selects and makes the foreground; the colour window follows.
  palette->ViewMouseDown(7, y, 1);
  palette->ViewMouseUp(7, y, 1);
  EXPECT_EQ(control.Color(), Bpp32(0xFF2C2030));
  EXPECT_EQ(color->picker.GetColor(), Bpp32(0xFF2C2030));
  palette->view.SetOnIndex(-1);
  palette->UpdateControl();
  EXPECT_EQ(palette->windowTitle(), QStringLiteral("Palette"));
}

// Counts the redraws the colour windows ask of the tool options window.
class CControlViewCounter final : public CPaletteLinks {
 public:
  int redraws = 0;
  void ControlUpdateView() override { ++redraws; }
};

TEST_F(ColorWindowsTest, ColourChangesRedrawTheToolOptions) {
  Open();
  CControlViewCounter links;
  color->links = &links;
  palette->links = &links;
  // A pick in the colour window, once at its release.
  PickAt(20, 20);
  EXPECT_EQ(links.redraws, 1);
  // A colour taken elsewhere (the eyedropper, a colour command).
  control.SetColor(Bpp32(0xFF405060));
  color->OnSpoit();
  EXPECT_EQ(links.redraws, 2);
  // A swatch chosen as the foreground goes through the colour window.
  palette->SpeedButtonAdd->click();
  ASSERT_EQ(palette->palettes[0].size(), 1u);
  const int afterAdd = links.redraws;
  EXPECT_GT(afterAdd, 2);
  // A swatch made the background colour, and one outside the slot changes nothing.
  CPaletteUpdate bg;
  bg.kind = CPaletteUpdate::kBackground;
  bg.bgIndex = 0;
  palette->FormUpdate(bg);
  EXPECT_EQ(control.ColorBG(), Bpp32(0xFF405060));
  EXPECT_EQ(links.redraws, afterAdd + 1);
  bg.bgIndex = 5;
  palette->FormUpdate(bg);
  EXPECT_EQ(links.redraws, afterAdd + 1);
  color->links = nullptr;
  palette->links = nullptr;
}

TEST_F(ColorWindowsTest, LockedPaletteNeverReorders) {
  Open();
  palette->palettes[0] = {{Bpp32(0xFF000001), u"a"}, {Bpp32(0xFF000002), u"b"}, {Bpp32(0xFF000003), u"c"}};
  palette->view.locked = true;
  palette->UpdateView();
  const int y = TFormPalette::kPanelHeight + 7;
  palette->ViewMouseDown(7, y, 1);
  palette->ViewMouseMove(35, y);
  palette->ViewMouseUp(35, y, 1);
  EXPECT_EQ(palette->palettes[0][0].name, u"a");
  EXPECT_EQ(palette->palettes[0][2].name, u"c");
  palette->view.locked = false;
  palette->ViewMouseDown(7, y, 1);
  palette->ViewMouseMove(35, y);
  palette->ViewMouseUp(35, y, 1);
  EXPECT_EQ(palette->palettes[0][2].name, u"a");
  EXPECT_EQ(palette->view.activeIndex, 2);
}

TEST_F(ColorWindowsTest, SlotFilesAreSavedDeletedAndKeptWhenUnreadable) {
  dir.MakeFolder("palette");
  ASSERT_TRUE(SavePalette(dir.Wide("palette/C.xml"), {{Bpp32(0xFF010203), u"c"}}));
  ASSERT_TRUE(SavePalette(dir.Wide("palette/B.xml"), {{Bpp32(0xFF040506), u"b"}}));
  dir.WriteFile("palette/D.xml", "<Palette><Color r=\"1\"");  // damaged
  Open();
  EXPECT_EQ(palette->palettes[3].size(), 1u);
  EXPECT_EQ(palette->palettes[2].size(), 1u);
  EXPECT_TRUE(palette->palettes[4].empty());
  // Slot C emptied: its file goes. The damaged D, untouched, stays as it was.
  palette->palettes[3].clear();
  palette->palettes[1] = {{Bpp32(0xFFFFFFFF), u"\u767d"}};
  std::u16string failed;
  EXPECT_TRUE(palette->SavePalettes(&failed));
  EXPECT_FALSE(std::filesystem::exists(dir.Native("palette/C.xml")));
  EXPECT_TRUE(std::filesystem::exists(dir.Native("palette/B.xml")));
  EXPECT_EQ(dir.ReadFile("palette/D.xml"), "<Palette><Color r=\"1\"");
  std::vector<CMangaPalette> a;
  ASSERT_TRUE(OpenPalette(dir.Wide("palette/A.xml"), a));
  EXPECT_EQ(a[0].name, u"\u767d");
  // A slot that cannot be written is named.
  std::filesystem::remove(dir.Native("palette/B.xml"));
  dir.MakeFolder("palette/B.xml/blocker");
  EXPECT_FALSE(palette->SavePalettes(&failed));
  EXPECT_NE(failed.find(u"palette/B.xml"), std::u16string::npos);
}

TEST_F(ColorWindowsTest, SlotNamesComeFromTheHost) {
  Open();
  palette->UpdateCombo();
  EXPECT_EQ(palette->ComboBox->itemText(0), QStringLiteral("--"));
  EXPECT_EQ(palette->ComboBox->itemText(5), QStringLiteral("E"));
  // Another slot is another list; the colour window marks the foreground's swatch.
  palette->palettes[2] = {{Bpp32(0xFF000000), u"black"}};
  palette->ComboBox->setCurrentIndex(2);
  palette->ComboBoxSelect(2);
  EXPECT_EQ(palette->view.list, &palette->palettes[2]);
  EXPECT_EQ(palette->view.activeIndex, 0);
}

TEST_F(ColorWindowsTest, WindowsGoToTheirDefaultPlaces) {
  Open();
  // The colour window left of the navigator's place, the swatch palette below it.
  EXPECT_EQ(color->size(), QSize(212, 196));
  EXPECT_EQ(palette->width(), 212);
  EXPECT_EQ(palette->height(), 100);
  // Below the colour window, or beside it on a screen lower than 1000 pixels.
  const QRect c = color->frameGeometry();
  if (palette->screen()->virtualGeometry().height() < 1000) {
    EXPECT_EQ(palette->x(), c.left() - c.width());
  } else {
    EXPECT_EQ(palette->x(), c.left());
    EXPECT_EQ(palette->y(), c.top() + c.height());
  }
}

class PaperColourTest : public CPaletteWindowTest {};

TEST_F(PaperColourTest, PicksPreviewAndCancelRestores) {
  CCanvas canvas(&host.system);
  host.child = canvas.child;
  canvas.Doc()->bgColor = Bpp32(0xFF336699);
  TFormBgColor dialog(&host, mainWindow.get());
  dialog.InitColor(canvas.Doc()->bgColor);
  EXPECT_EQ(dialog.savedColor, Bpp32(0xFF336699));
  dialog.UpdateView();
  EXPECT_EQ(dialog.LabelR->text(), QStringLiteral("R : 51"));
  // Two picks: each goes into the document at once.
  const QRect g = dialog.PaintBoxGrad();
  dialog.FormMouseDown(g.left() + 5, g.top() + 5, 1);
  dialog.FormMouseUp(g.left() + 5, g.top() + 5, 1);
  const TBpp32 first = canvas.Doc()->bgColor;
  EXPECT_NE(first, Bpp32(0xFF336699));
  dialog.FormMouseDown(g.left() + 60, g.top() + 90, 1);
  dialog.FormMouseUp(g.left() + 60, g.top() + 90, 1);
  EXPECT_NE(canvas.Doc()->bgColor, first);
  EXPECT_EQ(canvas.Doc()->bgColor, dialog.picker.GetColor());
  dialog.RevertColor();
  EXPECT_EQ(canvas.Doc()->bgColor, Bpp32(0xFF336699));
  host.child = nullptr;
}

}  // namespace
}  // namespace sarn::test
