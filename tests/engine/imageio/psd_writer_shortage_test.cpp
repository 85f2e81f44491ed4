// The PSD writer while the pixel allocator runs short: each of its allocations in
// turn is refused (the paper's layer, a layer's row buffer, a slice of the
// composite, a render). The save either fails, with the shortage noted, the older
// file as it was, no temporary file beside it and the document as it was; or it
// gives the file a save with memory there gives.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/imageio/psd_reader.h"
#include "engine/imageio/psd_writer.h"
#include "engine/raster/image_malloc.h"
#include "engine/util/memory_shortage.h"
#include "tests/engine/imageio/psd_fixture.h"
#include "tests/engine/imageio/psd_layer_fixture.h"

namespace sarn {
namespace {

using test::Bytes;

constexpr int kW = 300;
constexpr int kH = 200;

// Paper, a 32-bit layer with ink and alpha everywhere, a translucent 32-bit layer
// over the left half, an 8-bit layer in colour and a 1-bit layer. Made afresh for
// every save, so that no row buffer is there before the writer asks for it.
void Page(CMangaEngine& e) {
  ASSERT_TRUE(e.Initialize(kW, kH));
  e.checkerBG = false;
  e.bgColor = TBpp32(0xFFF0E0D0u);
  CMangaLayer* a = test::AddPsdLayer(e, kLayer32bpp, u"a");
  CMangaLayer* b = test::AddPsdLayer(e, kLayer32bpp, u"b");
  b->alpha = 160;
  CMangaLayer* c = test::AddPsdLayer(e, kLayer8bpp, u"c");
  c->color = TBpp32(0xFF2040C0u);
  CMangaLayer* d = test::AddPsdLayer(e, kLayer1bpp, u"d");
  for (int y = 0; y < kH; ++y) {
    for (int x = 0; x < kW; ++x) {
      a->img32.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), uint8_t(1 + (x * 7 + y) % 255)));
      if (x < kW / 2 && (x + y) % 3 == 0) b->img32.PixelSet(x, y, TBpp32(0xFF3060A0u));
      if ((x * y) % 5 == 0) c->img8.PixelSet(x, y, TBpp8(uint8_t(x + y)));
      if ((x + 2 * y) % 7 == 0) d->img1.PixelSet(x, y, TBpp1(1));
    }
  }
  e.SetActive(1);
}

// What the file holds, read with memory there: each layer's pixels and the composite.
std::vector<uint32_t> Contents(const std::u16string& path) {
  std::vector<uint32_t> out;
  CMangaEngine back(nullptr, nullptr);
  if (!OpenPSD(path, &back, false, false, nullptr)) return out;
  out.push_back(uint32_t(back.layers.Count()));
  for (int i = 0; i < back.layers.Count(); ++i) {
    const CMangaLayer* l = back.LayerAt(i);
    out.push_back(uint32_t(l->type));
    out.push_back(l->alpha);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) out.push_back(l->img32.PixelGet(x, y).Word());
  }
  CImage32 merged;
  if (!OpenPSD(path, &merged)) return {};
  for (int y = 0; y < merged.height; ++y)
    for (int x = 0; x < merged.width; ++x) out.push_back(merged.PixelGet(x, y).Word());
  return out;
}

TEST(PsdWriterShortage, EachPixelAllocationRefusedFailsTheSaveOrWritesThePage) {
  for (bool compress : {true, false}) {
    SCOPED_TRACE(compress ? "PackBits" : "raw");
    CSavePSDInfo info;
    info.compress = compress;
    const auto path = test::TempFile("shortage.psd");
    const std::u16string wide = path.u16string();
    std::vector<uint32_t> whole;
    {
      CMangaEngine e(nullptr, nullptr);
      Page(e);
      ASSERT_TRUE(SavePSD(wide, &e, info, nullptr, nullptr, nullptr));
      whole = Contents(wide);
      ASSERT_FALSE(whole.empty());
    }
    const Bytes older{'o', 'l', 'd'};
    bool ended = false;
    for (int k = 0; k < 1000 && !ended; ++k) {
      SCOPED_TRACE("refusing pixel allocation " + std::to_string(k));
      test::WriteBytes(path, older);
      CMangaEngine e(nullptr, nullptr);
      Page(e);
      const CMangaLayer* active = e.ActiveLayer();
      const int count = e.layers.Count();

      const CMemoryWatch watch;
      NImageMallocFailNext(1, k);
      const bool saved = SavePSD(wide, &e, info, nullptr, nullptr, nullptr);
      NImageMallocFailNext(0);
      ended = !watch.Short();

      EXPECT_EQ(e.layers.Count(), count);
      EXPECT_EQ(e.ActiveLayer(), active);
      EXPECT_FALSE(test::TempFileLeftBeside(path));
      if (saved) {
        ASSERT_TRUE(Contents(wide) == whole) << "a save said done for a file that is not the page";
      } else {
        ASSERT_TRUE(watch.Short()) << "refused with memory there";
        ASSERT_EQ(test::ReadBytes(path), older) << "a refused save changed the older file";
      }
    }
    EXPECT_TRUE(ended);
  }
}

}  // namespace
}  // namespace sarn
