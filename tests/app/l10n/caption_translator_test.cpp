/*
 * Tests the caption translator, which sets widget texts from rows that each name a component, a
 * kind of text and its English and Chinese wording, choosing the wording by the current language.
 * CFixtureWindow builds a Japanese window with a widget of every kind the rows touch, plus a
 * second registered window nested inside it, and Texts() reads back each row's current text
 * through CaptionRowText. The tests cover setting texts in English and Chinese, reporting rows
 * that match nothing, resizing hand-placed controls, leaving everything alone in Japanese or an
 * unknown language, finding registered windows by name, and an observer that can turn a call into
 * a dry run. The fixture drains leftover missing-component reports before each test and puts back
 * English and no observer after it.
 */
#include "app/l10n/translate/caption_translator.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QToolButton>
#include <QTreeWidget>

#include <memory>

#include "engine/util/manga_string.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Creates a T owned by parent through Qt's parent-child tree and gives it the object name that
// rows match against.
template <typename T>
T* Make(QWidget* parent, const char* name) {
  auto* w = new T(parent);
  w->setObjectName(QString::fromLatin1(name));
  return w;
}

// A small window with a control of every kind the rows name, in Japanese, and a
// window registered inside it that holds a control of the same name.
class CFixtureWindow {
 public:
  CFixtureWindow() {
    window = std::make_unique<QWidget>();
    window->setObjectName(QStringLiteral("TFormFixture"));
    window->setWindowTitle(QStringLiteral("固定"));
    auto* bar = Make<QMenuBar>(window.get(), "MainMenu");
    QMenu* menu = bar->addMenu(QStringLiteral("ファイル(&F)"));
    menu->setObjectName(QStringLiteral("FileItem"));
    // Both the menu and its action are named FileItem, so a lookup by that name can reach either
    // one.
    menu->menuAction()->setObjectName(QStringLiteral("FileItem"));
    menu->addAction(QStringLiteral("開く(&O)..."))->setObjectName(QStringLiteral("FileOpenItem"));
    Make<QLabel>(window.get(), "LabelWidth")->setText(QStringLiteral("幅"));
    Make<QPushButton>(window.get(), "ButtonApply")->setText(QStringLiteral("適用"));
    Make<QCheckBox>(window.get(), "CheckBoxKeep")->setText(QStringLiteral("保持"));
    auto* group = Make<QGroupBox>(window.get(), "RadioGroupUnit");
    group->setTitle(QStringLiteral("単位"));
    Make<QRadioButton>(group, "RadioPixel")->setText(QStringLiteral("ピクセル"));
    auto* cm = Make<QRadioButton>(group, "RadioCm");
    cm->setText(QStringLiteral("センチ"));
    cm->setChecked(true);
    auto* tabs = Make<QTabWidget>(window.get(), "PageControl");
    // The tab pages are created without a parent; addTab reparents them into the tab widget.
    tabs->addTab(Make<QWidget>(nullptr, "TabSheetFirst"), QStringLiteral("一"));
    tabs->addTab(Make<QWidget>(nullptr, "TabSheetSecond"), QStringLiteral("二"));
    combo = Make<QComboBox>(window.get(), "ComboBoxMode");
    combo->addItems({QStringLiteral("通常"), QStringLiteral("乗算"), QStringLiteral("加算")});
    // The combo and the list start on non-zero choices, so the tests can tell whether refilling
    // resets the selection.
    combo->setCurrentIndex(2);
    list = Make<QListWidget>(window.get(), "ListBoxNames");
    list->addItems({QStringLiteral("甲"), QStringLiteral("乙")});
    list->setCurrentRow(1);
    tree = Make<QTreeWidget>(window.get(), "ListViewKeys");
    tree->setHeaderLabels({QStringLiteral("コマンド"), QStringLiteral("キー")});
    auto* status = Make<QStatusBar>(window.get(), "StatusBar");
    status->addWidget(new QLabel(QStringLiteral("状態"), status));
    status->addWidget(new QLabel(QStringLiteral("位置"), status));
    Make<QToolButton>(window.get(), "SpeedButtonAdd")->setToolTip(QStringLiteral("追加"));
    // The nested window has its own LabelWidth and a LabelInner; the expected texts show that its
    // LabelWidth keeps 入れ子 and that LabelInner is reported missing when the outer window is
    // translated.
    nested = Make<QWidget>(window.get(), "TFormNested");
    Make<QLabel>(nested, "LabelWidth")->setText(QStringLiteral("入れ子"));
    Make<QLabel>(nested, "LabelInner")->setText(QStringLiteral("内側"));
    RegisterTranslatedWindow("FormFixture", window.get());
    RegisterTranslatedWindow("FormNested", nested);
  }
  ~CFixtureWindow() {
    // Both names are unregistered, so after the fixture goes TranslatedWindow returns nullptr for
    // them.
    RegisterTranslatedWindow("FormNested", nullptr);
    RegisterTranslatedWindow("FormFixture", nullptr);
  }

