// Every palette the user can close comes back from the Window menu, whose item is
// ticked while the palette is shown.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMenu>

#include "app/shell/main_form.h"
#include "app/shell/palette_host_link.h"
#include "app/shell/palettes.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

TEST(WindowMenuTest, ClosedPalettesComeBackFromTheWindowMenu) {
  test::App();
  TMainForm form;
  form.show();
  CShellPaletteHost host(&form);
  CPalettes palettes(&host, &form);
  form.SetPalettes(&palettes);
  QApplication::processEvents();
  // The menu's ticks are set as it opens.
  QMenu* windowMenu = form.Item(QStringLiteral("WindowItem"))->menu();
  ASSERT_NE(windowMenu, nullptr);
  struct Case {
    const char* item;
    TPaletteForm* palette;
  } const cases[] = {
      {"WindowToolItem", palettes.Toolbar()},
      {"WindowAlignItem", palettes.AlignForm()},
      {"WindowControlItem", palettes.Control()},
      {"WindowNaviItem", palettes.Navi()},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    ASSERT_NE(c.palette, nullptr);
    QAction* item = form.Item(QString::fromLatin1(c.item));
    ASSERT_NE(item, nullptr);
    EXPECT_TRUE(item->isCheckable());
    c.palette->show();
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_TRUE(item->isEnabled());
    EXPECT_TRUE(item->isChecked());
    // Closed by its title bar's button.
    c.palette->close();
    QApplication::processEvents();
    ASSERT_FALSE(c.palette->isVisible());
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_FALSE(item->isChecked());
    item->trigger();
    EXPECT_TRUE(c.palette->isVisible());
    EXPECT_TRUE(c.palette->visibleSetting);
    Q_EMIT windowMenu->aboutToShow();
    EXPECT_TRUE(item->isChecked());
  }
  form.SetPalettes(nullptr);
  form.close();
}

}  // namespace
}  // namespace sarn
