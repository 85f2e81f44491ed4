/*
 * Tests CImageViewWin32 against a recording display layer that the fixture installs with
 * SetViewSurfaces before each test and removes afterwards. Each surface the provider makes writes
 * its window, device and capture transfers into the provider's shared log. Tests set the
 * provider's flags to refuse a surface or a bitmap, and then check the view's size fallbacks, its
 * pixel layout, how each display overload maps to a copy, and how LoadResource and GetDCImage make
 * every pixel opaque.
 */
#include "engine/raster/image_view_win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/raster/image8.h"

namespace sarn {
namespace {

// A display layer that records every transfer and can refuse to make surfaces.
struct TTransfer {
  // The value is "window", "device" or "capture", depending on which surface method recorded the
  // entry.
  std::string kind;
  void* target;
  // Capture entries log x and y as 0, because CopyFromDevice takes no destination point.
  int x, y, sx, sy, w, h;
  // The defaulted equality lets a test compare a whole log against an expected vector in one
  // check.
  bool operator==(const TTransfer&) const = default;
};

// Pixels are width*height*4 zeroed bytes, and every copy appends to the provider's log, so that
// log must outlive the surface.
class CRecordingSurface final : public IViewSurface {
 public:
  CRecordingSurface(int w, int h, std::vector<TTransfer>* log, bool hasBitmap)
      : width_(w), height_(h), bits_(static_cast<size_t>(w) * h * 4, 0), log_(log), hasBitmap_(hasBitmap) {}
  int Width() const override { return width_; }
  int Height() const override { return height_; }
  uint8_t* Bits() override { return bits_.data(); }
  void CopyToWindow(ViewWindow window, int x, int y, int sx, int sy, int w, int h) override {
    log_->push_back({"window", window, x, y, sx, sy, w, h});
  }
  void CopyToDevice(ViewDevice device, int x, int y, int sx, int sy, int w, int h) override {
    log_->push_back({"device", device, x, y, sx, sy, w, h});
  }
  void CopyFromDevice(ViewDevice device, int sx, int sy, int w, int h) override {
    log_->push_back({"capture", device, 0, 0, sx, sy, w, h});
    // The "screen" holds a colour with a zero fourth byte, as displays do.
    for (size_t i = 0; i < bits_.size(); i += 4) {
      bits_[i] = 0x10;
      bits_[i + 1] = 0x20;
      bits_[i + 2] = 0x30;
      bits_[i + 3] = 0x00;
    }
  }
  // When there is no bitmap, this returns false and leaves the bits alone. Otherwise it writes the
  // id's low byte into byte 0 and zeroes the fourth byte, so id 0x42 reads as 0x00000042.
  bool LoadBitmap(ViewModule, uint16_t id) override {
    if (!hasBitmap_) return false;
    for (size_t i = 0; i < bits_.size(); i += 4) {
      bits_[i] = static_cast<uint8_t>(id);
      bits_[i + 3] = 0;
    }
    return true;
  }

 private:
  int width_, height_;
  std::vector<uint8_t> bits_;
  std::vector<TTransfer>* log_;
  bool hasBitmap_;
};

// Each requested size is recorded even when the request is refused, so tests can count how many
// surfaces were asked for.
class CRecordingProvider final : public IViewSurfaceProvider {
 public:
  std::unique_ptr<IViewSurface> CreateSurface(int w, int h) override {
    requests.push_back({w, h});
    if (refuse) return nullptr;
    return std::make_unique<CRecordingSurface>(w, h, &log, hasBitmap);
  }
  bool CanDisplay() const override { return true; }

