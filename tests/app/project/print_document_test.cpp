// Printing a document in bands at its physical size: the bands' places for both
// positions, and the real printer road into a PDF file read back with poppler.
#include "app/project/print_document.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPrinter>
#include <QTemporaryDir>

#include <memory>
#include <vector>

#include "engine/document/manga_align.h"
#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/raster/image32.h"
#include "tests/app/palettes/palette_env.h"
#include "tests/engine/run_tool.h"

namespace sarn {
namespace {

// Keeps where each band went and a copy of its pixels.
class CBandTarget : public IPrintTarget {
 public:
  bool BeginDoc() override {
    ++begun;
    return true;
  }
  void Band(const CImage32& band, int x, int y) override {
    bands.push_back({x, y, band.width, band.height});
    images.emplace_back(band);
  }
  bool EndDoc() override {
    ++ended;
    return true;
  }
  struct Placed {
    int x, y, w, h;
  };
  std::vector<Placed> bands;
  std::vector<CImage32> images;
  int begun = 0;
  int ended = 0;
};

void PaintPrintDot(CMangaEngine& doc, int x, int y, TBpp32 colour) {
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
  // A printable area of w x h with equal margins on both sides.
  static CPrintOutInfo Page(int w, int h, int offX, int offY) {
    CPrintOutInfo info;
    TPrinterCaps caps;
    caps.dpiX = caps.dpiY = 600;
    caps.paperWidth = w + 2 * offX;
    caps.paperHeight = h + 2 * offY;
    caps.offsetX = offX;
    caps.offsetY = offY;
    EXPECT_TRUE(info.GetInfo(caps));
    return info;
  }
  CMangaAlign align_;
  CMangaSystem system_;
};

constexpr TBpp32 kPrintRed{0, 0, 255, 255};

TEST_F(PrintTest, OneToOneSendsOnlyTheDocumentBandsWithInk) {
  auto doc = Doc(300, 700, 600);
  PaintPrintDot(*doc, 10, 3, kPrintRed);    // band 0
  PaintPrintDot(*doc, 20, 600, kPrintRed);  // band 2; band 1 stays white
  CBandTarget target;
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
  CBandTarget target;
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 1000, 0, 0), 1), 0);
  EXPECT_EQ(target.begun, 1);
  EXPECT_EQ(target.ended, 1);
}

TEST_F(PrintTest, ScaledPrintingCentresAndSkipsWhiteBands) {
  auto doc = Doc(100, 100, 300);  // printed 200 x 200 on a 600 dpi printer
  PaintPrintDot(*doc, 0, 0, kPrintRed);
  PaintPrintDot(*doc, 99, 99, kPrintRed);
  CBandTarget target;
  // Paper 1060 x 1060, printable 1000 x 1000 from (30, 30): bands 0 .. 3 of the
  // printable area; the picture is centred on the paper at rows 430 .. 629, which are
  // rows 400 .. 599 of the printable area.
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 1000, 30, 30), 1), 2);
  ASSERT_EQ(target.bands.size(), 2u);
  EXPECT_EQ(target.bands[0].y, 30 + 256);
  EXPECT_EQ(target.bands[1].y, 30 + 512);
  EXPECT_EQ(target.bands[0].x, 30);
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
  for (int y = 0; y < 350; ++y) PaintPrintDot(*doc, 175, y, kPrintRed);  // a line top to bottom
  CBandTarget target;
  // Upper left at (0, 0): rows 0 .. 599 give bands 0, 1 and 2 of the 1100-row page's
  // five (1100 / 256 + 1); the two below are white.
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(800, 1100, 0, 0), 0), 3);
  ASSERT_EQ(target.bands.size(), 3u);
  EXPECT_EQ(target.bands[2].y, 512);
}

TEST_F(PrintTest, CentringABiggerPictureCutsItsEdges) {
  auto doc = Doc(1200, 100, 600);
  PaintPrintDot(*doc, 600, 50, kPrintRed);  // the middle
  CBandTarget target;
  EXPECT_EQ(PrintDocument_Print(target, *doc, Page(1000, 300, 0, 0), 1), 1);
  ASSERT_EQ(target.bands.size(), 1u);
  EXPECT_EQ(target.bands[0].x, 500 - 600);  // negative: the left edge is cut
  EXPECT_EQ(target.bands[0].y, 150 - 50);
}

// The printer's geometry as the print record reads it: A4 at 600 dpi is 4960 x 7015
// printer pixels (whole dots, truncated), the margins in whole dots too.
TEST(PrinterGeometry, A4AtSixHundredDpi) {
  test::PaletteApp();
  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setResolution(600);
  printer.setPageSize(QPageSize(QPageSize::A4));
  printer.setPageMargins(QMarginsF(10, 5, 10, 5), QPageLayout::Millimeter);
  const TPrinterCaps caps = PrinterCapsOf(printer);
  EXPECT_EQ(caps.dpiX, 600);
  EXPECT_EQ(caps.paperWidth, 4960);
  EXPECT_EQ(caps.paperHeight, 7015);
  EXPECT_NEAR(caps.offsetX, 236, 2);  // Qt keeps margins in whole points
  EXPECT_NEAR(caps.offsetY, 118, 2);
  // A file printer without a file cannot take a job.
  EXPECT_FALSE(PrinterAvailable(printer));
  printer.setOutputFileName(QStringLiteral("/tmp/x.pdf"));
  EXPECT_TRUE(PrinterAvailable(printer));
  EXPECT_EQ(PrinterNameOf(printer), QStringLiteral("x.pdf"));
}

