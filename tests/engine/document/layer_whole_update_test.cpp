#include <gtest/gtest.h>

#include <cstring>

#include "engine/document/manga_layer.h"
#include "engine/raster/mipmap_fast.h"
#include "platform/random.h"
#include "tests/engine/document/layer_fixture.h"

namespace sarn {
namespace {

// Random strokes of every depth, so that thumbnails and levels have detail in them.
void Paint(CMangaLayer& l) {
  for (int i = 0; i < 60; ++i) {
    const int x = Rand() % l.Width(), y = Rand() % l.Height();
    const int w = 1 + Rand() % 200, h = 1 + Rand() % 40;
    if (l.type == kLayer1bpp) {
      FillRect(l.img1, x, y, std::min(w, l.Width() - x), std::min(h, l.Height() - y));
    } else if (l.type == kLayer8bpp) {
      FillRect(l.img8, x, y, w, h, static_cast<uint8_t>(Rand()));
    } else {
      FillRect(l.img32, x, y, w, h,
               TBpp32(static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()), static_cast<uint8_t>(Rand()),
                      static_cast<uint8_t>(Rand())));
    }
  }
}

bool SamePixels(const CImage8& a, const CImage8& b) {
  if (a.width != b.width || a.height != b.height) return false;
  for (int y = 0; y < a.height; ++y) {
    if (std::memcmp(a.pixels + static_cast<size_t>(y) * a.stride, b.pixels + static_cast<size_t>(y) * b.stride,
                    static_cast<size_t>(a.width)) != 0)
      return false;
  }
  return true;
}

bool SamePixels(const CImage32& a, const CImage32& b) {
  return a.width == b.width && a.height == b.height &&
         std::memcmp(a.pixels, b.pixels, sizeof(TBpp32) * static_cast<size_t>(a.width) * a.height) == 0;
}

struct TCase {
  TLayerType type;
  int width;
  int height;
};

// The whole-layer refresh (levels and thumbnails built on the worker pool) leaves
// the thumbnails the plain rectangle redraw makes over the whole layer: large layers
// draw them from level 2, small ones from the image itself.
TEST(LayerWholeUpdate, ThumbnailsEqualThePlainRedraw) {
  SRand(12);
  const TCase cases[] = {{kLayer1bpp, 2500, 1800}, {kLayer8bpp, 2500, 1800}, {kLayer32bpp, 1800, 2500},
                         {kLayer1bpp, 300, 170},   {kLayer8bpp, 170, 300},   {kLayer32bpp, 300, 300}};
  for (const TCase& c : cases) {
    LayerFixture fixture(c.width, c.height);
    auto l = fixture.NewLayer(c.type);
    Paint(*l);
    l->OnUpdate();
    CImage32 t32;
    CImage8 t8;
    ASSERT_TRUE(t32.Resize(l->thumb32.width, l->thumb32.height));
    ASSERT_TRUE(t8.Resize(l->thumb8.width, l->thumb8.height));
    t32.Fill(TBpp32());
    t8.Fill(TBpp8());
    l->UpdateThumb(&t32, &t8, 0, 0, l->Width(), l->Height());
    if (c.type == kLayer32bpp) {
      EXPECT_TRUE(SamePixels(t32, l->thumb32)) << c.width << "x" << c.height;
    } else {
      EXPECT_TRUE(SamePixels(t8, l->thumb8)) << c.type << " " << c.width << "x" << c.height;
    }
    // And the thumbnail is no blank: the test compares something.
    bool any = false;
    for (int y = 0; y < t8.height && !any; ++y) {
      for (int x = 0; x < t8.width && !any; ++x) any = t8.pixels[static_cast<size_t>(y) * t8.stride + x].v != 0;
    }
    for (int i = 0; i < t32.width * t32.height && !any; ++i) any = t32.pixels[i].a != 0;
    EXPECT_TRUE(any) << c.type;
  }
}

}  // namespace
}  // namespace sarn
