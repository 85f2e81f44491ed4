// The marching ants of the real program on a real X display (run under xvfb-run),
// worked with real X input from xdotool: File > New, the rectangle select tool's key
// and a drag, then screenshots of the selection's border taken apart until the ants
// have moved; then Select > "Show Selection Color" switched off, and the ants still
// there and moving. The screenshots and enlarged crops of the border are written to
// TAVRIK_SHOT_DIR (else the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QGuiApplication>
#include <QImage>
#include <QRect>
#include <QRegion>

#include <algorithm>
#include <functional>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

// Looks at the screen every 50 ms: the ants step every 200 ms at the quickest, and
// every step is seen.
bool Watch(const std::function<bool()>& ok) { return WaitFor(ok, 30000, 50); }

// Parts of the screen that change by themselves (the marching ants), left out when
// waiting for the program to show something else.
QRegion gMoving;

// Whether the program showed something new within `area`.
bool Changed(const QImage& a, const QImage& b, const QRect& area) { return Differs(a, b, area, gMoving); }

// Waits until two shots a little apart agree within `area` (the program has drawn
// what it was asked to); the later shot goes to *shot.
bool Settled(const QRect& area, QImage* shot) {
  *shot = Screen();
  return Watch([&] {
    Settle(300);
    const QImage now = Screen();
    const bool same = !Changed(*shot, now, area);
    *shot = now;
    return same;
  });
}

// The menus show at the top left of the screen.
const QRect kMenuArea(0, 0, 800, 400);

// Presses the keys one at a time, each once the screen has shown all that the one
// before did (a popup menu takes keys only once it is up); false when one showed
// nothing.
bool MenuKeys(const char* keys) {
  for (const QString& key : QString::fromLatin1(keys).split(QLatin1Char(' '))) {
    const QImage before = Screen();
    Xdo({QStringLiteral("key"), key});
    QImage after;
    if (!Watch([&] { return Changed(before, Screen(), kMenuArea); }) || !Settled(kMenuArea, &after)) {
      return false;
    }
  }
  return true;
}

// Opens the File menu by a click on its title at the left end of the menu bar (Alt
// is a drawing key of the program) and highlights its first item; false when it did
// not open. Keys reach the program only while a menu holds the keyboard (there is no
// window manager to give it the focus). The other menus are reached from here with
// the Left key, whatever the width of their titles (Right would open a submenu
// where one is highlighted).
bool FileMenu() {
  const QImage closed = Screen();
  Xdo({"mousemove", QString::number(kFileMenu), "8", "click", "1"});
  QImage open;
  return Watch([&] { return Changed(closed, Screen(), kMenuArea); }) && Settled(kMenuArea, &open) &&
         MenuKeys("Down");
}

// The four edges of a selection whose corners show at `r`, as strips 7 pixels wide
// (the ants lie within 2 pixels of the dragged corners at a reduced zoom).
struct TBorder {
  QRect strips[4];
  explicit TBorder(const QRect& r) {
    strips[0] = QRect(r.left() + 8, r.top() - 3, r.width() - 16, 7);
    strips[1] = QRect(r.left() + 8, r.bottom() - 3, r.width() - 16, 7);
    strips[2] = QRect(r.left() - 3, r.top() + 8, 7, r.height() - 16);
    strips[3] = QRect(r.right() - 3, r.top() + 8, 7, r.height() - 16);
  }
  bool Differs(const QImage& a, const QImage& b) const {
    for (const QRect& s : strips)
      for (int y = s.top(); y <= s.bottom(); ++y)
        for (int x = s.left(); x <= s.right(); ++x)
          if (a.pixel(x, y) != b.pixel(x, y)) return true;
    return false;
  }
  // Black ant pixels in the strip with the fewest of them, as a share of its length.
  double LeastBlackShare(const QImage& img) const {
    double least = 1.0;
    for (const QRect& s : strips) {
      int black = 0;
      for (int y = s.top(); y <= s.bottom(); ++y)
        for (int x = s.left(); x <= s.right(); ++x) black += img.pixel(x, y) == qRgb(0, 0, 0) ? 1 : 0;
      least = std::min(least, static_cast<double>(black) / std::max(s.width(), s.height()));
    }
    return least;
  }
};

// The top left corner of the selection, enlarged to be looked at.
void SaveCorner(const QImage& img, const QRect& r, const QString& name) {
  Shot(img.copy(r.left() - 20, r.top() - 20, 60, 60).scaled(240, 240), name);
}

