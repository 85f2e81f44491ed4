// Every item of the Snap and Color menus used once on the real program, on a real X
// display (run under xvfb-run) with real X input from xdotool, on a page with ink, a
// second layer and a selection: each snap item names its snap on the snap palette, a
// curve snap set on the page is drawn along (and undone), a snap stored under a name
// comes back from the menu; each colour item changes the colour window or its tick;
// nothing is left up and the program answers. The screenshots, with each item
// highlighted in its menu, are written to TAVRIK_SHOT_DIR (else the working folder).

#include <gtest/gtest.h>

#include "menu_walk_steps.h"

namespace sarn::e2e::walk {
namespace {

const QString kColorWindow = QStringLiteral("Color");
const QString kPalette = QStringLiteral("Palette");
const QString kName = QStringLiteral("Specify Name");

class CWalk {
 public:
  void Use(int menu, const char* name, const QString& keys) {
    current = QString::fromLatin1(name);
    Choose(menu, keys, QStringLiteral("walk_%1_%2").arg(++step, 2, 10, QLatin1Char('0')).arg(current));
  }
  // The item chosen, nothing left up, and the snap palette names `snap`.
  void UseAndName(int menu, const char* name, const QString& keys, const QString& snap) {
    Use(menu, name, keys);
    ASSERT_NO_FATAL_FAILURE(NothingLeftUp(current));
    EXPECT_TRUE(Names(snap));
  }
  // The snap palette names `snap` once the item has been used.
  testing::AssertionResult Names(const QString& snap) {
    if (!WaitFor([&] { return SnapTitle().endsWith(snap, Qt::CaseInsensitive); }, 10000)) {
      Shot(Screen(), QStringLiteral("walk_snap_wrong_%1.png").arg(current));
      return testing::AssertionFailure() << current.toStdString() << ": the snap palette says \""
                                         << SnapTitle().toStdString() << "\", not " << snap.toStdString();
    }
    return testing::AssertionSuccess();
  }
  // The window of this title shows other than in `before` (a screenshot).
  testing::AssertionResult WindowChanged(const QImage& before, const QString& title) {
    const QRect r = WindowRect(title);
    if (r.isEmpty() || !Changes(before, r)) {
      Shot(Screen(), QStringLiteral("walk_unchanged_%1.png").arg(current));
      return testing::AssertionFailure() << current.toStdString() << " did not change the window " << title.toStdString();
    }
    return testing::AssertionSuccess();
  }
  testing::AssertionResult WindowBack(const QImage& before, const QString& title) {
    const QRect r = WindowRect(title);
    if (r.isEmpty() || !ShowsAgain(before, r)) {
      Shot(Screen(), QStringLiteral("walk_not_back_%1.png").arg(current));
      return testing::AssertionFailure() << current.toStdString() << " did not bring back the window "
                                         << title.toStdString();
    }
    return testing::AssertionSuccess();
  }
  QString current;
  int step = 0;
};

class MenuWalkSnapEndToEnd : public CWalkTest {};

// The snap items.
TEST_F(MenuWalkSnapEndToEnd, EachSnapItemDoesWhatItSaysAndLeavesNothingUp) {
  Shot(page, QStringLiteral("walk_00_page.png"));
  const QRect tools = WindowRect(kTools);
  CWalk w;

  // With the brush picked the Snap menu offers Off, Brush and, for a snap that can be
  // stored, Save...; the Brush submenu's items in order.
  const QString brush = Downs(2) + QStringLiteral(" Right");
  // Parallel picks its direction from the pointer; chosen again, the picking stops.
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_parallel", brush, QStringLiteral("Parallel")));
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_parallel_again", brush, QStringLiteral("Parallel")));
  // Save... stores it under the name offered; the menu then lists it.
  const QImage menuBefore = MenuImage(kSnapMenu, QString());
  w.Use(kSnapMenu, "snap_save", Downs(3));
  EXPECT_TRUE(AnswerDefault(kName, QStringLiteral("walk_snap_save")));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_NE(MenuImage(kSnapMenu, QString()), menuBefore) << "the stored snap is not in the menu";

  const std::pair<const char*, const char*> snaps[] = {
      {"snap_crisscross", "Crisscross"}, {"snap_vanishing_point", "Vanishing Point"}, {"snap_radial", "Radial"},
      {"snap_circle", "Circle"},         {"snap_curve", "Curve"}};
  for (int i = 0; i < 5; ++i) {
    ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, snaps[i].first, brush + QLatin1Char(' ') + Downs(i + 1), QString::fromLatin1(snaps[i].second)));
  }
  // The curve waits for its points: two clicks and a double click on the page.
  Click(150, 450, 300);
  Click(300, 380, 300);
  DoubleClick(QPoint(450, 450));
  Settle(700);
  const QImage curve = Settled(kCanvasWindow);
  Shot(curve, QStringLiteral("walk_snap_curve_set.png"));
  EXPECT_TRUE(Differs(page, curve, kCanvasWindow)) << "the curve is not shown";
  // Draw Curve and its fading form each draw one stroke along it, taken back by undo.
  for (const auto& [name, keys] : {std::pair<const char*, QString>{"snap_draw_curve", Downs(3)},
                                   {"snap_draw_curve_fade", Downs(4)}}) {
    w.Use(kSnapMenu, name, keys);
    ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
    EXPECT_TRUE(Changes(curve, kCanvasWindow)) << name << " drew nothing";
    Shot(Settled(kCanvasWindow), QStringLiteral("walk_%1_drawn.png").arg(QLatin1String(name)));
    UndoButton();
    EXPECT_TRUE(ShowsAgain(curve, kCanvasWindow)) << "undo did not take back " << name;
  }
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_3d", brush + QLatin1Char(' ') + Downs(6), QStringLiteral("3D Perspective")));
  // The stored snap, the last item, brings Parallel back.
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_preset_1", FromEnd(0), QStringLiteral("Parallel")));
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_off_brush", Downs(1), QStringLiteral("off")));

