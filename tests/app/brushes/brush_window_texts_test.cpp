// The brush windows in the three languages: the parameter names the brush control
// window shows, and each caption translator on its real window, which must carry
// every control its rows name.

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

#include <map>
#include <memory>
#include <set>
#include <utility>
#include <string>
#include <vector>

#include "app/brushes/form_brush.h"
#include "app/brushes/form_brush_control.h"
#include "app/brushes/form_brush_design.h"
#include "app/brushes/form_brush_size_list.h"
#include "app/brushes/form_texture_name.h"
#include "app/brushes/form_texture_property.h"
#include "app/brushes/open_dialog_filter.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "tests/app/brushes/brush_palette_env.h"

namespace sarn::test {
namespace {

// Kana, CJK ideographs and full-width forms: what no English text holds.
bool HasJapaneseText(const QString& text) {
  // Each UTF-16 unit is checked on its own, and the loop returns at the first hit. "Pen" has no
  // unit in any range and gives false, while "ペン" matches the kana range on its first unit.
  for (const QChar c : text) {
    const char16_t u = c.unicode();
    if ((u >= 0x3000 && u <= 0x30FF) || (u >= 0x4E00 && u <= 0x9FFF) || (u >= 0xFF00 && u <= 0xFFEF)) return true;
  }
  return false;
}

// ---------------------------------------------------------------- parameter names

class BrushControlNamesTest : public BrushPaletteTest {
 protected:
  std::unique_ptr<TFormBrushControl> bc;
  void SetUp() override {
    BrushPaletteTest::SetUp();
    Open();
    bc = std::make_unique<TFormBrushControl>(&host, mainWindow.get(), &control, form.get());
    // The form is linked to the window so that selecting a brush updates the window's view, and
    // show lets it draw.
    form->brushControl = bc.get();
    bc->show();
  }
  void TearDown() override {
    // The window is unlinked before it is destroyed so the form keeps no pointer to it. The guard
    // covers a form that was never made.
    if (form) form->brushControl = nullptr;
    bc.reset();
    BrushPaletteTest::TearDown();
  }
  // A new brush of the type made the palette's current one.
  CBrushInfo& Show(TBrushType type) {
    form->brushes.push_back(CBrushInfo());
    form->brushes.back().SetType(type);
    // The selection must be set before SetCurrentBrush, which reads it to choose the current
    // brush.
    form->brushView->SetActiveIndex(static_cast<int>(form->brushes.size()) - 1);
    form->SetCurrentBrush();
    return *form->CurrentBrush();
  }
  std::vector<std::u16string> ShownNames() const {
    std::vector<std::u16string> names;
    const CBrushInfo* b = bc->view.brush;
    // Names are read from the brush the view points at, so the list is empty when the view has no
    // brush. The property count bounds the loop.
    for (int i = 0; b && i < b->property.count; ++i) names.push_back(b->property.name[i]);
    return names;
  }
  // The pixels of the name label of parameter row i.
  std::vector<uint32_t> LabelPixels(int row) const {
    std::vector<uint32_t> pixels;
    // Rows are 16 pixels apart from y = 65 and each label is 14 pixels tall, spanning x 1 to 80.
    // Row 0 covers y 65 to 78 and row 2 covers y 97 to 110.
    for (int y = 65 + 16 * row; y < 79 + 16 * row; ++y)
      for (int x = 1; x < 81; ++x) pixels.push_back(bc->view.image.PixelGet(x, y).Word());
    return pixels;
  }
};

TEST_F(BrushControlNamesTest, AScatterBrushShowsItsParametersInTheLanguageOfTheRun) {
  SetSLocale(kLocaleJapanese);
  const CBrushInfo& b = Show(kBrushScatter);
  // Show must already have pointed the view at the new brush before UpdateView redraws it.
  ASSERT_EQ(bc->view.brush, &b);
  bc->UpdateView();
  // Japanese shows the preset's own names.
  EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"散布強さ", u"粒子サイズ", u"粒子ランダム", u"粒子回転",
                                                        u"前景色の適用", u"色ジッター", u"色相ジッター"}));
  // This is kept so the English pass can show that the label pixels were redrawn, not just the
  // strings swapped.
  const std::vector<uint32_t> japaneseLabel = LabelPixels(0);

  SetSLocale(kLocaleEnglish);
  bc->UpdateView();
  EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"Strength", u"Particle Size", u"Particle Rand",
                                                        u"Particle Rot", u"Fore Color", u"Color Jitter",
                                                        u"Hue Jitter"}));
  EXPECT_NE(LabelPixels(0), japaneseLabel);
  // The window's client area shows the view's image as drawn.
  const QImage shown = bc->Area->grab().toImage();
  ASSERT_GE(shown.height(), 79);
  // Alpha is forced to full on both sides so only colour is compared. The point (40, 70) lies
  // inside the label of row 0, which the height check above guarantees exists.
  EXPECT_EQ(shown.pixel(40, 70) | 0xFF000000u, bc->view.image.PixelGet(40, 70).Word() | 0xFF000000u);

  SetSLocale(kLocaleChinese);
  bc->UpdateView();
  EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"散布强度", u"粒子尺寸", u"粒子随机", u"粒子旋转",
                                                        u"应用前景色", u"色彩抖动", u"色相抖动"}));
}

