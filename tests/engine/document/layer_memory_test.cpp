// What a layer of a large page keeps while it holds little or no ink, counted by the
// allocator: an empty layer keeps no page-sized storage, a layer with one pixel
// keeps its tile table and the tile the pixel reaches (its mip tiles come once the
// levels are read), and a one-dab stroke undone leaves no copy behind.

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <memory>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/manga_undo.h"
#include "engine/document/tile_bytes.h"
#include "engine/document/undo_redo_act.h"
#include "engine/document/undo_view.h"
#include "engine_fixture.h"
#include "layer_fixture.h"
#include "tests/engine/heap_bytes.h"

namespace sarn {
namespace {

using testing_heap::HeapBytesInUse;

constexpr int kPage = 16000;
constexpr int64_t kLayerLimit = 256 * 1024;
// A heap block's bookkeeping beside each tile (the tile object and the allocator's
// headers), generously.
constexpr int64_t kTileOverhead = 1024;

// The tile tables, row buffers and tiles of every tiled image of the layer.
int64_t TiledStorage(const CMangaLayer& l) {
  auto image = [](const auto& img) {
    using T = std::decay_t<decltype(img)>;
    return img.StorageBytes() + AllocatedTiles(img) * (T::kTileBytes + kTileOverhead);
  };
  auto chain = [&](const auto& c) {
    int64_t bytes = 0;
    for (int k = 1; k <= 7; ++k) bytes += c.Level(k) ? image(*c.Level(k)) : 0;
    return bytes;
  };
  return image(l.img32) + image(l.img8) + image(l.img1) + image(l.wcMask) + image(l.wcWork) +
         image(l.wcImage) + chain(l.mip32) + chain(l.mip8) + chain(l.mip1) + chain(l.wcMip);
}

void PutInk(CMangaLayer& l, int x, int y) {
  switch (l.type) {
    case kLayer32bpp:
      l.img32.PixelSet(x, y, TBpp32(40, 50, 60, 255));
      break;
    case kLayer8bpp:
      l.img8.PixelSet(x, y, TBpp8(255));
      break;
    default:
      l.img1.PixelSet(x, y, TBpp1(1));
      break;
  }
  l.OnUpdate(x, y, 1, 1);
}

// The base image of the layer's kind: its tile table and its tiles.
int64_t InkStorage(const CMangaLayer& l) {
  auto image = [](const auto& img) {
    using T = std::decay_t<decltype(img)>;
    return img.StorageBytes() + AllocatedTiles(img) * (T::kTileBytes + kTileOverhead);
  };
  switch (l.type) {
    case kLayer32bpp:
      return image(l.img32);
    case kLayer8bpp:
      return image(l.img8);
    default:
      return image(l.img1);
  }
}

// An empty layer and one with a pixel of ink, with its thumbnail and histogram
// made as a document keeps them, cost what their ink needs: the ink's tile table
// and tile, not mip levels that nothing shows, nor row buffers of the page's width.
TEST(LayerMemory, EmptyAndOnePixelLayersCostTheirInkAtAnySize) {
  struct Kind {
    TLayerType type;
    const char* name;
  };
  const Kind kinds[] = {{kLayer1bpp, "1-bit"}, {kLayer8bpp, "8-bit"}, {kLayer32bpp, "32-bit"}};
  for (const int page : {4000, 16000}) {
    LayerFixture f(page, page);
    for (const Kind& k : kinds) {
      SCOPED_TRACE(std::string(k.name) + " at " + std::to_string(page));
      const int64_t start = HeapBytesInUse();
      auto layer = f.NewLayer(k.type);
      layer->OnUpdate();
      layer->UpdateHistogram();
      const int64_t empty = HeapBytesInUse() - start;
      EXPECT_LT(empty, kLayerLimit);
      EXPECT_EQ(AllocatedTiles(layer->img32) + AllocatedTiles(layer->img8) + AllocatedTiles(layer->img1), 0);

      PutInk(*layer, page * 9 / 16 + 1, page * 3 / 4 + 5);
      layer->UpdateHistogram();
      const int64_t inked = HeapBytesInUse() - start;
      EXPECT_LE(inked - empty, InkStorage(*layer));
      EXPECT_LT(inked, kLayerLimit);
      std::printf("[ bytes    ] %-6s %5d^2: empty %7lld, one pixel %7lld\n", k.name, page,
                  static_cast<long long>(empty), static_cast<long long>(inked));

      // Shown away from 100%, the levels come: the pixel's mip tiles and no more.
      const int64_t beforeShown = HeapBytesInUse();
      for (int level = 1; level <= 7; ++level) {
        if (k.type == kLayer32bpp) layer->mip32.Level(level);
        if (k.type == kLayer8bpp) layer->mip8.Level(level);
        if (k.type == kLayer1bpp) layer->mip1.Level(level);
      }
      EXPECT_LE(HeapBytesInUse() - beforeShown, TiledStorage(*layer) - InkStorage(*layer));
    }
  }
}

// The thumbnail of a layer drawn over its tiles alone is the one drawn over the
// whole layer, wherever the ink lies.
TEST(LayerThumbFromTiles, MatchesTheWholeLayerThumbnail) {
  struct Case {
    TLayerType type;
    std::vector<std::pair<int, int>> dots;
  };
  const Case cases[] = {
      {kLayer32bpp, {{0, 0}}},
      {kLayer32bpp, {{2999, 1999}}},
      {kLayer32bpp, {{1500, 10}, {1630, 1900}}},
      {kLayer8bpp, {{700, 700}, {2990, 5}}},
      {kLayer1bpp, {{127, 128}, {2048, 1023}}},
  };
  LayerFixture f(3000, 2000);
  for (const Case& c : cases) {
    auto layer = f.NewLayer(c.type);
    for (const auto& [x, y] : c.dots) {
      for (int dy = 0; dy < 9; ++dy)
        for (int dx = 0; dx < 9; ++dx) {
          if (c.type == kLayer32bpp) layer->img32.PixelSet(x + dx, y + dy, TBpp32(200, 100, 50, 255));
          if (c.type == kLayer8bpp) layer->img8.PixelSet(x + dx, y + dy, TBpp8(180));
          if (c.type == kLayer1bpp) layer->img1.PixelSet(x + dx, y + dy, TBpp1(1));
        }
    }
    layer->OnUpdate();
    CImage32 whole32(layer->thumb32.width, layer->thumb32.height);
    CImage8 whole8(layer->thumb8.width, layer->thumb8.height);
    whole32.Fill(TBpp32(1, 2, 3, 4));
    whole8.Fill(TBpp8(9));
    layer->UpdateThumb(&whole32, &whole8, 0, 0, layer->Width(), layer->Height());
    for (int y = 0; y < whole32.height; ++y) {
      for (int x = 0; x < whole32.width; ++x) {
        if (c.type == kLayer32bpp) {
          ASSERT_EQ(layer->thumb32.PixelGet(x, y).Word(), whole32.PixelGet(x, y).Word()) << x << "," << y;
        } else {
          ASSERT_EQ(layer->thumb8.PixelGet(x, y).v, whole8.PixelGet(x, y).v) << x << "," << y;
        }
      }
    }
  }
}

// Refreshes an edited layer's derived images over the rectangle, as the canvas does.
class CRefreshingUndoView final : public IUndoView {
 public:
  void AddDirty() override {}
  void UpdateView() override {}
  void UpdateViewPart(int, int, int, int) override {}
  void SetViewCenter() override {}
  void LayerEdit(CMangaLayer* layer, const NRECT* rect, bool) override {
    if (layer && rect) layer->OnUpdateBands(rect->x, rect->y, rect->width, rect->height);
  }
  void Message(const std::u16string&) override {}
};

// A one-dab stroke on a layer of a large page, undone: the history holds the dab's
// tiles, not the page, and the layer is back to its empty cost.
TEST(LayerMemoryUndo, OneDabStrokeUndoneKeepsNoPageSizedCopy) {
  EngineFixture f(kPage, kPage);
  CMangaEngine& e = f.E();
  int at = 0;
  CMangaLayer* layer = e.AddLayer32(&at, false, false);
  ASSERT_NE(layer, nullptr);
  layer->OnUpdate();
  CMangaUndo undo;
  const int64_t start = HeapBytesInUse();
  const NRECT dab(8000, 8000, 9, 9);
  undo.PushUndoRect(layer->img32, &dab, at, "Brush");
  for (int y = 8000; y < 8009; ++y)
    for (int x = 8000; x < 8009; ++x) layer->img32.PixelSet(x, y, TBpp32(1, 2, 3, 255));
  layer->OnUpdateBrush(dab.x, dab.y, dab.width, dab.height);
  layer->OnUpdateBrushClose(dab.x, dab.y, dab.width, dab.height);
  const int64_t drawn = HeapBytesInUse() - start;
  EXPECT_LT(drawn, 4 * kLayerLimit);
  int kind = -1;
  CRefreshingUndoView view;
  UndoRedoAct(0, nullptr, &e, &view, &undo, &kind);
  EXPECT_EQ(kind, kUndoRect32);
  EXPECT_EQ(AllocatedTiles(layer->img32), 0);
  // The redo record keeps the dab's tile; nothing of the page's size stays.
  EXPECT_LT(HeapBytesInUse() - start, kLayerLimit);
  // Nor do the dab's mip tiles stay behind its pixels.
  for (int k = 1; k <= CMipmapTile32::kLevels; ++k) EXPECT_EQ(AllocatedTiles(*layer->mip32.Level(k)), 0) << k;
}

}  // namespace
}  // namespace sarn