TEST(AntsEndToEnd, SelectionShowsMovingAntsAlsoWithoutItsColour) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  // The selection dragged, in screen pixels.
  const QRect dragged(QPoint(150, 200), QPoint(350, 380));
  const TBorder border(dragged);
  const QRect inside = dragged.adjusted(10, 10, -10, -10);
  // The page left of the selection, where the colour shows the unselected part.
  const QRect outside(dragged.left() - 40, dragged.top() + 10, 30, dragged.height() - 20);

  CProgram app(home);
  ASSERT_TRUE(app.Start());
  QImage empty;
  ASSERT_TRUE(Settled(QRect(0, 0, 1280, 1024), &empty));

  // File > New with the dialog's defaults.
  ASSERT_TRUE(FileMenu());
  ASSERT_TRUE(MenuKeys("n"));
  ASSERT_TRUE(Watch([] { return WindowNamed(QStringLiteral("New Document|新規作成")); }));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Watch([&] { return Changed(empty, Screen(), kCanvasArea); }));
  QImage blank;
  ASSERT_TRUE(Settled(kCanvasArea, &blank));
  Shot(blank, QStringLiteral("ants_1_new.png"));
  ASSERT_EQ(border.LeastBlackShare(blank), 0.0) << "the page is not blank where the ants will be";

  // Tool > Select > Rectangle (Left goes round from File to Help, Window and Tool;
  // the Select group is its ninth item), and a drag in small steps.
  ASSERT_TRUE(FileMenu());
  ASSERT_TRUE(MenuKeys("Left Left Left Down Down Down Down Down Down Down Down Right Return"));
  Drag(dragged.topLeft(), dragged.topLeft() + QPoint(dragged.width(), dragged.height()));

  // The ants: black dashes, about half of every edge (the rubber band of the drag
  // was black all along); the colour is on too (the default) and tints what is not
  // selected.
  auto dashed = [&](const QImage& img) {
    const double share = border.LeastBlackShare(img);
    return share > 0.25 && share < 0.75;
  };
  QImage first;
  const bool selected = Watch([&] {
    first = Screen();
    return dashed(first) && Changed(blank, first, outside);
  });
  Shot(first, QStringLiteral("ants_2_selected.png"));
  SaveCorner(first, dragged, QStringLiteral("ants_2_corner.png"));
  ASSERT_TRUE(selected) << "no ants on the selection's border";
  EXPECT_FALSE(Changed(blank, first, inside));
  gMoving = QRegion(dragged.adjusted(-4, -4, 4, 4)).subtracted(QRegion(dragged.adjusted(4, 4, -4, -4)));

  // They march: a later shot of the border differs, the inside stays.
  QImage later;
  const bool moved = Watch([&] {
    later = Screen();
    return border.Differs(first, later);
  });
  Shot(later, QStringLiteral("ants_3_moved.png"));
  SaveCorner(later, dragged, QStringLiteral("ants_3_corner.png"));
  ASSERT_TRUE(moved) << "the ants do not move";
  EXPECT_TRUE(dashed(later));
  EXPECT_FALSE(Changed(first, later, kCanvasArea));

  // Select > "Show Selection Color" (the last but one item of the Select menu, above
  // Color Settings..., eight menus left of File) switches the tint off: the page is
  // blank again but for the ants.
  ASSERT_TRUE(FileMenu());
  ASSERT_TRUE(MenuKeys("Left Left Left Left Left Left Left Left Up Up Return"));
  QImage plain;
  const bool uncoloured = Watch([&] {
    plain = Screen();
    return !Changed(blank, plain, kCanvasArea);
  });
  Shot(plain, QStringLiteral("ants_4_no_colour.png"));
  SaveCorner(plain, dragged, QStringLiteral("ants_4_corner.png"));
  ASSERT_TRUE(uncoloured) << "the colour did not go";
  EXPECT_TRUE(dashed(plain)) << "no ants without the colour";
  QImage plainLater;
  const bool plainMoved = Watch([&] {
    plainLater = Screen();
    return border.Differs(plain, plainLater);
  });
  Shot(plainLater, QStringLiteral("ants_5_no_colour_moved.png"));
  SaveCorner(plainLater, dragged, QStringLiteral("ants_5_corner.png"));
  ASSERT_TRUE(plainMoved) << "the ants do not move without the colour";
  EXPECT_TRUE(dashed(plainLater));
}

}  // namespace
}  // namespace sarn::e2e
