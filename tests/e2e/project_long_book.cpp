// A long book end to end: File > Open of a 2000-page project whose pages all have
// documents (each page filled with one of seven colours, in turn) shows the first
// rows at once; the panel's scroll bar dragged to its end shows the last pages'
// pictures, read as they came into view.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include <string>

#include "e2e_driver.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

const QString kLongBookWindow = QStringLiteral("(Project|プロジェクト)");
constexpr int kLongBookPages = 2000;
const uint32_t kLongBookColours[7] = {0xC02020u, 0x20A040u, 0x2040C0u, 0xC0A020u,
                                      0x8020A0u, 0x20A0A0u, 0x606060u};

bool SaveLongBookPage(const QString& path, uint32_t rgb) {
  CMangaSystem system;
  CMangaEngine doc(nullptr, &system);
  if (!doc.Initialize(400, 560, kLayer32bpp)) return false;
  CFillInfo<TBpp32> ink;
  ink.color = TBpp32(0xFF000000u | rgb);
  doc.LayerAt(0)->img32.Fill(&ink, 0, 0, 400, 560);
  doc.LayerAt(0)->OnUpdate();
  return SaveVYPProject(&doc, path.toStdU16String(), true, nullptr);
}

// Pixels of exactly this colour within the rectangle.
int CountColour(const QImage& shot, const QRect& area, uint32_t rgb) {
  int n = 0;
  const QRect r = area.intersected(shot.rect());
  for (int y = r.top(); y <= r.bottom(); ++y)
    for (int x = r.left(); x <= r.right(); ++x) n += (shot.pixel(x, y) & 0xFFFFFFu) == rgb ? 1 : 0;
  return n;
}

TEST(ProjectLongBookEndToEnd, OpensAtOnceAndShowsTheLastPagesWhenScrolledThere) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(QDir(home.Path()).mkpath(QStringLiteral("book")));
  for (int k = 0; k < 7; ++k)
    ASSERT_TRUE(SaveLongBookPage(home.FilePath(QStringLiteral("book/c%1.vyp").arg(k)), kLongBookColours[k]));
  std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Project begin=\"1\">\n";
  for (int i = 0; i < kLongBookPages; ++i) {
    const QString name = QStringLiteral("%1.vyp").arg(i + 1, 4, 10, QLatin1Char('0'));
    ASSERT_TRUE(QFile::copy(home.FilePath(QStringLiteral("book/c%1.vyp").arg(i % 7)),
                            home.FilePath(QStringLiteral("book/") + name)));
    xml += "<Page filename=\"" + name.toStdString() + "\"/>\n";
  }
  xml += "</Project>\n";
  const QString book = home.FilePath(QStringLiteral("book/book.vyps"));
  QFile file(book);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly));
  file.write(xml.c_str());
  file.close();

  CProgram program(home);
  ASSERT_TRUE(program.Start({}));
  Settle(1500);
  Click(1000, 800);

  // File > Open of the project file.
  Menu(kFileMenu);
  Keys(QStringLiteral("o"));
  ASSERT_TRUE(UpNamed(QStringLiteral("Open|開く")));
  Settle(800);
  Keys(QStringLiteral("ctrl+a"));
  Xdo({"type", "--delay", "20", book});
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(Up(kLongBookWindow))
      << "the book did not open";
  Settle(1000);
  const QRect window = WindowRect(kLongBookWindow);
  const QImage opened = Screen();
  Shot(opened, QStringLiteral("long_book_1_opened.png"));
  // The first rows: page 1 in the first colour, pages 2 and 3 in the next two.
  for (int k = 0; k < 3; ++k) EXPECT_GT(CountColour(opened, window, kLongBookColours[k]), 500) << k;

  // The scroll bar's thumb, at the top of the bar along the window's right edge,
  // dragged well below the window: the panel ends on the last pages.
  Drag(QPoint(window.right() - 6, window.top() + 34), QPoint(window.right() - 6, window.bottom() + 200), 30);
  Settle(1500);
  const QImage end = Screen();
  Shot(end, QStringLiteral("long_book_2_end.png"));
  // Page 2000 (index 1999, colour 1999 % 7 = 4) stands alone in the last row, page
  // 1999 (colour 3) in the row above it.
  EXPECT_GT(CountColour(end, window, kLongBookColours[4]), 500);
  EXPECT_GT(CountColour(end, window, kLongBookColours[3]), 500);
  EXPECT_NE(end.copy(window), opened.copy(window));

  EXPECT_TRUE(program.Quit());
}

}  // namespace
}  // namespace sarn::e2e
