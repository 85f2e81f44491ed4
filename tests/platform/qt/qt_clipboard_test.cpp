/*
 * Tests CQtClipboard, which carries the engine's clipboard formats through the Qt system
 * clipboard. A bitmap set as Dib is offered as a BMP file and as a PNG, beside a private MIME type
 * holding the Dif block. Text is offered as plain text. Each format reads back unchanged through
 * GetData. An image put there by other code reads back as a 32-bit bitmap. Helpers build small
 * bitmaps byte by byte, so the tests can compare exact pixels after Qt decodes them. Each access
 * follows Open, then Empty or SetData or GetData, then Close.
 */
#include "platform/qt/qt_clipboard.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QImage>
#include <QMimeData>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

// Opens, reads one format and closes. A failed read returns the single byte 0xEE, which matches no
// expected value here, so the failure shows as a mismatch.
std::vector<uint8_t> Get(IClipboard& clip, TClipFormat f) {
  std::vector<uint8_t> out;
  EXPECT_TRUE(clip.Open());
  const bool ok = clip.GetData(f, &out);
  clip.Close();
  return ok ? out : std::vector<uint8_t>{0xEE};
}

// Reads the little-endian 32-bit value at byte offset at, the byte order BMP headers use.
uint32_t Le32(const QByteArray& b, int at) {
  const auto* u = reinterpret_cast<const unsigned char*>(b.constData() + at);
  return uint32_t(u[0]) | (uint32_t(u[1]) << 8) | (uint32_t(u[2]) << 16) | (uint32_t(u[3]) << 24);
}

// A 1 x 1 8-bit bitmap with a 2-entry table.
std::vector<uint8_t> SmallDib() {
  // A 40-byte info header, two 4-byte table entries, then one row padded to 4 bytes. The header
  // holds size 40, width 1, height 1, one plane, 8 bits and 2 colours used. Entry 1 is set to
  // white, and the one pixel holds index 1.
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
  // The BMP file is the bitmap behind a 14-byte file header. Bytes 2 and 10 hold the whole file
  // size and the offset of the pixels.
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
  // Byte 6 goes from 0xFF to 0, so the later read can tell the new block from the old one.
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {'S', 'A', 'R', 'N', 0, 0, 0, 0, 0, 0, 0, 0}));
  clip.Close();
  EXPECT_EQ(Get(clip, TClipFormat::Dib), dib);
  EXPECT_EQ(Get(clip, TClipFormat::Dif)[6], 0);

  ASSERT_TRUE(clip.Open());
  // After Empty only text is set, so the bitmap and the block are no longer offered. The text is
  // published without its terminating zero and comes back with it.
  clip.Empty();
  ASSERT_TRUE(clip.SetData(TClipFormat::Text, {'a', 'b', 'c', 0}));
  EXPECT_TRUE(clip.HasFormat(TClipFormat::Text));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dib));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dif));
  clip.Close();
  EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("abc"));
  EXPECT_EQ(Get(clip, TClipFormat::Text), (std::vector<uint8_t>{'a', 'b', 'c', 0}));
}

