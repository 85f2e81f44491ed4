// Every item of the File menu (Quit, printing and the network aside) used once on the
// real program, on a page with ink, a second layer and a rectangle selection: the
// items that make a canvas window (New, New via Clipboard, Rasterize > New Image,
// Open, a recent file) show one over the page, which Close takes away again; the
// saves write their file; the folder lists open their file chooser; the tablet
// switches move their tick; the settings dialogs answer OK. After each, nothing is
// left up and the program answers. A failure names the item; screenshots go to
// TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <tuple>

#include "e2e_driver.h"
#include "menu_walk.h"

namespace sarn::e2e {
namespace {

// File dialogs are Qt's own: the name field has the keyboard.
const QString kFileDialog = QStringLiteral("(Save|Save As|Open|.*[Ff]older.*|.*[Dd]irectory.*|Select.*)");

std::vector<TMenuLevel> FileRow(int row) { return {{kFileRows, row}}; }

// A file dialog shows; `path` typed over the proposed name and Return, or Escape when
// `path` is empty. Empty when the dialog showed and went.
QString FileDialog(const QString& item, const QString& path) {
  if (!WaitFor([] { return !StrayWindows().isEmpty(); }, 20000)) return item + QStringLiteral(" showed no file dialog");
  if (!UpNamed(kFileDialog)) return item + QStringLiteral(" showed ") + Describe(StrayWindows());
  if (path.isEmpty()) {
    Settle(700);
    Keys(QStringLiteral("Escape"));
  } else {
    TypeFileName(path);
  }
  return {};
}

// The canvas window an item made shows over the page; File > Close takes it away
// (answering No when it asks to save), and the page shows as before.
QString CloseMadeWindow(const QString& item, const QImage& base, int step) {
  if (!WaitFor([&] { return Differs(base, Screen(), kCanvasArea); }, 20000)) {
    return item + QStringLiteral(" showed no canvas window over the page");
  }
  QString why = LeftUp(item);
  if (!why.isEmpty()) return why;
  Shot(SettledPage(), ItemShotName(QStringLiteral("file"), step, item));
  QString close;
  if (!ChooseMenuItem(TBarMenu::kFile, FileRow(11), &close)) return item + QStringLiteral(", File > Close: ") + close;
  // A page made from another's pixels counts as changed and is asked about.
  WaitFor([&] { return !StrayWindows().isEmpty() || !Differs(base, Screen(), kCanvasArea); }, 10000);
  if (!StrayWindows().isEmpty() && UpNamed(QStringLiteral("^tavrik\\+$"))) {
    Settle(500);
    PersonKeys(QStringLiteral("alt+n"));
  }
  why = LeftUp(item + QStringLiteral(" then File > Close"));
  if (!why.isEmpty()) return why;
  if (!Shows(base)) {
    Shot(Screen(), ItemShotName(QStringLiteral("file"), step, item, QStringLiteral("closed")));
    return QStringLiteral("File > Close did not take the window of %1 away").arg(item);
  }
  return {};
}

// The menu at `path` as it shows, for its ticks.
QImage MenuShot(const std::vector<TMenuLevel>& path) {
  QString why;
  std::vector<TMenuLevel> submenu = path;
  submenu.pop_back();
  // The submenu opened by resting on its item, then shot.
  Menu(BarX(TBarMenu::kFile));
  for (size_t i = 0; i < submenu.size(); ++i) {
    WaitFor([&] { return MenusShown() > static_cast<int>(i); }, 5000);
    Settle(200);
    const QPoint p = MenuRowPoint(TopMenuRect(), submenu[i].menu, submenu[i].row);
    Xdo({QStringLiteral("mousemove"), QString::number(p.x()), QString::number(p.y())});
    Sync();
  }
  WaitFor([&] { return MenusShown() > static_cast<int>(submenu.size()); }, 5000);
  Settle(500);
  const QRect menu = TopMenuRect();
  const QImage shot = Screen().copy(menu);
  CloseMenus();
  return shot;
}

TEST(MenuWalkFileEndToEnd, EachFileItemDoesItsWorkAndLeavesNothingUp) {
  CHome home;
  CProgram program(home);
  QImage base;
  ASSERT_TRUE(StartWalkPage(home, program, &base));
  Shot(base, QStringLiteral("file_00_base.png"));
  int step = 1;
  QString why;
  const auto check = [&](const QString& failure) {
    EXPECT_TRUE(failure.isEmpty()) << failure.toStdString();
    if (!failure.isEmpty()) Recover();
  };

  // Rasterize > To Clipboard: the flat page on the clipboard, the page as it was.
  check(UseItem({QStringLiteral("File > Rasterize > To Clipboard..."), TBarMenu::kFile,
                 {{kFileRows, 13}, {kRasterizeRows, 1}}, QStringLiteral("Rasterize Option"), TEffect::kSame},
                base, QStringLiteral("file"), step++));
  // New via Clipboard: that picture as a new page.
  why = Choose(QStringLiteral("File > New via Clipboard"), TBarMenu::kFile, FileRow(2));
  check(why.isEmpty() ? CloseMadeWindow(QStringLiteral("File > New via Clipboard"), base, step++) : why);
  // New: the dialog's default page.
  QString item = QStringLiteral("File > New...");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(0), &why) ? AnswerDialog(QStringLiteral("New Document"), item) : why;
  check(why.isEmpty() ? CloseMadeWindow(item, base, step++) : why);
  // Rasterize > New Image: the flat page as a new page.
  item = QStringLiteral("File > Rasterize > New Image...");
  why = ChooseMenuItem(TBarMenu::kFile, {{kFileRows, 13}, {kRasterizeRows, 0}}, &why) ? QString() : why;
  if (why.isEmpty()) why = AnswerDialog(QStringLiteral("Rasterize Option"), item);
  check(why.isEmpty() ? CloseMadeWindow(item, base, step++) : why);

