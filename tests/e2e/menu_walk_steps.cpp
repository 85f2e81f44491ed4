/*
 * Drives the real program through keyboard and mouse input for the menu walks. The set-up writes a
 * config, starts the program and builds the shared page (a stroke, a second layer and a rectangle
 * selection), then keeps its settled canvas window. Choose and MenuImage both open a menu by its x
 * and type keys; Choose ends with Return, while MenuImage photographs the topmost popup and closes
 * it with Escape. NothingLeftUp, Changes, ShowsAgain and AnswerDefault are the checks after an
 * item, and they poll with WaitFor rather than looking once.
 */
#include "menu_walk_steps.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>

namespace sarn::e2e::walk {

namespace {

// Pause after each set-up click or drag, so the program has drawn before the next input.
constexpr int kSettle = 250;

// The topmost menu's rectangle; empty when none shows.
QRect TopMenu() {
  QRect menu;
  for (const TTopWindow& w : TopWindows()) {
    // Later windows overwrite earlier ones, so the last popup that is not a tooltip is taken as
    // the topmost menu.
    if (w.popup && w.type != QLatin1String("TOOLTIP")) menu = w.rect;
  }
  return menu;
}

void CloseMenus() {
  // At most four Escapes, stopping as soon as no menu shows; the wait then covers a menu that
  // closes late.
  for (int i = 0; i < 4 && MenuShown(); ++i) Keys(QStringLiteral("Escape"));
  WaitFor([] { return !MenuShown(); }, 5000);
}

}  // namespace

QString Downs(int n) {
  QStringList keys;
  // Downs(3) gives "Down Down Down"; Downs(0) gives an empty string, so no key is pressed.
  for (int i = 0; i < n; ++i) keys << QStringLiteral("Down");
  return keys.join(QLatin1Char(' '));
}

QString FromEnd(int n) {
  // Up in a menu with nothing highlighted highlights its last enabled item.
  QStringList keys;
  // The loop runs n+1 times: FromEnd(0) is one Up, FromEnd(2) is "Up Up Up".
  for (int i = 0; i <= n; ++i) keys << QStringLiteral("Up");
  return keys.join(QLatin1Char(' '));
}

QString SnapTitle() {
  for (const TTopWindow& w : TopWindows()) {
    // The first utility window titled "Snap…" wins; with none, the empty title makes Names'
    // endsWith check fail.
    if (w.type == QLatin1String("UTILITY") && w.title.startsWith(QLatin1String("Snap"))) return w.title;
  }
  return {};
}

void Activate() { Click(600, 900, 300); }

void StartStepsPage(const CHome& home, CProgram& program, QImage* page) {
  // English, an 800-pixel page, and the selection shown by its colour alone: marching
  // ants would keep the page changing between two shots.
  QDir(home.Path()).mkpath(QStringLiteral("config/tavrik++"));
  QFile config(home.FilePath(QStringLiteral("config/tavrik++/config.xml")));
  ASSERT_TRUE(config.open(QIODevice::WriteOnly));
  // Written before Start, so the program reads these settings when it starts.
  config.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
               "<Config><MainWindow><LangIndex type=\"num\" value=\"2\"/>"
               "<SelectAnts type=\"bool\" value=\"false\"/><SelectColor type=\"bool\" value=\"true\"/></MainWindow>"
               "<NewWindow><Width type=\"num\" value=\"800\"/><Height type=\"num\" value=\"800\"/></NewWindow>"
               "</Config>\n");
  config.close();
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(PalettesShown());
  ASSERT_TRUE(Up(kTools) && Up(kUndoButtons)) << "no tool bar or undo buttons";
  Activate();
  ASSERT_TRUE(NewDocument());
  const QRect tools = WindowRect(kTools);
  const QRect layer = WindowRect(kLayer);
  // Ink on the page's layer.
  ClickTool(tools, 0, kSettle);
  Drag(QPoint(120, 200), QPoint(420, 420), 8, kSettle);
  // A second raster layer over it, from the layer palette's button row ("32", left of
  // the vector layer's button).
  const QImage before = Screen();
  // Offsets from the layer palette's bottom-left corner aim at the button; if they miss, the next
  // check fails the set-up.
  Click(layer.left() + 52, layer.bottom() - 19 - 11, 700);
  ASSERT_TRUE(Changes(before, layer)) << "no second layer";
  // A rectangle selection across the stroke; then the brush again.
  ClickTool(tools, 16, kSettle);
  // The box from (200,250) to (380,380) lies across the stroke drawn from (120,200) to (420,420).
  Drag(QPoint(200, 250), QPoint(380, 380), 6, kSettle);
  ClickTool(tools, 0, kSettle);
  Activate();
  ASSERT_NO_FATAL_FAILURE(NothingLeftUp(QStringLiteral("the page's set-up")));
  *page = Settled(kCanvasWindow);
}

void CWalkTest::SetUp() {
  // Input through xdotool only reaches an X display, hence the xcb platform.
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  ASSERT_TRUE(home.IsValid());
  ASSERT_NO_FATAL_FAILURE(StartStepsPage(home, program, &page));
}

void Choose(int menuX, const QString& keys, const QString& shot) {
  Menu(menuX);
  Keys(keys);
  Settle(200);
  // Photographed before Return, so the shot shows the highlighted item.
  Shot(Screen(), shot + QStringLiteral("_menu.png"));
  Keys(QStringLiteral("Return"));
  Settle(300);
}

QImage MenuImage(int menuX, const QString& keys) {
  Menu(menuX);
  Keys(keys);
  Settle(300);
  const QRect menu = TopMenu();
  // An empty image when no menu showed, so comparing it with a real menu image fails.
  const QImage image = menu.isEmpty() ? QImage() : Screen().copy(menu);
  CloseMenus();
  return image;
}

void NothingLeftUp(const QString& item) {
  const bool clear = WaitFor([] { return StrayWindows().isEmpty(); });
  // Taken after the wait, so the message names what is still up.
  const QList<TTopWindow> stray = StrayWindows();
  if (!clear) Shot(Screen(), QStringLiteral("walk_left_up_%1.png").arg(QString(item).replace(QLatin1Char(' '), QLatin1Char('_'))));
  ASSERT_TRUE(clear) << "left up after " << item.toStdString() << ": " << Describe(stray).toStdString();
  ASSERT_TRUE(Answers()) << "the program does not answer after " << item.toStdString();
}

bool Changes(const QImage& before, const QRect& area, int ms) {
  // Each poll takes a fresh screenshot and compares only `area`.
  return WaitFor([&] { return Differs(before, Screen(), area); }, ms);
}

bool ShowsAgain(const QImage& before, const QRect& area, int ms) {
  return WaitFor([&] { return !Differs(before, Screen(), area); }, ms);
}

testing::AssertionResult AnswerDefault(const QString& title, const QString& shot) {
  if (!Up(title)) {
    Shot(Screen(), shot + QStringLiteral("_no_dialog.png"));
    return testing::AssertionFailure() << "no dialog " << title.toStdString() << ": "
                                       << Describe(StrayWindows()).toStdString();
  }
  // Lets the dialog finish drawing before the photo and Return.
  Settle(500);
  Shot(Screen(), shot + QStringLiteral("_dialog.png"));
  Keys(QStringLiteral("Return"));
  // The dialog counts as gone once no window of its title has a rectangle.
  if (!WaitFor([&] { return WindowRect(title).isEmpty(); }))
    return testing::AssertionFailure() << "the dialog " << title.toStdString() << " stayed after Return";
  return testing::AssertionSuccess();
}

}  // namespace sarn::e2e::walk
