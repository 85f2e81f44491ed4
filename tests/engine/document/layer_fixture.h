#pragma once
// A document core with settings for layer tests, and helpers that paint and read
// layer pixels.

#include <memory>

#include "engine/document/manga_core.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"

namespace sarn {

class LayerFixture {
 public:
  CMangaSystem system;
  CMangaCore core{nullptr, &system};

  explicit LayerFixture(int w = 1000, int h = 800) {
    core.width = w;
    core.height = h;
  }

  // A layer of the document's size and the given kind.
  std::unique_ptr<CMangaLayer> NewLayer(TLayerType type) {
    auto layer = std::make_unique<CMangaLayer>();
    layer->core = &core;
    layer->type = type;
    layer->Initialize(core.width, core.height);
    layer->ResizeThumb();
    return layer;
  }
};

inline void FillRect(CImageTile32& img, int x, int y, int w, int h, TBpp32 c) {
  CFillInfo<TBpp32> fill{kFillSet, 255, c};
  img.Fill(&fill, x, y, w, h);
}

inline void FillRect(CImageTile8& img, int x, int y, int w, int h, uint8_t v) {
  CFillInfo<TBpp8> fill{kFillSet, 255, TBpp8(v)};
  img.Fill(&fill, x, y, w, h);
}

inline void FillRect(CImageTile1& img, int x, int y, int w, int h) {
  for (int j = y; j < y + h; ++j) {
    for (int i = x; i < x + w; ++i) img.PixelSet(i, j, TBpp1(1));
  }
}

}  // namespace sarn