  // Save As to a file typed in its dialog, then Save writes it again.
  const QString saved = home.FilePath(QStringLiteral("walk.vyp"));
  item = QStringLiteral("File > Save As...");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(9), &why) ? FileDialog(item, saved) : why;
  if (why.isEmpty()) why = LeftUp(item);
  if (why.isEmpty() && !WaitFor([&] { return QFileInfo::exists(saved); })) why = item + QStringLiteral(" wrote no file");
  check(why);
  Shot(SettledPage(), ItemShotName(QStringLiteral("file"), step++, item));
  const QDateTime written = QFileInfo(saved).lastModified();
  Settle(1100);  // a newer modification time can be told apart
  why = Choose(QStringLiteral("File > Save"), TBarMenu::kFile, FileRow(8));
  if (why.isEmpty() && !WaitFor([&] { return QFileInfo(saved).lastModified() > written; }))
    why = QStringLiteral("File > Save did not write the file again");
  check(why);
  EXPECT_TRUE(Shows(base)) << "the saves changed the page";

  // The folder lists hold the home folder now: each opens its file chooser, which
  // is cancelled.
  item = QStringLiteral("File > Save As (folder) > 1");
  why = ChooseMenuItem(TBarMenu::kFile, {{kFileRows, 10}, {TMenuRows{"i"}, 0}}, &why) ? FileDialog(item, {}) : why;
  check(why.isEmpty() ? LeftUp(item) : why);

