// Layers of a large PSD page whose records hold a pixel or nothing but zeros: they
// open at the cost of their ink, not of the page once per layer.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/document/manga_engine.h"
#include "engine/document/tile_bytes.h"
#include "engine/imageio/psd_reader.h"
#include "tests/engine/heap_bytes.h"
#include "tests/engine/imageio/psd_fixture.h"

namespace sarn {
namespace {

using test::Bytes;
using test::PsdChannel;
using test::PsdRecord;
using testing_heap::HeapBytesInUse;

constexpr int kPsdPage = 8000;

// A w x h record at (left, top) with transparency, red, green and blue of one value each.
PsdRecord FlatRecord(int top, int left, int w, int h, uint8_t alpha, uint8_t grey) {
  PsdRecord rec;
  rec.top = top;
  rec.left = left;
  rec.bottom = top + h;
  rec.right = left + w;
  const size_t n = size_t(w) * h;
  rec.channels = {{-1, Bytes(n, alpha)}, {0, Bytes(n, grey)}, {1, Bytes(n, grey)}, {2, Bytes(n, grey)}};
  return rec;
}

int64_t OpenedBytes(const Bytes& file, CMangaEngine* engine) {
  CByteSource src;
  src.OpenMem(file.data(), file.size());
  const int64_t start = HeapBytesInUse();
  EXPECT_TRUE(OpenPSD(src, engine, false, false, nullptr));
  return HeapBytesInUse() - start;
}

TEST(PsdSparseLayers, OnePixelAndAllZeroRecordsCostTheirInk) {
  constexpr int kLayers = 12;
  std::vector<PsdRecord> records;
  for (int i = 0; i < kLayers; ++i) records.push_back(FlatRecord(100 + 601 * i, 7000 - 503 * i, 1, 1, 255, 90));
  // A wide record of zeros only: transparent black over a tenth of the page.
  records.push_back(FlatRecord(0, 0, 800, 800, 0, 0));
  const Bytes many = test::PsdFile(kPsdPage, kPsdPage, 3, 3, records);
  const Bytes one = test::PsdFile(kPsdPage, kPsdPage, 3, 3, {records.front()});

  // The document's own buffers are counted once, by the one-layer file.
  int64_t single = 0;
  {
    CMangaEngine e(nullptr, nullptr);
    single = OpenedBytes(one, &e);
  }
  CMangaEngine e(nullptr, nullptr);
  const int64_t perLayer = (OpenedBytes(many, &e) - single) / kLayers;
  ASSERT_EQ(e.layers.Count(), kLayers + 1);
  for (int i = 0; i < kLayers; ++i) {
    const CMangaLayer* l = e.LayerAt(i);
    EXPECT_EQ(AllocatedTiles(l->img32), 1) << i;
    EXPECT_EQ(l->img32.PixelGet(7000 - 503 * i - l->ofsx, 100 + 601 * i - l->ofsy).Word(), 0xFF5A5A5Au) << i;
  }
  EXPECT_EQ(AllocatedTiles(e.LayerAt(kLayers)->img32), 0);
  EXPECT_LT(perLayer, 512 * 1024);
}


// Opening a layer brings its thumbnail and histogram up to date from one pass over
// its tiles: each tile is reduced at most once however many images read the levels.
TEST(PsdSparseLayers, EachLayerIsReducedOnceWhenOpened) {
  // Pages and records wide enough that the thumbnail reads level 2 and the
  // histogram level 1 or 2; the small page has records reaching far beyond it.
  struct TCase {
    int page;
    int w, h;
  };
  for (const TCase& c : {TCase{6, 1800, 700}, TCase{3000, 1200, 900}}) {
    SCOPED_TRACE(c.page);
    std::vector<PsdRecord> records;
    for (int i = 0; i < 3; ++i) records.push_back(FlatRecord(40 * i, 30 * i, c.w, c.h, 255, uint8_t(60 + 40 * i)));
    const Bytes file = test::PsdFile(c.page, c.page, 3, 3, records);
    CMangaEngine e(nullptr, nullptr);
    CByteSource src;
    src.OpenMem(file.data(), file.size());
    ASSERT_TRUE(OpenPSD(src, &e, false, false, nullptr));
    ASSERT_EQ(e.layers.Count(), 3);
    for (int i = 0; i < 3; ++i) {
      const CMangaLayer* l = e.LayerAt(i);
      EXPECT_GT(AllocatedTiles(l->img32), 0) << i;
      EXPECT_LE(l->mip32.ReducedTiles(), static_cast<uint64_t>(AllocatedTiles(l->img32))) << i;
      // What the reduction fed: the thumbnail and the histogram show the grey.
      const int tx = (30 * i + c.w / 2 - l->ofsx) * l->thumb32.width / l->Width();
      const int ty = (40 * i + c.h / 2 - l->ofsy) * l->thumb32.height / l->Height();
      EXPECT_EQ(l->thumb32.PixelGet(tx, ty).Word(), 0xFF000000u + 0x010101u * (60 + 40 * i)) << i;
      EXPECT_GT(l->histogram[3][60 + 40 * i], 0u) << i;
    }
  }
}

}  // namespace
}  // namespace sarn
