// The lists in Chinese end to end on a real X display (run under xvfb-run) with real
// X input from xdotool: with the interface in Chinese, a new page, a vector layer
// added from the layer palette and a frame drawn on it. The layer list shows the new
// layer as 图层2 and the object list the frame's caption, every character inked,
// the simplified-only ones (图, 层, 宽) too, which the default Japanese face lacks.
// Each caption is found in the screenshot by the picture the engine draws of it, and
// each character's cell of the screenshot must hold ink. The screenshots, and each
// caption enlarged, are written to TAVRIK_SHOT_DIR to be looked at.

#include <gtest/gtest.h>

#include <QGuiApplication>

#include <string>
#include <vector>

#include "e2e_driver.h"
#include "engine/raster/image32.h"
#include "engine/vector/text_render.h"

namespace sarn::e2e {
namespace {

const QString kLayerZh = QStringLiteral("图层");
const QString kObjectZh = QStringLiteral("图层信息( ?\\(.*\\))?");
const QString kToolsZh = QStringLiteral("工具");
const QString kNewZh = QStringLiteral("^新建.*$");

// Text in the lists is black, bilevel: nothing else in a row is as dark.
bool IsInk(QRgb c) { return std::max({qRed(c), qGreen(c), qBlue(c)}) < 80; }

// A caption as the engine draws it (the lists' default face, black on white): where
// it has ink, and the cell of each character from the line's own measure.
struct TCaption {
  int width = 0;
  int height = 0;
  std::vector<bool> ink;
  struct TCell {
    int x0, x1;
    char16_t ch;
  };
  std::vector<TCell> cells;
  int inkCount = 0;
  bool At(int x, int y) const { return ink[static_cast<size_t>(y) * width + x]; }
};

TCaption Render(const std::u16string& text, int size, bool bold) {
  TCaption c;
  CTextRender render;
  render.SetCharSize(size);
  render.SetBold(bold);
  NRECT line;
  render.Measure(text, &line);
  // The lists keep a line's picture this tall: its cell and room for descenders.
  c.width = line.width;
  c.height = size + size / 2;
  CImage32 image(c.width, c.height);
  image.Fill(TBpp32(0xFFFFFFFFu));
  render.DrawString(&image, text, 0, 0, nullptr, true);
  c.ink.resize(static_cast<size_t>(c.width) * c.height);
  for (int y = 0; y < c.height; ++y) {
    for (int x = 0; x < c.width; ++x) {
      const bool ink = image.PixelGet(x, y).r < 128;
      c.ink[static_cast<size_t>(y) * c.width + x] = ink;
      c.inkCount += ink;
    }
  }
  int x = 0;
  for (size_t i = 0; i < text.size(); ++i) {
    NRECT through;
    render.Measure(text.substr(0, i + 1), &through);
    c.cells.push_back({x, through.width, text[i]});
    x = through.width;
  }
  return c;
}

// The place in `area` of the shot where the caption's picture agrees best with the
// shot's ink (ink where it has ink, none where it has none); its score is the number
// of agreeing ink pixels less the disagreeing ones.
QPoint Find(const QImage& shot, const QRect& area, const TCaption& c, int* best) {
  *best = INT32_MIN;
  QPoint at;
  for (int oy = area.top(); oy + c.height <= area.bottom() + 1; ++oy) {
    for (int ox = area.left(); ox + c.width <= area.right() + 1; ++ox) {
      int score = 0;
      for (int y = 0; y < c.height; ++y) {
        const QRgb* line = reinterpret_cast<const QRgb*>(shot.constScanLine(oy + y)) + ox;
        for (int x = 0; x < c.width; ++x) {
          const bool shown = IsInk(line[x]);
          const bool drawn = c.At(x, y);
          score += shown && drawn ? 1 : (shown != drawn ? -1 : 0);
        }
      }
      if (score > *best) {
        *best = score;
        at = QPoint(ox, oy);
      }
    }
  }
  return at;
}

// The caption stands in `area` of the shot, and every character's cell of the shot
// holds ink.
void ExpectEveryCharacterInked(const QImage& shot, const QRect& area, const std::u16string& text, int size, bool bold,
                               const QString& name) {
  const TCaption c = Render(text, size, bold);
  ASSERT_GT(c.width, 0);
  int score = 0;
  const QPoint at = Find(shot, area, c, &score);
  const QString what = QString::fromStdU16String(text);
  Shot(shot.copy(QRect(at, QSize(c.width, c.height))).scaled(c.width * 4, c.height * 4), name);
  // Where the engine draws a whole caption, the screen shows it pixel for pixel.
  EXPECT_GE(score, c.inkCount * 9 / 10) << what.toStdString() << " not found in the list";
  for (const TCaption::TCell& cell : c.cells) {
    if (cell.ch == u' ') continue;
    // Within the character's cell only: below it the row may draw more (an icon).
    int shown = 0;
    for (int y = 0; y < size; ++y)
      for (int x = cell.x0; x < cell.x1; ++x) shown += IsInk(shot.pixel(at.x() + x, at.y() + y));
    EXPECT_GE(shown, size / 3) << "no ink for " << QString(QChar(cell.ch)).toStdString() << " of "
                               << what.toStdString() << " at x " << at.x() + cell.x0;
  }
}

// File > New in Chinese with the dialog's defaults; true once the canvas shows.
bool NewDocumentZh() {
  const QImage empty = Screen();
  Menu(kFileMenu);
  Keys(QStringLiteral("n"));
  if (!UpNamed(kNewZh)) return false;
  Keys(QStringLiteral("Return"));
  if (!WaitFor([&] { return !WindowNamed(kNewZh); }, 60000)) return false;
  return WaitFor([&] { return Differs(empty, Screen(), kCanvasArea); });
}

TEST(ChineseCaptionsEndToEnd, LayerAndObjectListsInkEveryCharacter) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  // Language 3: Simplified Chinese, as Help > Language stores it.
  ASSERT_TRUE(home.WriteConfig(3, 400));
  CProgram program(home);
  program.CaptureErrors(home.FilePath(QStringLiteral("stderr.txt")));
  ASSERT_TRUE(program.Start());
  ASSERT_TRUE(Up(kLayerZh) && Up(kToolsZh) && WaitFor([] { return !WindowRect(kObjectZh).isEmpty(); }))
      << "the palettes did not show in Chinese";
  const QRect layer = WindowRect(kLayerZh);
  const QRect tools = WindowRect(kToolsZh);
  Click(1000, 800);
  ASSERT_TRUE(NewDocumentZh()) << "no new page";

