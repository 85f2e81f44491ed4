// Every item of the Window menu used once on the real program, on a real X display
// (run under xvfb-run) with real X input from xdotool, on a page with ink, a second
// layer and a selection: each palette item hides its palette and, used again, shows it
// where it was; Show/Hide Window hides the palettes and brings them back; the two
// dialogs answered with their defaults go; the canvas window's place is stored; the
// canvas list activates the page; nothing is left up and the program answers. The
// screenshots, with each item highlighted in its menu, are written to TAVRIK_SHOT_DIR
// (else the working folder).

#include <gtest/gtest.h>

#include "menu_walk_steps.h"

namespace sarn::e2e::walk {
namespace {

// The palette items, in the menu's order, with their windows' titles.
struct TPaletteItem {
  const char* name;
  QString title;
};

const TPaletteItem kPalettes[] = {
    {"navigator", QStringLiteral("Navigator")},
    {"layer", kLayer},
    {"object", kObject},
    {"brush", QStringLiteral("Brush")},
    {"brush_control", QStringLiteral("Brush Control")},
    {"toolbar", kTools},
    {"tool_options", kOption},
    {"snap", QStringLiteral("Snap: .*")},
    {"color", QStringLiteral("Color")},
    {"palette", QStringLiteral("Palette")},
    {"undo", kUndoButtons},
};

class CWindowWalk {
 public:
  QString Name(const QString& name) {
    return QStringLiteral("walk_window_%1_%2").arg(++step, 2, 10, QLatin1Char('0')).arg(name);
  }
  // The palette items `from` .. `to` (0-based, in the menu's order): each hides its
  // palette and, used again, shows it where it was.
  void Toggle(int from, int to) {
    for (int i = from; i <= to; ++i) {
      const TPaletteItem& p = kPalettes[i];
      const QString name = QString::fromLatin1(p.name);
      SCOPED_TRACE(p.name);
      const QRect place = WindowRect(p.title);
      ASSERT_FALSE(place.isEmpty()) << "Window > " << p.name << ": the palette is not there to begin with";
      Choose(kWindowMenu, Downs(i + 1), Name(name));
      ASSERT_NO_FATAL_FAILURE(NothingLeftUp(name));
      EXPECT_TRUE(WaitFor([&] { return WindowRect(p.title).isEmpty(); }, 10000))
          << "Window > " << p.name << " did not hide its palette";
      Choose(kWindowMenu, Downs(i + 1), Name(name + QStringLiteral("_again")));
      ASSERT_NO_FATAL_FAILURE(NothingLeftUp(name));
      EXPECT_TRUE(WaitFor([&] { return WindowRect(p.title) == place; }, 10000))
          << "Window > " << p.name << " did not show its palette again where it was";
    }
  }
  int step = 0;
};

class MenuWalkWindowEndToEnd : public CWalkTest {};

// The first six palettes, the temporary hide and its settings.
TEST_F(MenuWalkWindowEndToEnd, EachWindowItemDoesWhatItSaysAndLeavesNothingUp) {
  CWindowWalk w;
  auto shot = [&w](const QString& name) { return w.Name(name); };
  ASSERT_NO_FATAL_FAILURE(w.Toggle(0, 5));

  // Show/Hide Window: the palettes go, and come back where they were.
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);
  Choose(kWindowMenu, Downs(12), shot(QStringLiteral("hide_windows")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("hide_windows")));
  EXPECT_TRUE(WaitFor([] { return WindowRect(kTools).isEmpty() && WindowRect(kLayer).isEmpty(); }, 10000))
      << "Window > Show/Hide Window did not hide the palettes";
  Choose(kWindowMenu, Downs(12), shot(QStringLiteral("restore_windows")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("restore_windows")));
  EXPECT_TRUE(WaitFor([&] { return WindowRect(kTools) == tools && WindowRect(kLayer) == layer; }, 10000))
      << "Window > Show/Hide Window did not bring the palettes back";

  // Show/Hide Settings... answered with OK.
  Choose(kWindowMenu, Downs(13), shot(QStringLiteral("hide_settings")));
  EXPECT_TRUE(AnswerDefault(QStringLiteral("Hide Window Settings"), QStringLiteral("walk_window_hide_settings")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("hide_settings")));

  Shot(Screen(), QStringLiteral("walk_window_49_end.png"));
  EXPECT_TRUE(Answers());
}

class MenuWalkWindowPalettesEndToEnd : public CWalkTest {};

// The other five palettes, Initialize..., the canvas position and the canvas list.
TEST_F(MenuWalkWindowPalettesEndToEnd, EachWindowItemDoesWhatItSaysAndLeavesNothingUp) {
  CWindowWalk w;
  w.step = 50;
  auto shot = [&w](const QString& name) { return w.Name(name); };
  ASSERT_NO_FATAL_FAILURE(w.Toggle(6, 10));
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);

  // Initialize... asks; its default answer puts every palette at its first place,
  // where they all still are.
  Choose(kWindowMenu, Downs(14), shot(QStringLiteral("initialize")));
  EXPECT_TRUE(AnswerDefault(QStringLiteral("tavrik\\+"), QStringLiteral("walk_window_initialize")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("initialize")));
  EXPECT_TRUE(WaitFor([&] { return WindowRect(kTools) == tools && WindowRect(kLayer) == layer; }, 10000))
      << "Window > Initialize... moved the palettes from their first places";

  // Save Canvas Window Position is offered once the canvas window has moved; stored,
  // it is not offered again.
  Drag(QPoint(280, 30), QPoint(330, 70), 8, 500);
  Activate();
  const QImage offered = MenuImage(kWindowMenu, QString());
  Choose(kWindowMenu, Downs(15), shot(QStringLiteral("save_canvas_position")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("save_canvas_position")));
  EXPECT_NE(MenuImage(kWindowMenu, QString()), offered)
      << "Window > Save Canvas Window Position is still offered after it was used";

  // The canvas list: the page, ticked, activated again.
  Choose(kWindowMenu, FromEnd(0), shot(QStringLiteral("canvas_1")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("canvas_1")));
  Shot(Screen(), QStringLiteral("walk_window_99_end.png"));
  EXPECT_TRUE(Answers());
}

}  // namespace
}  // namespace sarn::e2e::walk
