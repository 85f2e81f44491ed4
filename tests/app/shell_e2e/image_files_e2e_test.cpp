// Photos in and pages out, end to end on a real X display (run under xvfb-run)
// with real X input from xdotool: the program starts with a JPEG, which opens as a
// document; File > Save As writes it as PNG (opaque: no dialog) and as JPEG
// (through the export settings dialog). pngcheck and ImageMagick then confirm the
// files' size, depth, resolution and pixels. The screenshots are written to
// TAVRIK_SHOT_DIR (else the working folder) to be looked at.

#include <gtest/gtest.h>

#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>

#include <cstdlib>

#include "e2e_driver.h"

namespace sarn::e2e {
namespace {

void Activate() { Click(1000, 800); }

bool SaveAsTyped(const QString& path) {
  Menu(kFileMenu);
  Keys("a");
  if (!WaitFor([] { return WindowNamed(QStringLiteral("Save")); })) return false;
  Pause(500);
  Keys("ctrl+a");
  Xdo({"type", "--delay", "20", path});
  Keys("Return");
  return true;
}

// A tool's output (standard output and error), trimmed; empty when it cannot run.
QString Tool(const QString& program, const QStringList& args, int* exitCode = nullptr) {
  QProcess p;
  p.setProcessChannelMode(QProcess::MergedChannels);
  p.start(program, args);
  if (!p.waitForFinished(60000)) return QStringLiteral("<did not finish>");
  if (exitCode) *exitCode = p.exitCode();
  return QString::fromUtf8(p.readAll()).trimmed();
}

bool HasTools() {
  for (const char* tool : {"pngcheck", "identify", "compare"}) {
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
  Pause(1500);
  Activate();
  // The photo's bands show on the canvas.
  ASSERT_TRUE(WaitFor([] {
    const QImage shot = Screen();
    return Shows(shot, kCanvasArea, QColor(30, 160, 60)) && Shows(shot, kCanvasArea, QColor(40, 70, 210));
  }, 30000)) << "the JPEG did not open";
  Pause(1000);
  Shot(Screen(), QStringLiteral("e2e_image_1_jpeg_opened.png"));

  // An opaque picture on one layer: PNG is written at once, as RGB.
  ASSERT_TRUE(SaveAsTyped(png));
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(png).size() > 0; })) << "no PNG written";
  Pause(1000);
  EXPECT_FALSE(WindowNamed(QStringLiteral("Export Settings")));
  Shot(Screen(), QStringLiteral("e2e_image_2_png_saved.png"));

  // JPEG asks for the quality first.
  ASSERT_TRUE(SaveAsTyped(jpeg));
  ASSERT_TRUE(WaitFor([] { return WindowNamed(QStringLiteral("Export Settings")); })) << "no export dialog";
  Pause(800);
  Shot(Screen(), QStringLiteral("e2e_image_3_jpeg_export_dialog.png"));
  EXPECT_FALSE(QFile::exists(jpeg));
  Keys("Return");
  ASSERT_TRUE(WaitFor([&] { return QFileInfo(jpeg).size() > 0; })) << "no JPEG written";
  Pause(1000);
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

}  // namespace
}  // namespace sarn::e2e
