/*
 * Checks the caption translators of the document, selection, filter and object dialogs in
 * Japanese, English and Chinese. A table of cases pairs each dialog's registered name with a
 * factory, its caption-row table and its translator. The main test makes each window at Japanese,
 * checks that it registered under its name and that its design texts differ from the English rows,
 * then applies the rows and the translator at English and at Chinese and reads every component
 * back through CaptionOf. The other tests cover one-use export dialogs handing the registered name
 * back, the Cancel and OK buttons, the four tables without a title row, lists filled at creation
 * and the message lookup functions. Each fixture test calls App() first and holds a CLocaleGuard
 * for its whole length.
 */
#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QGroupBox>
#include <QLabel>
#include <QStatusBar>
#include <QTabWidget>
#include <QWidget>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/canvas/form_export.h"
#include "app/l10n/dither_str.h"
#include "app/l10n/new_str.h"
#include "app/l10n/psd_option_str.h"
#include "app/l10n/rasterize_option_str.h"
#include "app/l10n/select_border_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "app/filters/form_filter_argb.h"
#include "app/filters/form_filter_balance.h"
#include "app/filters/form_filter_channel.h"
#include "app/filters/form_filter_hsv.h"
#include "app/filters/form_filter_poster.h"
#include "app/objects/form_object_comic.h"
#include "app/objects/form_object_img.h"
#include "app/objects/form_object_property.h"
#include "app/imageio/form_psd_option.h"
#include "app/shell/form_canvas_reso.h"
#include "app/shell/form_canvas_size.h"
#include "app/shell/form_dither.h"
#include "app/shell/form_grid_set.h"
#include "app/shell/form_homo.h"
#include "app/shell/form_koma_div.h"
#include "app/shell/form_move.h"
#include "app/shell/form_move_item.h"
#include "app/shell/form_name.h"
#include "app/shell/form_new.h"
#include "app/shell/form_progress.h"
#include "app/imageio/form_rasterize_option.h"
#include "app/shell/form_rot.h"
#include "app/shell/form_select_border.h"
#include "app/shell/form_select_extend.h"
#include "app/shell/form_select_mode.h"
#include "app/shell/form_tab.h"
#include "app/shell/form_zoom.h"
#include "engine/util/config_file.h"
#include "tests/app/shell/app_env.h"
#include "tests/app/l10n/l10n_env.h"

