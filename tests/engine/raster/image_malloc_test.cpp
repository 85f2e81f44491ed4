#include "engine/raster/image_malloc.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {
namespace {

TEST(ImageByteCount, SaturatesWhatCannotBeAllocated) {
  struct Case {
    int64_t bytesPerRow;
    int64_t rows;
    size_t expected;
  };
  const Case cases[] = {
      {4, 3, 12},
      {0, 5, 0},
      {-4, 5, 0},
      {0x7FFFFFFF, 1, 0x7FFFFFFF},
      {0x7FFFFFFF, 2, SIZE_MAX},
      {4000000, 1000000, SIZE_MAX},
      {int64_t{INT_MAX} * 4, INT_MAX, SIZE_MAX},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ImageByteCount(c.bytesPerRow, c.rows), c.expected) << c.bytesPerRow << " x " << c.rows;
  }
}

TEST(NImageMalloc, RefusesOversizedBlocksAndSetsTheFlag) {
  EXPECT_EQ(NImageMalloc(SIZE_MAX), nullptr);
  EXPECT_TRUE(NImageMallocFailed());
  void* p = NImageMalloc(16);
  ASSERT_NE(p, nullptr);
  NImageFree(p);
  // The flag is never reset by a later success.
  EXPECT_TRUE(NImageMallocFailed());
}

// Absurd sizes must fail cleanly: a valid 1 x 1 image, false, and the flag set,
// never an overflowed byte count or an allocator abort.
TEST(ImageAllocation, AbsurdSizesLeaveAValidOnePixelImage) {
  struct Case {
    int w;
    int h;
  };
  const Case cases[] = {
      {1000000, 1000000}, {INT_MAX, INT_MAX}, {INT_MAX, 2}, {23171, 23171}, {65536, 65536}, {2, INT_MAX},
  };
  for (const Case& c : cases) {
    // Only sizes whose byte count cannot be had for that depth; the others would
    // really allocate.
    if (ImageByteCount(int64_t{c.w} * 4, c.h) == SIZE_MAX) {
      CImage32 img32(4, 4);
      EXPECT_FALSE(img32.Resize(c.w, c.h)) << c.w << " x " << c.h;
      EXPECT_EQ(img32.width, 1);
      EXPECT_EQ(img32.height, 1);
      EXPECT_TRUE(NImageMallocFailed());
      // Every operation stays safe on the fallback image.
      img32.Fill(TBpp32(0xFF112233u));
      EXPECT_EQ(img32.PixelGet(0, 0).Word(), 0xFF112233u);
      EXPECT_EQ(img32.PixelAddress(1, 0), nullptr);
      EXPECT_TRUE(img32.Fill(-10, -10, 100, 100, TBpp32(0xFF000000u)));
      EXPECT_TRUE(img32.Blt(0, 0, &img32));
    }
    if (ImageByteCount(c.w, c.h) == SIZE_MAX) {
      CImage8 img8(4, 4);
      EXPECT_FALSE(img8.Resize(c.w, c.h)) << c.w << " x " << c.h;
      EXPECT_EQ(img8.width, 1);
      EXPECT_EQ(img8.height, 1);
      img8.Fill(TBpp8(9));
      EXPECT_EQ(img8.PixelGet(0, 0).v, 9);
    }
    if (ImageByteCount((int64_t{c.w} + 7) / 8, c.h) == SIZE_MAX) {
      CImage1 img1(4, 4);
      EXPECT_FALSE(img1.Resize(c.w, c.h)) << c.w << " x " << c.h;
      EXPECT_EQ(img1.width, 1);
      EXPECT_EQ(img1.stride, 1);
      img1.Fill(true);
      EXPECT_TRUE(img1.IsFlat(TBpp1(1)));
    }
  }
}

TEST(ImageAllocation, ConstructorWithAbsurdSizeGivesOnePixel) {
  CImage32 img(1000000, 1000000);
  EXPECT_EQ(img.width, 1);
  EXPECT_EQ(img.height, 1);
  EXPECT_NE(img.pixels, nullptr);
  EXPECT_TRUE(NImageMallocFailed());
}

TEST(ImageAllocation, FailedResizeThenSucceedsAgain) {
  CImage32 img(3, 3);
  ASSERT_FALSE(img.Resize(1000000, 1000000));
  ASSERT_TRUE(img.Resize(5, 2));
  EXPECT_EQ(img.width, 5);
  EXPECT_EQ(img.height, 2);
  img.Fill(TBpp32(0x01020304u));
  EXPECT_TRUE(img.IsFlat(TBpp32(0x01020304u)));
}

}  // namespace
}  // namespace sarn
