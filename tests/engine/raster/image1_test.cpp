/*
 * Tests CImage1, a one-bit-per-pixel image stored eight pixels to a byte with rows padded to whole
 * bytes. The tests cover size and stride, whole-image fills and flatness tests that include the
 * spare bits past the width, bounds-checked access, 2x2 averages, clipped rectangle fills and
 * blits, conversion from 8-bit and 32-bit images, and copying. MakePattern writes a fixed bit
 * pattern that shows any shift or misplaced copy. Covers and the expected-value loops work in
 * int64_t, so rectangles reaching INT_MIN or INT_MAX do not overflow while the expected result is
 * computed.
 */
#include "engine/raster/image1.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/raster/image32.h"
#include "engine/raster/image8.h"

namespace sarn {
namespace {

// (5x + 3y) mod 7 < 3 sets three of every seven positions and changes along both axes, so a copy
// landing one pixel off is detected.
int Pattern(int x, int y) { return ((x * 5 + y * 3) % 7) < 3 ? 1 : 0; }

CImage1 MakePattern(int w, int h) {
  CImage1 img(w, h);
  // Clears whole bytes first, including the spare bits past the width, which the per-pixel loop
  // never writes.
  img.Fill(false);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.PixelSet(x, y, TBpp1(static_cast<uint8_t>(Pattern(x, y))));
  }
  return img;
}

// With int64_t, start + length for cases such as INT_MIN plus INT_MAX cannot overflow.
bool Covers(int64_t start, int64_t length, int64_t v) { return v >= start && v < start + length; }

TEST(CImage1, GeometryAndResize) {
  struct Case {
    int w, h, stride;
  };
  // Stride is the number of bytes per row: 10 pixels give 2 bytes, 8 give 1, 9 give 2 and 17 give
  // 3. Size (0, -5) still succeeds with stride 1, as for a 1-pixel width.
  const Case cases[] = {{10, 3, 2}, {8, 1, 1}, {9, 2, 2}, {0, -5, 1}, {17, 1, 3}};
  for (const Case& c : cases) {
    CImage1 img(2, 2);
    EXPECT_TRUE(img.Resize(c.w, c.h));
    EXPECT_EQ(img.stride, c.stride) << c.w;
  }
  CImage1 img = MakePattern(12, 3);
  const TBpp1* before = img.pixels;
  // Resizing to the same size keeps the buffer address and the pixels in it.
  EXPECT_TRUE(img.Resize(12, 3));
  EXPECT_EQ(img.pixels, before);
  EXPECT_EQ(img.PixelGet(11, 2).v, Pattern(11, 2));
}

TEST(CImage1, FillSetsTheSpareBitsAndIsFlatLooksAtThem) {
  CImage1 img(10, 2);
  img.Fill(TBpp1(3));  // only the low bit counts
  for (int y = 0; y < 2; ++y) {
    // PixelGet8 returns the whole byte holding pixel x. Fill wrote every bit of it, not only the
    // in-width ones.
    EXPECT_EQ(img.PixelGet8(0, y), 0xFF);
    EXPECT_EQ(img.PixelGet8(8, y), 0xFF);  // bits 8..15, six of them past the width
  }
  EXPECT_TRUE(img.IsFlat(TBpp1(1)));
  TBpp1 first;
  EXPECT_TRUE(img.IsFlat(&first));
  EXPECT_EQ(first.v, 1);
  img.PixelSet8(8, 1, 0x7F);  // clear the last spare bit of row 1
  EXPECT_FALSE(img.IsFlat(TBpp1(1)));
  EXPECT_FALSE(img.IsFlat());
  img.Fill(false);
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(img.IsFlat(TBpp1(0)));
  img.PixelSet8(8, 0, 0x80);  // a spare bit alone makes the image not empty
  EXPECT_FALSE(img.IsNULL());
}

TEST(CImage1, PixelAccess) {
  CImage1 img(10, 2);
  img.Fill(false);
  img.PixelSet(9, 1, TBpp1(0xFF));
  EXPECT_EQ(img.PixelGet(9, 1).v, 1);
  // Pixel 9 is bit 1 of byte 1, so a set pixel reads back as byte 0x02: bits are counted from the
  // low end, x / 8 picks the byte and x % 8 the bit.
  EXPECT_EQ(img.PixelGet8(9, 1), 0x02);
  img.PixelSet(9, 1, TBpp1(0xFE));  // low bit 0 clears
  EXPECT_EQ(img.PixelGet(9, 1).v, 0);
  // PixelSetDA only sets the bit from opacity 128 upward: 127 leaves it clear, and 128 sets it.
  img.PixelSetDA(3, 0, TBpp1(1), 127);
  EXPECT_EQ(img.PixelGet(3, 0).v, 0);
  img.PixelSetDA(3, 0, TBpp1(1), 128);
  EXPECT_EQ(img.PixelGet(3, 0).v, 1);
  img.PixelSetA(3, 0, TBpp1(0), 255);
  EXPECT_EQ(img.PixelGet(3, 0).v, 0);
  img.PixelSet(4, 0, TBpp1(1), 0);  // the opacity is ignored
  EXPECT_EQ(img.PixelGet(4, 0).v, 1);
  // PixelSetBlack at full opacity leaves pixel 5 clear.
  img.PixelSetBlack(5, 0, 255);
  EXPECT_EQ(img.PixelGet(5, 0).v, 0);

  int bit = -1;
  // Row 1 starts 2 bytes in (the stride) and x = 9 is in byte 1 of that row, at bit 9 % 8 = 1.
  EXPECT_EQ(img.PixelAddress(9, 1, &bit), img.pixels + 2 + 1);
  EXPECT_EQ(bit, 1);
  EXPECT_EQ(img.PixelAddressY(1), img.pixels + 2);
  struct Outside {
    int x, y;
  };
  // Every coordinate here is outside the image, including the int extremes. Reads give 0 and
  // writes change nothing, which the comparison with the copy taken beforehand confirms.
  const Outside outside[] = {{-1, 0}, {10, 0}, {0, 2}, {0, -1}, {INT_MIN, 0}, {INT_MAX, INT_MAX}};
  const CImage1 before(img);
  for (const Outside& o : outside) {
    EXPECT_EQ(img.PixelAddress(o.x, o.y), nullptr);
    EXPECT_EQ(img.PixelGet(o.x, o.y).v, 0);
    EXPECT_EQ(img.PixelGet8(o.x, o.y), 0);
    img.PixelSet(o.x, o.y, TBpp1(1));
    img.PixelSet8(o.x, o.y, 0xFF);
  }
  EXPECT_EQ(img.PixelAddressY(-1), nullptr);
  EXPECT_EQ(img.PixelAddressY(2), nullptr);
  EXPECT_TRUE(img.IsSame(&before));
}

TEST(CImage1, LoopWrapsBothAxes) {
  const CImage1 img = MakePattern(10, 3);
  struct Case {
    int x, y, ex, ey;
  };
  // Both axes wrap modulo the size, negatives included: x = 23 on width 10 gives 3, and y = -4 on
  // height 3 gives 2.
  const Case cases[] = {{-1, -1, 9, 2}, {10, 3, 0, 0}, {23, -4, 3, 2}};
  for (const Case& c : cases) EXPECT_EQ(img.PixelGetLoop(c.x, c.y).v, Pattern(c.ex, c.ey)) << c.x << "," << c.y;
}

// The average is 64 per set pixel of the 2x2 block, capped at 255: one pixel gives 64, two give
// 128, three give 192 and four give 255. The NC variant agrees inside the image.
TEST(CImage1, AverageCountsTheSetPixelsOfTheBlock) {
  struct Case {
    int set[4];  // (x, y), (x + 1, y), (x, y + 1), (x + 1, y + 1)
    uint8_t expected;
  };
  const Case cases[] = {{{0, 0, 0, 0}, 0},   {{1, 0, 0, 0}, 64},  {{0, 1, 1, 0}, 128},
                        {{1, 1, 0, 1}, 192}, {{1, 1, 1, 1}, 255}, {{0, 0, 0, 1}, 64}};
  for (const Case& c : cases) {
    CImage1 img(4, 2);
    img.Fill(false);
    img.PixelSet(2, 0, TBpp1(static_cast<uint8_t>(c.set[0])));
    img.PixelSet(3, 0, TBpp1(static_cast<uint8_t>(c.set[1])));
    img.PixelSet(2, 1, TBpp1(static_cast<uint8_t>(c.set[2])));
    img.PixelSet(3, 1, TBpp1(static_cast<uint8_t>(c.set[3])));
    EXPECT_EQ(img.PixelGetAverage2x2(2, 0).v, c.expected);
    EXPECT_EQ(img.PixelGetAverage2x2NC(2, 0).v, c.expected);
  }
  CImage1 full(8, 3);
  full.Fill(true);
  EXPECT_EQ(full.PixelGetAverage2x2(0, 0).v, 255);
  // Pixels outside the image count as clear: rows 2 and 3 give two set pixels, which is 128. At
  // (6, -1) only row 0 is inside, and at x = -2 or x = 8 no pixel is, which gives 0.
  EXPECT_EQ(full.PixelGetAverage2x2(0, 2).v, 128);  // row 3 is outside and counts as clear
  EXPECT_EQ(full.PixelGetAverage2x2(6, -1).v, 128);
  EXPECT_EQ(full.PixelGetAverage2x2(-2, 0).v, 0);
  EXPECT_EQ(full.PixelGetAverage2x2(8, 0).v, 0);
  CImage1 odd(16, 2);
  odd.Fill(false);
  odd.PixelSet(7, 0, TBpp1(1));
  odd.PixelSet(8, 0, TBpp1(1));  // partner of pixel 7 lies in the next byte: not counted
  // Only pixel 7 counts, since row 1 is clear and pixel 8 is skipped, which gives 64.
  EXPECT_EQ(odd.PixelGetAverage2x2(7, 0).v, 64);
}

// A rectangle fill reports whether it covered any pixel. It sets bits only for value exactly 1 and
// clears them for any other value, 3 included, unlike PixelSet, which takes the low bit.
TEST(CImage1, RectangleFillSetsOnlyForExactlyOne) {
  struct Case {
    int x, y, w, h;
    uint8_t v;
  };
  const Case cases[] = {
      {3, 0, 9, 2, 1},  {-4, 1, 6, 5, 1},  {7, -2, 100, 3, 1}, {0, 0, 13, 3, 3}, {2, 1, 3, 1, 0},
      {13, 0, 1, 1, 1}, {0, 3, 1, 1, 1},   {INT_MIN, 0, INT_MAX, 3, 1}, {-1, -1, INT_MAX, INT_MAX, 1},
  };
  for (const Case& c : cases) {
    CImage1 img = MakePattern(13, 3);
    bool any = false;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 13; ++x) any |= Covers(c.x, c.w, x) && Covers(c.y, c.h, y);
    }
    EXPECT_EQ(img.Fill(c.x, c.y, c.w, c.h, TBpp1(c.v)), any) << c.x << "," << c.y << "," << c.w << "," << c.h;
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 13; ++x) {
        const bool inside = Covers(c.x, c.w, x) && Covers(c.y, c.h, y);
        // Pixels outside the rectangle must still hold the pattern; pixels inside become 1 only
        // for v == 1.
        ASSERT_EQ(img.PixelGet(x, y).v, inside ? (c.v == 1 ? 1 : 0) : Pattern(x, y)) << x << "," << y;
      }
    }
  }
}