TEST_F(BrushControlNamesTest, EveryTypeWithParametersIsNamedInEnglish) {
  struct TNamesCase {
    TBrushType type;
    std::vector<std::u16string> english;
  };
  const TNamesCase cases[] = {
      {kBrushWaterColor, {u"Mixing Colors", u"Load Color"}},
      {kBrushEdge, {u"Edge Width"}},
      {kBrushBlur, {u"Blur Intensity"}},
      {kBrushPattern, {u"Fore Color"}},
      {kBrushBitmap, {u"Brush Spacing", u"Rotate", u"Random Rot", u"Fore Color", u"Color Jitter", u"Hue Jitter"}},
      {kBrushScatterWC,
       {u"Strength", u"Particle Size", u"Particle Rand", u"Particle Rot", u"Mixing Colors", u"Load Color"}},
      {kBrushBitmapWC, {u"Brush Spacing", u"Rotate", u"Random Rot", u"Mixing Colors", u"Load Color"}},
      {kBrushPen, {}},
      {kBrushAir, {}},
  };
  // Each pass appends and selects a fresh brush, so the names checked always belong to the newly
  // typed brush. An empty vector means the type shows no parameter rows.
  for (const TNamesCase& c : cases) {
    Show(c.type);
    bc->UpdateView();
    EXPECT_EQ(ShownNames(), c.english) << c.type;
  }
}