  std::vector<std::pair<int, int>> requests;
  std::vector<TTransfer> log;
  bool refuse = false;
  bool hasBitmap = true;
};

class ImageViewWin32 : public ::testing::Test {
 protected:
  // TearDown uninstalls the provider, so one that dies with the fixture is not left installed for
  // the next test.
  void SetUp() override { SetViewSurfaces(&provider); }
  void TearDown() override { SetViewSurfaces(nullptr); }
  CRecordingProvider provider;
};

// These fake handles are only stored and compared in the log and are never dereferenced.
ViewWindow Window() { return reinterpret_cast<ViewWindow>(0x1000); }
ViewDevice Device() { return reinterpret_cast<ViewDevice>(0x2000); }

// The constructor makes request 0 at 8x8, and Resize(0,0) makes request 1 at 1x1. A resize to the
// current size makes no new request.
TEST_F(ImageViewWin32, DefaultIsEightByEightAndResizeRaisesToOne) {
  CImageViewWin32 view;
  EXPECT_EQ(view.width, 8);
  EXPECT_EQ(view.height, 8);
  EXPECT_TRUE(view.HasSurface());
  EXPECT_TRUE(view.Resize(0, 0));
  EXPECT_EQ(view.width, 1);
  EXPECT_EQ(view.height, 1);
  EXPECT_TRUE(view.HasSurface());
  ASSERT_EQ(provider.requests.size(), 2u);
  EXPECT_EQ(provider.requests[1], std::make_pair(1, 1));
  EXPECT_TRUE(view.Resize(1, 1));  // same size: no new surface
  EXPECT_EQ(provider.requests.size(), 2u);
}

TEST_F(ImageViewWin32, PixelsLiveInTheSurfaceTopDown) {
  CImageViewWin32 view(5, 3);
  view.Fill(TBpp32(0u));
  view.PixelSet(4, 2, TBpp32(0x80112233u));
  const auto* bytes = reinterpret_cast<const uint8_t*>(view.pixels);
  // Rows run top-down with a stride of width*4 bytes, so pixel (4,2) of a 5-wide view sits at byte
  // (2*5+4)*4 = 56, with the lowest byte of the word first.
  const size_t offset = (2 * 5 + 4) * 4;
  EXPECT_EQ(bytes[offset + 0], 0x33);  // blue
  EXPECT_EQ(bytes[offset + 1], 0x22);  // green
  EXPECT_EQ(bytes[offset + 2], 0x11);  // red
  EXPECT_EQ(bytes[offset + 3], 0x80);
  EXPECT_EQ(view.PixelAddress(4, 2), view.pixels + offset / 4);
  // Inherited operations work on the surface memory.
  CImage8 coverage(5, 3);
  coverage.Fill(TBpp8(255));
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.color = TBpp32(0xFF0000FFu);
  EXPECT_TRUE(view.Blt(&info, 0, 0, &coverage));
  EXPECT_EQ(view.PixelGet(0, 0).Word(), 0x000000FFu);
}

// With no point, the whole 64x64 image goes to 0,0; with a point, the whole image goes there. A
// rect is both the source and the destination: NRECT(10,20,30,40) gives position 10,20 and size
// 30x40. A null rect copies nothing, so eight calls leave seven entries.
TEST_F(ImageViewWin32, DisplayFormsCopyTheRightBlock) {
  CImageViewWin32 view(64, 64);
  const NRECT r(10, 20, 30, 40);
  view.Display(Window());
  view.Display(Window(), 3, 4);
  view.Display(Window(), 3, 4, 5, 6, 7, 8);
  view.Display(Window(), &r);
  view.DisplayDC(Device(), 1, 2);
  view.DisplayDC(Device(), 1, 2, 3, 4, 5, 6);
  view.DisplayDC(Device(), &r);
  view.Display(Window(), static_cast<const NRECT*>(nullptr));
  void* w = Window();
  void* d = Device();
  const std::vector<TTransfer> expected = {
      {"window", w, 0, 0, 0, 0, 64, 64},    {"window", w, 3, 4, 0, 0, 64, 64},
      {"window", w, 3, 4, 5, 6, 7, 8},      {"window", w, 10, 20, 10, 20, 30, 40},
      {"device", d, 1, 2, 0, 0, 64, 64},    {"device", d, 1, 2, 3, 4, 5, 6},
      {"device", d, 10, 20, 10, 20, 30, 40},
  };
  EXPECT_EQ(provider.log, expected);
}

// When the surface is refused, the view falls back to a 1x1 image that still supports drawing. A
// fill rectangle is clipped to that one pixel, addresses outside it are null, and display calls
// log nothing.
TEST_F(ImageViewWin32, WithoutASurfaceTheImageIsOnePixelAndShowsNothing) {
  provider.refuse = true;
  CImageViewWin32 view(20, 10);
  EXPECT_FALSE(view.HasSurface());
  EXPECT_EQ(view.width, 1);
  EXPECT_EQ(view.height, 1);
  // Still safe to draw on and to display.
  view.Fill(TBpp32(0xFF445566u));
  EXPECT_TRUE(view.Fill(-5, -5, 50, 50, TBpp32(0xFF000000u)));
  EXPECT_EQ(view.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(view.PixelAddress(1, 0), nullptr);
  view.Display(Window());
  view.DisplayDC(Device(), 0, 0);
  EXPECT_TRUE(provider.log.empty());
  // A later Resize that gets a surface restores a normal image.
  provider.refuse = false;
  EXPECT_TRUE(view.Resize(20, 10));
  EXPECT_TRUE(view.HasSurface());
  EXPECT_EQ(view.width, 20);
}

// A 1000000x1000000 request is rejected before any surface request, and it also leaves the view at
// 1x1 without its earlier 4x4 surface.
TEST_F(ImageViewWin32, AbsurdSizeIsRefusedBeforeAskingTheDisplay) {
  CImageViewWin32 view(4, 4);
  provider.requests.clear();
  EXPECT_FALSE(view.Resize(1000000, 1000000));
  EXPECT_TRUE(provider.requests.empty());
  EXPECT_EQ(view.width, 1);
  EXPECT_FALSE(view.HasSurface());
}

// With no surface present, a Resize to the old 4x4 size is not skipped and builds a new surface.
TEST_F(ImageViewWin32, FreeReleasesTheSurface) {
  CImageViewWin32 view(4, 4);
  view.Free();
  EXPECT_FALSE(view.HasSurface());
  EXPECT_EQ(view.pixels, nullptr);
  EXPECT_EQ(view.PixelAddress(0, 0), nullptr);
  view.Display(Window());
  EXPECT_TRUE(provider.log.empty());
  EXPECT_TRUE(view.Resize(4, 4));
  EXPECT_TRUE(view.HasSurface());
}

// A surface is requested at the image's size and the bitmap is copied in with alpha forced to
// 0xFF. If the load fails, the image is unchanged and the call returns false, as it does for a
// null image.
TEST_F(ImageViewWin32, LoadResourceMakesEveryPixelOpaque) {
  CImage32 img(16, 16);
  img.Fill(TBpp32(0u));
  EXPECT_TRUE(LoadResource(&img, nullptr, 0x42));
  EXPECT_TRUE(img.IsFlat(TBpp32(0xFF000042u)));
  // The bitmap is asked for at the image's size.
  EXPECT_EQ(provider.requests.back(), std::make_pair(16, 16));

  provider.hasBitmap = false;
  CImage32 untouched(2, 2);
  untouched.Fill(TBpp32(0x12345678u));
  EXPECT_FALSE(LoadResource(&untouched, nullptr, 7));
  EXPECT_TRUE(untouched.IsFlat(TBpp32(0x12345678u)));
  EXPECT_FALSE(LoadResource(nullptr, nullptr, 7));
}

// The image is resized to the requested 6x3 and filled from a capture taken at 0,0 of that size.
TEST_F(ImageViewWin32, GetDCImageCapturesAndMakesOpaque) {
  CImage32 img;
  EXPECT_TRUE(GetDCImage(&img, Device(), 6, 3));
  EXPECT_EQ(img.width, 6);
  EXPECT_EQ(img.height, 3);
  EXPECT_TRUE(img.IsFlat(TBpp32(0xFF302010u)));
  ASSERT_FALSE(provider.log.empty());
  EXPECT_EQ(provider.log.back(), (TTransfer{"capture", Device(), 0, 0, 0, 0, 6, 3}));
}

// This test has no fixture, so it installs no provider, yet a surface still exists. A capture
// gives opaque black, and a resource load fails without touching the image.
TEST(ImageViewWin32Headless, WorksWithoutADisplay) {
  CImageViewWin32 view(3, 2);
  EXPECT_TRUE(view.HasSurface());
  view.Fill(TBpp32(0x01020304u));
  view.Display(nullptr);
  EXPECT_TRUE(view.IsFlat(TBpp32(0x01020304u)));
  CImage32 img;
  EXPECT_TRUE(GetDCImage(&img, nullptr, 2, 2));
  EXPECT_TRUE(img.IsFlat(TBpp32(0xFF000000u)));  // nothing captured: opaque black
  CImage32 kept(2, 2);
  kept.Fill(TBpp32(5u));
  EXPECT_FALSE(LoadResource(&kept, nullptr, 1));
  EXPECT_TRUE(kept.IsFlat(TBpp32(5u)));
}

}  // namespace
}  // namespace sarn