// Blt copies the rectangle (sx, sy, w, h) of the source to (x, y), clipped against both images,
// and reports whether any pixel was copied. The destination starts all set, so any pixel not
// copied reads 1.
TEST(CImage1, BlitsClipAgainstBothImages) {
  struct Case {
    int x, y, sx, sy, w, h;
  };
  const Case cases[] = {
      {3, 1, 0, 0, 11, 3},  {-5, 0, 0, 0, 11, 3},  {7, 2, 0, 0, 11, 3},   {0, 0, -3, -1, 11, 3}, {1, 0, 5, 1, 99, 99},
      {13, 0, 0, 0, 11, 3}, {0, 4, 0, 0, 11, 3},   {0, 0, 11, 0, 1, 1},   {INT_MIN, 0, 0, 0, INT_MAX, 3},
      {0, 0, 0, 0, INT_MAX, INT_MAX},
  };
  const CImage1 src = MakePattern(11, 3);
  for (const Case& c : cases) {
    CImage1 dst(13, 4);
    dst.Fill(true);
    bool any = false;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 13; ++x) {
        // px and py are the source pixel that would land on destination (x, y). They use int64_t
        // because of the INT_MIN and INT_MAX offsets.
        const int64_t px = int64_t{x} - c.x + c.sx;
        const int64_t py = int64_t{y} - c.y + c.sy;
        any |= Covers(c.sx, c.w, px) && Covers(c.sy, c.h, py) && px >= 0 && px < 11 && py >= 0 && py < 3;
      }
    }
    EXPECT_EQ(dst.Blt(c.x, c.y, &src, c.sx, c.sy, c.w, c.h), any) << c.x << "," << c.y;
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 13; ++x) {
        const int64_t px = int64_t{x} - c.x + c.sx;
        const int64_t py = int64_t{y} - c.y + c.sy;
        const bool copied =
            Covers(c.sx, c.w, px) && Covers(c.sy, c.h, py) && px >= 0 && px < 11 && py >= 0 && py < 3;
        const int expected = copied ? Pattern(static_cast<int>(px), static_cast<int>(py)) : 1;
        ASSERT_EQ(dst.PixelGet(x, y).v, expected) << x << "," << y;
      }
    }
    // The spare bits past the width are never written by a blit.
    for (int y = 0; y < 4; ++y) EXPECT_EQ(dst.PixelGet8(8, y) & 0xE0, 0xE0);
  }
}