  // Every text the rows below can change, in one list.
  QStringList Texts() const {
    QStringList out;
    for (const TCaptionRow& row : kRows) {
      QString text;
      out << (CaptionRowText(window.get(), row, &text) ? text : QStringLiteral("<none>"));
    }
    // Two more entries follow the rows: the combo's current item and the nested window's
    // LabelWidth, which is never meant to change.
    out << combo->currentText() << nested->findChild<QLabel*>(QStringLiteral("LabelWidth"))->text();
    return out;
  }

  // The last three rows are faulty on purpose: a control that does not exist, one that only the
  // nested window holds, and a column list asked of a push button.
  static constexpr TCaptionRow kRows[] = {
      {"FormFixture", TCaptionProp::Caption, u"Fixture", u"固定窗口"},
      {"FileItem", TCaptionProp::Caption, u"&File", u"文件(&F)"},
      {"FileOpenItem", TCaptionProp::Caption, u"&Open...", u"打开(&O)..."},
      {"FileOpenItem", TCaptionProp::Hint, u"Open a file", u"打开文件"},
      {"LabelWidth", TCaptionProp::Caption, u"Width", u"宽度"},
      {"ButtonApply", TCaptionProp::Caption, u"Apply", u"应用"},
      {"CheckBoxKeep", TCaptionProp::Caption, u"Keep", u"保持"},
      {"RadioGroupUnit", TCaptionProp::Caption, u"Unit", u"单位"},
      {"RadioGroupUnit", TCaptionProp::Items, u"Pixel\ncm", u"像素\n厘米"},
      {"TabSheetSecond", TCaptionProp::Caption, u"Second", u"第二"},
      {"ComboBoxMode", TCaptionProp::Items, u"Normal\nMultiply\nAdd", u"正常\n正片叠底\n添加"},
      {"ListBoxNames", TCaptionProp::Items, u"First\nSecond", u"甲\n乙"},
      {"ListViewKeys", TCaptionProp::Columns, u"Command\nKey", u"命令\n键"},
      {"StatusBar", TCaptionProp::Panels, u"State\nPlace", u"状态\n位置"},
      {"SpeedButtonAdd", TCaptionProp::Hint, u"Add", u"添加"},
      {"LabelMissing", TCaptionProp::Caption, u"Gone", u"没有"},
      // Only the window registered inside holds it: another translator's control.
      {"LabelInner", TCaptionProp::Caption, u"Inner", u"内"},
      {"ButtonApply", TCaptionProp::Columns, u"Not\nA list", u"不\n是"},
  };

  // window owns the whole widget tree; nested, combo, list and tree only point into it.
  std::unique_ptr<QWidget> window;
  QWidget* nested = nullptr;
  QComboBox* combo = nullptr;
  QListWidget* list = nullptr;
  QTreeWidget* tree = nullptr;
};

class CaptionTranslatorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    // Reports left over from an earlier test are drained, so each test sees only its own.
    TakeMissingCaptionComponents();
  }
  void TearDown() override {
    SetSLocale(kLocaleEnglish);
    SetCaptionRowsObserver(nullptr, false);
  }
};

