// A book of pages end to end: File > New Project with eight pages, a double click on
// page 1 that makes its document 0001.vyp in a canvas window, a stroke and File >
// Save that refresh the page's thumbnail, Manage > Close, and File > Open of the
// project file that shows the book again.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

const QString kProject = QStringLiteral("(Project|プロジェクト)");

// Page 1 of a book beginning at 1 stands alone, left of the panel's middle, in the
// first row below the window's menu bar.
QPoint FirstPage(const QRect& window) { return QPoint(window.left() + 70, window.top() + 60); }

TEST(ProjectEndToEnd, NewBookFirstPageStrokeSaveCloseAndOpenAgain) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(QDir(home.Path()).mkpath(QStringLiteral("book")));
  const QString book = home.FilePath(QStringLiteral("book/book.vyps"));
  const QString page1 = home.FilePath(QStringLiteral("book/0001.vyp"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Settle(1500);
  Click(1000, 800);

  // File > New Project with the dialog's eight pages, then the project file's name.
  // Its second item (the English caption has no key letter).
  Menu(kFileMenu);
  Keys(QStringLiteral("Down Down Return"));
  ASSERT_TRUE(UpNamed(QStringLiteral("New Project|新規プロジェクト")));
  Settle(500);
  Shot(Screen(), QStringLiteral("project_1_new_dialog.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Save|保存")));
  TypeFileName(book);
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(book); })) << "no project file written";
  ASSERT_TRUE(Up(kProject)) << "no project window";
  Settle(1000);
  QFile file(book);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_EQ(file.readAll().count("<Page "), 8);
  file.close();
  const QRect window = WindowRect(kProject);
  Shot(Screen(), QStringLiteral("project_2_window.png"));

  // A double click on page 1 proposes 0001; OK makes its document in a canvas window.
  DoubleClick(FirstPage(window));
  ASSERT_TRUE(UpNamed(QStringLiteral("Add Page|ページの作成"))) << "no add-page dialog";
  Settle(700);
  Shot(Screen(), QStringLiteral("project_3_add_page.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return QFile::exists(page1); })) << "0001.vyp not written";
  Settle(1500);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(file.readAll().contains("filename=\"0001.vyp\""));
  file.close();
  const QImage made = Screen();
  Shot(made, QStringLiteral("project_4_page_made.png"));

  // A stroke right of the project window, then File > Save: the thumbnail follows.
  Drag({300, 250}, {460, 380});
  Settle(500);
  const QImage before = Screen();
  Menu(kFileMenu);
  Keys(QStringLiteral("s"));
  EXPECT_TRUE(WaitFor([&] { return Differs(before, Screen(), window); })) << "the thumbnail did not change";
  Settle(500);
  Shot(Screen(), QStringLiteral("project_5_saved_thumbnail.png"));

  // Manage > Close (its last item): the window goes.
  Click(window.left() + 20, window.top() + 10);
  Settle(500);
  Keys(QStringLiteral("Up Return"));
  ASSERT_TRUE(WaitFor([] { return WindowRect(kProject).isEmpty(); })) << "the project window stayed";
  Shot(Screen(), QStringLiteral("project_6_closed.png"));

  // File > Open of the project file shows the book again.
  Menu(kFileMenu);
  Keys(QStringLiteral("o"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Open|開く")));
  TypeFileName(book);
  ASSERT_TRUE(Up(kProject)) << "the project did not open";
  Settle(1000);
  Shot(Screen(), QStringLiteral("project_7_opened_again.png"));

  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