  // With a selection tool the Shape submenu is offered instead of Brush.
  ASSERT_TRUE(PickTool(ToolButton(tools, 16)));
  Activate();
  const QString shape = Downs(2) + QStringLiteral(" Right");
  const std::pair<const char*, const char*> shapes[] = {
      {"snap_shape_grid", "Grid"}, {"snap_shape_cm", "(cm)"}, {"snap_shape_mm", "(mm)"}};
  for (int i = 0; i < 3; ++i) {
    ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, shapes[i].first, shape + QLatin1Char(' ') + Downs(i), QString::fromLatin1(shapes[i].second)));
  }
  ASSERT_NO_FATAL_FAILURE(w.UseAndName(kSnapMenu, "snap_off_shape", Downs(1), QStringLiteral("off")));
  ASSERT_TRUE(PickTool(ToolButton(tools, 0)));
  Activate();

  Shot(Screen(), QStringLiteral("walk_49_end.png"));
  EXPECT_TRUE(Answers());
}

class MenuWalkColorEndToEnd : public CWalkTest {};

// The colour items.
TEST_F(MenuWalkColorEndToEnd, EachColourItemDoesWhatItSaysAndLeavesNothingUp) {
  CWalk w;
  w.step = 50;
  // The Color menu: Initialize, Exchange Fore/BG, Fore/BG, Transparent (Brush/Shape),
  // Toggle Fore/Transparent, Color Bar, Color Wheel, Lock Palette.
  // Exchanged, the colour window shows white over black; initialised, black over
  // white again with the picker reset.
  const QImage start = Screen();
  w.Use(kColorMenu, "color_exchange", Downs(2));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.WindowChanged(start, kColorWindow));
  const QImage exchanged = Screen();
  w.Use(kColorMenu, "color_initialize", Downs(1));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.WindowChanged(exchanged, kColorWindow));
  Settle(500);
  const QImage colour = Screen();

  // The transparent colour: ticked in place of Fore/BG, and back; toggled twice.
  const QImage ticks = MenuImage(kColorMenu, QString());
  w.Use(kColorMenu, "color_transparent", Downs(4));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_NE(MenuImage(kColorMenu, QString()), ticks) << "Transparent is not ticked";
  w.Use(kColorMenu, "color_fore_bg", Downs(3));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_EQ(MenuImage(kColorMenu, QString()), ticks) << "Fore/BG is not ticked again";
  w.Use(kColorMenu, "color_toggle", Downs(5));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_NE(MenuImage(kColorMenu, QString()), ticks) << "Toggle did not tick Transparent";
  w.Use(kColorMenu, "color_toggle_again", Downs(5));
  EXPECT_EQ(MenuImage(kColorMenu, QString()), ticks) << "Toggle did not tick Fore/BG again";

  // The picker's layouts, each starting the colours again from black on white.
  w.Use(kColorMenu, "color_wheel", Downs(7));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.WindowChanged(colour, kColorWindow));
  w.Use(kColorMenu, "color_bar", Downs(6));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_TRUE(w.WindowBack(colour, kColorWindow));

  // The swatch palette's lock, ticked and unticked.
  w.Use(kColorMenu, "color_lock_palette", Downs(8));
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(w.current));
  EXPECT_NE(MenuImage(kColorMenu, QString()), ticks) << "Lock Palette is not ticked";
  w.Use(kColorMenu, "color_unlock_palette", Downs(8));
  EXPECT_EQ(MenuImage(kColorMenu, QString()), ticks) << "Lock Palette is not unticked";

  Shot(Screen(), QStringLiteral("walk_99_end.png"));
  EXPECT_TRUE(Answers());
}

}  // namespace
}  // namespace sarn::e2e::walk