TEST(CImage1, BlitWithinOneImageAndFromOtherDepths) {
  CImage1 img = MakePattern(12, 1);
  // An overlapping blit to the right gives the old pixels shifted by 3, so source pixels are read
  // as they were before being overwritten.
  EXPECT_TRUE(img.Blt(3, 0, &img, 0, 0, 9, 1));
  for (int x = 3; x < 12; ++x) ASSERT_EQ(img.PixelGet(x, 0).v, Pattern(x - 3, 0)) << x;

  CImage8 coverage(3, 1);
  coverage.PixelSet(0, 0, TBpp8(127));
  coverage.PixelSet(1, 0, TBpp8(128));
  coverage.PixelSet(2, 0, TBpp8(255));
  CImage1 bits(3, 1);
  bits.Fill(false);
  CBltInfo<TBpp1> info;
  info.type = kBltOr;
  // 8-bit coverage is turned into bits with kBltOr: values of 128 and above set the bit and 127
  // does not.
  EXPECT_TRUE(bits.Blt(&info, 0, 0, &coverage));
  EXPECT_EQ(bits.PixelGet(0, 0).v, 0);
  EXPECT_EQ(bits.PixelGet(1, 0).v, 1);
  EXPECT_EQ(bits.PixelGet(2, 0).v, 1);

  CImage32 colour(2, 1);
  colour.PixelSet(0, 0, TBpp32(0xFF7F7F81u));  // R + G + B = 383: dark
  colour.PixelSet(1, 0, TBpp32(0xFF7F7F82u));  // 384: light
  CBltInfo<TBpp1> normal;
  normal.type = kBltNormal;
  CImage1 mono(2, 1);
  mono.Fill(false);
  EXPECT_TRUE(mono.Blt(&normal, 0, 0, &colour));
  // A dark pixel becomes a set bit and a light one a clear bit; the split lies between channel
  // sums of 383 and 384.
  EXPECT_EQ(mono.PixelGet(0, 0).v, 1);
  EXPECT_EQ(mono.PixelGet(1, 0).v, 0);
}

TEST(CImage1, CopyIsSameIncludingSpareBits) {
  CImage1 src = MakePattern(10, 3);
  src.PixelSet8(8, 2, 0xC3);  // spare bits set too
  // Both the copy constructor and assignment give images that compare the same as a source whose
  // spare bits are set.
  CImage1 copy(src);
  EXPECT_TRUE(copy.IsSame(&src));
  CImage1 assigned(1, 1);
  assigned = src;
  EXPECT_TRUE(assigned.IsSame(&src));
  assigned.PixelSet(0, 0, TBpp1(static_cast<uint8_t>(1 - Pattern(0, 0))));
  EXPECT_FALSE(assigned.IsSame(&src));
  // An image with different dimensions never compares the same.
  const CImage1 other(3, 10);
  EXPECT_FALSE(other.IsSame(&src));
}

}  // namespace
}  // namespace sarn