  // A vector layer from the palette's button: the new top row, active, 图层2.
  const QRect topRow(layer.left(), layer.top() + kLayerListTop, layer.width(), 40);
  const QImage before = Settled(topRow);
  const QPoint vector = VectorLayerButton(layer);
  Click(vector.x(), vector.y());
  ASSERT_TRUE(WaitFor([&] { return Differs(before, Screen(), topRow); })) << "no vector layer";

  // A frame dragged on the canvas with the frame tool: the object list's first row.
  ClickTool(tools, 9);
  const QRect object = WindowRect(kObjectZh);
  // The first row below the palette's menu bar, whose height follows its font.
  const QRect objectRow(object.left(), object.top() + 20, object.width(), 60);
  const QImage empty = Settled(objectRow);
  Drag(QPoint(150, 170), QPoint(300, 300), 8);
  ASSERT_TRUE(WaitFor([&] { return Differs(empty, Screen(), objectRow); })) << "no object in the list";
  PointerAway();
  const QImage shot = Settled(topRow.united(objectRow));
  Shot(shot, QStringLiteral("zh_1_lists.png"));

  ExpectEveryCharacterInked(shot, topRow, u"图层2 [100%]", 40 / 3, true, QStringLiteral("zh_2_layer_caption.png"));
  // The row's kind and width, and its name, bold on the current row.
  ExpectEveryCharacterInked(shot, objectRow, u"矩形格子 [宽度 15 px ]", 10, false,
                            QStringLiteral("zh_3_object_caption.png"));
  ExpectEveryCharacterInked(shot, objectRow, u"1 格子 (AA)", 12, true, QStringLiteral("zh_4_object_name.png"));

  ASSERT_TRUE(QuitUnsaved(program)) << "the program did not end";
  EXPECT_TRUE(program.SanitizerReport().isEmpty()) << program.SanitizerReport().toStdString();
}

}  // namespace
}  // namespace sarn::e2e
