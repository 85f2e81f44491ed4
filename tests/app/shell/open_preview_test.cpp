/*
 * Checks the open dialog's preview: PreviewImage turns a path into a QImage, and AttachPreview
 * adds a COpenPreview pane that follows the dialog's currentChanged signal. Each test writes its
 * files into a fresh temporary directory and passes them by the UTF-16 path that Path builds. PNGs
 * are shown composed over white, native documents and PSDs by their stored thumbnails. The result
 * tells failures apart: a 1 x 1 image for a damaged or missing .vyp, a null image for the other
 * unreadable files.
 */
#include "app/shell/open_preview.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QTemporaryDir>

#include <cstdlib>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_system.h"
#include "engine/files/vyp_project.h"
#include "engine/imageio/jpeg_encoder.h"
#include "engine/imageio/psd_writer.h"
#include "tests/app/shell/app_env.h"

namespace sarn {
namespace {

class OpenPreviewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    test::App();
    ASSERT_TRUE(dir_.isValid());
  }
  // Gives a file name inside the temporary directory as the UTF-16 path PreviewImage takes.
  std::u16string Path(const char* name) const {
    return dir_.filePath(QString::fromLatin1(name)).toStdU16String();
  }
  QTemporaryDir dir_;
};

TEST_F(OpenPreviewTest, PngComposedOverWhite) {
  QImage png(8, 4, QImage::Format_ARGB32);
  // All other pixels are fully transparent, so they must come out white.
  png.fill(Qt::transparent);
  png.setPixelColor(1, 1, QColor(255, 0, 0, 255));
  png.setPixelColor(2, 1, QColor(0, 0, 255, 128));
  ASSERT_TRUE(png.save(dir_.filePath("t.png"), "PNG"));
  const QImage p = PreviewImage(Path("t.png"));
  ASSERT_EQ(p.size(), QSize(8, 4));
  EXPECT_EQ(p.pixelColor(0, 0), QColor(255, 255, 255));
  EXPECT_EQ(p.pixelColor(1, 1), QColor(255, 0, 0));
  const QColor half = p.pixelColor(2, 1);
  // Blue at alpha 128 over white: red and green are about 255 * (1 - 128 / 255) = 127, and blue
  // stays 255.
  EXPECT_NEAR(half.red(), 127, 2);
  EXPECT_NEAR(half.blue(), 255, 1);
}

TEST_F(OpenPreviewTest, DocumentThumbnailAndDamagedFiles) {
  CMangaSystem system;
  CMangaEngine engine(nullptr, &system);
  ASSERT_TRUE(engine.Initialize(400, 200, kLayer32bpp));
  ASSERT_TRUE(SaveVYPProject(&engine, Path("d.vyp"), true, nullptr));
  // A 400 x 200 document gives a 256 x 128 thumbnail, keeping its 2:1 shape.
  EXPECT_EQ(PreviewImage(Path("d.vyp")).size(), QSize(256, 128));

  QFile bad(dir_.filePath("bad.vyp"));
  ASSERT_TRUE(bad.open(QIODevice::WriteOnly));
  // Nineteen bytes are written so the NUL inside the text is written too instead of ending it.
  bad.write("yrvpack\0 not really", 19);
  bad.close();
  // A damaged .vyp gives a 1 x 1 image, like the missing one below, while a missing PNG or a
  // missing .yrv gives a null image.
  EXPECT_EQ(PreviewImage(Path("bad.vyp")).size(), QSize(1, 1));
  EXPECT_TRUE(PreviewImage(Path("bad.png")).isNull());
  EXPECT_TRUE(PreviewImage(Path("d.yrv")).isNull());
  EXPECT_TRUE(PreviewImage(Path("missing.vyp")).size() == QSize(1, 1));
}

// A PSD shows its stored thumbnail (JPEG as our writer stores it); one without a
// thumbnail shows the reader's grey checkerboard.
TEST_F(OpenPreviewTest, PsdThumbnailOrCheckerboard) {
  CMangaSystem system;
  CMangaEngine engine(nullptr, &system);
  ASSERT_TRUE(engine.Initialize(200, 100, kLayer32bpp));
  CImage32 thumb(112, 56);
  thumb.Fill(TBpp32(0xFFFF0000u));
  // Adapts SaveJpegStream at quality 90 to the thumbnail encoder signature SavePSD takes.
  auto jpeg = [](const CImage32& image, void** data, int* size) { return SaveJpegStream(&image, 90, data, size); };
  ASSERT_TRUE(SavePSD(Path("t.psd"), &engine, CSavePSDInfo(), &thumb, jpeg, nullptr));
  const QImage p = PreviewImage(Path("t.psd"));
  // The stored 112 x 56 thumbnail is shown at its own size; the red and green checks leave room
  // for JPEG loss.
  ASSERT_EQ(p.size(), QSize(112, 56));
  EXPECT_GT(p.pixelColor(50, 20).red(), 240);
  EXPECT_LT(p.pixelColor(50, 20).green(), 16);

  // With no thumbnail and no encoder the preview is a 128 x 128 checkerboard of 0xF0 and 0xD0
  // squares whose colour changes at x = 16.
  ASSERT_TRUE(SavePSD(Path("bare.psd"), &engine, CSavePSDInfo(), nullptr, nullptr, nullptr));
  const QImage q = PreviewImage(Path("bare.psd"));
  ASSERT_EQ(q.size(), QSize(128, 128));
  EXPECT_EQ(q.pixelColor(0, 0), QColor(0xF0, 0xF0, 0xF0));
  EXPECT_EQ(q.pixelColor(16, 0), QColor(0xD0, 0xD0, 0xD0));
}

TEST_F(OpenPreviewTest, PaneFollowsTheDialogsCurrentFile) {
  QImage png(20, 10, QImage::Format_RGB32);
  png.fill(QColor(0, 128, 0));
  ASSERT_TRUE(png.save(dir_.filePath("g.png"), "PNG"));
  QFileDialog dialog;
  COpenPreview* pane = AttachPreview(&dialog);
  // AttachPreview turns the native dialog off, since the pane has to be a widget inside Qt's own
  // dialog.
  EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
  dialog.setDirectory(dir_.path());
  dialog.resize(800, 400);
  dialog.show();
  // Emitting currentChanged directly plays the part of the user selecting the file.
  emit dialog.currentChanged(dir_.filePath("g.png"));
  ASSERT_EQ(pane->Picture().size(), QSize(20, 10));
  EXPECT_EQ(pane->Picture().pixelColor(5, 5), QColor(0, 128, 0));
  EXPECT_TRUE(pane->isVisible());
  // A screenshot is saved only when TAVRIK_SHOT_DIR is set in the environment.
  if (const char* shot = std::getenv("TAVRIK_SHOT_DIR"))
    dialog.grab().save(QString::fromLocal8Bit(shot) + "/open_dialog.png");
  // An empty path clears the picture.
  emit dialog.currentChanged(QString());
  EXPECT_TRUE(pane->Picture().isNull());
}

}  // namespace
}  // namespace sarn
