// A document of many nearly empty layers on a large page: it opens at the cost of
// its ink, not of its page once per layer, and saving it again gives the records it
// was read from.

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/document/tile_bytes.h"
#include "engine/files/packer_decode.h"
#include "engine/files/yrv_project.h"
#include "doc_fixture.h"
#include "tests/engine/heap_bytes.h"

namespace sarn {
namespace {

using testing_heap::HeapBytesInUse;
using testing_util::CDocFixture;

constexpr int kSparsePage = 8000;

class SparseLayersDocument : public ::testing::Test, public CDocFixture {
 protected:
  // A page of `layers` 32-bit layers, each with one pixel of its own.
  std::unique_ptr<CMangaEngine> OnePixelLayers(int layers) {
    auto e = NewEngine();
    e->Initialize(kSparsePage, kSparsePage, kLayer32bpp);
    for (int i = 1; i < layers; ++i) {
      int at = e->layers.Count() - 1;
      EXPECT_NE(e->AddLayer32(&at, false, false), nullptr);
    }
    for (int i = 0; i < e->layers.Count(); ++i) {
      CMangaLayer* l = e->LayerAt(i);
      const int x = (i * 997) % kSparsePage;
      const int y = (i * 3571) % kSparsePage;
      l->img32.PixelSet(x, y, TBpp32(uint8_t(i), 20, 30, 255));
      l->OnUpdate(x, y, 1, 1);
    }
    return e;
  }

  struct TBuilt {
    std::string xml;
    std::vector<uint8_t> records;
  };
  TBuilt Build(CMangaEngine* e) {
    TBuilt b;
    EXPECT_TRUE(BuildYRVProject(e, false, nullptr, &b.xml, &b.records, nullptr));
    return b;
  }
  std::unique_ptr<CMangaEngine> Open(const TBuilt& b) {
    auto e = NewEngine();
    CPackerDecode decode;
    decode.OpenMem(b.records.data(), static_cast<int>(b.records.size()));
    CYRVOpenInfo info;
    EXPECT_TRUE(OpenYRVProjectMem(e.get(), b.xml, decode, nullptr, &info, nullptr));
    return e;
  }
};

TEST_F(SparseLayersDocument, OpensAtTheCostOfItsInk) {
  constexpr int kLayers = 16;
  const TBuilt one = Build(OnePixelLayers(1).get());
  const TBuilt many = Build(OnePixelLayers(kLayers).get());

  // The document's own buffers are counted once, by the one-layer page.
  int64_t single = 0;
  {
    const int64_t start = HeapBytesInUse();
    auto e = Open(one);
    single = HeapBytesInUse() - start;
  }
  const int64_t start = HeapBytesInUse();
  auto e = Open(many);
  const int64_t perLayer = (HeapBytesInUse() - start - single) / (kLayers - 1);
  ASSERT_EQ(e->layers.Count(), kLayers);
  // A layer keeps a 64 KiB tile, the mip tiles its pixel darkens and its tables:
  // well under the megabytes of a page-wide table and row buffers per image.
  EXPECT_LT(perLayer, 512 * 1024);
  for (int i = 0; i < kLayers; ++i) {
    const CMangaLayer* l = e->LayerAt(i);
    EXPECT_EQ(AllocatedTiles(l->img32), 1) << i;
    EXPECT_EQ(l->img32.PixelGet((i * 997) % kSparsePage, (i * 3571) % kSparsePage).b, i) << i;
  }
}

TEST_F(SparseLayersDocument, SavedAgainGivesTheSameRecords) {
  auto original = OnePixelLayers(5);
  // A layer emptied after it had ink keeps no tile to write.
  CMangaLayer* emptied = original->LayerAt(2);
  emptied->img32.PixelSet((2 * 997) % kSparsePage, (2 * 3571) % kSparsePage, TBpp32());
  emptied->img32.Optimize();
  emptied->OnUpdate();
  const TBuilt first = Build(original.get());
  auto reopened = Open(first);
  const TBuilt second = Build(reopened.get());
  EXPECT_EQ(first.records, second.records);
  EXPECT_EQ(AllocatedTiles(reopened->LayerAt(2)->img32), 0);
}

}  // namespace
}  // namespace sarn
