#pragma once
// The page the view and palette benchmarks draw: a 600 dpi A4 page (4961 x 7016) with
// mixed 32-, 8- and 1-bit layers, each painted over a block of about a fifth of the
// page placed by its number, some translucent, some multiplying.

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"

namespace sarn::bench {

constexpr int kA4W = 4961;
constexpr int kA4H = 7016;

// Adds count layers of the page's size to doc (an A4 page), on top of what it holds.
inline void AddMixedLayers(CMangaEngine* doc, int count) {
  const int pageW = kA4W;
  const int pageH = kA4H;
  for (int i = 0; i < count; ++i) {
    CMangaLayer* l = doc->layers.add(nullptr);
    l->core = doc;
    l->Initialize(pageW, pageH);
    l->id = i + 1;
    l->type = i % 3 == 0 ? kLayer32bpp : (i % 3 == 1 ? kLayer8bpp : kLayer1bpp);
    l->alpha = static_cast<uint8_t>(160 + (i * 37) % 96);
    l->mode = i % 5 == 4 ? kModeMultiply : kModeNormal;
    l->color = TBpp32(static_cast<uint8_t>(i * 53), static_cast<uint8_t>(i * 97), static_cast<uint8_t>(i * 31), 255);
    const int x = (i * 613) % (pageW - 2000);
    const int y = (i * 1409) % (pageH - 2800);
    const int w = 2000;
    const int h = 2800;
    if (l->type == kLayer32bpp) {
      for (int k = 0; k < 4; ++k) {
        CFillInfo<TBpp32> f{kFillSet, 255,
                            TBpp32(static_cast<uint8_t>(40 * k + i), static_cast<uint8_t>(200 - 30 * k),
                                   static_cast<uint8_t>(90 + i), static_cast<uint8_t>(k == 3 ? 128 : 255))};
        l->img32.Fill(&f, x, y + k * h / 4, w, h / 4);
      }
    } else if (l->type == kLayer8bpp) {
      for (int k = 0; k < 8; ++k) {
        CFillInfo<TBpp8> f{kFillSet, 255, TBpp8(static_cast<uint8_t>(32 * k + 31))};
        l->img8.Fill(&f, x + k * w / 8, y, w / 8, h);
      }
    } else {
      for (int k = 0; k < h; k += 8) {
        CFillInfo<TBpp1> f{kFillSet, 255, TBpp1(1)};
        l->img1.Fill(&f, x, y + k, w, 4);
      }
    }
    l->OnUpdate();
  }
}

}  // namespace sarn::bench