namespace sarn::test {
namespace {

// One dialog under test: instance is the name its window registers under, and CaptionOf compares
// it with a row's component to spot the title row; make returns a new window that the caller owns;
// rows and translate give that dialog's caption table and its translator.
struct TDialogCase {
  const char* instance;
  std::function<QWidget*()> make;
  TCaptionTable (*rows)();
  void (*translate)();
};

// A single function-local config shared by every TFormNew the tests make, so the pointer given to
// the constructor stays valid for as long as any such window lives.
CConfigFile& NewConfig() {
  static CConfigFile config;
  return config;
}

// Built once on first call and holds 28 dialogs; each factory only constructs, so the window
// registers itself while it is being made.
const std::vector<TDialogCase>& Dialogs() {
  static const std::vector<TDialogCase> cases = {
      {"FormCanvasReso", [] { return new TFormCanvasReso; }, CanvasResoCaptions, TranslateCanvasReso},
      {"FormCanvasSize", [] { return new TFormCanvasSize; }, CanvasSizeCaptions, TranslateCanvasSize},
      {"FormDither", [] { return new TFormDither; }, DitherCaptions, TranslateDither},
      {"FormExport", [] { return new TFormExport; }, ExportCaptions, TranslateExport},
      {"FormGridSet", [] { return new TFormGridSet; }, GridSetCaptions, TranslateGridSet},
      {"FormHomo", [] { return new TFormHomo; }, HomoCaptions, TranslateHomo},
      {"FormKomaDiv", [] { return new TFormKomaDiv; }, KomaDivCaptions, TranslateKomaDiv},
      {"FormMove", [] { return new TFormMove; }, MoveCaptions, TranslateMove},
      {"FormMoveItem", [] { return new TFormMoveItem; }, MoveItemCaptions, TranslateMoveItem},
      {"FormName", [] { return new TFormName; }, NameCaptions, TranslateName},
      {"FormNew", [] { return new TFormNew(&NewConfig(), u"", u""); }, NewCaptions, TranslateNew},
      {"FormProgress", [] { return new TFormProgress; }, ProgressCaptions, TranslateProgress},
      {"FormRot", [] { return new TFormRot; }, RotCaptions, TranslateRot},
      {"FormSelectBorder", [] { return new TFormSelectBorder; }, SelectBorderCaptions, TranslateSelectBorder},
      {"FormSelectExtend", [] { return new TFormSelectExtend; }, SelectExtendCaptions, TranslateSelectExtend},
      {"FormSelectMode", [] { return new TFormSelectMode; }, SelectModeCaptions, TranslateSelectMode},
      {"FormTab", [] { return new TFormTab; }, TabCaptions, TranslateTab},
      {"FormZoom", [] { return new TFormZoom; }, ZoomCaptions, TranslateZoom},
      {"FormRasterizeOption", [] { return new TFormRasterizeOption; }, RasterizeOptionCaptions,
       TranslateRasterizeOption},
      {"FormPSDOption", [] { return new TFormPSDOption; }, PSDOptionCaptions, TranslatePSDOption},
      {"FormFilterARGB", [] { return new TFormFilterARGB; }, FilterARGBCaptions, TranslateFilterARGB},
      {"FormFilterBalance", [] { return new TFormFilterBalance; }, FilterBalanceCaptions, TranslateFilterBalance},
      {"FormFilterChannel", [] { return new TFormFilterChannel; }, FilterChannelCaptions, TranslateFilterChannel},
      {"FormFilterHSV", [] { return new TFormFilterHSV; }, FilterHSVCaptions, TranslateFilterHSV},
      {"FormFilterPoster", [] { return new TFormFilterPoster; }, FilterPosterCaptions, TranslateFilterPoster},
      {"FormObjectProperty", [] { return new TFormObjectProperty(nullptr); }, ObjectPropertyCaptions,
       TranslateObjectProperty},
      {"FormObjectImg", [] { return new TFormObjectImg(nullptr); }, ObjectImgCaptions, TranslateObjectImg},
      {"FormObjectComic", [] { return new TFormObjectComic; }, ObjectComicCaptions, TranslateObjectComic},
  };
  return cases;
}

// The text a caption row sets, read back from the window.
QString CaptionOf(QWidget* window, const char* instance, const char* component) {
  // A row whose component is the dialog's own name targets the window itself, so its text is the
  // window title.
  if (std::string(component) == instance) return window->windowTitle();
  // findChild searches all descendants by object name; "<missing>" can never equal a row text, so
  // a lost component fails the comparison with a readable value.
  QObject* o = window->findChild<QObject*>(QString::fromLatin1(component));
  if (!o) return QStringLiteral("<missing>");
  // Checked from most to least specific; QAbstractButton covers push buttons and check boxes
  // alike.
  if (auto* l = qobject_cast<QLabel*>(o)) return l->text();
  if (auto* b = qobject_cast<QAbstractButton*>(o)) return b->text();
  if (auto* g = qobject_cast<QGroupBox*>(o)) return g->title();
  if (auto* s = qobject_cast<QStatusBar*>(o)) return s->currentMessage();
  // A widget with no text of its own, such as a tab page, gets its text from the nearest
  // QTabWidget above it; the walk climbs through any parents in between, and indexOf gives -1,
  // which reads as an empty tab text, when w is not one of that widget's pages.
  auto* w = qobject_cast<QWidget*>(o);
  for (QWidget* p = w ? w->parentWidget() : nullptr; p; p = p->parentWidget()) {
    if (auto* tabs = qobject_cast<QTabWidget*>(p)) return tabs->tabText(tabs->indexOf(w));
  }
  // Reached for any other kind of component, for example a combo box, which no caption row reads
  // back as a single text.
  return QStringLiteral("<no text>");
}

// SetUp calls App() before each test so that widgets can be built; locale_ lives for the whole
// test.
class DocumentDialogTextsTest : public ::testing::Test {
 protected:
  void SetUp() override { App(); }
  CLocaleGuard locale_;
};

TEST_F(DocumentDialogTextsTest, EveryDialogIsRegisteredAndItsRowsFindEveryComponent) {
  for (const TDialogCase& c : Dialogs()) {
    // Set again for each dialog because the previous one ended at Chinese; only windows made at
    // Japanese keep their design texts.
    SetSLocale(kLocaleJapanese);
    std::unique_ptr<QWidget> window(c.make());
    // The constructor must have registered the window; ASSERT ends the whole test at the first
    // dialog that did not.
    ASSERT_EQ(TranslatedWindow(c.instance), window.get()) << c.instance;
    const TCaptionTable rows = c.rows();
    // Japanese keeps the design texts, none of which is the English one.
    for (size_t i = 0; i < rows.count; ++i) {
      // At Japanese each row's component must show a non-empty design text that differs from the
      // row's English text, which proves the lookup finds the right component.
      const QString design = CaptionOf(window.get(), c.instance, rows.rows[i].component);
      EXPECT_NE(design, QString::fromUtf16(rows.rows[i].english))
          << c.instance << "." << rows.rows[i].component;
      EXPECT_FALSE(design.isEmpty()) << c.instance << "." << rows.rows[i].component;
    }
    // English first, then Chinese, on the same window, so the second pass must overwrite what the
    // first one set.
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      // ApplyCaptionRows returns the names it could not find; only the first is printed.
      const std::vector<std::string> missing = ApplyCaptionRows(window.get(), rows);
      EXPECT_TRUE(missing.empty()) << c.instance << " misses " << (missing.empty() ? "" : missing[0]);
      // The translator runs after the rows were applied, so the readback passes only if both set
      // the text the row gives for this locale.
      c.translate();
      for (size_t i = 0; i < rows.count; ++i) {
        const TCaptionRow& row = rows.rows[i];
        EXPECT_EQ(CaptionOf(window.get(), c.instance, row.component),
                  QString::fromUtf16(locale == kLocaleEnglish ? row.english : row.chinese))
            << c.instance << "." << row.component << " at " << locale;
      }
    }
    // The window is destroyed before the check so the registry is read after the destructor has
    // run; the name must then point at nothing.
    window.reset();
    EXPECT_EQ(TranslatedWindow(c.instance), nullptr) << c.instance;
  }
}

// The canvas window makes an export dialog for one use beside the main window's.
TEST_F(DocumentDialogTextsTest, ADialogMadeForOneUseGivesTheNameBack) {
  // Made at Japanese, which keeps the design texts whenever they translate.
  SetSLocale(kLocaleJapanese);
  // Made first, so it holds the name until a newer export dialog takes it.
  TFormExport kept;
  {
    TFormExport once;
    // The newer dialog takes over the name while it lives.
    EXPECT_EQ(TranslatedWindow("FormExport"), &once);
    SetSLocale(kLocaleChinese);
    // The translator reaches only the registered window: once shows Chinese, and kept keeps its
    // Japanese design title.
    TranslateExport();
    EXPECT_EQ(once.windowTitle(), QStringLiteral("导出设置"));
    EXPECT_EQ(kept.windowTitle(), QStringLiteral("書き出し設定"));
  }
  // When once goes out of scope the name falls back to kept.
  EXPECT_EQ(TranslatedWindow("FormExport"), &kept);
  auto later = std::make_unique<TFormExport>();
  // later and first both register; first is the newest.
  auto* first = new TFormExport;
  // Gone in another order: the name never points at a dead window.
  later.reset();
  // Destroying later leaves the name on first, the newest window still alive.
  EXPECT_EQ(TranslatedWindow("FormExport"), first);
  delete first;
  // Deleting first skips the dead later and returns the name to kept.
  EXPECT_EQ(TranslatedWindow("FormExport"), &kept);
}

// Every dialog in the table must have a BitBtnCancel; OK is checked only where one exists. An
// ASSERT failure skips the rest of the dialogs.
TEST_F(DocumentDialogTextsTest, CancelReadsCancelInEnglishEverywhere) {
  SetSLocale(kLocaleEnglish);
  for (const TDialogCase& c : Dialogs()) {
    std::unique_ptr<QWidget> window(c.make());
    c.translate();
    auto* cancel = window->findChild<QAbstractButton*>(QStringLiteral("BitBtnCancel"));
    ASSERT_NE(cancel, nullptr) << c.instance;
    EXPECT_EQ(cancel->text(), QStringLiteral("Cancel")) << c.instance;
    if (auto* ok = window->findChild<QAbstractButton*>(QStringLiteral("BitBtnOk"))) {
      EXPECT_EQ(ok->text(), QStringLiteral("OK")) << c.instance;
    }
  }
}

// These four tables must carry no row whose component starts with "Form" (rfind at position 0 is a
// prefix test), so no row sets their window title.
TEST_F(DocumentDialogTextsTest, CallersKeepTheirCaptionsOnTheFourDialogsWithoutOne) {
  for (TCaptionTable (*rows)() :
       {CanvasResoCaptions, CanvasSizeCaptions, SelectBorderCaptions, SelectExtendCaptions}) {
    const TCaptionTable t = rows();
    for (size_t i = 0; i < t.count; ++i) EXPECT_NE(std::string(t.rows[i].component).rfind("Form", 0), 0u);
  }
  SetSLocale(kLocaleEnglish);
  TFormSelectBorder border;
  // A title set by the caller survives the translator, since no row touches it.
  border.setWindowTitle(QStringLiteral("Border"));
  TranslateSelectBorder();
  EXPECT_EQ(border.windowTitle(), QStringLiteral("Border"));
  // The border dialog stands under its own name, not under the extend dialog's.
  EXPECT_EQ(TranslatedWindow("FormSelectBorder"), &border);
  EXPECT_EQ(TranslatedWindow("FormSelectExtend"), nullptr);
}

// The lists are filled from the message table when the dialog is made; TranslateNew must leave
// them in the run's language, with the third layer entry (index 2) selected.
TEST_F(DocumentDialogTextsTest, TheNewDialogListsItsTableInTheLanguageOfTheRun) {
  SetSLocale(kLocaleEnglish);
  TFormNew form(&NewConfig(), u"", u"");
  TranslateNew();
  ASSERT_EQ(form.ComboBoxLayer->count(), 4);
  EXPECT_EQ(form.ComboBoxLayer->itemText(0), QStringLiteral("1bpp (Monochrome)"));
  EXPECT_EQ(form.ComboBoxLayer->itemText(3), QStringLiteral("Vector"));
  EXPECT_EQ(form.ComboBoxLayer->currentIndex(), 2);
  EXPECT_EQ(form.ComboBoxAlpha->itemText(0), QStringLiteral("Transparent"));
  EXPECT_EQ(form.ComboBoxType->itemText(0), QStringLiteral("Pro Manga"));
  // The colour box's tooltip stays in its Japanese design text even at English, since the
  // translator does not set it.
  EXPECT_EQ(form.PaintBoxColor->toolTip(), QStringLiteral("クリックで色指定"));
  // The template label has no member pointer, so it is looked up by object name.
  EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("LabelTemplateFile"))->text(), QStringLiteral("Template"));

  // A dialog made at Chinese fills its lists in Chinese with no translator call.
  SetSLocale(kLocaleChinese);
  TFormNew chinese(&NewConfig(), u"", u"");
  EXPECT_EQ(chinese.ComboBoxLayer->itemText(3), QStringLiteral("矢量"));
  EXPECT_EQ(chinese.ComboBoxType->itemText(4), QStringLiteral("明信片 ( 10.0 x 14.8 cm )"));
}

