/*
 * Exercises the Qt view surfaces. A surface wraps an RGB32 QImage over the same memory Bits
 * returns, with rows of Width * 4 bytes. The copy tests paint a surface into a QPainter's device
 * or a widget, or read a device back. Blocks are clipped on both sides, and the engine's alpha
 * byte is replaced by opaque. LoadBitmap reads a numbered PNG from a CQtBitmapModule directory and
 * scales it to the surface. Installing a provider and destroying it swaps the global ViewSurfaces
 * accessor between it and the headless default.
 */
#include "platform/qt/qt_view_surface.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QPainter>
#include <QTemporaryDir>
#include <QWidget>

#include <cstring>

#include "tests/platform/qt/qt_test_app.h"

namespace sarn {
namespace {

uint32_t* Pixel(IViewSurface* s, int x, int y) {
  // Assumes rows are exactly Width * 4 bytes, which the first test checks through bytesPerLine.
  return reinterpret_cast<uint32_t*>(s->Bits() + (static_cast<size_t>(y) * s->Width() + x) * 4);
}

std::unique_ptr<IViewSurface> Surface(int w, int h) {
  // One provider is shared by every call. The buffer is zeroed so each test starts from known
  // pixels, and a refused size returns null.
  static CQtViewSurfaceProvider provider;
  std::unique_ptr<IViewSurface> s = provider.CreateSurface(w, h);
  if (s) std::memset(s->Bits(), 0, static_cast<size_t>(w) * h * 4);
  return s;
}

TEST(QtViewSurface, WrapsItsBufferWithoutCopy) {
  QtTestApp();
  CQtViewSurfaceProvider provider;
  EXPECT_TRUE(provider.CanDisplay());
  EXPECT_EQ(provider.CreateSurface(0, 5), nullptr);
  // 70000 squared times 4 bytes is far past what a 32-bit int can hold, so this size is refused.
  EXPECT_EQ(provider.CreateSurface(70000, 70000), nullptr);
  std::unique_ptr<IViewSurface> s = provider.CreateSurface(5, 3);
  ASSERT_NE(s, nullptr);
  auto* qt = static_cast<CQtViewSurface*>(s.get());
  EXPECT_EQ(qt->Image().format(), QImage::Format_RGB32);
  // The image and Bits share one address, so pixel writes show up in the image without a copy.
  EXPECT_EQ(qt->Image().constBits(), s->Bits());
  EXPECT_EQ(qt->Image().bytesPerLine(), 5 * 4);
  // Blue, green, red in memory order are the QImage's colour.
  *Pixel(s.get(), 2, 1) = 0xFF112233;
  EXPECT_EQ(qt->Image().pixel(2, 1), 0xFF112233u);

  provider.Install();
  EXPECT_EQ(&ViewSurfaces(), &provider);
}

TEST(QtViewSurface, DestroyedProviderRestoresHeadless) {
  QtTestApp();
  {
    CQtViewSurfaceProvider provider;
    provider.Install();
  }
  EXPECT_FALSE(ViewSurfaces().CanDisplay());
}

TEST(QtViewSurface, CopyToDevicePaintsTheClippedBlockOpaque) {
  QtTestApp();
  std::unique_ptr<IViewSurface> s = Surface(4, 3);
  *Pixel(s.get(), 0, 0) = 0x00AABBCC;  // the engine's alpha byte must not leak out
  *Pixel(s.get(), 1, 2) = 0x00112233;
  QImage target(20, 10, QImage::Format_ARGB32);
  target.fill(0xFF000000u);
  {
    QPainter painter(&target);
    // Copies source (1, 2), one pixel, to target (10, 5). The source pixel 0x00112233 must arrive
    // as 0xFF112233.
    s->CopyToDevice(ToViewDevice(&painter), 10, 5, 1, 2, 1, 1);
    // A block starting left of and above the buffer is clipped, the target moved with it.
    s->CopyToDevice(ToViewDevice(&painter), 2, 2, -1, -1, 2, 2);
    // Source x = 4 is the first column past a 4-wide surface, so nothing is painted.
    s->CopyToDevice(ToViewDevice(&painter), 0, 0, 4, 0, 5, 5);  // wholly outside: nothing
  }
  EXPECT_EQ(target.pixel(10, 5), 0xFF112233u);
  // From the clipped block: source (-1, -1), 2 by 2, keeps only source (0, 0), which moves one
  // pixel with it to target (3, 3).
  EXPECT_EQ(target.pixel(3, 3), 0xFFAABBCCu);
  EXPECT_EQ(target.pixel(2, 2), 0xFF000000u);
  EXPECT_EQ(target.pixel(0, 0), 0xFF000000u);
  // A null device must be ignored.
  s->CopyToDevice(nullptr, 0, 0, 0, 0, 4, 3);
}

TEST(QtViewSurface, CopyToWindowShowsOnTheWidget) {
  QtTestApp();
  std::unique_ptr<IViewSurface> s = Surface(8, 8);
  for (int y = 0; y < 8; ++y)
    for (int x = 0; x < 8; ++x) *Pixel(s.get(), x, y) = 0x00FF8000;
  QWidget widget;
  widget.resize(30, 20);
  // No image is kept for the widget before the first copy.
  EXPECT_TRUE(ViewWindowImage(&widget).isNull());
  // Target rows 18 and 19 are the only ones inside a 20-row widget, and columns 10 to 17 hold the
  // 8 surface columns.
  s->CopyToWindow(ToViewWindow(&widget), 10, 20 - 2, 0, 0, 8, 8);  // partly below the widget
  const QImage kept = ViewWindowImage(&widget);
  ASSERT_EQ(kept.size(), QSize(30, 20));
  EXPECT_EQ(kept.pixel(10, 18), 0xFFFF8000u);
  EXPECT_EQ(kept.pixel(17, 19), 0xFFFF8000u);
  // Column 9 is left of the block and stays black.
  EXPECT_EQ(kept.pixel(9, 18), 0xFF000000u);
  const QImage shown = widget.grab().toImage();
  EXPECT_EQ(shown.pixel(12, 19), 0xFFFF8000u);
  // The grabbed widget shows the kept image, checked at one pixel inside the block and one at its
  // edge.
  EXPECT_EQ(shown.pixel(18, 19), kept.pixel(18, 19));
  s->CopyToWindow(nullptr, 0, 0, 0, 0, 8, 8);
}

TEST(QtViewSurface, CopyFromDeviceReadsThePaintersDevice) {
  QtTestApp();
  std::unique_ptr<IViewSurface> s = Surface(4, 4);
  for (int i = 0; i < 16; ++i) *Pixel(s.get(), i % 4, i / 4) = 0x77777777;
  QImage source(5, 5, QImage::Format_RGB32);
  // Each device pixel encodes its own position, x in the red byte and y in the green byte.
  for (int y = 0; y < 5; ++y)
    for (int x = 0; x < 5; ++x) source.setPixel(x, y, 0xFF000000u | (x << 16) | (y << 8));
  {
    QPainter painter(&source);
    // Reads a 4 by 4 block starting at device (2, 1), overwriting the 0x77777777 fill.
    s->CopyFromDevice(ToViewDevice(&painter), 2, 1, 4, 4);
  }
  struct Case {
    int x, y;
    uint32_t expected;
  };
  // Device (2, 1) lands at (0, 0); columns beyond the device read black.
  const Case cases[] = {{0, 0, 0xFF020100}, {2, 3, 0xFF040400}, {3, 0, 0}, {0, 3, 0xFF020400}};
  for (const Case& c : cases) EXPECT_EQ(*Pixel(s.get(), c.x, c.y), c.expected) << c.x << "," << c.y;
}

TEST(QtViewSurface, LoadBitmapScalesTheModulesPicture) {
  QtTestApp();
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage picture(32, 32, QImage::Format_ARGB32);
  picture.fill(0xFF2040A0u);
  ASSERT_TRUE(picture.save(QDir(dir.path()).filePath(QStringLiteral("101.png"))));
  CQtBitmapModule module(dir.path());
  std::unique_ptr<IViewSurface> s = Surface(16, 16);
  // No 102.png exists, so the call returns false and leaves the zeroed buffer untouched.
  EXPECT_FALSE(s->LoadBitmap(ToViewModule(&module), 102));
  EXPECT_EQ(*Pixel(s.get(), 0, 0), 0u);
  EXPECT_FALSE(s->LoadBitmap(nullptr, 101));
  // The 32 by 32 picture must fill the 16 by 16 surface. Because the picture is one colour, every
  // pixel matches after scaling.
  ASSERT_TRUE(s->LoadBitmap(ToViewModule(&module), 101));
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) ASSERT_EQ(*Pixel(s.get(), x, y), 0xFF2040A0u) << x << "," << y;
}

}  // namespace
}  // namespace sarn
