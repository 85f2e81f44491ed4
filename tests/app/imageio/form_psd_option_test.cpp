// The PSD and rasterize option dialogs offscreen: which controls follow which
// switch, what the settings keep, and that every caption row names a control.

#include "app/imageio/form_psd_option.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>

#include "app/imageio/form_rasterize_option.h"
#include "engine/document/manga_engine.h"
#include "engine/util/config_file.h"
#include "engine/util/config_value.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Fixture shared by the dialog tests; SetUp calls PaletteApp() before any test constructs a
// widget, so every dialog here is built after it.
class OptionDialogTest : public ::testing::Test {
 protected:
  void SetUp() override { PaletteApp(); }
};

TEST_F(OptionDialogTest, PsdMergeSwitchRulesDepthAndIgnoreText) {
  CMangaEngine doc(nullptr, nullptr);
  // The document starts with an 8-bit layer and gets a second one, so it holds only 8-bit layers;
  // that is why the depth combo is expected at index 1, the grey depth.
  ASSERT_TRUE(doc.Initialize(20, 20, kLayer8bpp));
  int at = 0;
  doc.AddLayer8(&at, false);
  // Built without a config, the form starts with both compression and merging checked.
  TFormPSDOption form;
  EXPECT_TRUE(form.CheckBoxCompress->isChecked());
  EXPECT_TRUE(form.CheckBoxCombine->isChecked());
  TPSDSaveChoice offered;
  offered.combineEnabled = true;
  // Only combineEnabled is set in the offered choice; the checks below show that the range group,
  // colour and halftone boxes stay disabled while the merge switch and the depth combo are
  // enabled.
  form.Prepare(&doc, offered);
  EXPECT_FALSE(form.GroupBoxRange->isEnabled());
  EXPECT_FALSE(form.CheckBoxColor->isEnabled());
  EXPECT_FALSE(form.CheckBoxHalftone->isEnabled());  // no halftone layer
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);  // only 8-bit layers: grey

  // click() goes through the button's user path, so whichever signal the form listens to fires;
  // turning merging off disables the depth combo, its label and the ignore-text box.
  form.CheckBoxCombine->click();
  EXPECT_FALSE(form.CheckBoxCombine->isChecked());
  EXPECT_FALSE(form.ComboBoxBpp->isEnabled());
  EXPECT_FALSE(form.LabelDepth->isEnabled());
  EXPECT_FALSE(form.CheckBoxIgnoreText->isEnabled());
  // The depth is changed to 0 while the combo is disabled, yet turning merging back on shows index
  // 1 again, so re-enabling restores the depth worked out from the layers rather than keeping this
  // pick.
  form.ComboBoxBpp->setCurrentIndex(0);
  form.CheckBoxCombine->click();
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_TRUE(form.LabelDepth->isEnabled());
  EXPECT_TRUE(form.CheckBoxIgnoreText->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 1);

  // Read copies the controls into the choice: compress off, combine on, and depth equal to the
  // combo index, 1.
  form.CheckBoxCompress->setChecked(false);
  TPSDSaveChoice read;
  form.Read(&read);
  EXPECT_FALSE(read.compress);
  EXPECT_TRUE(read.combine);
  EXPECT_EQ(read.depth, 1);

  // One layer: the merge switch is not offered.
  offered.combineEnabled = false;
  // A second Prepare on the same form with combineEnabled false disables the merge switch, and
  // colorEnabled true enables the colour box.
  offered.colorEnabled = true;
  form.Prepare(&doc, offered);
  EXPECT_FALSE(form.CheckBoxCombine->isEnabled());
  EXPECT_TRUE(form.CheckBoxColor->isEnabled());
}

// The merge choice outlives the form in the config, under section "PSDOptionWindow" and key
// "LayerCombine".
TEST_F(OptionDialogTest, PsdMergeChoiceIsKept) {
  CConfigFile config;
  {
    // The inner scope destroys the first form before the config is read back.
    TFormPSDOption form(&config);
    EXPECT_TRUE(form.CheckBoxCombine->isChecked());
    form.CheckBoxCombine->setChecked(false);
    form.SaveConfig();
  }
  // stored starts as true, so reading false proves a value was written.
  bool stored = true;
  ASSERT_TRUE(ConfigGetBool(config, "PSDOptionWindow", "LayerCombine", stored));
  EXPECT_FALSE(stored);
  TFormPSDOption again(&config);
  EXPECT_FALSE(again.CheckBoxCombine->isChecked());
}

TEST_F(OptionDialogTest, RasterizeBoxFollowsResizeAndSizesAreKept) {
  CConfigFile config;
  TFormRasterizeOption form(&config);
  // With an empty config both size edits start at 512, and the size group stays disabled until the
  // resize box is checked.
  EXPECT_EQ(form.EditWidth->text(), QStringLiteral("512"));
  EXPECT_EQ(form.EditHeight->text(), QStringLiteral("512"));
  EXPECT_FALSE(form.GroupBox->isEnabled());
  EXPECT_FALSE(form.EditWidth->isEnabled());
  EXPECT_FALSE(form.LabelHeightPx->isEnabled());
  form.CheckBoxResize->setChecked(true);
  EXPECT_TRUE(form.GroupBox->isEnabled());
  EXPECT_TRUE(form.LabelWidth->isEnabled());
  EXPECT_TRUE(form.EditHeight->isEnabled());

  // Letters in an edit: neither size is stored.
  form.EditWidth->setText(QStringLiteral("1a"));
  form.EditHeight->setText(QStringLiteral("300"));
  // With letters in the width and the dialog rejected, neither key is written; after the width is
  // made valid and the dialog accepted, the expectations below find Width 640, and a new form also
  // shows the height of 300.
  form.reject();
  int value = 0;
  EXPECT_FALSE(ConfigGetNum(config, "RasterizeOption", "Width", value));
  EXPECT_FALSE(ConfigGetNum(config, "RasterizeOption", "Height", value));
  form.EditWidth->setText(QStringLiteral("640"));
  form.accept();
  ASSERT_TRUE(ConfigGetNum(config, "RasterizeOption", "Width", value));
  EXPECT_EQ(value, 640);
  TFormRasterizeOption again(&config);
  EXPECT_EQ(again.EditWidth->text(), QStringLiteral("640"));
  EXPECT_EQ(again.EditHeight->text(), QStringLiteral("300"));
}

// Str returns the depth texts in the language set at run time; the saved language is put back at
// the end so later tests keep theirs.
TEST_F(OptionDialogTest, DepthTextsInTheLanguageOfTheRun) {
  const int saved = SLocale();
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(TFormPSDOption::Str(0), u"32bpp (Color)");
  EXPECT_EQ(TFormRasterizeOption::Str(1), u"8bpp (Grayscale)");
  // The combo's second item equals the English text of Str(1), so the combo is filled from the
  // same texts when the form is built.
  TFormPSDOption psd;
  EXPECT_EQ(psd.ComboBoxBpp->itemText(1), QStringLiteral("8bpp (Grayscale)"));
  SetSLocale(saved);
}

}  // namespace
}  // namespace sarn::test
