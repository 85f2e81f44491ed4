// Every item of the Select menu used once on the real program, on a page with ink, a
// second layer and a rectangle selection shown by its colour: each does its work on
// the page (the selection's colour moves), leaves nothing up, keeps the program
// answering, and one undo (two for an item that needs another first) gives the page
// back. A failure names the item; screenshots go to TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>


#include "e2e_driver.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

TWalkItem Select(const char* name, int row, const char* dialog = "", TEffect effect = TEffect::kPage,
                 int undos = 1) {
  return {QStringLiteral("Select > ") + QString::fromUtf8(name), TBarMenu::kSelect, {{kSelectRows, row}},
          QString::fromUtf8(dialog), effect, undos};
}

// The page while the marching ants run: it never stands still, so it is taken once the
// program has handled the item and a moment more.
QImage AntsPage() {
  Settle(1500);
  return Screen();
}

// An item chosen twice (a switch, or Transform then Apply Transform): the first
// changes the page, the second gives it back.
QString Twice(const QString& name, int row, const QImage& base, int step, bool ants = false) {
  QString why = Choose(name, TBarMenu::kSelect, {{kSelectRows, row}});
  if (!why.isEmpty()) return why;
  const QImage on = ants ? AntsPage() : SettledPage();
  Shot(on, ItemShotName(QStringLiteral("select"), step, name));
  if (!Differs(base, on, kCanvasArea)) return name + QStringLiteral(" changed nothing on the page");
  why = Choose(name + QStringLiteral(" again"), TBarMenu::kSelect, {{kSelectRows, row}});
  if (!why.isEmpty()) return why;
  if (!Shows(base)) {
    Shot(Screen(), ItemShotName(QStringLiteral("select"), step, name, QStringLiteral("again")));
    return name + QStringLiteral(" chosen again did not give the page back");
  }
  return {};
}

TEST(MenuWalkSelectEndToEnd, EachSelectItemDoesItsWorkLeavesNothingUpAndUndoes) {
  CHome home;
  CProgram program(home);
  QImage base;
  ASSERT_TRUE(StartWalkPage(home, program, &base));
  Shot(base, QStringLiteral("select_00_base.png"));

  const TWalkItem items[] = {
      Select("All", 0),
      Select("Deselect", 1),
      Select("Invert", 2),
      Select("Expand...", 4, "Expand Selection"),
      Select("Contract...", 5, "Contract Selection"),
      Select("Gaussian Blur...", 6, "Gaussian Blur to Selection"),
      // The layer is opaque all over: all of it is selected.
      Select("From Layer Image", 9),
      Select("From Layer Image (Add)", 10),
      // The black of the strokes.
      Select("Select Foreground Color Range", 11),
      Select("Draw Border...", 14, "Draw Selection Outline ?"),
      // Opened and answered with OK: the colours stay as they were.
      Select("Color Settings...", 19, "Selected Color Settings", TEffect::kSame),
  };
  int step = 1;
  for (const TWalkItem& item : items) {
    const QString why = UseItem(item, base, QStringLiteral("select"), step++);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    if (!why.isEmpty()) Recover();
  }

  // Minimum Rect wants a selection that is not a rectangle: the strokes' black first.
  {
    const QString why = Choose(QStringLiteral("Select > Select Foreground Color Range"), TBarMenu::kSelect,
                               {{kSelectRows, 11}});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QString rect = UseItem(Select("Minimum Rect", 7, "", TEffect::kPage, 2), base, QStringLiteral("select"),
                                 step++);
    EXPECT_TRUE(rect.isEmpty()) << rect.toStdString();
    if (!rect.isEmpty()) Recover();
  }

  // Transform shows the selected pixels in their box (the selection's colour goes),
  // chosen again it applies the untouched transform and the page is as it was.
  QString why = Twice(QStringLiteral("Select > Transform"), 13, base, step++);
  EXPECT_TRUE(why.isEmpty()) << why.toStdString();
  if (!why.isEmpty()) Recover();
  // Show Ants: the moving ants join the colour, and go again.
  why = Twice(QStringLiteral("Select > Show Ants"), 16, base, step++, true);
  EXPECT_TRUE(why.isEmpty()) << why.toStdString();
  // Show Color: the colour goes (ants only); again it comes back with the ants, which
  // Show Ants takes away.
  why = Choose(QStringLiteral("Select > Show Color"), TBarMenu::kSelect, {{kSelectRows, 17}});
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  const QImage antsOnly = AntsPage();
  Shot(antsOnly, ItemShotName(QStringLiteral("select"), step++, QStringLiteral("Show Color")));
  EXPECT_TRUE(Differs(base, antsOnly, kCanvasArea)) << "Select > Show Color changed nothing on the page";
  why = Choose(QStringLiteral("Select > Show Color again"), TBarMenu::kSelect, {{kSelectRows, 17}});
  EXPECT_TRUE(why.isEmpty()) << why.toStdString();
  why = Choose(QStringLiteral("Select > Show Ants after it"), TBarMenu::kSelect, {{kSelectRows, 16}});
  EXPECT_TRUE(why.isEmpty()) << why.toStdString();
  EXPECT_TRUE(Shows(base)) << "Select > Show Color, Show Color and Show Ants did not give the colour alone back";

  EXPECT_TRUE(QuitWithoutSaving(program)) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
