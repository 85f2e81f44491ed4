// Every item of the Edit menu used once on the real program, on a page with ink, a
// second layer and a rectangle selection: each does its work on the page or the
// layer list, its dialog answered with its defaults, leaves nothing up, keeps the
// program answering, and undo gives the page back. A failure names the item;
// screenshots go to TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>

#include <QDir>
#include <QGuiApplication>

#include "e2e_driver.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

TWalkItem Edit(const char* name, int row, const char* dialog = "", TEffect effect = TEffect::kPage) {
  return {QStringLiteral("Edit > ") + QString::fromUtf8(name), TBarMenu::kEdit, {{kEditRows, row}},
          QString::fromUtf8(dialog), effect};
}

TWalkItem Rotate(const char* name, int row) {
  return {QStringLiteral("Edit > Rotate > ") + QString::fromUtf8(name), TBarMenu::kEdit,
          {{kEditRows, 16}, {kRotateRows, row}}, QString(), TEffect::kPage};
}

// Blue and yellow stripes: the pattern of the settings' pattern folder.
QImage Stripes() {
  QImage img(32, 32, QImage::Format_ARGB32);
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) img.setPixel(x, y, (x / 8) % 2 ? qRgb(255, 220, 0) : qRgb(0, 60, 255));
  return img;
}

TEST(MenuWalkEditEndToEnd, EachEditItemDoesItsWorkLeavesNothingUpAndUndoes) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  CProgram program(home);
  // A pattern for Fill (Pattern), found at the first start.
  const QString patterns = home.FilePath(QStringLiteral("config/tavrik++/pattern/--"));
  ASSERT_TRUE(QDir().mkpath(patterns));
  ASSERT_TRUE(Stripes().save(patterns + QStringLiteral("/stripes.png")));
  QImage base;
  ASSERT_TRUE(StartWalkPage(home, program, &base));
  Shot(base, QStringLiteral("edit_00_base.png"));
  int step = 1;

  // Undo takes the selection away; Redo brings it back.
  {
    QString why = Choose(QStringLiteral("Edit > Undo"), TBarMenu::kEdit, {{kEditRows, 0}});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    const QImage undone = SettledPage();
    Shot(undone, ItemShotName(QStringLiteral("edit"), step++, QStringLiteral("Undo")));
    EXPECT_TRUE(Differs(base, undone, kCanvasArea)) << "Edit > Undo changed nothing on the page";
    why = Choose(QStringLiteral("Edit > Redo"), TBarMenu::kEdit, {{kEditRows, 1}});
    ASSERT_TRUE(why.isEmpty()) << why.toStdString();
    Shot(Screen(), ItemShotName(QStringLiteral("edit"), step++, QStringLiteral("Redo")));
    EXPECT_TRUE(Shows(base)) << "Edit > Redo did not give the page back";
  }

  const TWalkItem items[] = {
      Edit("Cut", 3),
      Edit("Copy", 4, "", TEffect::kSame),
      Edit("Copy Merged", 5, "", TEffect::kSame),
      // The copied pixels as a new layer over the others, in their place.
      Edit("Paste", 6, "", TEffect::kLayers),
      Edit("Fill", 8),
      Edit("Clear", 10),
      Edit("Crop", 12),
      // The defaults keep the page's size and resolution.
      Edit("Image Size...", 14, "Change Image Size", TEffect::kSame),
      Edit("Canvas Size...", 15, "Change Canvas Size", TEffect::kSame),
      Rotate("Rotate Left (90 deg)", 0),
      Rotate("Rotate Right (90 deg)", 1),
      Rotate("Rotate (180 deg)", 2),
      Rotate("Flip Horizontally", 4),
      Rotate("Flip Vertically", 5),
      // The layers flattened into one, as the rasterize options say: one row fewer.
      Edit("Merge Layer", 18, "Rasterize Option", TEffect::kLayers),
  };
  for (const TWalkItem& item : items) {
    const QString why = UseItem(item, base, QStringLiteral("edit"), step++);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    if (!why.isEmpty()) Recover();
  }

  // Fill (Pattern) wants a pattern picked: the stamp's palette picks the first.
  ClickTool(WindowRect(kTools), 3, 1000);
  {
    const QString why = UseItem(Edit("Fill (Pattern)...", 9, "Paste Pattern"), base, QStringLiteral("edit"), step++);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
    if (!why.isEmpty()) Recover();
  }

  // Delete Draft Layer wants a draft: the paper made one in its properties (a
  // double click on its row), whose check box sits at (8, 321) in the dialog.
  const QRect layer = WindowRect(kLayer);
  DoubleClick(LayerRow(layer, 1));
  ASSERT_TRUE(Up(QStringLiteral("Layer Property"))) << "no layer properties";
  const QRect property = WindowRect(QStringLiteral("Layer Property"));
  Click(property.left() + 8 + 7, property.top() + 321 + 8);
  const QString marked = AnswerDialog(QStringLiteral("Layer Property"), QStringLiteral("the paper made a draft"));
  ASSERT_TRUE(marked.isEmpty()) << marked.toStdString();
  const QImage drafted = SettledPage();
  {
    const QString why = UseItem(Edit("Delete Draft Layer", 19, "", TEffect::kLayers), drafted,
                                QStringLiteral("edit"), step++);
    EXPECT_TRUE(why.isEmpty()) << why.toStdString();
  }

  EXPECT_TRUE(QuitWithoutSaving(program)) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
