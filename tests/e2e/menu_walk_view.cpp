// Every item of the View menu used once on the real program, on a real X display
// (run under xvfb-run) with real X input from xdotool, on a page with ink, a second
// layer and a selection: each changes the view as it says (or ticks its switch in the
// menu), a dialog answered with its default goes, nothing is left up, the program
// answers, and the undo button gives the page back where the item changed it. The
// screenshots, with each item highlighted in its menu, are written to
// TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include "menu_walk_steps.h"

namespace sarn::e2e::walk {
namespace {

// The View menu's enabled items from the top: Zoom In, Zoom Out, Adjust, Zoom,
// Adjust Magnification Value at Open, Rotate Left, (Reset Rotation/Flip while the view
// is turned or mirrored), Rotate Right, Flip (Mirror), Show Ruler, Show Grid, Show
// Pixel Grid, Grid Settings..., Show Brush Size, Layer Preview, Transparent
// Background, (Background Color... while the paper is not transparent), Onion Skin
// Mode, Multi Threading. Disabled items are passed over by the arrow keys.

class CViewWalk {
 public:
  explicit CViewWalk(const QImage& page) : last(page) {}
  // The item chosen; its shots numbered.
  void Use(const char* name, const QString& keys) {
    current = QString::fromLatin1(name);
    Choose(kViewMenu, keys, QStringLiteral("walk_view_%1_%2").arg(++step, 2, 10, QLatin1Char('0')).arg(current));
  }
  // The item chosen, nothing left up, and the canvas window changed.
  void UseAndChange(const char* name, const QString& keys) {
    Use(name, keys);
    ASSERT_NO_FATAL_FAILURE(NothingLeftUp(current));
    EXPECT_TRUE(ViewChanged());
  }
  // The canvas window changed; `last` becomes what it shows now.
  testing::AssertionResult ViewChanged() {
    if (!Changes(last, kCanvasWindow)) {
      Shot(Screen(), QStringLiteral("walk_view_unchanged_%1.png").arg(current));
      return testing::AssertionFailure() << current.toStdString() << " did not change the view";
    }
    last = Settled(kCanvasWindow, 600);
    return testing::AssertionSuccess();
  }
  // The canvas window shows `shot` again.
  testing::AssertionResult ViewBack(const QImage& shot) {
    if (!ShowsAgain(shot, kCanvasWindow)) {
      Shot(Screen(), QStringLiteral("walk_view_not_back_%1.png").arg(current));
      return testing::AssertionFailure() << current.toStdString() << " did not bring the view back";
    }
    last = Settled(kCanvasWindow, 600);
    return testing::AssertionSuccess();
  }
  // A switch without a mark on the page: the menu shows it ticked the other way, and
  // a second use ticks it back.
  testing::AssertionResult Ticks(const char* name, const QString& keys) {
    const QImage before = MenuImage(kViewMenu, keys);
    Use(name, keys);
    const QImage after = MenuImage(kViewMenu, keys);
    if (before.isNull() || after.isNull() || before == after)
      return testing::AssertionFailure() << name << " did not change its tick";
    Use(name, keys);
    if (MenuImage(kViewMenu, keys) != before)
      return testing::AssertionFailure() << name << " used again did not tick back";
    return testing::AssertionSuccess();
  }

  // A switch used twice as Ticks has it, and nothing left up.
  void Switch(const char* name, const QString& keys) {
    EXPECT_TRUE(Ticks(name, keys));
    ASSERT_NO_FATAL_FAILURE(NothingLeftUp(current));
  }