TEST_F(BrushControlNamesTest, AScriptBrushKeepsTheNamesItsScriptGives) {
  CBrushInfo& b = Show(kBrushProgram);
  b.property.count = 2;
  b.property.name[0] = u"太さ";
  b.property.name[1] = u"Fore Color?";
  // InitBrush rereads the hand-set names. The loop then proves that neither English nor Chinese
  // replaces them, even "Fore Color?", which is close to a preset English name.
  bc->InitBrush();
  for (int locale : {kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    bc->UpdateView();
    EXPECT_EQ(ShownNames(), (std::vector<std::u16string>{u"太さ", u"Fore Color?"})) << locale;
  }
}

// ---------------------------------------------------------------- translators

class BrushWindowTranslatorsTest : public BrushPaletteTest {
 protected:
  // Each entry pairs an instance name with its caption-table getter, its translator, and the live
  // window the translator must reach.
  struct TWindow {
    const char* instance;
    TCaptionTable (*rows)();
    void (*translate)();
    QWidget* window;
  };
  std::unique_ptr<TFormBrushControl> bc;
  std::unique_ptr<TFormBrushSizeList> sizes;
  std::unique_ptr<TFormTextureName> name;
  std::vector<TWindow> windows;

  void SetUp() override {
    BrushPaletteTest::SetUp();
    // Made in the design language, as at the start of a Japanese run.
    SetSLocale(kLocaleJapanese);
    Open();
    bc = std::make_unique<TFormBrushControl>(&host, mainWindow.get(), &control, form.get());
    form->brushControl = bc.get();
    sizes = std::make_unique<TFormBrushSizeList>();
    name = std::make_unique<TFormTextureName>();
    windows = {
        {"FormBrush", BrushCaptions, TranslateBrush, form.get()},
        {"FormBrushControl", BrushControlCaptions, TranslateBrushControl, bc.get()},
        {"FormBrushDesign", BrushDesignCaptions, TranslateBrushDesign, form->Design()},
        {"FormBrushSizeList", BrushSizeListCaptions, TranslateBrushSizeList, sizes.get()},
        {"FormTextureName", TextureNameCaptions, TranslateTextureName, name.get()},
        {"FormTextureProperty", TexturePropertyCaptions, TranslateTextureProperty, form->TextureProperty()},
    };
    // Any missing-component reports left over from construction are drained, so each locale pass
    // starts from an empty list.
    TakeMissingCaptionComponents();
  }
  void TearDown() override {
    // The reports are drained again so nothing from this test reaches the next one.
    TakeMissingCaptionComponents();
    if (form) form->brushControl = nullptr;
    name.reset();
    sizes.reset();
    bc.reset();
    BrushPaletteTest::TearDown();
  }

  static std::vector<QString> Shown(QWidget* window, TCaptionTable table) {
    std::vector<QString> shown;
    for (size_t i = 0; i < table.count; ++i) {
      // The marker remains if CaptionRowText writes nothing, so an unwritten row differs from a
      // row set to an empty text.
      QString text = QStringLiteral("<none>");
      CaptionRowText(window, table.rows[i], &text);
      shown.push_back(text);
    }
    return shown;
  }

  // The texts of the window's buttons, labels, group boxes and menu items that no
  // row names, by object name (controls of other translated windows included).
  static std::map<QString, QString> OtherTexts(QWidget* window, TCaptionTable table) {
    std::set<QString> named;
    // Row components are Latin-1 object names. They are compared with objectName to skip the
    // controls the table already covers.
    for (size_t i = 0; i < table.count; ++i) named.insert(QString::fromLatin1(table.rows[i].component));
    std::map<QString, QString> texts;
    // findChildren searches recursively, so nested controls are included. Unnamed objects are
    // skipped because the map is keyed by object name.
    for (QObject* o : window->findChildren<QObject*>()) {
      if (o->objectName().isEmpty() || named.count(o->objectName())) continue;
      QString text;
      if (auto* b = qobject_cast<QAbstractButton*>(o)) {
        text = b->text();
      } else if (auto* l = qobject_cast<QLabel*>(o)) {
        text = l->text();
      } else if (auto* g = qobject_cast<QGroupBox*>(o)) {
        text = g->title();
      } else if (auto* a = qobject_cast<QAction*>(o)) {
        text = a->text();
      } else {
        // Any other kind of object has no caption to compare.
        continue;
      }
      // If two objects share a name, the later one found overwrites the earlier entry.
      texts[o->objectName()] = text;
    }
    return texts;
  }
};

TEST_F(BrushWindowTranslatorsTest, EachTranslatorGivesItsRealWindowItsTexts) {
  for (const TWindow& w : windows) {
    ASSERT_NE(w.window, nullptr) << w.instance;
    // A translator can only find a window registered under its instance name, so registration is
    // checked first.
    EXPECT_EQ(TranslatedWindow(w.instance), w.window) << w.instance;
    const TCaptionTable table = w.rows();
    // The translator hands over its window's rows (33 for the palette), on its window.
    std::vector<std::pair<QWidget*, TCaptionTable>> handed;
    // The observer records every hand-over of rows. The translator must make exactly one, to its
    // own window, with the same table the getter returns; the pointer and count are compared, not
    // the contents.
    SetCaptionRowsObserver([&handed](QWidget* scope, TCaptionTable t) { handed.emplace_back(scope, t); }, true);
    w.translate();
    // The observer is cleared at once so later translate calls in this pass are not recorded.
    SetCaptionRowsObserver(nullptr, false);
    ASSERT_EQ(handed.size(), 1u) << w.instance;
    EXPECT_EQ(handed[0].first, w.window) << w.instance;
    EXPECT_EQ(handed[0].second.rows, table.rows) << w.instance;
    EXPECT_EQ(handed[0].second.count, table.count) << w.instance;
    if (w.window == form.get()) {
      EXPECT_EQ(handed[0].second.count, 33u);
    }

    // Japanese keeps the design texts, all of them Japanese.
    SetSLocale(kLocaleJapanese);
    // The window was built in Japanese, so translating in Japanese must leave every row as it was.
    const std::vector<QString> design = Shown(w.window, table);
    w.translate();
    EXPECT_EQ(Shown(w.window, table), design) << w.instance;
    for (size_t i = 0; i < table.count; ++i) {
      // Every Japanese row must hold at least one Japanese character, so a row still in English
      // fails here.
      EXPECT_TRUE(HasJapaneseText(design[i])) << w.instance << " " << table.rows[i].component << ": "
                                              << design[i].toStdString();
    }

    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      // Texts outside the rows are captured before translating, so any change the translator makes
      // beyond its rows is caught.
      const std::map<QString, QString> others = OtherTexts(w.window, table);
      w.translate();
      // Taking the list also empties it, so each locale pass checks only its own translate call.
      EXPECT_TRUE(TakeMissingCaptionComponents().empty()) << w.instance << " at " << locale;
      const std::vector<QString> shown = Shown(w.window, table);
      for (size_t i = 0; i < table.count; ++i) {
        const TCaptionRow& row = table.rows[i];
        // Each row holds its own English and Chinese texts, and the shown text must equal the one
        // for the current locale.
        EXPECT_EQ(shown[i], QString::fromUtf16(locale == kLocaleEnglish ? row.english : row.chinese))
            << w.instance << " " << row.component << " at " << locale;
        // Only English is checked for leftover Japanese, because Chinese text shares the ideograph
        // range.
        if (locale == kLocaleEnglish) {
          EXPECT_FALSE(HasJapaneseText(shown[i])) << w.instance << " " << row.component;
        }
      }
      // What the rows do not name keeps its text, the OK buttons their "OK".
      EXPECT_EQ(OtherTexts(w.window, table), others) << w.instance << " at " << locale;
    }
  }
  // The dialogs' OK buttons and the units the rows leave alone.
  EXPECT_EQ(form->Design()->BitBtnOk->text(), QStringLiteral("OK"));
  EXPECT_EQ(sizes->BitBtnOk->text(), QStringLiteral("OK"));
  EXPECT_EQ(name->BitBtnOk->text(), QStringLiteral("OK"));
  EXPECT_EQ(form->Design()->LabelPixle->text(), QStringLiteral("pixel"));
}

