// The layer palette's custom presets: the submenu and the custom button's pop-up,
// the save dialog, the settings keys, and adding a layer from a slot.
#include <gtest/gtest.h>

#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QToolButton>

#include "app/l10n/translate/translators.h"
#include "app/layers/form_custom_layer.h"
#include "app/layers/form_layer.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_undo.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Fixture for the layer palette's custom presets, on a 100x100 canvas at English, with the pop-up
// menu captured instead of shown.
class CustomLayerTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<CCanvas> canvas;
  int locale = 0;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    // The locale is saved here and put back in TearDown, so the English set for these tests does
    // not leak out.
    locale = SLocale();
    SetSLocale(kLocaleEnglish);
    canvas = std::make_unique<CCanvas>(&host.system, 100, 100);
    // Pointing the host's child at the canvas's child makes the palette act on this document.
    host.child = canvas->child;
  }
  void TearDown() override {
    // The canvas goes first, before the locale and the base teardown are restored.
    canvas.reset();
    SetSLocale(locale);
    CPaletteWindowTest::TearDown();
  }
  std::unique_ptr<TFormLayer> Make() {
    auto f = std::make_unique<TFormLayer>(&host, mainWindow.get());
    // popupMenu records the menu instead of running it, so tests can see which menu the custom
    // button opened without blocking.
    f->popupMenu = [this](QMenu* menu, const QPoint&) { popped = menu; };
    return f;
  }
  QMenu* popped = nullptr;
};

TEST_F(CustomLayerTest, WithoutSettingsEverySlotIsUndefinedAndOff) {
  auto form = Make();
  // Emitting aboutToShow makes the palette refresh the submenu items from its slots.
  emit form->LayerItem->aboutToShow();
  EXPECT_TRUE(form->MenuItem("LayerAddCustomItem")->isEnabled());
  for (int i = 0; i < kCustomLayerSlots; ++i) {
    // A free slot is named Undefined followed by its zero-based index.
    EXPECT_EQ(form->addCustomItems[size_t(i)]->text(), QStringLiteral("Undefined%1").arg(i));
    EXPECT_FALSE(form->addCustomItems[size_t(i)]->isEnabled());
  }
  form->SpeedButtonAddCustom->click();
  EXPECT_EQ(popped, form->PopupMenuCustom);
  for (QAction* a : form->popupCustomItems) EXPECT_FALSE(a->isEnabled());
  // A free slot adds nothing.
  const int count = canvas->Doc()->layers.Count();
  // Neither slot 3 nor slot 9 holds a preset, so both leave the layer count unchanged.
  form->popupCustomItems[3]->trigger();
  form->AddCustomLayer(9);
  EXPECT_EQ(canvas->Doc()->layers.Count(), count);
  form->SaveConfig();
  int folder = -1;
  ASSERT_TRUE(host.config.FolderExists("LayerWindow", folder));
  // rfind at position 0 tests for a prefix: with every slot free, no saved key in LayerWindow may
  // start with CustomLayer.
  for (const CConfigValue& v : host.config.values[size_t(folder)])
    EXPECT_EQ(v.name.rfind("CustomLayer", 0), std::string::npos) << v.name;
}

TEST_F(CustomLayerTest, SaveDialogFillsSlotTwoAndThePresetComesBackAfterARestart) {
  int saves = 0;
  {
    auto form = Make();
    CMangaLayer* L = canvas->Doc()->ActiveLayer();
    L->name = u"Pencil";
    // Slots 0 and 1 are taken, so the dialog picks 2 as the first free slot.
    form->customLayers[0].name = u"Ink";
    form->customLayers[1].name = u"Flat";
    // runDialog replaces the modal run, and returning true counts as OK.
    form->runDialog = [&](QDialog& dialog) {
      auto& d = static_cast<TFormCustomLayer&>(dialog);
      EXPECT_EQ(d.EditName->text(), QStringLiteral("Pencil"));
      EXPECT_EQ(d.ComboBox->count(), 8);
      EXPECT_EQ(d.ComboBox->itemText(0), QStringLiteral("Ink"));
      // The combo lists the used slots by name and the free ones as Undefined plus their index.
      EXPECT_EQ(d.ComboBox->itemText(2), QStringLiteral("Undefined2"));
      EXPECT_EQ(d.Slot(), 2);  // the first free slot
      // The status bar shows the bit depth, zoom and blend mode of the active layer.
      EXPECT_EQ(d.StatusBar->text(), QStringLiteral("32bpp 100% [Normal] ..."));
      // OK only with a name.
      d.EditName->setText(QString());
      EXPECT_FALSE(d.BitBtnOk->isEnabled());
      d.EditName->setText(QStringLiteral("Sketch"));
      EXPECT_TRUE(d.BitBtnOk->isEnabled());
      ++saves;
      return true;
    };
    form->AnyMenuItem("LayerAddCustomCurrentItem")->trigger();
    EXPECT_EQ(saves, 1);
    emit form->LayerItem->aboutToShow();
    // Slot index 2 is shown with the one-based accelerator &3, then the preset's name.
    EXPECT_EQ(form->addCustomItems[2]->text(), QStringLiteral("&3 Sketch"));
    EXPECT_TRUE(form->addCustomItems[2]->isEnabled());
    EXPECT_FALSE(canvas->child->undo.CanUndo());  // saving a preset is no document change
    form->SaveConfig();
  }
  // A fresh palette reads the slots back from host.config, which SaveConfig wrote, as after a
  // restart.
  auto again = Make();
  EXPECT_EQ(again->customLayers[2].name, u"Sketch");
  // Type 2 is stored for the 32bpp layer the dialog described.
  EXPECT_EQ(again->customLayers[2].type, 2);
  const int count = canvas->Doc()->layers.Count();
  again->SpeedButtonAddCustom->click();
  ASSERT_TRUE(again->popupCustomItems[2]->isEnabled());
  again->popupCustomItems[2]->trigger();
  ASSERT_EQ(canvas->Doc()->layers.Count(), count + 1);
  EXPECT_EQ(canvas->Doc()->ActiveLayer()->name, u"Sketch");
  // Adding from a preset is one undo step labelled "Layer Add", and undoing it removes the layer
  // again.
  EXPECT_EQ(canvas->child->undo.NextUndo()->label, "Layer Add");
  EXPECT_EQ(host.flags.back(), 0xAA0);
  canvas->child->UndoRedo(0);
  EXPECT_EQ(canvas->Doc()->layers.Count(), count);
}

