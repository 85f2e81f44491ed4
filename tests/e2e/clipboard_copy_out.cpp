// What the program copies, read by other programs on a real X display (run under
// xvfb-run): a page of a 32-bit, an 8-bit and a 1-bit layer with ink, made with the
// engine, is opened, a rectangle selected with the rectangle tool and Edit > Copy
// Merged chosen; then, while the program runs, xclip takes "image/png" and
// "image/bmp" off the clipboard and gdk-pixbuf, Pillow and ImageMagick each decode
// both to the selected part of the page as the engine composites it, alpha
// included. Then Copy and Cut on each layer give that layer's own pixels (8 bits as
// the grey they show on white paper, 1 bit black and white), read the same way.
// The screenshots go to TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QRect>

#include <functional>
#include <vector>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_engine_raster.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "menu_walk.h"
#include "menu_walk_steps.h"

namespace sarn::e2e {
namespace {

constexpr int kW = 240;
constexpr int kH = 180;
// Pure blue squares at two corners of the page find it on the screen.
constexpr int kMark = 4;
const QPoint kMarkA(2, 2);
const QPoint kMarkB(kW - 6, kH - 6);
// The selection dragged, in page pixels.
const QRect kDragged(QPoint(40, 30), QPoint(200, 150));

// A picture as other programs hand it over: straight RGBA, row after row.
struct TPicture {
  int w = 0;
  int h = 0;
  QByteArray rgba;
  QRgb At(int x, int y) const {
    const auto* p = reinterpret_cast<const uchar*>(rgba.constData()) + (size_t(y) * w + x) * 4;
    return qRgba(p[0], p[1], p[2], p[3]);
  }
};

QByteArray Run(const QString& program, const QStringList& args, int* rc = nullptr) {
  QProcess p;
  p.start(program, args);
  p.closeWriteChannel();
  if (!p.waitForFinished(60000)) {
    p.kill();
    p.waitForFinished();
    if (rc) *rc = -1;
    return {};
  }
  if (rc) *rc = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
  return p.readAllStandardOutput();
}

bool Have(const QString& program, const QStringList& args) {
  int rc = -1;
  Run(program, args, &rc);
  return rc == 0;
}

// Reads a picture file with one outside reader into straight RGBA.
constexpr const char kReader[] =
    "import sys\n"
    "kind, path, out = sys.argv[1:4]\n"
    "if kind == 'gdk-pixbuf':\n"
    "    import gi\n"
    "    gi.require_version('GdkPixbuf', '2.0')\n"
    "    from gi.repository import GdkPixbuf\n"
    "    p = GdkPixbuf.Pixbuf.new_from_file(path)\n"
    "    if not p.get_has_alpha():\n"
    "        p = p.add_alpha(False, 0, 0, 0)\n"
    "    w, h, rs = p.get_width(), p.get_height(), p.get_rowstride()\n"
    "    px = p.get_pixels()\n"
    "    data = b''.join(px[y * rs:y * rs + w * 4] for y in range(h))\n"
    "else:\n"
    "    from PIL import Image\n"
    "    im = Image.open(path)\n"
    "    im.load()\n"
    "    im = im.convert('RGBA')\n"
    "    w, h = im.size\n"
    "    data = im.tobytes()\n"
    "open(out, 'wb').write(data)\n"
    "print(w, h)\n";

class CReaders {
 public:
  explicit CReaders(const CHome& home) : home_(home) {
    QFile f(home.FilePath(QStringLiteral("reader.py")));
    if (f.open(QIODevice::WriteOnly)) f.write(kReader);
  }

