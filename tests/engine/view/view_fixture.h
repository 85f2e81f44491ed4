#pragma once
// A small document that exercises every road of the canvas compositor: 32-, 8- and
// 1-bit layers, a clipping group, a pass-through folder at opacity 128 holding a
// layer with an inverted mask, and a halftoned 8-bit layer; and a view on it.

#include <memory>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_layer.h"
#include "engine/document/manga_system.h"
#include "engine/view/manga_view.h"

namespace sarn {

class ViewFixture {
 public:
  static constexpr int kW = 320;
  static constexpr int kH = 240;

  CMangaSystem system;
  std::unique_ptr<CMangaEngine> doc = std::make_unique<CMangaEngine>(nullptr, &system);
  CMangaView view;

  explicit ViewFixture(int clientW = 200, int clientH = 150) {
    system.rulerShow = false;
    system.grid.gridShow = false;  // these pictures show the compositor alone
    doc->Initialize(kW, kH);
    doc->layers.clear();
    BuildLayers();
    doc->SetActive(0);
    view.Initialize(doc.get());
    view.ResizeView(clientW, clientH);
  }

  CMangaLayer* Push(TLayerType type, int id, int parentId = -1) {
    CMangaLayer* layer = doc->layers.add(nullptr);
    layer->core = doc.get();
    layer->Initialize(doc->width, doc->height);
    layer->type = type;
    layer->id = id;
    layer->parentId = parentId;
    if (type == kLayerFolder) layer->mode = kModeThrough;
    return layer;
  }

 private:
  void BuildLayers() {
    // A base with a colour ramp over the left two thirds.
    CMangaLayer* base = Push(kLayer32bpp, 1);
    for (int y = 20; y < 220; ++y) {
      for (int x = 10; x < 210; ++x) {
        base->img32.PixelSet(x, y, TBpp32(static_cast<uint8_t>(x), static_cast<uint8_t>(y), 200, 255));
      }
    }
    base->OnUpdate();
    // Stripes clipped to the base.
    CMangaLayer* stripes = Push(kLayer32bpp, 2);
    stripes->clipping = true;
    stripes->alpha = 200;
    for (int y = 0; y < kH; y += 16) {
      CFillInfo<TBpp32> f{kFillSet, 255, TBpp32(0xFFE03020u)};
      stripes->img32.Fill(&f, 0, y, kW, 6);
    }
    stripes->OnUpdate();
    // A pass-through folder at half opacity: a square and its inverted mask.
    CMangaLayer* square = Push(kLayer32bpp, 4, 3);
    {
      CFillInfo<TBpp32> f{kFillSet, 255, TBpp32(0xFF2040F0u)};
      square->img32.Fill(&f, 150, 60, 140, 120);
    }
    square->OnUpdate();
    CMangaLayer* mask = Push(kLayer8bpp, 5, 3);
    mask->masking = true;
    mask->maskingType = 1;
    {
      CFillInfo<TBpp8> f{kFillSet, 255, TBpp8(255)};
      mask->img8.Fill(&f, 180, 90, 90, 60);
    }
    mask->OnUpdate();
    CMangaLayer* folder = Push(kLayerFolder, 3);
    folder->alpha = 128;
    // A 1-bit layer in green ink.
    CMangaLayer* bits = Push(kLayer1bpp, 6);
    bits->color = TBpp32(0xFF10A030u);
    for (int y = 150; y < 230; ++y) {
      for (int x = 30; x < 300; ++x) {
        if (((x / 4) + (y / 4)) % 3 == 0) bits->img1.PixelSet(x, y, TBpp1(1));
      }
    }
    bits->OnUpdate();
    // A halftoned 8-bit ramp.
    CMangaLayer* tone = Push(kLayer8bpp, 7);
    tone->color = TBpp32(0xFF302060u);
    for (int y = 0; y < 100; ++y) {
      for (int x = 220; x < 310; ++x) tone->img8.PixelSet(x, y, TBpp8(static_cast<uint8_t>(y * 255 / 100)));
    }
    tone->SetHalftone(kHalftoneCircle, 40, true);
    tone->OnUpdate();
  }
};

}  // namespace sarn
