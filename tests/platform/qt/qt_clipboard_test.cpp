#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

std::vector<uint8_t> Get(IClipboard& clip, TClipFormat f) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(clip.Open());
  const bool ok = clip.GetData(f, &out);
  clip.Close();
  return ok ? out : std::vector<uint8_t>{0xEE};
}

uint32_t Le32(const QByteArray& b, int at) {
  const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// A 1 x 1 8-bit bitmap with a 2-entry table.
std::vector<uint8_t> SmallDib() {
  std::vector<uint8_t> d(40 + 8 + 4, 0);
  d[0] = 40, d[4] = 1, d[8] = 1, d[12] = 1, d[14] = 8, d[32] = 2;
  d[44] = d[45] = d[46] = 255;
  d[48] = 1;
  return d;
}

TEST(QtClipboard, BitmapPrivateBlockAndTextTravelThroughQClipboard) {
  QtTestApp();
  CQtClipboard clip;
  const std::vector<uint8_t> dib = SmallDib();
  const std::vector<uint8_t> own = {'S', 'A', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0};
  ASSERT_TRUE(clip.Open());
  ASSERT_TRUE(clip.Empty());
  ASSERT_TRUE(clip.SetData(TClipFormat::Dib, dib));
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, own));
  clip.Close();

  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  ASSERT_NE(mime, nullptr);
  ASSERT_TRUE(mime->hasFormat(QStringLiteral("image/bmp")));
  const QByteArray file = mime->data(QStringLiteral("image/bmp"));
  ASSERT_EQ(file.size(), 14 + static_cast<int>(dib.size()));
  EXPECT_EQ(file[0], 'B');
  EXPECT_EQ(file[1], 'M');
  EXPECT_EQ(Le32(file, 2), static_cast<uint32_t>(file.size()));
  EXPECT_EQ(Le32(file, 10), 14u + 40u + 8u);  // file header, info header, two entries
  // Any BMP reader sees the same picture: the one pixel is entry 1, white.
  QImage decoded;
  ASSERT_TRUE(decoded.loadFromData(file, "BMP"));
  EXPECT_EQ(decoded.pixel(0, 0) & 0xFFFFFF, 0xFFFFFFu);
  EXPECT_TRUE(mime->hasFormat(CQtClipboard::kPrivateMime));

  EXPECT_EQ(Get(clip, TClipFormat::Dib), dib);
  EXPECT_EQ(Get(clip, TClipFormat::Dif), own);

  // Adding without emptying keeps the bitmap.
  ASSERT_TRUE(clip.Open());
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {'S', 'A', 'R', 'N', 0, 0, 0, 0, 0, 0, 0, 0}));
  clip.Close();
  EXPECT_EQ(Get(clip, TClipFormat::Dib), dib);
  EXPECT_EQ(Get(clip, TClipFormat::Dif)[6], 0);

  ASSERT_TRUE(clip.Open());
  clip.Empty();
  ASSERT_TRUE(clip.SetData(TClipFormat::Text, {'a', 'b', 'c', 0}));
  EXPECT_TRUE(clip.HasFormat(TClipFormat::Text));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dib));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dif));
  clip.Close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  EXPECT_EQ(Get(clip, TClipFormat::Text), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

TEST(QtClipboard, ForeignImageBecomesAThirtyTwoBitBitmap) {
  QtTestApp();
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixel(0, 0, 0x80102030u);  // top left, half transparent
  img.setPixel(1, 0, 0xFF405060u);
  img.setPixel(0, 1, 0xFF708090u);
  img.setPixel(1, 1, 0x00000000u);
  QGuiApplication::clipboard()->setImage(img);

  CQtClipboard clip;
  ASSERT_TRUE(clip.Open());
  EXPECT_TRUE(clip.HasFormat(TClipFormat::Dib));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dif));
  std::vector<uint8_t> dib;
  ASSERT_TRUE(clip.GetData(TClipFormat::Dib, &dib));
  clip.Close();
  ASSERT_EQ(dib.size(), 40u + 16u);
  EXPECT_EQ(dib[0], 40);
  EXPECT_EQ(dib[4], 2);
  EXPECT_EQ(dib[8], 2);
  EXPECT_EQ(dib[14], 32);
  // Bottom row first, bytes B, G, R, A.
  EXPECT_EQ(std::vector<uint8_t>(dib.begin() + 40, dib.end()),
            (std::vector<uint8_t>{0x90, 0x80, 0x70, 0xFF, 0, 0, 0, 0, 0x30, 0x20, 0x10, 0x80, 0x60, 0x50, 0x40, 0xFF}));
}

TEST(QtClipboard, InstallsAndRestoresTheEngineClipboard) {
  QtTestApp();
  IClipboard* before = &ClipboardService();
  {
    CQtClipboard clip;
    clip.Install();
    EXPECT_EQ(&ClipboardService(), static_cast<IClipboard*>(&clip));
    EXPECT_TRUE(ClipboardService().Open());
    EXPECT_FALSE(ClipboardService().Open());  // already open
    ClipboardService().Close();
  }
  EXPECT_EQ(&ClipboardService(), before);
  CQtClipboard closed;
  EXPECT_FALSE(closed.SetData(TClipFormat::Text, {'x', 0}));
  EXPECT_FALSE(closed.HasFormat(TClipFormat::Text));
}

}  // namespace
}  // namespace sarn
