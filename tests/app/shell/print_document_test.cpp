#include "app/shell/print_document.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QMdiArea>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "app/canvas/mdi_child.h"
#include "app/shell/main_form.h"
#include "app/shell/shell_dialogs.h"
#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/image32.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

// Keeps where each band went and a copy of its pixels.
class CountingTarget : public IPrintTarget {
 public:
  bool BeginDoc() override {
    ++begun;
    return true;
  }
  void Band(const CImage32& band, int x, int y) override {
    bands.push_back({x, y, band.width, band.height});
    images.emplace_back(band);
  }
  void EndDoc() override { ++ended; }
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> bands;
  std::vector<CImage32> images;
  int begun = 0;
  int ended = 0;
};

void Paint(CMangaEngine& doc, int x, int y, TBpp32 colour) {
  CImage32* tile = doc.LayerAt(0)->img32.TileAlloc(x / 128, y / 128);
  ASSERT_NE(tile, nullptr);
  *tile->PixelAddress(x % 128, y % 128) = colour;
}

class PrintTest : public ::testing::Test {
 protected:
  std::unique_ptr<CMangaEngine> Doc(int w, int h, int dpi) {
    auto doc = std::make_unique<CMangaEngine>(&align_, &system_);
    EXPECT_TRUE(doc->Initialize(w, h, kLayer32bpp));
    doc->dpi = dpi;
    return doc;
  }
  static CPrintOutInfo Page(int w, int h, int offX, int offY) {
    CPrintOutInfo info;
    info.dpiX = info.dpiY = 600;
    info.width = w;
    info.height = h;
    info.offsetX = offX;
    info.offsetY = offY;
    return info;
  }
  CMangaAlign align_;
  CMangaSystem system_;
};

constexpr TBpp32 kRed{0, 0, 255, 255};

TEST_F(PrintTest, OneToOneSendsOnlyTheDocumentBandsWithInk) {
  auto doc = Doc(300, 700, 600);
  Paint(*doc, 10, 3, kRed);    // band 0
  Paint(*doc, 20, 600, kRed);  // band 2; band 1 stays white
  CountingTarget target;
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(4000, 6000, 50, 70), 0), 2);
  ASSERT_EQ(target.bands.size(), 2u);
  EXPECT_EQ(target.begun, 1);
  EXPECT_EQ(target.ended, 1);
  // Upper-left placement: at the offsets, in document bands of 256 rows.
  EXPECT_EQ(target.bands[0].x, 50);
  EXPECT_EQ(target.bands[0].y, 70);
  EXPECT_EQ(target.bands[0].w, 300);
  EXPECT_EQ(target.bands[0].h, 256);
  EXPECT_EQ(target.bands[1].y, 70 + 512);
  EXPECT_EQ(target.images[0].PixelAddress(10, 3)->r, 255);
  EXPECT_EQ(target.images[0].PixelAddress(10, 3)->g, 0);
  EXPECT_EQ(target.images[1].PixelAddress(20, 600 - 512)->g, 0);
  EXPECT_EQ(target.images[1].PixelAddress(21, 600 - 512)->g, 255);  // white paper
}

TEST_F(PrintTest, AnEmptyDocumentSendsNoBandButStillMakesTheJob) {
  auto doc = Doc(300, 300, 600);
  CountingTarget target;
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 1000, 0, 0), 1), 0);
  EXPECT_EQ(target.begun, 1);
  EXPECT_EQ(target.ended, 1);
}

TEST_F(PrintTest, ScaledPrintingCentresAndSkipsWhiteBands) {
  auto doc = Doc(100, 100, 300);  // printed 200 x 200 on a 600 dpi printer
  Paint(*doc, 0, 0, kRed);
  Paint(*doc, 99, 99, kRed);
  CountingTarget target;
  // Printable 1000 x 1000: bands 0 .. 3; the picture spans rows 400 .. 599.
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 1000, 30, 30), 1), 2);
  ASSERT_EQ(target.bands.size(), 2u);
  EXPECT_EQ(target.bands[0].y, 256);
  EXPECT_EQ(target.bands[1].y, 512);
  EXPECT_EQ(target.bands[0].x, 0);
  EXPECT_EQ(target.bands[0].w, 1000);
  const CImage32& top = target.images[0];
  // Document pixel (0, 0) covers printer pixels 400..401 x 400..401.
  EXPECT_EQ(top.PixelAddress(400, 400 - 256)->g, 0);
  EXPECT_EQ(top.PixelAddress(401, 401 - 256)->g, 0);
  EXPECT_EQ(top.PixelAddress(402, 400 - 256)->g, 255);
  EXPECT_EQ(top.PixelAddress(399, 400 - 256)->g, 255);
  const CImage32& bottom = target.images[1];
  EXPECT_EQ(bottom.PixelAddress(599, 599 - 512)->g, 0);
  EXPECT_EQ(bottom.PixelAddress(600, 599 - 512)->g, 255);
}

TEST_F(PrintTest, ScaledBandsCoverThePrintableHeightPlusOne) {
  auto doc = Doc(350, 350, 350);  // one inch: 600 printer pixels
  for (int y = 0; y < 350; ++y) Paint(*doc, 175, y, kRed);  // a line top to bottom
  CountingTarget target;
  // Upper left at (0, 0): rows 0 .. 599 give bands 0, 1 and 2 of the 1100-row page's
  // five (1100 / 256 + 1); the two below are white.
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(800, 1100, 0, 0), 0), 3);
  ASSERT_EQ(target.bands.size(), 3u);
  EXPECT_EQ(target.bands[2].y, 512);
}