  QImage last;
  QString current;
  int step = 0;
};

class MenuWalkViewEndToEnd : public CWalkTest {};

// The zooms, turns and the mirror of the View menu.
TEST_F(MenuWalkViewEndToEnd, EachZoomAndTurnDoesWhatItSaysAndLeavesNothingUp) {
  Shot(page, QStringLiteral("walk_view_00_page.png"));
  CViewWalk w(page);

  // Zoom In, Zoom Out (back to the new page's 50%), then Adjust, which fits the page
  // to the window: the view every later item starts from.
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("zoom_in", Downs(1)));
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("zoom_out", Downs(2)));
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("adjust", Downs(3)));
  const QImage fit = w.last;
  Shot(fit, QStringLiteral("walk_view_fit.png"));

  // The Zoom submenu: 100%, then 12.5% .. 300%, each another scale; its head's 100%
  // shows what its own 100% showed.
  const char* const zooms[] = {"zoom_12", "zoom_25", "zoom_33", "zoom_50", "zoom_66",
                               "zoom_100b", "zoom_150", "zoom_200", "zoom_300"};
  QImage at100;
  for (int i = 0; i < 9; ++i) {
    ASSERT_NO_FATAL_FAILURE(w.UseAndChange(zooms[i], Downs(4) + QStringLiteral(" Right ") + Downs(i + 1)));
    if (i == 5) at100 = w.last;
  }
  w.Use("zoom_100", Downs(4) + QStringLiteral(" Right"));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.ViewBack(at100));
  w.Use("adjust_again", Downs(3));
  EXPECT_TRUE(w.ViewBack(fit));

  // Turns and the mirror; Reset Rotation/Flip (offered once the view is turned) puts
  // the view upright again.
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("rotate_left", Downs(6)));
  w.Use("reset_rotation", Downs(7));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.ViewBack(fit));
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("rotate_right", Downs(7)));
  w.Use("reset_rotation_right", Downs(7));
  EXPECT_TRUE(w.ViewBack(fit));
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("mirror", Downs(8)));
  w.Use("reset_mirror", Downs(7));
  EXPECT_TRUE(w.ViewBack(fit));

  Shot(Screen(), QStringLiteral("walk_view_99_end.png"));
  EXPECT_TRUE(Answers());
}

class MenuWalkViewSwitchesEndToEnd : public CWalkTest {};

// The switches of the View menu, from the page fitted to the window.
TEST_F(MenuWalkViewSwitchesEndToEnd, EachViewSwitchDoesWhatItSaysAndLeavesNothingUp) {
  CViewWalk w(page);
  w.step = 50;
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("adjust", Downs(3)));
  const QImage fit = w.last;
  ASSERT_NO_FATAL_FAILURE(w.Switch("fit_on_open", Downs(5)));

  // The ruler (shown on a new page) goes and comes back; the grid shows and goes.
  for (const auto& [name, keys] : {std::pair<const char*, QString>{"ruler", FromEnd(8)}, {"grid", FromEnd(7)}}) {
    ASSERT_NO_FATAL_FAILURE(w.UseAndChange(name, keys));
    w.Use(name, keys);
    EXPECT_TRUE(w.ViewBack(fit));
  }
  // The pixel grid shows only from 600%: its tick.
  ASSERT_NO_FATAL_FAILURE(w.Switch("pixel_grid", FromEnd(6)));

  // Grid Settings... answered with OK keeps the page as it was.
  w.Use("grid_settings", FromEnd(5));
  EXPECT_TRUE(AnswerDefault(QStringLiteral("Grid Settings"), QStringLiteral("walk_view_grid_settings")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.ViewBack(fit));

  Shot(Screen(), QStringLiteral("walk_view_switches_79_end.png"));
  EXPECT_TRUE(Answers());
}

class MenuWalkViewPaperEndToEnd : public CWalkTest {};

// The other switches: the brush size and layer preview, the paper, the onion skin and
// the threads.
TEST_F(MenuWalkViewPaperEndToEnd, EachViewSwitchDoesWhatItSaysAndLeavesNothingUp) {
  CViewWalk w(page);
  w.step = 80;
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("adjust", Downs(3)));
  const QImage fit = w.last;
  ASSERT_NO_FATAL_FAILURE(w.Switch("brush_size", FromEnd(4)));
  ASSERT_NO_FATAL_FAILURE(w.Switch("layer_preview", FromEnd(3)));

  // A new page shows its transparent paper as a checkerboard; switched off, the paper
  // shows, and Background Color... is offered (answered with OK: the paper stays).
  // Each is an undo step; both undone, the checkerboard is back.
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("transparent_background", FromEnd(2)));
  const QImage paper = w.last;
  w.Use("background_color", FromEnd(2));
  EXPECT_TRUE(AnswerDefault(QStringLiteral("BG Color"), QStringLiteral("walk_view_background_color")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.ViewBack(paper));
  UndoButton();
  EXPECT_TRUE(w.ViewBack(paper)) << "the paper colour's undo step changed the page";
  UndoButton();
  EXPECT_TRUE(w.ViewBack(fit)) << "undo did not bring the transparent paper back";

  // The onion skin shows the layer below faded, and goes again.
  ASSERT_NO_FATAL_FAILURE(w.UseAndChange("onion_skin", FromEnd(1)));
  w.Use("onion_skin_off", FromEnd(1));
  EXPECT_TRUE(w.ViewBack(fit));

  ASSERT_NO_FATAL_FAILURE(w.Switch("multi_threading", FromEnd(0)));

  Shot(Screen(), QStringLiteral("walk_view_switches_99_end.png"));
  EXPECT_TRUE(Answers());
}

}  // namespace
}  // namespace sarn::e2e::walk
