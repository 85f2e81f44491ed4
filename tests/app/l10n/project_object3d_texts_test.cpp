// The texts of the 3D object windows and the project windows: their message tables,
// and their translators on bare windows that carry the controls' instance names, as
// the real windows will.

#include <gtest/gtest.h>

#include <QAction>
#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QWidget>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "app/l10n/new_project_str.h"
#include "app/l10n/object3d_str.h"
#include "app/l10n/print_out_str.h"
#include "app/l10n/project_delete_str.h"
#include "app/l10n/project_export_str.h"
#include "app/l10n/project_str.h"
#include "app/l10n/project_web_str.h"
#include "app/l10n/translate/caption_tables.h"
#include "app/l10n/translate/caption_translator.h"
#include "app/l10n/translate/translators.h"
#include "engine/util/manga_string.h"
#include "tests/app/l10n/l10n_env.h"
#include "tests/app/shell/app_env.h"

namespace sarn::test {
namespace {

// The three languages in the order used to index each case's texts array by locale.
constexpr int kEveryLocale[] = {kLocaleJapanese, kLocaleEnglish, kLocaleChinese};

class ProjectObject3DTextsTest : public ::testing::Test {
 protected:
  // The three fill-in parameters are emptied first, so a value set by an earlier test cannot
  // appear in a message compared here.
  void SetUp() override {
    App();
    SParam(0, u"");
    SParam(1, u"");
    SParam(2, u"");
  }
  // Draining the list of unmatched components means each test starts with none, whatever an
  // earlier translator reported.
  void TearDown() override { TakeMissingCaptionComponents(); }
  // Held for the whole test, so every SetSLocale inside a test runs with this guard alive.
  CLocaleGuard locale_;
};

// --- Message tables ---

TEST_F(ProjectObject3DTextsTest, Object3DStrAnswersInTheLanguageOfTheRun) {
  struct Case {
    int locale;
    int id;
    const char16_t* text;
  };
  const Case cases[] = {
      {kLocaleJapanese, 0, u"[オブジェクト選択] クリックで操作対象を選択"},
      {kLocaleEnglish, 2,
       u"[Rotate Object] Specify a rotation degree by drag a bar in the screen (Right-click to make 0 degree)"},
      {kLocaleChinese, 3, u"不支持的格式"},
      {kLocaleEnglish, 8, u"Cannot to move/rotate."},
      {kLocaleEnglish, 9, u"Cannot move/rotate the stage"},
      {kLocaleJapanese, 20, u"カメラ操作: Space+ドラッグで回転, Space+右ドラッグで移動, Space+Ctrl+上下ドラッグで前後"},
      {kLocaleEnglish, 21, u"Object Op: Drag to move horizontal, RightDrag to move vertical"},
      {kLocaleChinese, 20, u"摄影机操作: 空格+拖动以旋转，空格+右键拖动以移动，空格+Ctrl+上下拖动以缩放"},
      // The status prefixes keep their trailing blank, so the value follows a space.
      {kLocaleJapanese, 4, u"回転: "},
      {kLocaleEnglish, 5, u"Back/Forth Tilt: "},
      {kLocaleChinese, 6, u"左右倾斜: "},
      {kLocaleEnglish, 10, u"Distance: "},
      {kLocaleChinese, 11, u"旋转角度: "},
      {kLocaleJapanese, 11, u"回転角: "},
  };
  // Each case sets its own locale first, so the cases can mix languages in any order.
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    EXPECT_EQ(Object3DStr(c.id), c.text) << c.locale << "/" << c.id;
  }
}

TEST_F(ProjectObject3DTextsTest, Object3DNamesAreTheSameInEveryLanguageAndGapsAreEmpty) {
  // Ids 12 to 17 name the object kinds. They must read the same under the three languages and
  // under the indices 3 and -1, which are none of them.
  const char16_t* names[] = {u"Stage", u"Box", u"Plane", u"Camera", u"Roof", u"Stairway"};
  // An index outside the three languages still names new objects.
  for (int locale : {kLocaleJapanese, kLocaleEnglish, kLocaleChinese, 3, -1}) {
    SetSLocale(locale);
    for (int i = 0; i < 6; ++i) EXPECT_EQ(Object3DStr(12 + i), names[i]) << locale;
  }
  for (int locale : kEveryLocale) {
    SetSLocale(locale);
    // Ids 18 and 19 are gaps inside the table, 22 and 23 lie past its end, and the negative ids
    // lie before it. All of them answer an empty text.
    for (int id : {18, 19, -1, -12, 22, 23, 1000}) EXPECT_EQ(Object3DStr(id), u"") << locale << "/" << id;
    // These ids must not be empty in any language, so a gap cannot slip into the part of the table
    // in use.
    for (int id : {0, 1, 2, 3, 7, 8, 9, 21}) EXPECT_FALSE(Object3DStr(id).empty()) << locale << "/" << id;
  }
}

// Each case pins one id of one table in all three languages. The table is held as a function
// pointer so the same loop serves six tables.
TEST_F(ProjectObject3DTextsTest, ProjectTablesAnswerTheirIds) {
  struct Case {
    std::u16string (*table)(int);
    int id;
    const char16_t* japanese;
    const char16_t* english;
    const char16_t* chinese;
  };
  const Case cases[] = {
      {ProjectStr, 0, u"ファイルを上書きしてしまいますが、よろしいですか？", u"Proceed to overwrite the file?",
       u"确定要覆盖文件吗?"},
      {ProjectStr, 1, u"ファイルを上書きしますが、よろしいですか？", u"Proceed to overwrite the file?",
       u"确定要覆盖文件吗?"},
      {ProjectStr, 2, u"プリンタが取得できませんでした", u"The printer could not be obtained.", u"无法获取打印机"},
      {ProjectStr, 3, u"プロジェクト設定", u"Project Settings", u"项目设置"},
      {ProjectStr, 4, u"プロジェクトから外しますが、宜しいですか？", u"Proceed to remove from the project?",
       u"确定要从项目中移除吗?"},
      {NewProjectStr, 0, u"右とじ (日本の漫画)", u"Right Side (Bind)", u"右侧装订(日本漫画)"},
      {NewProjectStr, 1, u"左とじ (海外漫画)", u"Left Side (Bind)", u"左侧装订(中美漫画)"},
      {NewProjectStr, 2, u"投稿漫画 ( 25.8 x 36.4 cm )", u"Pro ( 25.8 x 36.4 cm )", u"投稿漫画 ( 25.8 x 36.4 cm )"},
      {NewProjectStr, 3, u"同人漫画 ( 21.0 x 29.8 cm )", u"Doujin ( 21.0 x 29.8 cm )",
       u"同人漫画 ( 21.0 x 29.8 cm )"},
      {NewProjectStr, 4, u"1bpp (モノクロ)", u"1bpp (Monochrome)", u"1bpp (黑白)"},
      {NewProjectStr, 7, u"Vector", u"Vector", u"矢量"},
      // The printer warning reads like the panel's in Japanese and Chinese only.
      {PrintOutStr, 0, u"プリンタが取得できませんでした", u"Cannot get printer", u"无法获取打印机"},
      {PrintOutStr, 1, u"左上", u"Upper Left", u"左上"},
      {PrintOutStr, 2, u"中央", u"Center", u"中心"},
      {ProjectDeleteStr, 2, u"未作成", u"Uncreated", u"未创建"},
      {ProjectExportStr, 0, u"中央", u"Center", u"中心"},
      {ProjectExportStr, 1, u"外側", u"Outside", u"外侧"},
      {ProjectExportStr, 3, u"隠しノンブル", u"Hidden", u"隐蔽页码"},
      {ProjectWebStr, 0, u"32bpp (カラー)", u"32bpp (Color)", u"32bpp (彩色)"},
      {ProjectWebStr, 1, u"8bpp (グレースケール)", u"8bpp (Grayscale)", u"8bpp (灰度)"},
  };
  for (const Case& c : cases) {
    const char16_t* texts[] = {c.japanese, c.english, c.chinese};
    for (int locale : kEveryLocale) {
      SetSLocale(locale);
      // texts is indexed by the locale value, which relies on kEveryLocale listing the languages
      // in the field order japanese, english, chinese.
      EXPECT_EQ(c.table(c.id), texts[locale]) << locale << "/" << c.id;
    }
  }
}

// first_missing is the lowest id past each table's end. Because first_missing - 1 and 0 must also
// be non-empty, each case pins the exact size: for example, ProjectStr answers for ids 0 to 4 and
// nothing from 5 on.
TEST_F(ProjectObject3DTextsTest, ProjectTablesGiveNothingOutsideTheirIds) {
  struct Case {
    std::u16string (*table)(int);
    int first_missing;
  };
  const Case cases[] = {{ProjectStr, 5},       {NewProjectStr, 8},    {PrintOutStr, 3},
                        {ProjectDeleteStr, 3}, {ProjectExportStr, 4}, {ProjectWebStr, 2}};
  // A parameter is set, so an empty answer here can only mean the id has no entry, not that a
  // template was filled with empty text.
  SParam(0, u"9");
  for (const Case& c : cases) {
    for (int locale : kEveryLocale) {
      SetSLocale(locale);
      for (int id : {c.first_missing, c.first_missing + 1, 100, -1, -1000}) {
        EXPECT_EQ(c.table(id), u"") << c.first_missing << " at " << locale << "/" << id;
      }
      EXPECT_FALSE(c.table(c.first_missing - 1).empty());
      EXPECT_FALSE(c.table(0).empty());
    }
  }
}

// Parameter 0 holds the first page and parameter 1 the last. Id 0 shows only the first page, so
// its second parameter may be anything, even empty. Id 2 takes no parameter and ignores both.
TEST_F(ProjectObject3DTextsTest, ProjectDeleteStrFillsInThePages) {
  struct Case {
    int locale;
    int id;
    const char16_t* first;
    const char16_t* last;
    const char16_t* text;
  };
  const Case cases[] = {
      {kLocaleEnglish, 1, u"3", u"6", u"Delete Pages (From p.3 to p.6)"},
      {kLocaleJapanese, 1, u"3", u"6", u"削除対象 (3p から 6p まで)"},
      {kLocaleChinese, 1, u"3", u"6", u"删除页 (从 3p 到 6p)"},
      {kLocaleEnglish, 0, u"5", u"", u"Delete Page (Only p.5)"},
      {kLocaleJapanese, 0, u"5", u"6", u"削除対象 (5p のみ)"},
      {kLocaleChinese, 0, u"5", u"6", u"删除页 (仅 5p)"},
      // Parameters are whatever they hold: no marker in them is filled again.
      {kLocaleEnglish, 1, u"%1", u"12", u"Delete Pages (From p.%1 to p.12)"},
      {kLocaleEnglish, 2, u"5", u"6", u"Uncreated"},
  };
  for (const Case& c : cases) {
    SetSLocale(c.locale);
    // Both parameters are set before every call, so no case depends on the values left by the
    // previous one.
    SParam(0, c.first);
    SParam(1, c.last);
    EXPECT_EQ(ProjectDeleteStr(c.id), c.text) << c.locale << "/" << c.id;
  }
}

// --- Translators ---

struct TTranslatedWindowCase {
  // The name the window is registered under. The row whose component equals it is the window
  // title.
  const char* instance;
  // Returns the window's caption rows.
  TCaptionTable (*rows)();
  // Translates the registered window into the current locale.
  void (*translate)();
  // The row count the table must have.
  size_t count;
  // True when the table's first row names the window itself, so the translator also sets the
  // title.
  bool setsTitle;
};

// One entry per translated window. The counts are checked against each table before its window is
// built.
const TTranslatedWindowCase kProjectObject3DWindows[] = {
    {"FormObject3D", Object3DCaptions, TranslateObject3D, 47, false},
    {"FormObject3DProperty", Object3DPropertyCaptions, TranslateObject3DProperty, 5, true},
    {"FormProject", ProjectCaptions, TranslateProject, 31, true},
    {"FormNewProject", NewProjectCaptions, TranslateNewProject, 11, false},
    {"FormPageAdd", PageAddCaptions, TranslatePageAdd, 15, true},
    {"FormPrintOut", PrintOutCaptions, TranslatePrintOut, 12, true},
    {"FormProjectDelete", ProjectDeleteCaptions, TranslateProjectDelete, 3, true},
    {"FormProjectExport", ProjectExportCaptions, TranslateProjectExport, 10, true},
    {"FormProjectInsert", ProjectInsertCaptions, TranslateProjectInsert, 3, true},
    {"FormProjectWeb", ProjectWebCaptions, TranslateProjectWeb, 15, true},
};

// A window as its definition makes it, reduced to the controls the rows name (by
// the kind their names say), all in design texts, plus an OK button, registered
// under its instance name for as long as it lives.
class CBareTranslatedWindow {
 public:
  // Each row's component name decides the control kind. Names ending in "Item" become actions, and
  // the prefixes CheckBox, BitBtn or Button, GroupBox and TabSheet become check boxes, push
  // buttons, group boxes and pages of one tab widget. Anything else becomes a label, so "LabelPos"
  // is a QLabel and "PageClearItem" a QAction. The row naming the window itself is skipped, since
  // the title is its text. Each design text carries its row index, so no two controls start with
  // the same text.
  explicit CBareTranslatedWindow(const TTranslatedWindowCase& c) : instance_(c.instance) {
    window = std::make_unique<QWidget>();
    window->setWindowTitle(QStringLiteral("設計タイトル"));
    auto* pages = new QTabWidget(window.get());
    const TCaptionTable table = c.rows();
    for (size_t i = 0; i < table.count; ++i) {
      const std::string name = table.rows[i].component;
      if (name == c.instance) continue;
      const QString design = QStringLiteral("設計%1").arg(i);
      QObject* control = nullptr;
      // The length test keeps a bare "Item" from matching. compare with offset size() - 4 reads
      // the last four characters.
      if (name.size() > 4 && name.compare(name.size() - 4, 4, "Item") == 0) {
        control = new QAction(design, window.get());
      } else if (name.rfind("CheckBox", 0) == 0) {
        control = new QCheckBox(design, window.get());
      } else if (name.rfind("BitBtn", 0) == 0 || name.rfind("Button", 0) == 0) {
        control = new QPushButton(design, window.get());
      } else if (name.rfind("GroupBox", 0) == 0) {
        control = new QGroupBox(design, window.get());
      } else if (name.rfind("TabSheet", 0) == 0) {
        // The page is made without a parent, and addTab takes it into the tab widget, which is
        // owned by the window.
        auto* page = new QWidget;
        pages->addTab(page, design);
        control = page;
      } else {
        control = new QLabel(design, window.get());
      }
      // The object name is what CaptionRowText and the translators use to find the control for a
      // row.
      control->setObjectName(QString::fromLatin1(name.c_str()));
    }
    // No caption table names BitBtnOk, which the test checks, so its text staying "OK" shows that
    // translators touch only their rows.
    ok = new QPushButton(QStringLiteral("OK"), window.get());
    ok->setObjectName(QStringLiteral("BitBtnOk"));
    // From here until destruction the window can be reached by its translator. The destructor body
    // clears the registration before the window member is destroyed.
    RegisterTranslatedWindow(instance_, window.get());
  }
  ~CBareTranslatedWindow() { RegisterTranslatedWindow(instance_, nullptr); }
  CBareTranslatedWindow(const CBareTranslatedWindow&) = delete;
  CBareTranslatedWindow& operator=(const CBareTranslatedWindow&) = delete;

