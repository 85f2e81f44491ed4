// Text on a real X display (run under xvfb-run): the program opens a vector-layer
// file whose horizontal, vertical and rotated Japanese text objects it lays out
// itself with the installed fonts, and a document with a text layer. The
// screenshots are written to TAVRIK_SHOT_DIR (else the working folder); they show
// glyphs, not boxes, where the objects stand.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QRect>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

// Three text objects on a 480 x 360 white canvas: a horizontal block at the top
// left, a vertical one on the right, a rotated one below.
const char kGlyphLayerFile[] =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<VL w=\"480\" h=\"360\">\n"
    "  <S c=\"000000\" aa=\"true\" visible=\"true\" alpha=\"255\" type=\"text\" font=\"IPAGothic\""
    " unit=\"pixel\" cs=\"32\" ofsx=\"20\" ofsy=\"20\"><Line text=\"横書きのテキスト\"/>"
    "<Line text=\"Text 123\"/></S>\n"
    "  <S c=\"C00000\" aa=\"true\" visible=\"true\" alpha=\"255\" type=\"text\" font=\"@IPAGothic\""
    " unit=\"pixel\" cs=\"30\" column=\"true\" ofsx=\"380\" ofsy=\"20\"><Line text=\"縦書き、です。\"/>"
    "<Line text=\"「ー」\"/></S>\n"
    "  <S c=\"0000C0\" aa=\"true\" visible=\"true\" alpha=\"255\" type=\"text\" font=\"IPAGothic\""
    " unit=\"pixel\" cs=\"28\" edgePixel=\"2\" rotRad=\"0.35\" ofsx=\"30\" ofsy=\"170\">"
    "<Line text=\"回転した文字\"/></S>\n"
    "</VL>\n";


// Dark pixels (any channel below 100) inside the area.
int DarkCount(const QImage& image, const QRect& area) {
  int n = 0;
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x) {
      const QColor c = image.pixelColor(x, y);
      if (c.red() < 100 || c.green() < 100 || c.blue() < 100) ++n;
    }
  return n;
}

TEST(TextEndToEnd, TextObjectsAndATextLayerShowTheirGlyphs) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString rvl = home.FilePath(QStringLiteral("text.rvl"));
  {
    QFile f(rvl);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kGlyphLayerFile);
  }
  // A document with a text layer above its page, laid out here.
  const QString vyp = home.FilePath(QStringLiteral("layer.vyp"));
  {
    CMangaSystem system;
    CMangaAlign align;
    CMangaEngine doc(&align, &system);
    ASSERT_TRUE(doc.Initialize(480, 360, kLayer32bpp));
    int index = 0;
    CMangaLayer* text = doc.AddLayerText(&index, false);
    ASSERT_NE(text, nullptr);
    text->text.font = u"IPAGothic";
    text->text.unit = 1;
    text->text.cs = 40;
    text->text.lines = {u"テキストレイヤー", u"二行目です。"};
    text->text.color = TBpp32(0xFF006000u);
    UpdateText(text, text->text);
    text->ofsx = 40;
    text->ofsy = 120;
    const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
    ASSERT_TRUE(SaveVYPProject(&doc, path, true, nullptr));
  }

  CProgram empty(home);
  ASSERT_TRUE(empty.Start({}));
  Settle(1500);
  Activate();
  const QImage nothing = Settled(kCanvasArea);
  ASSERT_TRUE(empty.Quit());

  CProgram objects(home);
  ASSERT_TRUE(objects.Start({rvl}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(nothing, Screen(), kCanvasArea).isEmpty(); })) << "no window opened";
  // The file's progress window is the first change; the page comes after it.
  const QImage shown = Settled(kCanvasArea, 1500);
  Shot(shown, QStringLiteral("e2e_text_1_objects.png"));
  const QRect canvas = Diff(nothing, shown, kCanvasArea);
  ASSERT_GT(canvas.width(), 300);
  // Ink where each object stands; a box font or a missing font would fill whole
  // cells, real glyphs leave most of each cell white.
  const QRect horizontal(canvas.left() + 20, canvas.top() + 20, 260, 70);
  const QRect vertical(canvas.left() + 380, canvas.top() + 20, 70, 220);
  const QRect rotated(canvas.left() + 30, canvas.top() + 170, 200, 120);
  for (const QRect& area : {horizontal, vertical, rotated}) {
    const int dark = DarkCount(shown, area.intersected(canvas));
    EXPECT_GT(dark, 300) << area.x() << "," << area.y();
    EXPECT_LT(dark, area.width() * area.height() / 2) << area.x() << "," << area.y();
  }
  ASSERT_TRUE(objects.Quit());

  CProgram layer(home);
  ASSERT_TRUE(layer.Start({vyp}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([&] { return !Diff(nothing, Screen(), kCanvasArea).isEmpty(); })) << "no window opened";
  const QImage layerShown = Settled(kCanvasArea, 1500);
  Shot(layerShown, QStringLiteral("e2e_text_2_layer.png"));
  const QRect page = Diff(nothing, layerShown, kCanvasArea);
  const int dark = DarkCount(layerShown, page);
  EXPECT_GT(dark, 500);
  EXPECT_LT(dark, page.width() * page.height() / 8);
  ASSERT_TRUE(layer.Quit());
}

}  // namespace
}  // namespace sarn::e2e
