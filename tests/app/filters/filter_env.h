#pragma once
// A canvas with a coloured 32-bit layer and the filter host pointed at it, for the
// filter dialog tests; the host's dialog runner is the test's to set.

#include <QDialog>

#include <memory>
#include <vector>

#include "app/filters/filter_host.h"
#include "engine/document/manga_layer.h"
#include "engine/view/manga_view_filter.h"
#include "tests/app/palettes/palette_env.h"

namespace sarn::test {

class CFilterCanvasTest : public CPaletteWindowTest {
 protected:
  std::unique_ptr<CCanvas> canvas;
  std::vector<int> flags;
  void SetUp() override {
    CPaletteWindowTest::SetUp();
    canvas = std::make_unique<CCanvas>(&host.system, 200, 100);
    Paint(Layer());
    FilterHost().activeCanvas = [this] { return canvas ? canvas->child : nullptr; };
    FilterHost().formUpdate = [this](int f) { flags.push_back(f); };
  }
  void TearDown() override {
    FilterHost() = TFilterHost();
    canvas.reset();
    CPaletteWindowTest::TearDown();
  }
  // A gradient in every channel, half transparent on the right.
  void Paint(CMangaLayer* layer) {
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 200; ++x) {
        const uint32_t a = x < 100 ? 0xFF000000u : 0x80000000u;
        const uint32_t rgb = (uint32_t(x) << 16) | (uint32_t(y * 2) << 8) | uint32_t((x + y) & 0xFF);
        if (layer->type == kLayer32bpp) layer->img32.PixelSet(x, y, TBpp32(a | rgb));
        if (layer->type == kLayer8bpp) layer->img8.PixelSet(x, y, TBpp8(uint8_t(x + y)));
      }
    canvas->Doc()->UpdateCopy();
  }
  // Adds an 8-bit layer, painted, and makes it the active one.
  CMangaLayer* Make8() {
    int index = 0;
    CMangaLayer* layer = canvas->Doc()->AddLayer8(&index, false);
    canvas->Doc()->SetActive(index);
    Paint(layer);
    return layer;
  }
  CMangaLayer* Layer() { return canvas->Doc()->ActiveLayer(); }
  CMangaViewFilter* Work() { return canvas->child->view.filter.get(); }
  TMDIChild* Child() { return canvas->child; }
};

}  // namespace sarn::test
