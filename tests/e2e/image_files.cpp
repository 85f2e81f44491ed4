// Photos in and pages out, end to end on a real X display (run under xvfb-run)
// with real X input from xdotool: the program starts with a JPEG, which opens as a
// document; File > Save As writes it as PNG (opaque: no dialog) and as JPEG
// (through the export settings dialog). pngcheck and ImageMagick then confirm the
// files' size, depth, resolution and pixels. A 24-bit TIFF opens the same way and
// is saved as BMP and as TIFF (no dialog: neither has alpha); tiffinfo and
// ImageMagick confirm what was written. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cmath>
#include <cstdlib>
#include <initializer_list>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {


// A tool's output (standard output and error), trimmed; empty when it cannot run.
QString Tool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("<did not finish>");
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAll()).trimmed();
}

bool HasTools(std::initializer_list<const char*> tools = {"pngcheck", "identify", "compare"}) {
  for (const char* tool : tools) {
    int rc = -1;
    Tool(QStringLiteral("sh"), {QStringLiteral("-c"), QStringLiteral("command -v ") + QLatin1String(tool)}, &rc);
    if (rc != 0) return false;
  }
  return true;
}

// Whether some pixel inside the area is close to the colour.
bool Shows(const QImage& shot, const QRect& area, QColor colour) {
  const QRect r = area & shot.rect();
  for (int y = r.top(); y <= r.bottom(); y += 2) {
    for (int x = r.left(); x <= r.right(); x += 2) {
      const QColor c = shot.pixelColor(x, y);
      if (std::abs(c.red() - colour.red()) + std::abs(c.green() - colour.green()) +
              std::abs(c.blue() - colour.blue()) < 30)
        return true;
    }
  }
  return false;
}

// A photo-like picture: four coloured bands and a dark diagonal.
QImage Photo() {
  QImage image(400, 300, QImage::Format_RGB32);
  QPainter p(&image);
  const QColor bands[] = {QColor(220, 40, 30), QColor(30, 160, 60), QColor(40, 70, 210), QColor(240, 220, 60)};
  for (int i = 0; i < 4; ++i) p.fillRect(i * 100, 0, 100, 300, bands[i]);
  p.setPen(QPen(QColor(20, 20, 20), 9));
  p.drawLine(0, 0, 399, 299);
  return image;
}

TEST(ImageFilesEndToEnd, OpenAJpegAndSaveItAsPngAndJpeg) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  if (!HasTools()) GTEST_SKIP() << "pngcheck or ImageMagick missing";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  const QString photo = home.FilePath(QStringLiteral("photo.jpg"));
  ASSERT_TRUE(Photo().save(photo, "JPEG", 92));
  const QString png = home.FilePath(QStringLiteral("page.png"));
  const QString jpeg = home.FilePath(QStringLiteral("page.jpg"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({photo}));
  Settle(1500);
  Activate();
  // The photo's bands show on the canvas.
  ASSERT_TRUE(WaitFor([] {
    const QImage shot = Screen();
    return Shows(shot, kCanvasArea, QColor(30, 160, 60)) && Shows(shot, kCanvasArea, QColor(40, 70, 210));
  }, 30000)) << "the JPEG did not open";
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_image_1_jpeg_opened.png"));

  // An opaque picture on one layer: PNG is written at once, as RGB.
  ASSERT_TRUE(SaveAsTyped(png));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(png).size() > 0; })) << "no PNG written";
  Settle(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Export Settings")));
  Shot(Screen(), QStringLiteral("e2e_image_2_png_saved.png"));

  // JPEG asks for the quality first.
  ASSERT_TRUE(SaveAsTyped(jpeg));
  ASSERT_TRUE(UpNamed(QStringLiteral("Export Settings"))) << "no export dialog";
  Settle(800);
  Shot(Screen(), QStringLiteral("e2e_image_3_jpeg_export_dialog.png"));
  EXPECT_FALSE(QFile::exists(jpeg));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(jpeg).size() > 0; })) << "no JPEG written";
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_image_4_jpeg_saved.png"));
  EXPECT_TRUE(program.Quit());

  int rc = -1;
  const QString check = Tool(QStringLiteral("pngcheck"), {QStringLiteral("-v"), png}, &rc);
  EXPECT_EQ(rc, 0) << check.toStdString();
  EXPECT_TRUE(check.contains(QStringLiteral("400 x 300 image, 24-bit RGB"))) << check.toStdString();
  EXPECT_TRUE(check.contains(QStringLiteral("(600 dpi)"))) << check.toStdString();
  const QStringList format = {QStringLiteral("-units"), QStringLiteral("PixelsPerInch"), QStringLiteral("-format"),
                              QStringLiteral("%w %h %z %[colorspace] %x")};
  EXPECT_EQ(Tool(QStringLiteral("identify"), format + QStringList{png}), QStringLiteral("400 300 8 sRGB 600"));
  EXPECT_EQ(Tool(QStringLiteral("identify"), format + QStringList{jpeg}), QStringLiteral("400 300 8 sRGB 600"));
  EXPECT_EQ(Tool(QStringLiteral("identify"), {QStringLiteral("-format"), QStringLiteral("%Q"), jpeg}),
            QStringLiteral("80"));
  // The PNG holds the decoded photo; the JPEG the same within its loss.
  EXPECT_EQ(Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), QStringLiteral("-fuzz"),
                                             QStringLiteral("2%"), photo, png, QStringLiteral("null:")}),
            QStringLiteral("0"));
  const QString jpegDiff = Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"),
                                                            QStringLiteral("-fuzz"), QStringLiteral("10%"), photo,
                                                            jpeg, QStringLiteral("null:")});
  EXPECT_LT(jpegDiff.toDouble(), 400 * 300 / 100) << jpegDiff.toStdString();  // under 1 % of the pixels
}

