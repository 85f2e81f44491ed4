// A PSD that other programs compose into the page, end to end on a real X display
// (run under xvfb-run) with real X input from xdotool. The page, made here with the
// engine: a panel with a multiply shade clipped to it, a mask that cuts a box and a
// soft ramp out of the panel (the shade with it), a folder holding a layer at 40%
// and a multiply layer, an invert layer and a multiply layer on top, on white paper.
// The program opens it; File > Save As writes it as a layered PSD through the PSD
// option dialog (the merge switch turned off) and as a PNG (the layers merged).
// psd-tools composes the PSD's layers (its merged image ignored) and GIMP's batch
// mode opens and flattens it: both must equal the PNG, each channel of every pixel
// within 3 of 255 (the blends' rounding differs between programs).
// The screenshots and both compositions are written to TAVRIK_SHOT_DIR.

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "e2e_driver.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"

namespace sarn::e2e {
namespace {

constexpr int kW = 600;
constexpr int kH = 400;
constexpr int kTolerance = 3;

void Box(CMangaLayer* l, int x0, int y0, int x1, int y1, TBpp32 c) {
  for (int y = y0; y < y1; ++y)
    for (int x = x0; x < x1; ++x) l->img32.PixelSet(x, y, c);
}

CMangaLayer* Add(CMangaEngine& doc, TLayerType type, const std::u16string& name) {
  int index = 0;
  CMangaLayer* l = type == kLayer8bpp     ? doc.AddLayer8(&index, false)
                   : type == kLayerFolder ? doc.AddLayerFolder(&index, false)
                                          : doc.AddLayer32(&index, false, false);
  if (l) l->name = name;
  return l;
}

bool MakePage(const QString& path) {
  CMangaSystem system;
  CMangaAlign align;
  CMangaEngine doc(&align, &system);
  if (!doc.Initialize(kW, kH)) return false;
  doc.checkerBG = false;
  doc.bgColor = TBpp32(0xFFFFFFFFu);
  CMangaLayer* panel = Add(doc, kLayer32bpp, u"panel");
  CMangaLayer* shade = Add(doc, kLayer32bpp, u"shade");
  CMangaLayer* mask = Add(doc, kLayer8bpp, u"mask");
  CMangaLayer* soft = Add(doc, kLayer32bpp, u"soft");
  CMangaLayer* ink = Add(doc, kLayer8bpp, u"ink");
  CMangaLayer* folder = Add(doc, kLayerFolder, u"folder");
  CMangaLayer* invert = Add(doc, kLayer32bpp, u"invert");
  CMangaLayer* multiply = Add(doc, kLayer32bpp, u"multiply");
  if (!panel || !shade || !mask || !soft || !ink || !folder || !invert || !multiply) return false;
  // A panel whose colour runs across it.
  for (int y = 30; y < 370; ++y)
    for (int x = 30; x < 570; ++x)
      panel->img32.PixelSet(x, y, TBpp32(uint8_t(240 - y / 4), uint8_t(120 + x / 6), uint8_t(40 + x / 5), 255));
  Box(shade, 0, 150, kW, 230, TBpp32(40, 140, 250, 255));
  shade->mode = kModeMultiply;
  shade->clipping = true;
  // The mask: a full box (the black box other programs showed) and a ramp.
  for (int y = 60; y < 320; ++y) {
    for (int x = 80; x < 260; ++x) mask->img8.PixelSet(x, y, TBpp8(255));
    for (int x = 300; x < 555; ++x) mask->img8.PixelSet(x, y, TBpp8(uint8_t(x - 300)));
  }
  mask->masking = true;
  Box(soft, 200, 100, 420, 300, TBpp32(60, 200, 30, 255));
  soft->alpha = 102;
  for (int y = 250; y < 380; y += 10)
    for (int x = 20; x < 580; ++x) ink->img8.PixelSet(x, y, TBpp8(230));
  ink->color = TBpp32(0xFFC02020u);
  ink->mode = kModeMultiply;
  const auto indexOf = [&doc](const CMangaLayer* l) {
    for (int i = 0; i < doc.layers.Count(); ++i)
      if (doc.LayerAt(i) == l) return i;
    return -1;
  };
  if (!doc.SetLayerParent(indexOf(ink), folder->id) || !doc.SetLayerParent(indexOf(soft), folder->id)) return false;
  Box(invert, 450, 20, 520, 390, TBpp32(0, 0, 0, 255));
  invert->mode = kModeInverse;
  Box(multiply, 60, 330, 540, 390, TBpp32(200, 60, 220, 255));
  multiply->mode = kModeMultiply;
  const std::u16string p(reinterpret_cast<const char16_t*>(path.utf16()), path.size());
  return SaveVYPProject(&doc, p, true, nullptr);
}

// Composes a PSD's layers with psd-tools, or flattens it with GIMP, into a PNG.
constexpr const char* kPsdTools =
    "import sys\n"
    "from psd_tools import PSDImage\n"
    "psd = PSDImage.open(sys.argv[1])\n"
    "for l in psd.descendants():\n"
    "    print(l.name, int(l.visible), int(l.clipping_layer), int(l.has_mask()), str(l.blend_mode).split('.')[-1])\n"
    "psd.composite(ignore_preview=True, force=True).convert('RGB').save(sys.argv[2])\n";

QString GimpFlatten(const QString& psd, const QString& png) {
  return QStringLiteral(
             "(let* ((img (car (gimp-file-load RUN-NONINTERACTIVE \"%1\" \"%1\")))"
             "       (flat (car (gimp-image-flatten img))))"
             "  (file-png-save2 RUN-NONINTERACTIVE img flat \"%2\" \"%2\" 0 9 0 0 0 0 0 0 0)"
             "  (gimp-quit 0))")
      .arg(psd, png);
}

// Pixels of two pictures whose channels differ by more than the tolerance, with the
// largest difference; -1 when the sizes differ or one does not load.
int Differing(const QString& a, const QString& b, int* worst) {
  const QImage x = QImage(a).convertToFormat(QImage::Format_RGB32);
  const QImage y = QImage(b).convertToFormat(QImage::Format_RGB32);
  *worst = 0;
  if (x.isNull() || x.size() != y.size()) return -1;
  int n = 0;
  for (int r = 0; r < x.height(); ++r) {
    const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(r));
    const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(r));
    for (int c = 0; c < x.width(); ++c) {
      const int d = std::max({std::abs(qRed(p[c]) - qRed(q[c])), std::abs(qGreen(p[c]) - qGreen(q[c])),
                              std::abs(qBlue(p[c]) - qBlue(q[c]))});
      *worst = std::max(*worst, d);
      if (d > kTolerance) ++n;
    }
  }
  return n;
}