// Writes v at offset at, least significant byte first.
void PutLe(std::vector<uint8_t>& d, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) d[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The bitmaps the engine copies, 3 x 2, bottom row first: 32 bits behind a version 5
// header whose masks name B, G, R, A; 8 bits with the inverted grey table; 1 bit
// with black as entry 0.
std::vector<uint8_t> Header(uint32_t size, int bits, uint32_t compression, uint32_t colours, size_t pixels) {
  // Fills in header size, width 3, height 2, one plane, bit depth, compression, pixel byte count
  // and colours used. A positive height means the bottom row comes first. The colour table follows
  // the header, then the pixels.
  std::vector<uint8_t> d(size + colours * 4 + pixels, 0);
  PutLe(d, 0, size);
  PutLe(d, 4, 3);
  PutLe(d, 8, 2);
  d[12] = 1;
  d[14] = static_cast<uint8_t>(bits);
  PutLe(d, 16, compression);
  PutLe(d, 20, static_cast<uint32_t>(pixels));
  PutLe(d, 32, colours);
  return d;
}

std::vector<uint8_t> Dib32(const std::vector<uint8_t>& bgraBottomUp) {
  // A 124-byte header with compression 3, so the four masks at offsets 40 to 52 place the B, G, R
  // and A bytes. There is no colour table, and 3 x 2 pixels of 4 bytes make 24 bytes.
  std::vector<uint8_t> d = Header(124, 32, 3, 0, 24);
  PutLe(d, 40, 0x00FF0000u);
  PutLe(d, 44, 0x0000FF00u);
  PutLe(d, 48, 0x000000FFu);
  PutLe(d, 52, 0xFF000000u);
  PutLe(d, 56, 0x73524742u);
  std::copy(bgraBottomUp.begin(), bgraBottomUp.end(), d.begin() + 124);
  return d;
}

std::vector<uint8_t> Dib8(const std::vector<uint8_t>& rowsBottomUp) {
  std::vector<uint8_t> d = Header(40, 8, 0, 256, 8);
  // Entry k is the grey 255 - k, so index 0 is white and 255 is black. Each 3-pixel row is padded
  // to 4 bytes, giving 8 pixel bytes.
  for (int k = 0; k < 256; ++k) d[40 + 4 * k] = d[41 + 4 * k] = d[42 + 4 * k] = static_cast<uint8_t>(255 - k);
  std::copy(rowsBottomUp.begin(), rowsBottomUp.end(), d.begin() + 40 + 1024);
  return d;
}

std::vector<uint8_t> Dib1(uint8_t bottom, uint8_t top) {
  // Entry 0 stays black and entry 1 is white. Each row is one byte padded to four, so the bottom
  // row sits at 48 and the top row at 52.
  std::vector<uint8_t> d = Header(40, 1, 0, 2, 8);
  d[44] = d[45] = d[46] = 255;
  d[48] = bottom;
  d[52] = top;
  return d;
}

// Decodes one offered MIME type with the named Qt reader. A missing type or a failed decode is
// reported without stopping the test.
QImage Decoded(const QMimeData* mime, const QString& type, const char* format) {
  QImage img;
  EXPECT_TRUE(mime->hasFormat(type)) << type.toStdString();
  EXPECT_TRUE(img.loadFromData(mime->data(type), format)) << type.toStdString();
  return img;
}

// Other programs on this platform read "image/png": every bitmap we copy is offered as
// a PNG of the same picture beside the bitmap and our private block, with alpha
// where the picture has any; Qt's own BMP reader sees that picture in the bitmap too.
TEST(QtClipboard, CopiedBitmapsAreOfferedAsPngAndBmpOfTheSamePicture) {
  QtTestApp();
  struct Case {
    const char* name;
    std::vector<uint8_t> dib;
    bool alpha;
    QRgb top[3];
    QRgb bottom[3];
  };
  // Worked examples. In the 8-bit case the bottom indices 0, 128 and 255 become 255, 127 and 0,
  // and the top indices 10, 20 and 30 become 245, 235 and 225. In the 1-bit case 0x5F starts 010,
  // so the bottom row is black, white, black, and 0xBF starts 101.
  const Case cases[] = {
      {"32-bit ink, half transparent and clear",
       Dib32({0, 0, 0, 255, 0, 0, 0, 128, 0x30, 0x20, 0x10, 0,  // bottom: black, black 50%, clear
              0x60, 0x50, 0x40, 255, 0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0x40}),
       true,
       {qRgba(0x40, 0x50, 0x60, 255), qRgba(0, 0, 0, 0), qRgba(255, 255, 255, 0x40)},
       {qRgba(0, 0, 0, 255), qRgba(0, 0, 0, 128), qRgba(0x10, 0x20, 0x30, 0)}},
      {"32-bit opaque",
       Dib32({1, 2, 3, 255, 4, 5, 6, 255, 7, 8, 9, 255, 10, 11, 12, 255, 13, 14, 15, 255, 16, 17, 18, 255}),
       false,
       {qRgb(12, 11, 10), qRgb(15, 14, 13), qRgb(18, 17, 16)},
       {qRgb(3, 2, 1), qRgb(6, 5, 4), qRgb(9, 8, 7)}},
      {"8-bit densities", Dib8({0, 128, 255, 0, 10, 20, 30, 0}), false,
       {qRgb(245, 245, 245), qRgb(235, 235, 235), qRgb(225, 225, 225)},
       {qRgb(255, 255, 255), qRgb(127, 127, 127), qRgb(0, 0, 0)}},
      // A set pixel is written as bit 0, black; the first pixel is the highest bit.
      {"1-bit", Dib1(0x5F, 0xBF), false,
       {qRgb(255, 255, 255), qRgb(0, 0, 0), qRgb(255, 255, 255)},
       {qRgb(0, 0, 0), qRgb(255, 255, 255), qRgb(0, 0, 0)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CQtClipboard clip;
    ASSERT_TRUE(clip.Open());
    // Empty first, so no format from the previous case is still offered next to this bitmap.
    clip.Empty();
    ASSERT_TRUE(clip.SetData(TClipFormat::Dib, c.dib));
    ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {'S', 'A', 'R', 'N', 0, 0, 0xFF, 0, 0, 0, 0, 0}));
    clip.Close();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_TRUE(mime->formats().contains(QStringLiteral("image/png")));
    EXPECT_TRUE(mime->formats().contains(QStringLiteral("image/bmp")));
    EXPECT_TRUE(mime->hasFormat(CQtClipboard::kPrivateMime));
    const QByteArray png = mime->data(QStringLiteral("image/png"));
    // A PNG file starts with byte 0x89 followed by the letters PNG.
    ASSERT_TRUE(png.startsWith("\x89PNG"));
    for (const char* format : {"PNG", "BMP"}) {
      SCOPED_TRACE(format);
      const QImage img = Decoded(mime, QString::fromLatin1(format) == QStringLiteral("PNG")
                                           ? QStringLiteral("image/png") : QStringLiteral("image/bmp"),
                                 format);
      ASSERT_EQ(img.size(), QSize(3, 2));
      // Only the PNG must carry an alpha channel exactly when the picture has some; the BMP is
      // checked by its pixels alone.
      if (QByteArray(format) == "PNG") EXPECT_EQ(img.hasAlphaChannel(), c.alpha);
      for (int x = 0; x < 3; ++x) {
        // A clear pixel's colour is nobody's business.
        auto same = [](QRgb got, QRgb want) { return qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want; };
        EXPECT_TRUE(same(img.pixel(x, 0), c.top[x])) << x << " top " << std::hex << img.pixel(x, 0);
        EXPECT_TRUE(same(img.pixel(x, 1), c.bottom[x])) << x << " bottom " << std::hex << img.pixel(x, 1);
      }
    }
    // Within the program the bitmap comes back as it went.
    EXPECT_EQ(Get(clip, TClipFormat::Dib), c.dib);
  }
}

// The bitmap stays offered when our private block is added later without emptying.
TEST(QtClipboard, AddingTheBlockKeepsThePng) {
  QtTestApp();
  CQtClipboard clip;
  // The bottom right pixel is index 255, black, which is what the PNG must still show after the
  // block is added.
  const std::vector<uint8_t> dib = Dib8({0, 128, 255, 0, 10, 20, 30, 0});
  ASSERT_TRUE(clip.Open());
  clip.Empty();
  ASSERT_TRUE(clip.SetData(TClipFormat::Dib, dib));
  clip.Close();
  ASSERT_TRUE(clip.Open());
  ASSERT_TRUE(clip.SetData(TClipFormat::Dif, {'S', 'A', 'R', 'N', 0, 0, 0, 0, 0, 0, 0, 0}));
  clip.Close();
  const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
  const QImage img = Decoded(mime, QStringLiteral("image/png"), "PNG");
  EXPECT_EQ(img.pixel(2, 1), qRgb(0, 0, 0));
  EXPECT_EQ(Get(clip, TClipFormat::Dib), dib);
  EXPECT_EQ(Get(clip, TClipFormat::Dif)[6], 0);
}

// A bitmap that does not check gives no PNG, and no crash; a text replaces the image.
TEST(QtClipboard, BrokenBitmapGivesNoPng) {
  QtTestApp();
  CQtClipboard clip;
  std::vector<uint8_t> shortDib = Dib32(std::vector<uint8_t>(24, 0));
  // One byte short of the pixel data.
  shortDib.resize(shortDib.size() - 1);
  std::vector<uint8_t> oddMask = Dib32(std::vector<uint8_t>(24, 0));
  // An alpha mask that covers only four bits.
  PutLe(oddMask, 52, 0x0F000000u);
  for (const auto& dib : {shortDib, oddMask}) {
    ASSERT_TRUE(clip.Open());
    clip.Empty();
    ASSERT_TRUE(clip.SetData(TClipFormat::Dib, dib));
    clip.Close();
    // Neither bitmap produces PNG data, and setting them must not crash.
    EXPECT_TRUE(QGuiApplication::clipboard()->mimeData()->data(QStringLiteral("image/png")).isEmpty());
  }
  ASSERT_TRUE(clip.Open());
  clip.Empty();
  ASSERT_TRUE(clip.SetData(TClipFormat::Text, {'x', 0}));
  clip.Close();
  // Text set after Empty removes the image/png format, not just its data.
  EXPECT_FALSE(QGuiApplication::clipboard()->mimeData()->hasFormat(QStringLiteral("image/png")));
}

TEST(QtClipboard, ForeignImageBecomesAThirtyTwoBitBitmap) {
  QtTestApp();
  // Qt's image is stored top row first with ARGB pixels. The bitmap read back must reverse the
  // rows and keep the alpha.
  QImage img(2, 2, QImage::Format_ARGB32);
  img.setPixel(0, 0, 0x80102030u);  // top left, half transparent
  img.setPixel(1, 0, 0xFF405060u);
  img.setPixel(0, 1, 0xFF708090u);
  img.setPixel(1, 1, 0x00000000u);
  // Put there through Qt directly, with no private block, as another program would.
  QGuiApplication::clipboard()->setImage(img);

  CQtClipboard clip;
  ASSERT_TRUE(clip.Open());
  EXPECT_TRUE(clip.HasFormat(TClipFormat::Dib));
  EXPECT_FALSE(clip.HasFormat(TClipFormat::Dif));
  std::vector<uint8_t> dib;
  ASSERT_TRUE(clip.GetData(TClipFormat::Dib, &dib));
  clip.Close();
  // A plain 40-byte header, width and height 2, 32 bits, followed by 2 x 2 x 4 pixel bytes with no
  // colour table or masks.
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
    // Install makes this clipboard the engine's service. Destroying it at the end of the block
    // brings back the previous one.
    clip.Install();
    EXPECT_EQ(&ClipboardService(), static_cast<IClipboard*>(&clip));
    EXPECT_TRUE(ClipboardService().Open());
    EXPECT_FALSE(ClipboardService().Open());  // already open
    ClipboardService().Close();
  }
  EXPECT_EQ(&ClipboardService(), before);
  CQtClipboard closed;
  // A clipboard that was never opened refuses writes and reports no formats.
  EXPECT_FALSE(closed.SetData(TClipFormat::Text, {'x', 0}));
  EXPECT_FALSE(closed.HasFormat(TClipFormat::Text));
}

}  // namespace
}  // namespace sarn
