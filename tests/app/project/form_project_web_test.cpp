// The web export's options dialog offscreen: the size limit and equal sizes as keys
// come up, the depth that follows the format, and the sizes kept in the settings.

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>

#include "app/project/form_project_web.h"
#include "engine/util/config_file.h"
#include "engine/util/manga_string.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {
namespace {

// Types text into a size field as the user does: the text, then a key coming up.
void TypeWebSize(QComboBox* box, const QString& text) {
  box->lineEdit()->setText(text);
  QKeyEvent release(QEvent::KeyRelease, Qt::Key_0, Qt::NoModifier, QStringLiteral("0"));
  QApplication::sendEvent(box->lineEdit(), &release);
}

class FormProjectWebTest : public ::testing::Test {
 protected:
  void SetUp() override {
    PaletteApp();
    SetSLocale(kLocaleEnglish);
  }
  void TearDown() override { SetSLocale(kLocaleJapanese); }
  CConfigFile config;
};

TEST_F(FormProjectWebTest, TypedSizesAreLimitedAndFollowedWhileEqual) {
  TFormProjectWeb form(&config);
  ASSERT_TRUE(form.CheckBoxAspect->isChecked());
  TypeWebSize(form.ComboBoxHeight, QStringLiteral("7000"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("5000"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("5000"));

  // Chosen from the list: the other field follows too.
  form.ComboBoxWidth->setCurrentIndex(2);
  emit form.ComboBoxWidth->activated(2);
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("1000"));

  // Unchecking leaves both; then each field goes its own way, still limited.
  form.CheckBoxAspect->click();
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("1000"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("1000"));
  TypeWebSize(form.ComboBoxWidth, QStringLiteral("6000"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("5000"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("1000"));

  // Checking it again with the width "0800" gives the height the number it reads.
  form.ComboBoxWidth->setEditText(QStringLiteral("0800"));
  form.CheckBoxAspect->click();
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("800"));

  // A text that is no number is left as typed, and nothing follows it.
  TypeWebSize(form.ComboBoxWidth, QStringLiteral("abc"));
  EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("abc"));
  EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("800"));
}

TEST_F(FormProjectWebTest, JpegIsWrittenInColourOnly) {
  TFormProjectWeb form(&config);
  ASSERT_EQ(form.ComboBoxBpp->count(), 2);
  EXPECT_EQ(form.ComboBoxBpp->itemText(0), QStringLiteral("32bpp (Color)"));
  form.ComboBoxBpp->setCurrentIndex(1);
  form.ComboBoxFormat->setCurrentIndex(1);
  emit form.ComboBoxFormat->activated(1);
  EXPECT_FALSE(form.ComboBoxBpp->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentText(), QStringLiteral("32bpp (Color)"));
  form.ComboBoxFormat->setCurrentIndex(0);
  emit form.ComboBoxFormat->activated(0);
  EXPECT_TRUE(form.ComboBoxBpp->isEnabled());
  EXPECT_EQ(form.ComboBoxBpp->currentIndex(), 0);
}

TEST_F(FormProjectWebTest, SizesAreKeptOnlyWhenBothRead) {
  ConfigSetNum(config, "ProjectWebWindow", "ExportWidth", 9000);
  ConfigSetBool(config, "ProjectWebWindow", "ExportSquare", false);
  {
    TFormProjectWeb form(&config);
    // Shown as stored; the limit applies at the next change of the field.
    EXPECT_EQ(form.ComboBoxWidth->currentText(), QStringLiteral("9000"));
    EXPECT_EQ(form.ComboBoxHeight->currentText(), QStringLiteral("512"));
    EXPECT_FALSE(form.CheckBoxAspect->isChecked());
    form.ComboBoxWidth->setEditText(QStringLiteral("abc"));
    form.CheckBoxAspect->setChecked(true);
    form.SaveConfig();
  }
  int n = 0;
  bool square = false;
  EXPECT_TRUE(ConfigGetNum(config, "ProjectWebWindow", "ExportWidth", n));
  EXPECT_EQ(n, 9000);
  EXPECT_FALSE(ConfigGetNum(config, "ProjectWebWindow", "ExportHeight", n));
  EXPECT_TRUE(ConfigGetBool(config, "ProjectWebWindow", "ExportSquare", square));
  EXPECT_TRUE(square);
}

}  // namespace
}  // namespace sarn::test