TEST(PsdComposedEndToEnd, OtherProgramsComposeTheLayeredPsdIntoThePage) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  int rc = -1;
  ToolOutput(QStringLiteral("/usr/bin/python3"), {QStringLiteral("-c"), QStringLiteral("import psd_tools")}, &rc);
  if (rc != 0) GTEST_SKIP() << "python3-psd-tools missing";
  ToolOutput(QStringLiteral("gimp-console-2.10"), {QStringLiteral("--version")}, &rc);
  if (rc != 0) GTEST_SKIP() << "gimp missing";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString page = home.FilePath(QStringLiteral("page.vyp"));
  ASSERT_TRUE(MakePage(page));
  const QString psd = home.FilePath(QStringLiteral("page.psd"));
  const QString png = home.FilePath(QStringLiteral("page.png"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({page}));
  Settle(1500);
  Click(1000, 800);
  const QImage opened = Settled(kCanvasArea);
  Shot(opened, QStringLiteral("e2e_psd_page_1_opened.png"));

  ASSERT_TRUE(SaveAsTyped(psd));
  ASSERT_TRUE(UpNamed(QStringLiteral("PSD Option"))) << "no PSD option dialog";
  Settle(800);
  // The focus starts on OK; past Cancel and the compression box lies the merge box.
  Keys(QStringLiteral("Tab Tab Tab space"));
  Settle(500);
  Shot(Screen(), QStringLiteral("e2e_psd_page_2_layers_kept.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(psd).size() > 0 && StrayWindows().isEmpty(); })) << "no PSD written";

  // The PNG: the program asks whether to merge the layers; OK.
  ASSERT_TRUE(SaveAsTyped(png));
  ASSERT_TRUE(WaitFor([] {
    for (const TTopWindow& w : StrayWindows())
      if (w.type == QStringLiteral("DIALOG")) return true;
    return false;
  })) << "no merge question";
  Settle(500);
  Shot(Screen(), QStringLiteral("e2e_psd_page_3_merge_question.png"));
  Keys(QStringLiteral("Return"));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(png).size() > 0 && StrayWindows().isEmpty(); })) << "no PNG written";
  Settle(500);
  Shot(Screen(), QStringLiteral("e2e_psd_page_4_saved.png"));
  EXPECT_TRUE(QuitUnsaved(program));

  // psd-tools composes the layers.
  const QString script = home.FilePath(QStringLiteral("compose.py"));
  {
    QFile f(script);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(kPsdTools);
  }
  const QString composed = QDir(ShotDir()).filePath(QStringLiteral("e2e_psd_page_5_psd_tools.png"));
  const QString said = ToolOutput(QStringLiteral("/usr/bin/python3"), {script, psd, composed}, &rc);
  ASSERT_EQ(rc, 0) << said.toStdString();
  // The paper and the eight layers (psd-tools lists clipped layers again after their
  // base): the mask is the panel's layer mask, its layer hidden and clipped.
  EXPECT_EQ(said, QStringLiteral("BG 1 0 0 NORMAL\n"
                                 "panel 1 0 1 NORMAL\n"
                                 "shade 1 1 0 MULTIPLY\n"
                                 "mask 0 1 0 NORMAL\n"
                                 "shade 1 1 0 MULTIPLY\n"
                                 "mask 0 1 0 NORMAL\n"
                                 "folder 1 0 0 PASS_THROUGH\n"
                                 "soft 1 0 0 NORMAL\n"
                                 "ink 1 0 0 MULTIPLY\n"
                                 "invert 1 0 0 EXCLUSION\n"
                                 "multiply 1 0 0 MULTIPLY"))
      << said.toStdString();
  int worst = 0;
  int differ = Differing(composed, png, &worst);
  std::printf("psd-tools: %d pixels differ by more than %d, the largest difference %d\n", differ, kTolerance, worst);
  EXPECT_EQ(differ, 0) << "psd-tools: " << differ << " pixels differ from the page, by up to " << worst;

  // GIMP opens the layers and flattens them; its settings stay in the test's home.
  const QString flattened = QDir(ShotDir()).filePath(QStringLiteral("e2e_psd_page_6_gimp.png"));
  QFile::remove(flattened);
  const QString gimp = ToolOutput(QStringLiteral("env"),
                                  {QStringLiteral("HOME=") + home.Path(), QStringLiteral("gimp-console-2.10"),
                                   QStringLiteral("-i"), QStringLiteral("-d"), QStringLiteral("-f"),
                                   QStringLiteral("-b"), GimpFlatten(psd, flattened)},
                                  &rc, 180000);
  ASSERT_TRUE(QFileInfo(flattened).size() > 0) << gimp.toStdString();
  differ = Differing(flattened, png, &worst);
  std::printf("GIMP: %d pixels differ by more than %d, the largest difference %d\n", differ, kTolerance, worst);
  EXPECT_EQ(differ, 0) << "GIMP: " << differ << " pixels differ from the page, by up to " << worst;
}

}  // namespace
}  // namespace sarn::e2e