TEST_F(BrushWindowTranslatorsTest, ThePaletteSetsItsOwnCaptionAfterTheTranslator) {
  SetSLocale(kLocaleEnglish);
  TranslateBrush();
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Brush"));
  // ChangeMode runs after the translator and sets the title itself, so mode 1 shows "Pattern".
  form->ChangeMode(1);
  EXPECT_EQ(form->windowTitle(), QStringLiteral("Pattern"));
  // The menu items linked to the main window's actions carry their own captions.
  ASSERT_NE(form->MenuItem("BrushSmallItem"), nullptr);
  EXPECT_EQ(form->MenuItem("BrushSmallItem")->text(), QStringLiteral("Samll Size"));
}

// ---------------------------------------------------------------- open-dialog filters

TEST(BrushOpenDialogFilter, QtReadsEveryPatternOfTheFilter) {
  struct TFilterCase {
    const char16_t* filter;
    const char* qt;
  };
  // The label's own bracketed list is replaced by the patterns after the pipe, joined by spaces,
  // so *.jpeg appears even though the label omits it. A space is put before the list only when the
  // label is not empty, and text without a pipe is returned unchanged.
  const TFilterCase cases[] = {
      {u"Brush Scrpt (*.bs)|*.bs", "Brush Scrpt (*.bs)"},
      {u"Brush Image (*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp",
       "Brush Image (*.bmp *.png *.jpg *.jpeg *.vyp)"},
      {u"画笔图像(*.bmp;*.png;*.jpg;*.vyp)|*.bmp;*.png;*.jpg;*.jpeg;*.vyp",
       "画笔图像 (*.bmp *.png *.jpg *.jpeg *.vyp)"},
      {u"Pattern Format (*.bmp;*.png;*.jpg;*.psd)|*.bmp;*.png;*.jpeg;*.jpg;*.psd",
       "Pattern Format (*.bmp *.png *.jpeg *.jpg *.psd)"},
      {u"Brush Scrpt", "Brush Scrpt"},
      {u"(*.bs)|*.bs", "(*.bs)"},
      {u"Scripts (*.bs)", "Scripts (*.bs)"},
  };
  for (const TFilterCase& c : cases) {
    EXPECT_EQ(QtOpenDialogFilter(c.filter), QString::fromUtf8(c.qt)) << QString::fromUtf16(c.filter).toStdString();
  }
}

}  // namespace
}  // namespace sarn::test
