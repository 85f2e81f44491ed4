// The layer palette and its dialogs in the three languages: each translator on the
// real window, the lists the dialogs fill from their tables, and the questions that
// carry a layer's name as the user typed it.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QStringList>

#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/translators.h"
#include "app/layers/form_custom_layer.h"
#include "app/layers/form_layer.h"
#include "app/layers/form_layer_halftone.h"
#include "app/layers/form_layer_property.h"
#include "engine/document/manga_layer.h"
#include "engine/util/manga_string.h"
#include "tests/app/l10n/translated_window_check.h"
#include "tests/app/layers/layer_menu_env.h"

namespace sarn::test {
namespace {

QStringList ItemsOf(const QComboBox* box) {
  QStringList items;
  for (int i = 0; i < box->count(); ++i) items << box->itemText(i);
  return items;
}

class LayerPaletteTextsTest : public LayerMenuTest {
 protected:
  void TearDown() override {
    SParam(0, u"");
    SParam(1, u"");
    LayerMenuTest::TearDown();
  }
};

TEST_F(LayerPaletteTextsTest, EachTranslatorSetsEveryRowOnItsWindow) {
  TFormCustomLayer custom(mainWindow.get());
  ASSERT_EQ(TranslatedWindow("FormLayer"), form.get());
  ASSERT_EQ(TranslatedWindow("FormLayerProperty"), form->formProperty);
  ASSERT_EQ(TranslatedWindow("FormLayerHalftone"), form->formHalftone);
  ExpectTranslatedInEveryLanguage("FormLayer", form.get(), LayerCaptions(), TranslateLayer);
  ExpectTranslatedInEveryLanguage("FormCustomLayer", &custom, CustomLayerCaptions(), TranslateCustomLayer);
  ExpectTranslatedInEveryLanguage("FormLayerHalftone", form->formHalftone, LayerHalftoneCaptions(),
                                  TranslateLayerHalftone);
  ExpectTranslatedInEveryLanguage("FormLayerProperty", form->formProperty, LayerPropertyCaptions(),
                                  TranslateLayerProperty);
}

// The anti-aliasing list holds the layer's setting while the dialog is open; a
// translation changes its words, not the choice.
TEST_F(LayerPaletteTextsTest, AntiAliasingListKeepsItsChoiceWhenRebuilt) {
  QComboBox* aa = form->formProperty->ComboBoxAA;
  EXPECT_EQ(ItemsOf(aa), (QStringList{QStringLiteral("個別設定"), QStringLiteral("強制オン"),
                                      QStringLiteral("強制オフ")}));
  const struct {
    int locale;
    int chosen;
    QStringList items;
  } cases[] = {
      {kLocaleJapanese, 2, {QStringLiteral("個別設定"), QStringLiteral("強制オン"), QStringLiteral("強制オフ")}},
      {kLocaleEnglish, 2, {QStringLiteral("Each"), QStringLiteral("On"), QStringLiteral("Off")}},
      {kLocaleChinese, 1, {QStringLiteral("分别设置"), QStringLiteral("强制打开"), QStringLiteral("强制关闭")}},
      {kLocaleEnglish, 0, {QStringLiteral("Each"), QStringLiteral("On"), QStringLiteral("Off")}},
  };
  for (const auto& c : cases) {
    aa->setCurrentIndex(c.chosen);
    SetSLocale(c.locale);
    TranslateLayerProperty();
    EXPECT_EQ(ItemsOf(aa), c.items) << c.locale;
    EXPECT_EQ(aa->currentIndex(), c.chosen) << c.locale;
  }
}

// The dialogs fill their type and effect lists from their tables when they are made,
// in the language of the run.
TEST_F(LayerPaletteTextsTest, DialogListsComeFromTheirTablesAtCreation) {
  struct Case {
    int locale;
    QStringList halftone;
    QStringList effect;
  };
  const Case cases[] = {
      {kLocaleJapanese,
       {QStringLiteral("網点"), QStringLiteral("横ライン"), QStringLiteral("縦ライン")},
       {QStringLiteral("なし"), QStringLiteral("水彩境界"), QStringLiteral("水彩境界 (濁り)")}},
      {kLocaleEnglish,
       {QStringLiteral("Dot"), QStringLiteral("Row Line"), QStringLiteral("Column Line")},
       {QStringLiteral("Disabled"), QStringLiteral("WaterColor Edge"), QStringLiteral("WaterColor Edge (Dull)")}},
      {kLocaleChinese,
       {QStringLiteral("网点"), QStringLiteral("横线"), QStringLiteral("竖线")},
       {QStringLiteral("禁用"), QStringLiteral("水彩边界"), QStringLiteral("水彩边界 (浑浊)")}},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    TFormLayerHalftone halftone(&host, mainWindow.get());
    TFormLayerProperty property(&host, mainWindow.get());
    EXPECT_EQ(ItemsOf(halftone.ComboBoxHalftoneType), c.halftone) << c.locale;
    EXPECT_EQ(halftone.ComboBoxHalftoneType->currentIndex(), 0);
    EXPECT_EQ(ItemsOf(property.ComboBoxHalftoneType), c.halftone) << c.locale;
    EXPECT_EQ(ItemsOf(property.ComboBoxEffect), c.effect) << c.locale;
    EXPECT_EQ(property.ComboBoxEffect->currentIndex(), 0);
  }
}

// A layer's name goes into the question as typed: a marker inside it is not filled
// from another parameter, and the remove question does not look into it at all.
TEST_F(LayerPaletteTextsTest, QuestionsShowTheLayersNameAsTyped) {
  struct Case {
    int locale;
    const char16_t* name;
    const char16_t* question;
  };
  const Case cases[] = {
      {kLocaleEnglish, u"L1", u"Convert L1 to 1bpp layer?"},
      {kLocaleEnglish, u"a%1b", u"Convert a%1b to 1bpp layer?"},
      {kLocaleEnglish, u"%0%2", u"Convert %0%2 to 1bpp layer?"},
      {kLocaleJapanese, u"a%1b", u"a%1b を 1bppレイヤーに変換しますか？"},
      {kLocaleChinese, u"a%1b", u"确定要将 a%1b 转换为 1bpp 图层吗?"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    SParam(1, u"6");
    SParam(2, u"7");
    CMangaLayer* L = Add(kLayer32bpp);
    L->name = c.name;
    boxes.texts.clear();
    boxes.answers = {kIdCancel};
    form->Convert1bppItemClick();
    ASSERT_EQ(boxes.texts.size(), 1u);
    EXPECT_EQ(boxes.texts[0], c.question) << c.locale;
    EXPECT_EQ(Doc()->ActiveLayer()->type, kLayer32bpp);
  }

  SetSLocale(kLocaleEnglish);
  CMangaLayer* L = Add(kLayer8bpp);
  L->name = u"50%0 %1";
  std::u16string asked;
  form->askRemove = [&asked](const std::u16string& text) {
    asked = text;
    return false;
  };
  form->RemoveLayer(true);
  EXPECT_EQ(asked, u"Proceed to delete the layer?\n\n50%0 %1");
  EXPECT_EQ(Doc()->ActiveLayer(), L);
}

}  // namespace
}  // namespace sarn::test