TEST_F(CaptionTranslatorTest, SetsEveryKindOfTextInEnglishAndChinese) {
  struct Case {
    int locale;
    QStringList texts;
  } cases[] = {
      {kLocaleEnglish,
       {"Fixture", "&File", "&Open...", "Open a file", "Width", "Apply", "Keep", "Unit", "Pixel\ncm", "Second",
        "Normal\nMultiply\nAdd", "First\nSecond", "Command\nKey", "State\nPlace", "Add", "<none>", "<none>", "<none>",
        "Normal", "入れ子"}},
      {kLocaleChinese,
       {"固定窗口", "文件(&F)", "打开(&O)...", "打开文件", "宽度", "应用", "保持", "单位", "像素\n厘米", "第二",
        "正常\n正片叠底\n添加", "甲\n乙", "命令\n键", "状态\n位置", "添加", "<none>", "<none>", "<none>", "正常",
        "入れ子"}},
  };
  for (const Case& c : cases) {
    // A fresh fixture for each language, because the first pass changes the texts.
    CFixtureWindow f;
    SetSLocale(c.locale);
    // ApplyCaptionRows returns the bare component names, while TakeMissingCaptionComponents
    // returns them prefixed with the window's registered name and empties the record.
    const std::vector<std::string> missing =
        ApplyCaptionRows(f.window.get(), CaptionTable(CFixtureWindow::kRows));
    // A missing control and a control without that kind of text set nothing and
    // are reported, with the window they were looked for in.
    EXPECT_EQ(missing, (std::vector<std::string>{"LabelMissing", "LabelInner", "ButtonApply"}));
    EXPECT_EQ(TakeMissingCaptionComponents(),
              (std::vector<std::string>{"FormFixture.LabelMissing", "FormFixture.LabelInner",
                                        "FormFixture.ButtonApply"}));
    EXPECT_EQ(f.Texts(), c.texts) << c.locale;
    // Lists are refilled with their first item selected; the radio group keeps
    // its choice.
    EXPECT_EQ(f.list->currentRow(), 0);
    EXPECT_TRUE(f.window->findChild<QRadioButton*>(QStringLiteral("RadioCm"))->isChecked());
    // Only TabSheetSecond has a row, so the first tab keeps its Japanese text.
    EXPECT_EQ(f.window->findChild<QTabWidget*>()->tabText(0), QStringLiteral("一"));
  }
}

// A label placed by hand grows with a longer text, as it took its size from its
// first text; one given its size keeps it.
TEST_F(CaptionTranslatorTest, ControlsPlacedByHandFitTheirNewTexts) {
  QWidget window;
  auto* grows = Make<QLabel>(&window, "LabelGrows");
  grows->setText(QStringLiteral("幅"));
  auto* kept = Make<QCheckBox>(&window, "CheckBoxKept");
  kept->setText(QStringLiteral("幅"));
  // The checkbox is given an explicit 20-pixel width, while the label only took its size from its
  // first text.
  kept->setGeometry(0, 30, 20, 16);
  window.show();
  // The window is shown and events are processed so the label has its laid-out width before it is
  // measured.
  QApplication::processEvents();
  const int before = grows->width();
  const TCaptionRow rows[] = {
      {"LabelGrows", TCaptionProp::Caption, u"A much longer width", u"一个长得多的宽度标签"},
      {"CheckBoxKept", TCaptionProp::Caption, u"A much longer width", u"一个长得多的宽度标签"},
  };
  for (int locale : {kLocaleEnglish, kLocaleChinese}) {
    SetSLocale(locale);
    ApplyCaptionRows(&window, CaptionTable(rows));
    // In both languages the label grows to at least its size hint, while the checkbox stays 20
    // wide.
    EXPECT_GT(grows->width(), before);
    EXPECT_GE(grows->width(), grows->sizeHint().width());
    EXPECT_EQ(kept->width(), 20);
  }
}