TEST_F(CustomLayerTest, CancelKeepsTheSlotsAndATextLayerSavesAsOneBit) {
  auto form = Make();
  // Returning false counts as Cancel, so no slot is filled.
  form->runDialog = [](QDialog&) { return false; };
  form->LayerAddCustomCurrentItemClick();
  for (const TCustomLayer& p : form->customLayers) EXPECT_TRUE(p.name.empty());
  int index = -1;
  canvas->Doc()->AddLayerText(&index, false);
  canvas->Doc()->SetActive(index);
  canvas->Doc()->ActiveLayer()->name = u"Words";
  form->runDialog = [](QDialog& dialog) {
    auto& d = static_cast<TFormCustomLayer&>(dialog);
    // For a text layer the status bar shows no bit depth.
    EXPECT_EQ(d.StatusBar->text(), QStringLiteral("100% [Normal] ..."));
    return true;
  };
  form->LayerAddCustomCurrentItemClick();
  EXPECT_EQ(form->customLayers[0].name, u"Words");
  // The text layer is saved as type 0, and adding type 0 creates a 1bpp layer.
  EXPECT_EQ(form->customLayers[0].type, 0);
  form->AddCustomLayer(0);
  EXPECT_EQ(canvas->Doc()->ActiveLayer()->type, kLayer1bpp);
}

TEST_F(CustomLayerTest, BadCodesInTheSettings) {
  // Slot 4 has type 7, which adds no layer. Slot 5 has type 1 and mode 40.
  ConfigSetNum(host.config, "LayerWindow", "CustomLayerType4", 7);
  ConfigSetStrN(host.config, "LayerWindow", "CustomLayerName4", u"Odd");
  ConfigSetNum(host.config, "LayerWindow", "CustomLayerType5", 1);
  ConfigSetNum(host.config, "LayerWindow", "CustomLayerMode5", 40);
  ConfigSetStrN(host.config, "LayerWindow", "CustomLayerName5", u"Grey");
  auto form = Make();
  const int count = canvas->Doc()->layers.Count();
  host.flags.clear();
  // The unknown type adds no layer, yet the palette still sends its refresh flag.
  form->AddCustomLayer(4);
  EXPECT_EQ(canvas->Doc()->layers.Count(), count);
  EXPECT_EQ(host.flags, (std::vector<int>{0xAA0}));  // refreshed all the same
  form->AddCustomLayer(5);
  ASSERT_EQ(canvas->Doc()->layers.Count(), count + 1);
  // Type 1 gives an 8bpp layer, and mode 40 ends as the normal mode.
  EXPECT_EQ(canvas->Doc()->ActiveLayer()->type, kLayer8bpp);
  EXPECT_EQ(canvas->Doc()->ActiveLayer()->mode, kModeNormal);
}

TEST_F(CustomLayerTest, MenusAndDialogAreDesignedInJapaneseAndTranslated) {
  // Made in a Japanese run, the palette keeps its design texts.
  SetSLocale(kLocaleJapanese);
  auto form = Make();
  // The palette makes the dialog while the locale is Japanese, so the dialog keeps its design
  // texts too.
  TFormCustomLayer* dialog = form->FormCustomLayer();
  EXPECT_EQ(form->AnyMenuItem("ConvertBrightItem")->text(), QStringLiteral("主線に変換(&L)..."));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("カスタム設定"));
  SetSLocale(kLocaleEnglish);
  // Both translators are called directly, because no translation pass runs in this test.
  TranslateLayer();
  TranslateCustomLayer();
  EXPECT_EQ(form->AnyMenuItem("ConvertBrightItem")->text(), QStringLiteral("Convert to Lineart..."));
  EXPECT_EQ(form->AnyMenuItem("EditRotateItem")->text(), QStringLiteral("Rotate"));
  EXPECT_EQ(form->AnyMenuItem("LayerAddCustomCurrentItem")->text(), QStringLiteral("Save Current Layer' Setting..."));
  EXPECT_EQ(form->AnyMenuItem("PopupLayer2Fore")->text(), QStringLiteral("Layer Color to Fore Color"));
  EXPECT_EQ(dialog->windowTitle(), QStringLiteral("Custom Layer Settings"));
  EXPECT_EQ(dialog->LabelUpdate->text(), QStringLiteral("Save To"));
  EXPECT_EQ(dialog->BitBtnCancel->text(), QStringLiteral("Cancel"));
}

}  // namespace
}  // namespace sarn::test