  std::unique_ptr<QWidget> window;
  QPushButton* ok = nullptr;

 private:
  // Points at the string literal in kProjectObject3DWindows, which outlives every bare window.
  const char* instance_;
};

std::vector<std::u16string> ShownTexts(QWidget* window, TCaptionTable table) {
  std::vector<std::u16string> shown;
  for (size_t i = 0; i < table.count; ++i) {
    QString text;
    shown.push_back(CaptionRowText(window, table.rows[i], &text) ? text.toStdU16String() : u"<none>");
  }
  return shown;
}

// For each window, the test checks the table's shape, then builds a bare window. Translating into
// Japanese must keep the design texts, and English and Chinese must show exactly the row texts,
// leave OK alone, and leave the title when the table has no title row.
TEST_F(ProjectObject3DTextsTest, EachTranslatorSetsItsRowsOnItsWindowOnly) {
  for (const TTranslatedWindowCase& c : kProjectObject3DWindows) {
    const TCaptionTable table = c.rows();
    ASSERT_EQ(table.count, c.count) << c.instance;
    // Only the 3D window and the new project window leave their title to the caller.
    EXPECT_EQ(std::string(table.rows[0].component) == c.instance, c.setsTitle) << c.instance;
    std::set<std::string> names;
    for (size_t i = 0; i < table.count; ++i) {
      // set::insert reports false for a name already present, so the same component twice in one
      // table fails here.
      EXPECT_TRUE(names.insert(table.rows[i].component).second) << c.instance << " " << table.rows[i].component;
      EXPECT_EQ(table.rows[i].prop, TCaptionProp::Caption);
    }
    // No translator touches the OK button; every dialog's Cancel reads Cancel.
    EXPECT_EQ(names.count("BitBtnOk"), 0u) << c.instance;
    // The main project window and the 3D window are exempt, since they have no Cancel row.
    if (std::string(c.instance) != "FormProject" && std::string(c.instance) != "FormObject3D") {
      EXPECT_EQ(names.count("BitBtnCancel"), 1u) << c.instance;
    }

    // Built inside the loop, so each window is destroyed and unregistered before the next is made.
    CBareTranslatedWindow bare(c);
    const std::vector<std::u16string> design = ShownTexts(bare.window.get(), table);
    SetSLocale(kLocaleJapanese);
    c.translate();
    // The design snapshot is taken before any translation, so Japanese must reproduce the design
    // texts exactly.
    EXPECT_EQ(ShownTexts(bare.window.get(), table), design) << c.instance;
    for (int locale : {kLocaleEnglish, kLocaleChinese}) {
      SetSLocale(locale);
      c.translate();
      // Taking the list also empties it. Checking after each language means no unmatched component
      // reported in English can be blamed on Chinese.
      EXPECT_TRUE(TakeMissingCaptionComponents().empty()) << c.instance;
      const std::vector<std::u16string> shown = ShownTexts(bare.window.get(), table);
      for (size_t i = 0; i < table.count; ++i) {
        const TCaptionRow& row = table.rows[i];
        EXPECT_EQ(shown[i], locale == kLocaleEnglish ? row.english : row.chinese)
            << c.instance << " " << row.component << " at " << locale;
      }
      EXPECT_EQ(bare.ok->text(), QStringLiteral("OK")) << c.instance;
      // Windows whose table has no title row must keep the design title, "設計タイトル".
      if (!c.setsTitle) EXPECT_EQ(bare.window->windowTitle(), QStringLiteral("設計タイトル")) << c.instance;
    }
  }
  // With its window gone a translator has nothing to work on.
  SetSLocale(kLocaleEnglish);
  // By now every bare window has been destroyed and unregistered. Each translator runs with no
  // window and must report no unmatched components.
  for (const TTranslatedWindowCase& c : kProjectObject3DWindows) c.translate();
  EXPECT_TRUE(TakeMissingCaptionComponents().empty());
}

// Rows pinned by value: where the languages differ in form, the first and last rows.
TEST_F(ProjectObject3DTextsTest, RowsReadAsTheWindowsShowThem) {
  struct Case {
    TCaptionTable (*rows)();
    size_t index;
    const char* component;
    const char16_t* english;
    const char16_t* chinese;
  };
  const Case cases[] = {
      {Object3DCaptions, 0, "ObjectItem", u"Object", u"对象(&O)"},
      {Object3DCaptions, 7, "ObjectAddFileItem", u"Add From File...", u"从文件添加(&F)..."},
      {Object3DCaptions, 19, "ObjectRotXItem", u"Rotate 90 deg around X Axis", u"以 X 轴为中心旋转 90 度(&1)"},
      {Object3DCaptions, 30, "SceneOverlayItem", u"Overlay Canvas", u"叠加显示画布(&O)"},
      {Object3DCaptions, 31, "LabelBoxLong", u"Div (Long)", u"长边分割数"},
      {Object3DCaptions, 46, "CheckBoxObjAspect", u"Constrain Proportions", u"约束比例"},
      {Object3DPropertyCaptions, 0, "FormObject3DProperty", u"Object Property", u"对象属性"},
      {Object3DPropertyCaptions, 3, "LabelPos", u"Pos/XYZ", u"位置/XYZ"},
      {ProjectCaptions, 0, "FormProject", u"Project", u"项目"},
      {ProjectCaptions, 19, "PageSpreadItem", u"2-Page &Spread", u"跨页(&S)"},
      // In Chinese the page-number and page-edit items stay English.
      {ProjectCaptions, 20, "PageNombreAdjustItem", u"&Nombre Adjustment", u"&Nombre Adjustment"},
      {ProjectCaptions, 30, "PageClearItem", u"&Clear...", u"&Clear..."},
      {NewProjectCaptions, 0, "BitBtnCancel", u"Cancel", u"取消"},
      {NewProjectCaptions, 10, "LabelLayer", u"Layer", u"图层"},
      {PageAddCaptions, 3, "TabSheetTemplate", u"New (from template)", u"从模板新建"},
      {PageAddCaptions, 14, "LabelVyp", u"*.vyp files", u"*.vyp 格式文件列表"},
      {PrintOutCaptions, 11, "LabelPos", u"Position", u"打印位置"},
      {ProjectDeleteCaptions, 2, "LabelPage", u"Page", u"页面"},
      {ProjectInsertCaptions, 2, "LabelPage", u"page", u"页面"},
      {ProjectExportCaptions, 9, "LabelUpper", u"mm locate upper", u"mm 缩进到上侧"},
      {ProjectWebCaptions, 0, "FormProjectWeb", u"Web Export", u"输出项目为 Web 格式"},
      {ProjectWebCaptions, 14, "CheckBoxIgnoreLayercolor", u"Ignore LayerColor", u"强制转换图层颜色为黑白"},
  };
  // The index is checked against the table's size before the row is read, so a shrunken table
  // fails cleanly.
  for (const Case& c : cases) {
    const TCaptionTable table = c.rows();
    ASSERT_LT(c.index, table.count) << c.component;
    const TCaptionRow& row = table.rows[c.index];
    EXPECT_STREQ(row.component, c.component);
    EXPECT_EQ(std::u16string(row.english), c.english) << c.component;
    EXPECT_EQ(std::u16string(row.chinese), c.chinese) << c.component;
  }
  // Every Chinese menu caption of the 3D window has its accelerator; no English one.
  const TCaptionTable menu = Object3DCaptions();
  // Indices 0 to 30 are the 3D window's menu rows: row 30 is SceneOverlayItem and row 31 the label
  // LabelBoxLong.
  for (size_t i = 0; i < 31; ++i) {
    EXPECT_NE(std::u16string(menu.rows[i].chinese).find(u"(&"), std::u16string::npos) << menu.rows[i].component;
    EXPECT_EQ(std::u16string(menu.rows[i].english).find(u'&'), std::u16string::npos) << menu.rows[i].component;
  }
}

}  // namespace
}  // namespace sarn::test