  // The picture `reader` (gdk-pixbuf, pil, imagemagick) sees in `file`; *why says what
  // went wrong when it saw none.
  bool Read(const QString& reader, const QString& file, TPicture* pic, QString* why) const {
    const QString raw = home_.FilePath(QStringLiteral("decoded.rgba"));
    QFile::remove(raw);
    int rc = -1;
    QByteArray size;
    if (reader == QStringLiteral("imagemagick")) {
      size = Run(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%w %h"), file}, &rc);
      if (rc == 0) Run(QStringLiteral("convert"), {file, QStringLiteral("-depth"), QStringLiteral("8"),
                                                   QStringLiteral("rgba:") + raw}, &rc);
    } else {
      size = Run(QStringLiteral("/usr/bin/python3"), {home_.FilePath(QStringLiteral("reader.py")), reader, file, raw}, &rc);
    }
    const QStringList wh = QString::fromUtf8(size).trimmed().split(QLatin1Char(' '));
    QFile f(raw);
    if (rc != 0 || wh.size() != 2 || !f.open(QIODevice::ReadOnly)) {
      *why = reader + QStringLiteral(" could not read ") + file;
      return false;
    }
    pic->w = wh[0].toInt();
    pic->h = wh[1].toInt();
    pic->rgba = f.readAll();
    if (pic->w <= 0 || pic->h <= 0 || pic->rgba.size() != qsizetype(pic->w) * pic->h * 4) {
      *why = reader + QStringLiteral(" gave a picture of the wrong size");
      return false;
    }
    return true;
  }

 private:
  const CHome& home_;
};

// The clipboard's offer as xclip lists it.
QStringList Targets() {
  return QString::fromUtf8(Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", "TARGETS", "-o"}))
      .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// xclip takes the clipboard with a line of text, so that what the program copies next
// is told apart from what it copied before.
void ClipboardToXclip() {
  QProcess p;
  p.start(QStringLiteral("xclip"), {"-selection", "clipboard", "-i"});
  p.write("not a picture\n");
  p.closeWriteChannel();
  p.waitForFinished(10000);
  WaitFor([] { return !Targets().contains(QStringLiteral("image/bmp")); }, 10000);
}

// Takes one type off the clipboard into a file.
bool Take(const CHome& home, const QString& type, const QString& name, QString* path) {
  int rc = -1;
  const QByteArray bytes = Run(QStringLiteral("xclip"), {"-selection", "clipboard", "-t", type, "-o"}, &rc);
  *path = home.FilePath(name);
  QFile f(*path);
  return rc == 0 && !bytes.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Where `pic` matches `expected` (page pixels) at an offset within three pixels of
// `near`: every pixel equal, alpha alone where it is 0. Empty when so, else the
// first difference at the offset that came closest.
QString Compare(const TPicture& pic, const std::function<QRgb(int, int)>& expected, QPoint near, QPoint* at) {
  QString best;
  int bestRight = -1;
  for (int dy = -3; dy <= 3; ++dy)
    for (int dx = -3; dx <= 3; ++dx) {
      const QPoint o = near + QPoint(dx, dy);
      if (o.x() < 0 || o.y() < 0 || o.x() + pic.w > kW || o.y() + pic.h > kH) continue;
      int right = 0;
      QString diff;
      for (int y = 0; y < pic.h && diff.isEmpty(); ++y)
        for (int x = 0; x < pic.w; ++x) {
          const QRgb got = pic.At(x, y);
          const QRgb want = expected(o.x() + x, o.y() + y);
          const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
          if (!same) {
            diff = QStringLiteral("at (%1, %2) of the picture: %3, the page has %4")
                       .arg(x)
                       .arg(y)
                       .arg(got, 8, 16, QLatin1Char('0'))
                       .arg(want, 8, 16, QLatin1Char('0'));
            break;
          }
          ++right;
        }
      if (diff.isEmpty()) {
        *at = o;
        return {};
      }
      if (right > bestRight) {
        bestRight = right;
        best = diff;
      }
    }
  return best.isEmpty() ? QStringLiteral("the picture does not fit the page") : best;
}

// The page: a 32-bit layer of coloured ink at every opacity, an 8-bit layer of
// stripes of density over it and a 1-bit layer of dots on top.
QRgb Ink32(int x, int y) {
  if ((QRect(kMarkA, QSize(kMark, kMark)).contains(x, y)) || QRect(kMarkB, QSize(kMark, kMark)).contains(x, y))
    return qRgba(0, 0, 255, 255);
  if (y < 20 || y >= 110) return 0;
  return qRgba(x, 255 - x, (x * y) & 0xFF, (x * 3 + y * 5) & 0xFF);
}
int Ink8(int x, int y) {
  if (x < 60 || x >= 220 || y < 50 || y >= 170 || ((x + y) / 6) % 2) return 0;
  return ((x + 2 * y) * 7) & 0xFF;
}
bool Ink1(int x, int y) { return x >= 100 && x < 210 && y >= 40 && y < 160 && (x / 3 + y / 3) % 4 == 0; }

bool MakePage(const QString& vyp, std::vector<QRgb>* composite) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  if (!doc.Initialize(kW, kH, kLayer32bpp)) return false;
  int index = 0;
  CMangaLayer* l32 = doc.layers[0];
  CMangaLayer* l8 = doc.AddLayer8(&index, false);
  CMangaLayer* l1 = doc.AddLayer1(&index, false);
  if (!l32 || !l8 || !l1) return false;
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const QRgb c = Ink32(x, y);
      if (c) l32->img32.PixelSet(x, y, TBpp32(qBlue(c), qGreen(c), qRed(c), qAlpha(c)));
      if (const int v = Ink8(x, y)) l8->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
      if (Ink1(x, y)) l1->img1.PixelSet(x, y, TBpp1(1));
    }
  for (CMangaLayer* l : {l32, l8, l1}) l->OnUpdateWithHistogram();
  CImageTile32 all;
  const CRasterizeOption option;
  if (!all.Resize(kW, kH) || !doc.raster || !doc.raster->Rasterize(&all, &option, 0, kH, nullptr)) return false;
  composite->resize(size_t(kW) * kH);
  for (int y = 0; y < kH; ++y)
    for (int x = 0; x < kW; ++x) {
      const TBpp32 p = all.PixelGet(x, y);
      (*composite)[size_t(y) * kW + x] = qRgba(p.r, p.g, p.b, p.a);
    }
  const std::u16string path(reinterpret_cast<const char16_t*>(vyp.utf16()), vyp.size());
  return SaveVYPProject(&doc, path, true, nullptr);
}

// The first pixel of pure blue in the canvas area of `shot`, scanning rows.
QPoint FindMark(const QImage& shot, const QRect& area) {
  for (int y = area.top(); y <= area.bottom(); ++y)
    for (int x = area.left(); x <= area.right(); ++x)
      if ((shot.pixel(x, y) & 0xFFFFFF) == 0x0000FF) return QPoint(x, y);
  return QPoint(-1, -1);
}

TEST(ClipboardOutEndToEnd, CopiesReadByOtherProgramsShowTheSelectedPartOfThePage) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  if (!Have(QStringLiteral("xclip"), {QStringLiteral("-version")})) GTEST_SKIP() << "xclip is missing";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  ASSERT_TRUE(home.WriteConfig(2, 800));
  const QString vyp = home.FilePath(QStringLiteral("page.vyp"));
  std::vector<QRgb> composite;
  ASSERT_TRUE(MakePage(vyp, &composite));
  const auto page = [&](int x, int y) { return composite[size_t(y) * kW + x]; };
  const CReaders readers(home);

  CProgram program(home);
  ASSERT_TRUE(program.Start({vyp}));
  ASSERT_TRUE(PalettesShown());
  Click(1000, 800);
  QPoint origin;
  ASSERT_TRUE(WaitFor([&] {
    const QPoint m = FindMark(Screen(), kCanvasArea);
    origin = m - kMarkA;
    return m.x() >= 0;
  })) << "the page did not show";
  const QImage opened = SettledPage();
  Shot(opened, QStringLiteral("clip_1_opened.png"));
  // Shown at full size: the other square lies where the page puts it.
  ASSERT_EQ((opened.pixel(origin.x() + kMarkB.x(), origin.y() + kMarkB.y()) & 0xFFFFFF), 0x0000FFu)
      << "the page is not shown at 100%";

  // The rectangle tool, and a drag across the three layers' ink.
  ClickTool(WindowRect(kTools), 16, 300);
  Drag(origin + kDragged.topLeft(), origin + kDragged.bottomRight(), 8, 300);
  QString why;
  ASSERT_TRUE(ChooseMenuItem(TBarMenu::kSelect, {{kSelectRows, 16}}, &why)) << "Show Ants: " << why.toStdString();
  Shot(SettledPage(), QStringLiteral("clip_2_selected.png"));

  ClipboardToXclip();
  why = Choose(QStringLiteral("Edit > Copy Merged"), TBarMenu::kEdit, {{kEditRows, 5}});
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  ASSERT_TRUE(WaitFor([] { return Targets().contains(QStringLiteral("image/bmp")); }))
      << "the clipboard offers " << Targets().join(QLatin1Char(' ')).toStdString();
  const QStringList offer = Targets();
  EXPECT_TRUE(offer.contains(QStringLiteral("image/png"))) << offer.join(QLatin1Char(' ')).toStdString();
  EXPECT_TRUE(offer.contains(QStringLiteral("application/x-tavrik-sarn")));

  // Where the selection lies on the page, as the first picture read shows it.
  QPoint selected(-1, -1);
  QSize selectedSize;
  for (const char* type : {"image/png", "image/bmp"}) {
    if (!offer.contains(QString::fromLatin1(type))) continue;
    QString file;
    ASSERT_TRUE(Take(home, QString::fromLatin1(type), QStringLiteral("merged.") + QString::fromLatin1(type + 6), &file))
        << type;
    // As it came off the clipboard, to be looked at.
    QFile::remove(ShotDir() + QStringLiteral("/clip_merged_off_the_clipboard.") + QString::fromLatin1(type + 6));
    QFile::copy(file, ShotDir() + QStringLiteral("/clip_merged_off_the_clipboard.") + QString::fromLatin1(type + 6));
    for (const char* reader : {"gdk-pixbuf", "pil", "imagemagick"}) {
      SCOPED_TRACE(std::string(type) + " by " + reader);
      TPicture pic;
      ASSERT_TRUE(readers.Read(QString::fromLatin1(reader), file, &pic, &why)) << why.toStdString();
      EXPECT_NEAR(pic.w, kDragged.width(), 2);
      EXPECT_NEAR(pic.h, kDragged.height(), 2);
      QPoint at;
      why = Compare(pic, page, selected.x() >= 0 ? selected : kDragged.topLeft(), &at);
      EXPECT_TRUE(why.isEmpty()) << why.toStdString();
      if (selected.x() < 0 && why.isEmpty()) {
        selected = at;
        selectedSize = QSize(pic.w, pic.h);
      }
      if (why.isEmpty()) EXPECT_EQ(at, selected);
      // Whatever ignores alpha aside, the half-transparent ink really is there.
      int partial = 0;
      for (int y = 0; y < pic.h; ++y)
        for (int x = 0; x < pic.w; ++x) partial += qAlpha(pic.At(x, y)) > 0 && qAlpha(pic.At(x, y)) < 255;
      EXPECT_GT(partial, 1000);
    }
  }
  ASSERT_GE(selected.x(), 0);

  // Copy and Cut on each layer: its own pixels. The layer list shows the top layer
  // first.
  struct Layer {
    const char* name;
    int row;
    std::function<QRgb(int, int)> pixels;
  };
  const Layer layers[] = {
      {"1-bit", 0, [](int x, int y) { return Ink1(x, y) ? qRgb(0, 0, 0) : qRgb(255, 255, 255); }},
      {"8-bit", 1, [](int x, int y) { const int g = 255 - Ink8(x, y); return qRgb(g, g, g); }},
      {"32-bit", 2, [](int x, int y) { return Ink32(x, y); }},
  };
  const QRect layerPalette = WindowRect(kLayer);
  int step = 3;
  for (const Layer& l : layers) {
    Click(LayerRow(layerPalette, l.row).x(), LayerRow(layerPalette, l.row).y());
    for (const char* item : {"Copy", "Cut"}) {
      SCOPED_TRACE(std::string(item) + " on the " + l.name + " layer");
      const QImage before = SettledPage();
      ClipboardToXclip();
      const bool cut = QByteArray(item) == "Cut";
      why = Choose(QStringLiteral("Edit > ") + QString::fromLatin1(item), TBarMenu::kEdit, {{kEditRows, cut ? 3 : 4}});
      ASSERT_TRUE(why.isEmpty()) << why.toStdString();
      ASSERT_TRUE(WaitFor([] { return Targets().contains(QStringLiteral("image/bmp")); }));
      const QStringList offered = Targets();
      EXPECT_TRUE(offered.contains(QStringLiteral("image/png"))) << offered.join(QLatin1Char(' ')).toStdString();
      const QImage after = SettledPage();
      Shot(after, QStringLiteral("clip_%1_%2_%3.png").arg(step++).arg(QString::fromLatin1(item).toLower(), QString::fromLatin1(l.name)));
      // A cut takes the ink off the page; a copy leaves it.
      EXPECT_EQ(Differs(before, after, kCanvasArea), cut);
      for (const char* type : {"image/png", "image/bmp"}) {
        if (!offered.contains(QString::fromLatin1(type))) continue;
        QString file;
        ASSERT_TRUE(Take(home, QString::fromLatin1(type), QStringLiteral("layer.") + QString::fromLatin1(type + 6), &file));
        const QString reader = QByteArray(type) == "image/png" ? QStringLiteral("pil") : QStringLiteral("imagemagick");
        SCOPED_TRACE(std::string(type) + " by " + reader.toStdString());
        TPicture pic;
        ASSERT_TRUE(readers.Read(reader, file, &pic, &why)) << why.toStdString();
        EXPECT_EQ(QSize(pic.w, pic.h), selectedSize);
        QPoint at;
        why = Compare(pic, l.pixels, selected, &at);
        EXPECT_TRUE(why.isEmpty()) << why.toStdString();
        if (why.isEmpty()) EXPECT_EQ(at, selected);
      }
    }
  }

  // The view turned 180 degrees by six of View > Rotate Left (30 degrees each): a
  // rectangle dragged there from one corner to the other and copied merged is exactly
  // the rectangle dragged, as upright.
  for (int i = 0; i < 6; ++i) walk::Choose(walk::kViewMenu, walk::Downs(6), QStringLiteral("clip_turn_%1").arg(i));
  QPoint turned;
  ASSERT_TRUE(WaitFor([&] {
    turned = FindMark(Screen(), kCanvasArea);
    return turned.x() >= 0;
  })) << "the turned page did not show";
  const QImage half = SettledPage();
  Shot(half, QStringLiteral("clip_turned_180.png"));
  // Turned, the mark at the foot of the page shows first, its last pixel at the top
  // left; page (x, y) lies at turned + (kW - 3 - x, kH - 3 - y). The mark of the page's
  // top left then shows where that puts it.
  const auto onScreen = [&](QPoint p) { return turned + QPoint(kW - 3 - p.x(), kH - 3 - p.y()); };
  const QPoint top = onScreen(kMarkA + QPoint(kMark - 1, kMark - 1));
  ASSERT_EQ((half.pixel(top.x(), top.y()) & 0xFFFFFF), 0x0000FFu) << "the page is not shown turned by half";
  // Deselected first: a press inside the selection would drag the selection itself.
  why = Choose(QStringLiteral("Select > Deselect"), TBarMenu::kSelect, {{kSelectRows, 2}});
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  const QRect dragged(QPoint(50, 40), QSize(130, 90));
  Drag(onScreen(dragged.topLeft()), onScreen(dragged.topLeft() + QPoint(dragged.width(), dragged.height())), 8, 300);
  Shot(SettledPage(), QStringLiteral("clip_turned_selected.png"));
  ClipboardToXclip();
  why = Choose(QStringLiteral("Edit > Copy Merged, turned"), TBarMenu::kEdit, {{kEditRows, 5}});
  ASSERT_TRUE(why.isEmpty()) << why.toStdString();
  ASSERT_TRUE(WaitFor([] { return Targets().contains(QStringLiteral("image/png")); }));
  {
    QString file;
    ASSERT_TRUE(Take(home, QStringLiteral("image/png"), QStringLiteral("turned.png"), &file));
    TPicture pic;
    ASSERT_TRUE(readers.Read(QStringLiteral("pil"), file, &pic, &why)) << why.toStdString();
    EXPECT_EQ(QSize(pic.w, pic.h), dragged.size());
  }
  // View > Reset Rotation/Flip, offered while the view is turned, sets it upright.
  walk::Choose(walk::kViewMenu, walk::Downs(7), QStringLiteral("clip_reset_rotation"));

  EXPECT_TRUE(NothingUp()) << Describe(StrayWindows()).toStdString();
  EXPECT_TRUE(QuitWithoutSaving(program));
}

}  // namespace
}  // namespace sarn::e2e