// The value after "Key:" on some line of a tool's report, trimmed.
QString Field(const QString& report, const QString& key) {
  for (const QString& line : report.split(QLatin1Char('\n'))) {
    const QString t = line.trimmed();
    if (t.startsWith(key + QLatin1Char(':'))) return t.mid(key.size() + 1).trimmed();
  }
  return {};
}

// The bits per pixel in a BMP's info header (0 when it is not one).
int BmpBitsPerPixel(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return 0;
  const QByteArray head = f.read(30);
  if (head.size() < 30 || !head.startsWith("BM")) return 0;
  return static_cast<unsigned char>(head[28]) | (static_cast<unsigned char>(head[29]) << 8);
}

TEST(ImageFilesEndToEnd, OpenATiffAndSaveItAsBmpAndTiff) {
  ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb")) << "run under xvfb-run";
  if (!HasTools({"convert", "identify", "compare", "tiffinfo"})) GTEST_SKIP() << "ImageMagick or tiffinfo missing";
  CHome home;
  ASSERT_TRUE(home.IsValid());
  // A 24-bit, uncompressed TIFF at 350 dpi: red, green and blue columns over a
  // yellow strip.
  const QString source = home.FilePath(QStringLiteral("scan.tif"));
  int rc = -1;
  const QString made = Tool(
      QStringLiteral("convert"),
      {QStringLiteral("-size"), QStringLiteral("360x240"), QStringLiteral("xc:rgb(220,40,30)"),
       QStringLiteral("+antialias"), QStringLiteral("-fill"), QStringLiteral("rgb(30,160,60)"), QStringLiteral("-draw"),
       QStringLiteral("rectangle 120,0 239,239"), QStringLiteral("-fill"), QStringLiteral("rgb(40,70,210)"),
       QStringLiteral("-draw"), QStringLiteral("rectangle 240,0 359,239"), QStringLiteral("-fill"),
       QStringLiteral("rgb(240,220,60)"), QStringLiteral("-draw"), QStringLiteral("rectangle 0,160 359,239"),
       QStringLiteral("-alpha"), QStringLiteral("off"), QStringLiteral("-type"), QStringLiteral("TrueColor"),
       QStringLiteral("-depth"), QStringLiteral("8"), QStringLiteral("-units"), QStringLiteral("PixelsPerInch"),
       QStringLiteral("-density"), QStringLiteral("350"), QStringLiteral("-compress"), QStringLiteral("None"),
       source},
      &rc);
  ASSERT_EQ(rc, 0) << made.toStdString();
  const QString sourceInfo = Tool(QStringLiteral("tiffinfo"), {source});
  ASSERT_EQ(Field(sourceInfo, QStringLiteral("Samples/Pixel")), QStringLiteral("3")) << sourceInfo.toStdString();
  const QString bmp = home.FilePath(QStringLiteral("page.bmp"));
  const QString tiff = home.FilePath(QStringLiteral("page.tif"));

  CProgram program(home);
  ASSERT_TRUE(program.Start({source}));
  Settle(1500);
  Activate();
  ASSERT_TRUE(WaitFor([] {
    const QImage shot = Screen();
    return Shows(shot, kCanvasArea, QColor(30, 160, 60)) && Shows(shot, kCanvasArea, QColor(40, 70, 210)) &&
           Shows(shot, kCanvasArea, QColor(240, 220, 60));
  }, 30000)) << "the TIFF did not open";
  Settle(1000);
  Shot(Screen(), QStringLiteral("e2e_image_5_tiff_opened.png"));

  // Neither format has alpha or a quality: both are written at once.
  ASSERT_TRUE(SaveAsTyped(bmp));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(bmp).size() > 0; })) << "no BMP written";
  Settle(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Export Settings")));
  Shot(Screen(), QStringLiteral("e2e_image_6_bmp_saved.png"));

  ASSERT_TRUE(SaveAsTyped(tiff));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(tiff).size() > 0; })) << "no TIFF written";
  Settle(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Export Settings")));
  Shot(Screen(), QStringLiteral("e2e_image_7_tiff_saved.png"));
  EXPECT_TRUE(program.Quit());

  // The TIFF: the size, 8 bits in each of three samples, RGB, 350 dpi.
  const QString info = Tool(QStringLiteral("tiffinfo"), {tiff}, &rc);
  EXPECT_EQ(rc, 0) << info.toStdString();
  EXPECT_TRUE(info.contains(QStringLiteral("Image Width: 360 Image Length: 240"))) << info.toStdString();
  EXPECT_EQ(Field(info, QStringLiteral("Bits/Sample")), QStringLiteral("8")) << info.toStdString();
  EXPECT_EQ(Field(info, QStringLiteral("Samples/Pixel")), QStringLiteral("3")) << info.toStdString();
  EXPECT_TRUE(Field(info, QStringLiteral("Photometric Interpretation")).startsWith(QStringLiteral("RGB")))
      << info.toStdString();
  EXPECT_TRUE(Field(info, QStringLiteral("Resolution")).startsWith(QStringLiteral("350, 350 pixels/inch")))
      << info.toStdString();

  // The BMP: 24 bits a pixel, 8 a channel, the size, and 350 dpi (kept as pixels
  // a metre, so within the rounding of that).
  EXPECT_EQ(BmpBitsPerPixel(bmp), 24);
  const QString verbose = Tool(QStringLiteral("identify"), {QStringLiteral("-verbose"), bmp}, &rc);
  EXPECT_EQ(rc, 0) << verbose.toStdString();
  EXPECT_TRUE(Field(verbose, QStringLiteral("Geometry")).startsWith(QStringLiteral("360x240"))) << verbose.toStdString();
  EXPECT_EQ(Field(verbose, QStringLiteral("Depth")), QStringLiteral("8-bit")) << verbose.toStdString();
  EXPECT_EQ(Field(verbose, QStringLiteral("Colorspace")), QStringLiteral("sRGB")) << verbose.toStdString();
  const QString units = Field(verbose, QStringLiteral("Units"));
  const double perUnit = Field(verbose, QStringLiteral("Resolution")).section(QLatin1Char('x'), 0, 0).toDouble();
  const double dpi = units == QStringLiteral("PixelsPerCentimeter") ? perUnit * 2.54 : perUnit;
  EXPECT_NEAR(dpi, 350.0, 0.5) << verbose.toStdString();

  // Both hold exactly the source's pixels.
  for (const QString& written : {bmp, tiff}) {
    EXPECT_EQ(Tool(QStringLiteral("compare"), {QStringLiteral("-metric"), QStringLiteral("AE"), source, written,
                                               QStringLiteral("null:")}),
              QStringLiteral("0"))
        << written.toStdString();
  }
}

}  // namespace
}  // namespace sarn::e2e
