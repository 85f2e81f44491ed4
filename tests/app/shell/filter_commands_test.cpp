// The Filter menu's commands: each stores its last-filter number before its entry
// runs, and Last Filter runs the stored one again (nothing after start-up or without
// a canvas).

#include <gtest/gtest.h>

#include <QAction>
#include <QMdiArea>

#include "app/canvas/mdi_child.h"
#include "app/filters/filter_entries.h"
#include "app/shell/filter_commands.h"
#include "app/shell/main_form.h"
#include "app/shell/main_menu_state.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

TEST(FilterCommandsTest, NumbersNameTheirMenuItems) {
  EXPECT_STREQ(FilterItemName(1), "FilterColorLevelItem");
  EXPECT_STREQ(FilterItemName(4), "FilterColorARGBItem");
  EXPECT_STREQ(FilterItemName(14), "FilterPixelNoiseItem");
  EXPECT_STREQ(FilterItemName(19), "FilterDrawSandItem");
  EXPECT_EQ(FilterItemName(0), nullptr);
  EXPECT_EQ(FilterItemName(20), nullptr);
}

TEST(FilterCommandsTest, LastFilterRunsTheStoredCommandAgain) {
  test::App();
  TMainForm form;
  // Right after start-up there is nothing to repeat.
  FilterRetry(&form);
  EXPECT_EQ(form.lastFilter, 0);
  TMDIChild* child = form.CreateDocument(64, 64, 600, kLayer32bpp, false, TBpp32(0xFF336699u), -1);
  ASSERT_NE(child, nullptr);
  form.MDIArea()->setActiveSubWindow(child);
  FilterRetry(&form);
  EXPECT_FALSE(child->undo.CanUndo());
  UpdateMenuState(form, QStringLiteral("FilterItem"));
  form.Item(QStringLiteral("FilterColorMonoYItem"))->trigger();
  EXPECT_EQ(form.lastFilter, 7);
  EXPECT_EQ(child->undo.steps, 1);
  UpdateMenuState(form, QStringLiteral("FilterItem"));
  QAction* retry = form.Item(QStringLiteral("FilterRetryItem"));
  EXPECT_TRUE(retry->isEnabled());
  retry->trigger();
  EXPECT_EQ(child->undo.steps, 2);
  EXPECT_EQ(child->undo.NextUndo()->label, "Filter (Mono/Y)");
  // A number without an entry changes nothing and is not stored.
  RunFilterCommand(&form, 0);
  EXPECT_EQ(form.lastFilter, 7);
}

}  // namespace
}  // namespace sarn