  // Open: a picture of the test data as a new page.
  const QString picture = QStringLiteral(TAVRIK_TEST_DATA "/canvas/fixture.png");
  item = QStringLiteral("File > Open...");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(4), &why) ? FileDialog(item, picture) : why;
  check(why.isEmpty() ? CloseMadeWindow(item, base, step++) : why);
  // Recent Files: the picture, the newest of the list, again.
  item = QStringLiteral("File > Recent Files > 1");
  why = Choose(item, TBarMenu::kFile, {{kFileRows, 5}, {TMenuRows{"ii"}, 0}});
  check(why.isEmpty() ? CloseMadeWindow(item, base, step++) : why);
  item = QStringLiteral("File > Recent Folders > 1");
  why = ChooseMenuItem(TBarMenu::kFile, {{kFileRows, 6}, {TMenuRows{"ii"}, 0}}, &why) ? FileDialog(item, {}) : why;
  check(why.isEmpty() ? LeftUp(item) : why);

  // New Project: its dialog answered with OK, then the project file's chooser
  // cancelled: no project, nothing left up.
  item = QStringLiteral("File > New Project...");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(1), &why) ? AnswerDialog(QStringLiteral(".+"), item) : why;
  if (why.isEmpty()) why = FileDialog(item, {});
  if (why.isEmpty()) why = LeftUp(item);
  check(why);
  EXPECT_TRUE(Shows(base)) << "New Project cancelled changed the page";

  // Pen Tablet: Initialize says nothing; the mapping and the mouse switch move their
  // ticks, and back.
  check(Choose(QStringLiteral("File > Pen Tablet > Initialize"), TBarMenu::kFile, {{kFileRows, 19}, {kTabletRows, 0}}));
  const std::vector<TMenuLevel> tablet = {{kFileRows, 19}, {kTabletRows, 0}};
  const QImage ticks = MenuShot(tablet);
  Shot(ticks, ItemShotName(QStringLiteral("file"), step++, QStringLiteral("Pen Tablet")));
  for (const auto& [name, row, back] :
       {std::tuple{"Mapping -> Primary Display", 3, 2}, std::tuple{"Use Mouse Coordinate", 5, 5}}) {
    item = QStringLiteral("File > Pen Tablet > ") + QString::fromLatin1(name);
    why = Choose(item, TBarMenu::kFile, {{kFileRows, 19}, {kTabletRows, row}});
    if (why.isEmpty()) {
      const QImage moved = MenuShot(tablet);
      Shot(moved, ItemShotName(QStringLiteral("file"), step++, item));
      if (moved == ticks) why = item + QStringLiteral(" moved no tick");
    }
    if (why.isEmpty()) why = Choose(item, TBarMenu::kFile, {{kFileRows, 19}, {kTabletRows, back}});
    if (why.isEmpty() && MenuShot(tablet) != ticks) why = item + QStringLiteral(" chosen back left the ticks moved");
    check(why);
  }

  // The settings dialogs, answered with OK.
  check(UseItem({QStringLiteral("File > Settings..."), TBarMenu::kFile, FileRow(21),
                 QStringLiteral("Environment Settings"), TEffect::kSame},
                base, QStringLiteral("file"), step++));
  // Its one button, OK, is not the default: Return goes to the list of menus, and
  // Escape closes it as OK does when nothing was changed.
  check(UseItem({QStringLiteral("File > Shortcut Settings..."), TBarMenu::kFile, FileRow(22),
                 QStringLiteral("Shortcut Settings"), TEffect::kSame, 1, QStringLiteral("Escape")},
                base, QStringLiteral("file"), step++));

  // Export Layers wants the onion skin mode (View > Onion Skin Mode): each layer a
  // file in the folder chosen.
  const QString folder = home.FilePath(QStringLiteral("layers"));
  ASSERT_TRUE(QDir().mkpath(folder));
  const TMenuRows view{"iii>i-iiii-iiii-ii-iii-i"};
  why = Choose(QStringLiteral("View > Onion Skin Mode"), TBarMenu::kView, {{view, 21}});
  check(why);
  item = QStringLiteral("File > Export Layers (Onion Skin Mode)...");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(14), &why) ? FileDialog(item, folder) : why;
  if (why.isEmpty()) why = LeftUp(item);
  if (why.isEmpty() && !WaitFor([&] { return QDir(folder).entryList(QDir::Files).size() >= 2; }))
    why = item + QStringLiteral(" wrote ") + QDir(folder).entryList(QDir::Files).join(QLatin1Char(' '));
  check(why);
  Shot(SettledPage(), ItemShotName(QStringLiteral("file"), step++, item));

  // Close of the page itself: asked about, answered No; the page goes.
  item = QStringLiteral("File > Close");
  why = ChooseMenuItem(TBarMenu::kFile, FileRow(11), &why) ? QString() : why;
  if (why.isEmpty() && UpNamed(QStringLiteral("^tavrik\\+$"))) {
    Settle(500);
    PersonKeys(QStringLiteral("alt+n"));
  }
  if (why.isEmpty()) why = LeftUp(item);
  if (why.isEmpty() && !WaitFor([&] { return Differs(base, Screen(), kCanvasArea); }))
    why = item + QStringLiteral(" left the page up");
  check(why);
  Shot(SettledPage(), ItemShotName(QStringLiteral("file"), step++, item));

  EXPECT_TRUE(QuitWithoutSaving(program)) << "the program did not end";
}

}  // namespace
}  // namespace sarn::e2e
