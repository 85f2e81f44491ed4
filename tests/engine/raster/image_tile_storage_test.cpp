// What an empty or nearly empty tiled image keeps: no tile table until the first
// tile, no row buffer until one is used, and a table that threads creating their
// first tiles at once do not lose.

#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <memory>
#include <vector>

#include "engine/raster/image_tile.h"
#include "platform/worker_pool.h"
#include "tests/engine/heap_bytes.h"
#include "tests/engine/raster/tile_count.h"

namespace sarn {
namespace {

constexpr int kBigSide = 16000;
// Storage of a sized image without tiles: the slots of its line caches, no more.
constexpr int64_t kIdleStorageLimit = 1024;

template <class T>
class ImageTileStorage : public ::testing::Test {};
using StorageKinds = ::testing::Types<CImageTile32, CImageTile8, CImageTile1>;
TYPED_TEST_SUITE(ImageTileStorage, StorageKinds);

TYPED_TEST(ImageTileStorage, TableComesWithTheFirstTileAndGoesWhenEmptied) {
  using Pixel = typename TypeParam::PixelType;
  Pixel ink;
  if constexpr (TypeParam::kIs32) ink = TBpp32(1, 2, 3, 255);
  else if constexpr (TypeParam::kIs8) ink = TBpp8(200);
  else ink = TBpp1(1);

  TypeParam img;
  ASSERT_TRUE(img.Resize(kBigSide, kBigSide));
  EXPECT_LE(img.StorageBytes(), kIdleStorageLimit);
  // Reading and writing zeros make nothing.
  EXPECT_TRUE(TypeParam::IsZero(img.PixelGet(9000, 9000)));
  img.PixelSet(9000, 9000, Pixel());
  EXPECT_FALSE(img.IsLineAllocated(0, 9000, kBigSide));
  EXPECT_EQ(img.CachePush(nullptr, 0, 0, 10), nullptr);
  EXPECT_LE(img.StorageBytes(), kIdleStorageLimit);
  EXPECT_TRUE(img.AllocatedRect().IsNull());

  img.PixelSet(9000, 9000, ink);
  EXPECT_EQ(CountTiles(img), 1);
  EXPECT_FALSE(TypeParam::IsZero(img.PixelGet(9000, 9000)));
  // The table, at most a pointer a tile, is far below a tile row of buffers.
  EXPECT_LE(img.StorageBytes(), int64_t(img.TileCount()) * 8 + kIdleStorageLimit);

  img.Clear();
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_LE(img.StorageBytes(), kIdleStorageLimit);
  EXPECT_TRUE(TypeParam::IsZero(img.PixelGet(9000, 9000)));
  img.PixelSet(5, 5, ink);
  EXPECT_FALSE(TypeParam::IsZero(img.PixelGet(5, 5)));

  // A tile emptied and tidied away gives the table back too.
  img.PixelSet(5, 5, Pixel());
  EXPECT_TRUE(img.Optimize());
  EXPECT_EQ(CountTiles(img), 0);
  EXPECT_LE(img.StorageBytes(), kIdleStorageLimit);
}

TYPED_TEST(ImageTileStorage, RowBuffersComeOnFirstUse) {
  TypeParam img;
  ASSERT_TRUE(img.Resize(kBigSide, 300));
  const int64_t idle = img.StorageBytes();
  const int64_t row = int64_t(img.Cols()) * TypeParam::kRowBytes;
  ASSERT_NE(img.SharedBuffer(), nullptr);
  EXPECT_EQ(img.StorageBytes(), idle + row);
  // The shared buffer starts zeroed, as a blit onto a zero row expects.
  const auto* bytes = reinterpret_cast<const unsigned char*>(img.SharedBuffer());
  EXPECT_FALSE(AnyByteNonZero(bytes, static_cast<size_t>(row)));
  std::vector<void*> seen;
  for (int i = 0; i < img.LineCacheCount(); ++i) {
    void* cache = img.LineCache(i);
    ASSERT_NE(cache, nullptr) << i;
    EXPECT_EQ(img.LineCache(i), cache) << "a cache is made once";
    for (void* other : seen) EXPECT_NE(other, cache);
    seen.push_back(cache);
  }
  EXPECT_EQ(img.StorageBytes(), idle + row * (1 + img.LineCacheCount()));
  // Swapping hands the buffers over with everything else.
  TypeParam other;
  img.Swap(other);
  EXPECT_EQ(other.LineCache(3), seen[3]);
  EXPECT_EQ(img.LineCache(0), nullptr);
}

// Bands that create the first tiles of an empty image side by side, as the copies
// and filters on the worker threads do, must all land in one table.
TEST(ImageTileStorageThreads, FirstTilesMadeTogetherAreAllKept) {
  constexpr int kRows = 24;
  for (int round = 0; round < 20; ++round) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(128 * kRows, 128 * kRows));
    std::atomic<int> made{0};
    CWorkerPool::Global().Run(kRows, [&](int r) {
      if (unsigned char* bits = img.TileAllocUncleared(r, r)) {
        std::memset(bits, 0, CImageTile32::kTileBytes);
        ++made;
      }
      img.PixelSet(128 * r + 7, 128 * r + 9, TBpp32(uint8_t(r), 0, 0, 255));
      (void)img.LineCache(r % img.LineCacheCount());
    });
    ASSERT_EQ(made.load(), kRows);
    ASSERT_EQ(CountTiles(img), kRows) << "round " << round;
    for (int r = 0; r < kRows; ++r) ASSERT_EQ(img.PixelGet(128 * r + 7, 128 * r + 9).b, r);
  }
}

// The allocator's own count: many empty page-sized images cost next to nothing.
TEST(ImageTileStorageHeap, EmptyPageSizedImagesCostNoPageSizedStorage) {
  constexpr int kImages = 64;
  const int64_t before = testing_heap::HeapBytesInUse();
  {
    std::vector<std::unique_ptr<CImageTile32>> images;
    for (int i = 0; i < kImages; ++i) {
      images.push_back(std::make_unique<CImageTile32>());
      ASSERT_TRUE(images.back()->Resize(kBigSide, kBigSide));
    }
    const int64_t perImage = (testing_heap::HeapBytesInUse() - before) / kImages;
    EXPECT_LT(perImage, 4096);
  }
}

}  // namespace
}  // namespace sarn