// Each locale must answer the shown ids with its own text and give an empty string for any other
// id; the valid New ids are not contiguous (6 and 10 answer, 7 to 9 do not).
TEST_F(DocumentDialogTextsTest, TheMessageTablesAnswerTheirIdsOnly) {
  struct Case {
    int locale;
    const char16_t* layer2;
    const char16_t* dither1;
    const char16_t* border2;
    const char16_t* depth1;
  };
  const Case cases[] = {
      {kLocaleJapanese, u"32bpp (カラー)", u"50% を基準に", u"境界線上", u"8bpp (グレースケール)"},
      {kLocaleEnglish, u"32bpp (Color)", u"50% Criteria", u"Boundary Line", u"8bpp (Grayscale)"},
      {kLocaleChinese, u"32bpp (彩色)", u"以 50% 为基准", u"边界线上", u"8bpp (灰度)"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(NewStr(2), c.layer2);
    for (int id : {-1, 7, 8, 9, 15}) EXPECT_TRUE(NewStr(id).empty()) << c.locale << "/" << id;
    EXPECT_FALSE(NewStr(6).empty());
    EXPECT_FALSE(NewStr(10).empty());
    EXPECT_EQ(DitherStr(1), c.dither1);
    EXPECT_TRUE(DitherStr(5).empty());
    EXPECT_TRUE(DitherStr(-1).empty());
    EXPECT_EQ(SelectBorderStr(2), c.border2);
    EXPECT_TRUE(SelectBorderStr(3).empty());
    EXPECT_EQ(RasterizeOptionStr(1), c.depth1);
    // The rasterize and PSD option tables share the same depth text at id 1.
    EXPECT_EQ(PSDOptionStr(1), c.depth1);
    EXPECT_TRUE(RasterizeOptionStr(2).empty());
    EXPECT_TRUE(PSDOptionStr(-1).empty());
  }
  // NewStr(10) must read the same at Chinese and at Japanese.
  SetSLocale(kLocaleChinese);
  const std::u16string chinese10 = NewStr(10);
  SetSLocale(kLocaleJapanese);
  EXPECT_EQ(NewStr(10), chinese10);  // the same text in Japanese and Chinese
}

// Each dialog fills its lists when it is made, at the locale set then, and selects the first
// entry.
TEST_F(DocumentDialogTextsTest, ListsFilledAtCreationFollowTheLanguage) {
  SetSLocale(kLocaleChinese);
  TFormDither dither;
  ASSERT_EQ(dither.ComboBoxStyle->count(), 5);
  EXPECT_EQ(dither.ComboBoxStyle->itemText(4), QStringLiteral("竖线 (4x4 仿色)"));
  EXPECT_EQ(dither.ComboBoxStyle->currentIndex(), 0);
  TFormSelectBorder border;
  ASSERT_EQ(border.ComboBox->count(), 3);
  EXPECT_EQ(border.ComboBox->itemText(0), QStringLiteral("内侧"));
  TFormRasterizeOption raster;
  EXPECT_EQ(raster.ComboBoxBpp->itemText(0), QStringLiteral("32bpp (彩色)"));
  EXPECT_EQ(raster.ComboBoxBpp->currentIndex(), 0);
  // The size box follows the resize switch.
  EXPECT_FALSE(raster.GroupBox->isEnabled());
  // Checking the resize box enables the size group, which starts disabled.
  raster.CheckBoxResize->setChecked(true);
  EXPECT_TRUE(raster.GroupBox->isEnabled());
}

// The PSD table holds 10 rows whose first row targets the window title.
TEST_F(DocumentDialogTextsTest, ThePsdOptionRowsWaitForTheirWindow) {
  const TCaptionTable rows = PSDOptionCaptions();
  ASSERT_EQ(rows.count, 10u);
  EXPECT_STREQ(rows.rows[0].component, "FormPSDOption");
  EXPECT_EQ(std::u16string(rows.rows[5].english), u"Force Black/White (LayerColor)");
  EXPECT_EQ(std::u16string(rows.rows[9].chinese), u"到");
  SetSLocale(kLocaleEnglish);
  // No PSD option window is alive here, so the translator finds nothing to translate; the test
  // passes if the call returns without a crash.
  TranslatePSDOption();  // no window yet: nothing to do, nothing breaks
}

}  // namespace
}  // namespace sarn::test