TEST_F(CaptionTranslatorTest, JapaneseAndAnOtherLanguageIndexSetNothing) {
  // 3 and -1 lie outside the three known language indexes.
  for (int locale : {kLocaleJapanese, 3, -1}) {
    CFixtureWindow f;
    const QStringList before = f.Texts();
    SetSLocale(locale);
    const std::vector<std::string> missing =
        ApplyCaptionRows(f.window.get(), CaptionTable(CFixtureWindow::kRows));
    EXPECT_EQ(f.Texts(), before) << locale;
    // The combo stays on index 2, so it was not refilled.
    EXPECT_EQ(f.combo->currentIndex(), 2);
    // A faulty row is reported in every language.
    EXPECT_EQ(missing.size(), 3u);
  }
  // This test's reports are drained so they do not reach the next test.
  TakeMissingCaptionComponents();
}

TEST_F(CaptionTranslatorTest, WithoutItsWindowATranslatorSetsNothing) {
  SetSLocale(kLocaleEnglish);
  EXPECT_EQ(TranslatedWindow("FormFixture"), nullptr);
  // A null scope returns no missing components and records none.
  EXPECT_TRUE(ApplyCaptionRows(nullptr, CaptionTable(CFixtureWindow::kRows)).empty());
  EXPECT_TRUE(TakeMissingCaptionComponents().empty());
  {
    CFixtureWindow f;
    EXPECT_EQ(TranslatedWindow("FormFixture"), f.window.get());
    // TranslatedWindowName maps a registered widget back to its name.
    EXPECT_EQ(TranslatedWindowName(f.nested), "FormNested");
  }
  // A window that goes is no longer found.
  EXPECT_EQ(TranslatedWindow("FormFixture"), nullptr);
  QWidget gone;
  // Registering a window and then registering nullptr under the same name removes it from the
  // lookup.
  RegisterTranslatedWindow("FormGone", &gone);
  EXPECT_EQ(TranslatedWindow("FormGone"), &gone);
  RegisterTranslatedWindow("FormGone", nullptr);
  EXPECT_EQ(TranslatedWindow("FormGone"), nullptr);
}

TEST_F(CaptionTranslatorTest, ADryRunHandsOverTheRowsAndSetsNothing) {
  CFixtureWindow f;
  const QStringList before = f.Texts();
  SetSLocale(kLocaleEnglish);
  std::vector<std::pair<QWidget*, size_t>> seen;
  // The observer records each call's scope and row count; the test name and the checks below show
  // that true makes the call a dry run.
  SetCaptionRowsObserver([&seen](QWidget* scope, TCaptionTable table) { seen.emplace_back(scope, table.count); },
                         true);
  // In a dry run nothing is reported missing, even for the three faulty rows.
  EXPECT_TRUE(ApplyCaptionRows(f.window.get(), CaptionTable(CFixtureWindow::kRows)).empty());
  // A null scope still reaches the observer, as the second recorded pair shows.
  ApplyCaptionRows(nullptr, CaptionTable(CFixtureWindow::kRows));
  EXPECT_EQ(f.Texts(), before);
  EXPECT_TRUE(TakeMissingCaptionComponents().empty());
  const size_t rows = std::size(CFixtureWindow::kRows);
  EXPECT_EQ(seen, (std::vector<std::pair<QWidget*, size_t>>{{f.window.get(), rows}, {nullptr, rows}}));
  // Without a dry run the observer still sees the table, and the texts are set.
  SetCaptionRowsObserver([&seen](QWidget* scope, TCaptionTable table) { seen.emplace_back(scope, table.count); },
                         false);
  ApplyCaptionRows(f.window.get(), CaptionTable(CFixtureWindow::kRows));
  // Three calls seen: the two dry runs and this real one.
  EXPECT_EQ(seen.size(), 3u);
  EXPECT_EQ(f.window->windowTitle(), QStringLiteral("Fixture"));
  // The real run reported the faulty rows; they are drained here.
  TakeMissingCaptionComponents();
}

}  // namespace
}  // namespace sarn
