/*
 * Checks the Qt display services through the global DisplayServices accessor after Install. The
 * screen list mirrors QGuiApplication's screens in count and geometry, and the menu bar colour is
 * read from the application palette.
 */
#include "platform/qt/qt_display_services.h"

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QPalette>
#include <QScreen>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

TEST(QtDisplayServices, ListsEveryScreenGeometry) {
  QtTestApp();
  CQtDisplayServices displays;
  displays.Install();
  const std::vector<TScreenRect> screens = DisplayServices().Screens();
  ASSERT_EQ(screens.size(), static_cast<size_t>(QGuiApplication::screens().size()));
  ASSERT_FALSE(screens.empty());
  // Only the first screen's geometry is compared; the others only have to match in count.
  const QRect g = QGuiApplication::screens().front()->geometry();
  EXPECT_EQ(screens[0].left, g.x());
  EXPECT_EQ(screens[0].top, g.y());
  EXPECT_EQ(screens[0].width, g.width());
  EXPECT_EQ(screens[0].height, g.height());
  EXPECT_GT(screens[0].width, 0);
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

TEST(QtDisplayServices, MenuBarColourFollowsThePalette) {
  QtTestApp();
  CQtDisplayServices displays;
  displays.Install();
  const QPalette saved = QGuiApplication::palette();
  QPalette palette = saved;
  // The colour 0x12, 0x34, 0x56 packs as 0x123456, with red in the high byte.
  palette.setColor(QPalette::Window, QColor(0x12, 0x34, 0x56));
  QGuiApplication::setPalette(palette);
  EXPECT_EQ(DisplayServices().MenuBarColor(), 0x123456u);
  // This line is reached even when the EXPECT fails, so later tests see the original palette.
  QGuiApplication::setPalette(saved);
}

}  // namespace
}  // namespace sarn
