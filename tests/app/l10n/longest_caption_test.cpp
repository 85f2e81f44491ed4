// Controls placed by hand grow for their captions: a column of buttons grows as a
// whole and pushes the columns right of it along, a tab row is as wide as the
// language with the longest tab captions needs, and a push button keeps the room
// its caption needs within the style's frame.

#include <gtest/gtest.h>

#include <QFontMetrics>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QToolButton>
#include <QWidget>

#include <algorithm>
#include <vector>

#include "app/l10n/caption_rows.h"
#include "app/l10n/translate/longest_caption.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class LongestCaptionTest : public ::testing::Test {
 protected:
  void SetUp() override { test::App(); }
};

TEST_F(LongestCaptionTest, AGrownColumnMovesTheColumnsRightOfItAndStaysAligned) {
  QWidget window;
  auto button = [&window](const char* text) { return new QPushButton(QString::fromLatin1(text), &window); };
  // Two rows of a 40 px column and a 60 px column: the long caption widens the
  // first column in both rows, and the second column moves in both.
  QPushButton* a1 = button("A");
  QPushButton* b1 = button("B");
  QPushButton* a2 = button("A caption far too long for forty pixels");
  QPushButton* b2 = button("B");
  const int grown = PlaceGrownForCaptions({{a1, {}, 8, 10, 40, 25},
                                           {b1, {}, 50, 10, 60, 25},
                                           {a2, {}, 8, 40, 40, 25},
                                           {b2, {}, 50, 40, 60, 25}});
  const int need = LeastButtonWidth(a2, {a2->text()});
  ASSERT_GT(need, 40);
  EXPECT_EQ(grown, need - 40);
  EXPECT_EQ(a1->geometry(), QRect(8, 10, need, 25));
  EXPECT_EQ(a2->geometry(), QRect(8, 40, need, 25));
  EXPECT_EQ(b1->geometry(), QRect(50 + grown, 10, 60, 25));
  EXPECT_EQ(b2->geometry(), QRect(50 + grown, 40, 60, 25));
}

TEST_F(LongestCaptionTest, CaptionsThatFitKeepTheDesignAndARowMovesOnlyItsOwnButtons) {
  QWidget window;
  auto* line = new QPushButton(QStringLiteral("Line"), &window);
  auto* next = new QPushButton(QStringLiteral("Next"), &window);
  auto* wide = new QPushButton(QStringLiteral("A much longer caption here"), &window);
  auto* after = new QPushButton(QStringLiteral("After"), &window);
  // A short caption keeps its designed width, though the style would hint more.
  const int grown = PlaceGrownForCaptions({{line, {}, 8, 8, 53, 25},
                                           {next, {}, 63, 8, 54, 25},
                                           {wide, {}, 8, 39, 93, 25},
                                           {after, {}, 103, 39, 93, 25}});
  EXPECT_EQ(line->geometry(), QRect(8, 8, 53, 25));
  EXPECT_EQ(next->geometry(), QRect(63, 8, 54, 25));
  const int need = LeastButtonWidth(wide, {wide->text()});
  ASSERT_GT(need, 93);
  EXPECT_EQ(wide->geometry(), QRect(8, 39, need, 25));
  EXPECT_EQ(after->geometry(), QRect(103 + need - 93, 39, 93, 25));
  EXPECT_EQ(grown, need - 93);
}

TEST_F(LongestCaptionTest, ToolButtonsGrowOnlyByWhatTheirCaptionNeeds) {
  // Squares of 20 px side by side, then one after a gap: only the two-digit caption
  // needs more, though the style hints more room for every one.
  QWidget window;
  std::vector<TDesignedPlace> places;
  std::vector<QToolButton*> buttons;
  const struct {
    const char* text;
    int left;
  } designed[] = {{"1", 0}, {"32", 20}, {"V", 40}, {"C", 64}};
  for (const auto& d : designed) {
    auto* b = new QToolButton(&window);
    b->setText(QString::fromLatin1(d.text));
    buttons.push_back(b);
    places.push_back({b, {}, d.left, 1, 20, 20});
  }
  PlaceGrownForCaptions(places);
  const int need = std::max(20, LeastButtonWidth(buttons[1], {QStringLiteral("32")}));
  ASSERT_LT(LeastButtonWidth(buttons[0], {QStringLiteral("1")}), 20);
  EXPECT_EQ(buttons[0]->geometry(), QRect(0, 1, 20, 20));
  EXPECT_EQ(buttons[1]->geometry(), QRect(20, 1, need, 20));
  EXPECT_EQ(buttons[2]->geometry(), QRect(40 + need - 20, 1, 20, 20));
  EXPECT_EQ(buttons[3]->geometry(), QRect(64 + need - 20, 1, 20, 20));
}

TEST_F(LongestCaptionTest, APushButtonsLeastWidthHoldsItsLongestTextWithoutTheKeyMark) {
  QPushButton button(QStringLiteral("&Go"));
  const QFontMetrics fm(button.font());
  const int longest = fm.horizontalAdvance(QStringLiteral("Somewhat longer"));
  const int least = LeastButtonWidth(&button, {QStringLiteral("&Go"), QStringLiteral("Somewhat &longer")});
  EXPECT_GT(least, longest);
  // The margins are the style's, not a width of its own.
  EXPECT_LT(least, longest + 40);
  EXPECT_EQ(button.text(), QStringLiteral("&Go"));
}

TEST_F(LongestCaptionTest, ATabRowIsAsWideAsItsWidestLanguageAndKeepsItsOwnCaptions) {
  QTabWidget tabs;
  auto page = [&tabs](const char* name, const QString& caption) {
    auto* w = new QWidget;
    w->setObjectName(QString::fromLatin1(name));
    tabs.addTab(w, caption);
  };
  page("TabSheetA", QStringLiteral("甲"));
  page("TabSheetB", QStringLiteral("乙"));
  static const TCaptionRow rows[] = {
      {"TabSheetA", TCaptionProp::Caption, u"A first page with a long caption", u"甲"},
      {"TabSheetB", TCaptionProp::Caption, u"B", u"乙乙乙"},
  };
  const int own = tabs.tabBar()->sizeHint().width();
  const int width = LongestTabRowWidth(&tabs, CaptionTable(rows));
  EXPECT_EQ(tabs.tabText(0), QStringLiteral("甲"));
  EXPECT_EQ(tabs.tabText(1), QStringLiteral("乙"));
  EXPECT_EQ(tabs.tabBar()->sizeHint().width(), own);
  // The English row, measured as one row.
  tabs.setTabText(0, QStringLiteral("A first page with a long caption"));
  tabs.setTabText(1, QStringLiteral("B"));
  EXPECT_EQ(width, tabs.tabBar()->sizeHint().width());
  EXPECT_GT(width, own);
}

}  // namespace
}  // namespace sarn
