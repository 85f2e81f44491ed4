// Every item of the Filter menu used once on the real program, on a page with ink, a
// second layer and a rectangle selection: each filter's dialog answered with its
// defaults, the selected part of the page changes where the defaults change pixels
// (and stays where they are the identity), nothing is left up, the program answers
// and one undo gives the page back. A failure names the item; screenshots go to
// TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>


#include "e2e_driver.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

TWalkItem Filter(const char* sub, const TMenuRows& rows, int subRow, const char* name, int row,
                 const char* dialog, TEffect effect = TEffect::kPage) {
  return {QStringLiteral("Filter > %1 > %2").arg(QString::fromUtf8(sub), QString::fromUtf8(name)),
          TBarMenu::kFilter,
          {{kFilterRows, subRow}, {rows, row}},
          QString::fromUtf8(dialog),
          effect};
}

TEST(MenuWalkFilterEndToEnd, EachFilterOnceWithItsDefaultsLeavesNothingUpAndUndoes) {
  CHome home;
  CProgram program(home);
  QImage base;
  ASSERT_TRUE(StartWalkPage(home, program, &base));
  Shot(base, QStringLiteral("filter_00_base.png"));

  const TWalkItem items[] = {
      Filter("Color", kFilterColorRows, 2, "Levels...", 0, "Levels", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Tonecurve...", 1, "Tonecurve", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Channel Amplifier...", 2, "Channel Amplifier", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Hue...", 5, "Hue Saturation Value", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Balance...", 6, "Color Balance", TEffect::kSame),
      // Greys and black stay what they are.
      Filter("Color", kFilterColorRows, 2, "Monochrome/Brightness", 8, "", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Monochrome/RGB", 9, "", TEffect::kSame),
      Filter("Color", kFilterColorRows, 2, "Posterization...", 11, "Posterization"),
      Filter("Blur", kFilterBlurRows, 3, "Gaussian Blur...", 0, "Gaussian Blur"),
      Filter("Blur", kFilterBlurRows, 3, "Motion Blur...", 1, "Motion Blur"),
      Filter("Blur", kFilterBlurRows, 3, "Radial Blur...", 2, "Radial Blur"),
      // Cells of 2 pixels, the default, do not show on a page seen at 50%.
      Filter("Pixel", kFilterPixelRows, 4, "Mosaic...", 0, "Mosaic", TEffect::kAny),
      Filter("Pixel", kFilterPixelRows, 4, "Noise...", 1, "Noise"),
      Filter("Draw", kFilterDrawRows, 5, "Radial Lines...", 0, "Radial Lines"),
      Filter("Draw", kFilterDrawRows, 5, "Parallel Lines...", 1, "Parallel Lines"),
      Filter("Draw", kFilterDrawRows, 5, "Sea Urchin Lines...", 2, "Sea Urchin Lines"),
      Filter("Draw", kFilterDrawRows, 5, "Cloud", 4, ""),
      Filter("Draw", kFilterDrawRows, 5, "Sand", 5, ""),
      // Sand again, with a new seed.
      {QStringLiteral("Filter > Last Filter"), TBarMenu::kFilter, {{kFilterRows, 0}}, QString(), TEffect::kPage},
  };
  int step = 1;
  for (const TWalkItem& item : items) {
    const QString why = UseItem(item, base, QStringLiteral("filter"), step++);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    if (!why.isEmpty()) Recover();
  }

  // ARGB Transform is offered only without a selection: Deselect first, both undone.
  {
    const QString why = Choose(QStringLiteral("Select > Deselect"), TBarMenu::kSelect, {{kSelectRows, 1}});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    TWalkItem argb = Filter("Color", kFilterColorRows, 2, "ARGB Transform...", 3, "ARGB Transform", TEffect::kAny);
    const QString used = UseItem(argb, base, QStringLiteral("filter"), step++);
    EXPECT_TRUE(used.isEmpty()) << used.toStdString();
    UndoButton(300);
    UndoButton(300);
    EXPECT_TRUE(Shows(base)) << "two undos after Select > Deselect and Filter > Color > ARGB Transform did not "
                                "give the page back";
  }

  EXPECT_TRUE(QuitWithoutSaving(program)) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