TEST_F(PrintTest, CentringABiggerPictureCutsItsEdges) {
  auto doc = Doc(1200, 100, 600);
  Paint(*doc, 600, 50, kRed);  // the middle
  CountingTarget target;
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 300, 0, 0), 1), 1);
  ASSERT_EQ(target.bands.size(), 1u);
  EXPECT_EQ(target.bands[0].x, 500 - 600);  // negative: the left edge is cut
  EXPECT_EQ(target.bands[0].y, 150 - 50);
}

// The real printer road: a 600 dpi PDF, rendered back with pdftoppm.
TEST_F(PrintTest, PdfPrinterPlacesThePageAsTheGeometrySays) {
  test::App();
  const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
  if (pdftoppm.isEmpty()) GTEST_SKIP() << "pdftoppm is not installed";
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("page.pdf"));
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::A5));
  printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
  printer.setOutputFileName(pdf);
  const CPrintOutInfo info = PrintOutInfoOf(printer);
  EXPECT_EQ(info.dpiX, 600);
  EXPECT_NEAR(info.offsetX, 236, 4);  // 10 mm at 600 dpi (Qt keeps margins in whole points)

  // A 600 dpi document of 1200 x 600 pixels (2 x 1 inch): a black frame and a
  // filled red square in its top-left quarter.
  auto doc = Doc(1200, 600, 600);
  for (int x = 0; x < 1200; ++x)
    for (int t = 0; t < 20; ++t) {
      Paint(*doc, x, t, TBpp32(0, 0, 0, 255));
      Paint(*doc, x, 599 - t, TBpp32(0, 0, 0, 255));
    }
  for (int y = 0; y < 600; ++y)
    for (int t = 0; t < 20; ++t) {
      Paint(*doc, t, y, TBpp32(0, 0, 0, 255));
      Paint(*doc, 1199 - t, y, TBpp32(0, 0, 0, 255));
    }
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 300; ++x) Paint(*doc, x, y, kRed);
  CQPrinterTarget target(&printer);
  EXPECT_EQ(PrintDocument_Print(target, *doc, info, 1), 3);  // bands 0, 1, 2

  QProcess render;
  render.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("60"), QStringLiteral("-png"),
                          QStringLiteral("-singlefile"), pdf, dir.filePath(QStringLiteral("page"))});
  ASSERT_TRUE(render.waitForFinished(60000));
  QImage png(dir.filePath(QStringLiteral("page.png")));
  ASSERT_FALSE(png.isNull());
  // At 60 dpi the page is a tenth of the printer pixels; the document (120 x 60)
  // is centred on the printable area, which is centred on the page.
  const int cx = png.width() / 2;
  const int cy = png.height() / 2;
  // The PDF may store the bands compressed with a small loss: near white counts.
  EXPECT_GT(png.pixelColor(cx, cy).value(), 245);
  // The frame's left and right edges on the middle row and its top and bottom on
  // the middle column, within a pixel of rounding.
  int left = -1, right = -1, top = -1, bottom = -1;
  for (int x = 0; x < png.width(); ++x) {
    if (png.pixelColor(x, cy).value() < 128) {
      if (left < 0) left = x;
      right = x;
    }
  }
  for (int y = 0; y < png.height(); ++y) {
    if (png.pixelColor(cx, y).value() < 128) {
      if (top < 0) top = y;
      bottom = y;
    }
  }
  EXPECT_NEAR(left, cx - 60, 2);
  EXPECT_NEAR(right, cx + 59, 2);
  EXPECT_NEAR(top, cy - 30, 2);
  EXPECT_NEAR(bottom, cy + 29, 2);
  const QColor red = png.pixelColor(cx - 40, cy - 10);
  EXPECT_GT(red.red(), 200);
  EXPECT_LT(red.green(), 60);
}

// The File menu's Print: the print dialog (answered here), then the page on the
// shared printer; Cancel prints nothing.
TEST(PrintCommand, PrintsTheActiveDocumentToTheChosenPrinter) {
  test::App();
  QTemporaryDir dir;
  const QString pdf = dir.filePath(QStringLiteral("cmd.pdf"));
  QPrinter& printer = SharedPrinter();
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setOutputFileName(pdf);
  bool accept = false;
  int shown = 0;
  ShellDialogs().run = [&](QDialog&) {
    ++shown;
    return accept;
  };
  {
    TMainForm form;
    TMDIChild* child = form.CreateDocument(100, 100, 600, kLayer32bpp, false, TBpp32(0xFFFFFFFFu), -1);
    ASSERT_NE(child, nullptr);
    form.MDIArea()->setActiveSubWindow(child);
    CImage32* tile = child->core->LayerAt(0)->img32.TileAlloc(0, 0);
    ASSERT_NE(tile, nullptr);
    *tile->PixelAddress(1, 1) = TBpp32(0, 0, 0, 255);
    PrintDocument(form);
    EXPECT_EQ(shown, 1);
    EXPECT_FALSE(QFile::exists(pdf));
    accept = true;
    PrintDocument(form);
    EXPECT_EQ(shown, 2);
    EXPECT_TRUE(QFile::exists(pdf));
    EXPECT_GT(QFileInfo(pdf).size(), 200);
  }
  ShellDialogs().run = nullptr;
  printer.setOutputFileName(QString());
}

}  // namespace
}  // namespace sarn
