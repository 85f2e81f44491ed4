// A book's page numbers and its web export end to end: a new book whose page 1 is
// made with the comic page guide, closed and opened again; page 1 opened from the
// project window shows its number at the foot of the finished frame; Manage > Export
// > Web Image with page numbers into a folder picked in the folder chooser writes
// 0001.png, which ImageMagick reads as an 8-bit greyscale image fitted into the
// 512 x 512 box, blank but for the number.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kBookWindow = QStringLiteral("(Project|プロジェクト)");

// Page 1 of a book beginning at 1 stands alone in the first row of the panel.
QPoint BookFirstPage(const QRect& window) { return QPoint(window.left() + 70, window.top() + 60); }

// The Manage menu of the project window, opened with a click on its title.
void ManageMenu(const QRect& window) {
  Click(window.left() + 20, window.top() + 10);
  Settle(500);
}

QString Identify(const QString& file) {
  QProcess p;
  p.start(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%m %w %h %[colorspace] %z"), file});
  if (!p.waitForFinished(30000) || p.exitCode() != 0) return QString();
  return QString::fromUtf8(p.readAllStandardOutput()).trimmed();
}

TEST(ProjectWebExportEndToEnd, PageNumberOnTheCanvasAndWebImagesOfTheBook) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(QDir(home.Path()).mkpath(QStringLiteral("book")));
  ASSERT_TRUE(QDir(home.Path()).mkpath(QStringLiteral("web")));
  const QString book = home.FilePath(QStringLiteral("book/book.vyps"));
  const QString page1 = home.FilePath(QStringLiteral("book/0001.vyp"));
  const QString web = home.FilePath(QStringLiteral("web"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Settle(1500);
  Click(1000, 800);

  // The book: File > New Project with its defaults (page numbers on), page 1 made
  // with the comic page guide of the add-page dialog, then the book closed.
  Menu(kFileMenu);
  Keys(QStringLiteral("Down Down Return"));
  ASSERT_TRUE(UpNamed(QStringLiteral("New Project|新規プロジェクト")));
  Settle(500);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Save|保存")));
  TypeFileName(book);
  ASSERT_TRUE(Up(kBookWindow)) << "no project window";
  Settle(1000);
  QRect window = WindowRect(kBookWindow);
  DoubleClick(BookFirstPage(window));
  ASSERT_TRUE(UpNamed(QStringLiteral("Add Page|ページの作成"))) << "no add-page dialog";
  Settle(700);
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(page1); })) << "0001.vyp not written";
  Settle(1500);
  ManageMenu(window);
  Keys(QStringLiteral("Up Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kBookWindow).isEmpty(); })) << "the project window stayed";

  // File > Open of the book, then page 1 from the panel (its canvas window, still
  // open, comes to the front): the page shows its number.
  Menu(kFileMenu);
  Keys(QStringLiteral("o"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Open|開く")));
  TypeFileName(book);
  ASSERT_TRUE(Up(kBookWindow)) << "the project did not open";
  Settle(1000);
  window = WindowRect(kBookWindow);
  DoubleClick(BookFirstPage(window));
  Settle(1500);
  // The number is centred on the frame's foot, below the project window and a few
  // pixels high at this zoom: a crop magnified four times shows it.
  Settle(1000);
  const QImage canvas = Screen();
  Shot(canvas, QStringLiteral("web_export_1_page_with_number.png"));
  Shot(canvas.copy(220, 400, 100, 60).scaled(400, 240), QStringLiteral("web_export_1_number_magnified.png"));

  // Manage > Export > Web Image: the folder chooser, then the options with their
  // defaults.
  ManageMenu(window);
  Keys(QStringLiteral("Down Down Right"));
  Settle(300);
  Keys(QStringLiteral("Down Return"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Directory|Folder|フォルダ|ディレクトリ")))
      << "no folder chooser";
  Shot(Screen(), QStringLiteral("web_export_2_folder.png"));
  TypeFileName(web);
  ASSERT_TRUE(UpNamed(QStringLiteral("Web Export|プロジェクトをウェブ出力")))
      << "no web export dialog";
  Settle(500);
  // "Draw Nombre", off by default: the number goes into the image as well.
  const QRect options = WindowRect(QStringLiteral("(Web Export|プロジェクトをウェブ出力)"));
  Click(options.left() + 18, options.top() + 255);
  Settle(300);
  Shot(Screen(), QStringLiteral("web_export_3_options.png"));
  Keys(QStringLiteral("Return"));
  const QString png = web + QStringLiteral("/0001.png");
  // A few seconds here; more than a minute was seen with 56 scenarios at once on 8 cores.
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(png); }, 180000)) << "0001.png not written";
  Settle(1000);
  // Only page 1 has a document: the other pages are left out.
  EXPECT_EQ(QDir(web).entryList(QDir::Files), QStringList{QStringLiteral("0001.png")});
  // An 8-bit greyscale PNG whose height fills the box (the page is upright).
  const QStringList seen = Identify(png).split(QLatin1Char(' '));
  ASSERT_EQ(seen.size(), 5) << Identify(png).toStdString();
  EXPECT_EQ(seen[0], QStringLiteral("PNG"));
  EXPECT_LT(seen[1].toInt(), 512);
  EXPECT_GT(seen[1].toInt(), 256);
  EXPECT_EQ(seen[2], QStringLiteral("512"));
  EXPECT_EQ(seen[3], QStringLiteral("Gray"));
  EXPECT_EQ(seen[4], QStringLiteral("8"));
  QImage exported(png);
  ASSERT_FALSE(exported.isNull());
  // The page is blank but for its number, centred on the foot of the frame: dark
  // pixels in the middle third of the bottom eighth only.
  int darkFoot = 0, darkElsewhere = 0;
  for (int y = 0; y < exported.height(); ++y)
    for (int x = 0; x < exported.width(); ++x)
      if (exported.pixelColor(x, y).value() < 128) {
        const bool foot = y > exported.height() * 7 / 8 && x > exported.width() / 3 && x < exported.width() * 2 / 3;
        ++(foot ? darkFoot : darkElsewhere);
      }
  EXPECT_GT(darkFoot, 3) << "no page number in the image";
  EXPECT_EQ(darkElsewhere, 0);
  Shot(exported, QStringLiteral("web_export_4_0001.png"));
  Shot(Screen(), QStringLiteral("web_export_5_done.png"));

  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
