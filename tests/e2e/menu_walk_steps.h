#pragma once
// The steps the menu walks share: a page with ink on its first layer, a second layer
// and a selection; an item chosen by the keyboard from its menu, the open menu
// photographed with the item highlighted; and the checks after each item (nothing
// left up, the program answers, a window or the page changed or came back).

#include <gtest/gtest.h>

#include <QImage>
#include <QRect>
#include <QString>

#include "e2e_driver.h"

namespace sarn::e2e::walk {

// The menu bar's titles, left to right (English): x of each.
constexpr int kViewMenu = 191;
constexpr int kSnapMenu = 235;
constexpr int kColorMenu = 281;
constexpr int kToolMenu = 323;

// The canvas window with its rulers and frame, where a change of the view shows.
inline const QRect kCanvasWindow(0, 40, 560, 560);

// n presses of Down: the n-th enabled item of a menu opened with nothing highlighted,
// the n+1-th of a submenu just opened.
QString Downs(int n);
// The n-th enabled item from the foot of the menu (0: the last).
QString FromEnd(int n);

// The title of the snap palette, which names the snap in use ("Snap: Parallel").
QString SnapTitle();

// The program started in English on an 800-pixel page: a stroke on its layer, a
// second layer over it (the active one) and a rectangle selection across the stroke,
// with the brush picked again. `page` gets the settled canvas window.
void StartWalkPage(const CHome& home, CProgram& program, QImage* page);

// A test on its own run of the program, started on the walk's page (StartWalkPage):
// `page` is that page's canvas window.
class CWalkTest : public testing::Test {
 protected:
  void SetUp() override;

  CHome home;
  CProgram program{home};
  QImage page;
};

// The empty part of the main window: a click there gives it the keyboard.
void Activate();

// `keys` in the menu at `menuX` (opened with nothing highlighted: the first Down
// highlights its first enabled item; Right opens a submenu on its first item), the
// open menu photographed as <shot>_menu.png, then Return.
void Choose(int menuX, const QString& keys, const QString& shot);

// The open menus at `keys`, photographed, then closed: what they show of the items'
// ticks. Empty when no menu showed.
QImage MenuImage(int menuX, const QString& keys);

// No dialog, progress window or menu is left up and the program answers; otherwise
// a failure naming the item (and a screenshot of what is up).
void NothingLeftUp(const QString& item);

// Whether `area` of the screen comes to differ from `before` (within `ms`), or to
// show it again.
bool Changes(const QImage& before, const QRect& area, int ms = 10000);
bool ShowsAgain(const QImage& before, const QRect& area, int ms = 10000);

// A dialog of this title (a regular expression) showed; answered with its default
// button (Return) and gone again.
testing::AssertionResult AnswerDefault(const QString& title, const QString& shot);

}  // namespace sarn::e2e::walk