// A 600 dpi document of 1200 x 600 pixels (2 x 1 inch): a black frame 20 pixels
// wide and a filled red square in its top-left quarter.
void PaintFramedPicture(CMangaEngine& doc) {
  for (int x = 0; x < 1200; ++x)
    for (int t = 0; t < 20; ++t) {
      PaintPrintDot(doc, x, t, TBpp32(0, 0, 0, 255));
      PaintPrintDot(doc, x, 599 - t, TBpp32(0, 0, 0, 255));
    }
  for (int y = 0; y < 600; ++y)
    for (int t = 0; t < 20; ++t) {
      PaintPrintDot(doc, t, y, TBpp32(0, 0, 0, 255));
      PaintPrintDot(doc, 1199 - t, y, TBpp32(0, 0, 0, 255));
    }
  for (int y = 100; y < 300; ++y)
    for (int x = 100; x < 300; ++x) PaintPrintDot(doc, x, y, kPrintRed);
}

// The dark frame's extent on the middle row and column of the picture, which lies
// around (cx, cy) of the rendered page.
struct TFrameSeen {
  int left = -1, right = -1, top = -1, bottom = -1;
};
TFrameSeen FindPrintedFrame(const QImage& png, int row, int column) {
  TFrameSeen f;
  for (int x = 0; x < png.width(); ++x)
    if (png.pixelColor(x, row).value() < 128) {
      if (f.left < 0) f.left = x;
      f.right = x;
    }
  for (int y = 0; y < png.height(); ++y)
    if (png.pixelColor(column, y).value() < 128) {
      if (f.top < 0) f.top = y;
      f.bottom = y;
    }
  return f;
}

// The real printer road: a 600 dpi A5 PDF with 10 mm margins; pdfinfo reads the
// paper size, pdftoppm renders it at 60 dpi (a tenth of the printer pixels), and the
// picture stands centred on the paper, or with its corner at the margins.
TEST_F(PrintTest, PdfPrinterPlacesThePageAsTheGeometrySays) {
  test::PaletteApp();
  if (!test::HaveTool("pdftoppm") || !test::HaveTool("pdfinfo")) GTEST_SKIP() << "poppler-utils are not installed";
  QTemporaryDir dir;
  auto doc = Doc(1200, 600, 600);
  PaintFramedPicture(*doc);
  const struct {
    int position;
    const char* name;
  } cases[] = {{1, "centre"}, {0, "upper-left"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const QString pdf = dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setResolution(600);
    printer.setPageSize(QPageSize(QPageSize::A5));
    printer.setPageMargins(QMarginsF(10, 10, 10, 10), QPageLayout::Millimeter);
    printer.setOutputFileName(pdf);
    CPrintOutInfo info;
    ASSERT_TRUE(info.GetInfo(PrinterCapsOf(printer)));
    CQPrinterTarget target(&printer);
    EXPECT_EQ(PrintDocument_Print(target, *doc, info, c.position), 3);  // bands 0, 1, 2
    EXPECT_FALSE(printer.fullPage()) << "the printer's own setting is put back";

    const test::RunResult pages = test::RunTool("pdfinfo '" + pdf.toStdString() + "'");
    ASSERT_TRUE(pages.ok) << pages.out;
    EXPECT_NE(pages.out.find("Pages:           1"), std::string::npos) << pages.out;
    EXPECT_NE(pages.out.find("420 x 595 pts (A5)"), std::string::npos) << pages.out;

    const std::string png = dir.filePath(QString::fromLatin1(c.name)).toStdString();
    ASSERT_TRUE(test::RunTool("pdftoppm -r 60 -png -singlefile '" + pdf.toStdString() + "' '" + png + "'").ok);
    const QImage page(QString::fromStdString(png + ".png"));
    ASSERT_FALSE(page.isNull());
    EXPECT_NEAR(page.width(), 350, 1);  // 148 mm
    // Where the picture's corner should be, in 60 dpi pixels.
    const int x0 = c.position == 1 ? page.width() / 2 - 60 : info.offsetX / 10;
    const int y0 = c.position == 1 ? page.height() / 2 - 30 : info.offsetY / 10;
    const TFrameSeen f = FindPrintedFrame(page, y0 + 30, x0 + 60);
    EXPECT_NEAR(f.left, x0, 2);
    EXPECT_NEAR(f.right, x0 + 119, 2);
    EXPECT_NEAR(f.top, y0, 2);
    EXPECT_NEAR(f.bottom, y0 + 59, 2);
    // The middle of the picture is white paper (the PDF may store the bands with a
    // small loss: near white counts), and the red square is red.
    EXPECT_GT(page.pixelColor(x0 + 60, y0 + 30).value(), 245);
    const QColor red = page.pixelColor(x0 + 20, y0 + 20);
    EXPECT_GT(red.red(), 200);
    EXPECT_LT(red.green(), 60);
  }
}

}  // namespace
}  // namespace sarn
