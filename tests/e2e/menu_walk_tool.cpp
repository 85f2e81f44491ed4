// Every item of the Tool menu used once on the real program, on a real X display (run
// under xvfb-run) with real X input from xdotool, on a page with ink, a second layer
// and a selection: each picks its tool on the tool bar, nothing is left up and the
// program answers; the line tool's options stand clear of the undo buttons. The
// screenshots, with each item highlighted in its menu, are written to TAVRIK_SHOT_DIR
// (else the working folder).

#include <gtest/gtest.h>

#include "menu_walk_steps.h"

namespace sarn::e2e::walk {
namespace {

struct TToolItem {
  const char* name;
  // The submenu's place among the menu's enabled items (0: the item itself is there),
  // then the item's place in it.
  int group;
  int item;
};

// The Tool menu: Brush (Brush, Eraser, Dot, Stamp), Shape (Rect, Ellipse, Polygon,
// Line, Frame, Frame Rect), Object, Divide, Bucket, Gradient, Text, Move, Select
// (Rect, Ellipse, Polygon, Lasso, Auto, Pen), Eyedropper, Ruler, Hand, Hand (Rotate).
// The brush is picked at the start: it comes after the other brushes.
const TToolItem kItems[] = {
    {"eraser", 1, 2},      {"dot", 1, 3},          {"stamp", 1, 4},          {"brush", 1, 1},
    {"fill_rect", 2, 1},   {"fill_ellipse", 2, 2}, {"fill_polygon", 2, 3},   {"line", 2, 4},
    {"frame", 2, 5},       {"frame_rect", 2, 6},   {"object", 0, 3},         {"divide", 0, 4},
    {"bucket", 0, 5},      {"gradient", 0, 6},     {"text", 0, 7},           {"move", 0, 8},
    {"select_rect", 9, 1}, {"select_ellipse", 9, 2}, {"select_polygon", 9, 3}, {"lasso", 9, 4},
    {"select_auto", 9, 5}, {"select_pen", 9, 6},   {"eyedropper", 0, 10},    {"ruler", 0, 11},
    {"hand", 0, 12},       {"hand_rotate", 0, 13},
};

QString KeysOf(const TToolItem& t) {
  if (t.group == 0) return Downs(t.item);
  return Downs(t.group) + QStringLiteral(" Right ") + Downs(t.item - 1);
}

class CToolWalk : public CWalkTest {
 protected:
  void PickEach(int from, int to);
};

// The items `from` .. `to` of the list, each picking its tool.
void CToolWalk::PickEach(int from, int to) {
  const QRect tools = WindowRect(kTools);
  for (int i = from; i <= to; ++i) {
    const TToolItem& t = kItems[i];
    const QString name = QString::fromLatin1(t.name);
    SCOPED_TRACE(t.name);
    const QImage before = Screen();
    Choose(kToolMenu, KeysOf(t), QStringLiteral("walk_tool_%1_%2").arg(i + 1, 2, 10, QLatin1Char('0')).arg(name));
    ASSERT_NO_FATAL_FAILURE(NothingLeftUp(name));
    if (!Changes(before, tools)) {
      Shot(Screen(), QStringLiteral("walk_tool_unpicked_%1.png").arg(name));
      ADD_FAILURE() << "Tool > " << t.name << " did not pick its tool on the tool bar";
    }
    // The page is as it was (the selection pen shows the selection its own way).
    if (name != QLatin1String("select_pen"))
      EXPECT_TRUE(ShowsAgain(page, kCanvasArea)) << "Tool > " << t.name << " changed the page";
    if (name == QLatin1String("line")) {
      Settle(500);
      Shot(Screen(), QStringLiteral("walk_tool_line_options.png"));
      const QRect option = WindowRect(kOption);
      const QRect undo = WindowRect(kUndoButtons);
      EXPECT_FALSE(option.isEmpty());
      EXPECT_FALSE(option.intersects(undo)) << "the line tool's options run under the undo buttons";
    }
  }
  EXPECT_TRUE(Answers());
}

class MenuWalkToolEndToEnd : public CToolWalk {};

// The Brush and Shape submenus, Object and Divide.
TEST_F(MenuWalkToolEndToEnd, EachToolItemPicksItsToolAndLeavesNothingUp) { PickEach(0, 11); }

class MenuWalkToolSelectEndToEnd : public CToolWalk {};

// The other tools, the Select submenu among them.
TEST_F(MenuWalkToolSelectEndToEnd, EachToolItemPicksItsToolAndLeavesNothingUp) { PickEach(12, 25); }

}  // namespace
}  // namespace sarn::e2e::walk
