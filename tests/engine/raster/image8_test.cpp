/*
 * Unit tests for the 8-bit image CImage8, covering resizing and copying, per-pixel blend modes,
 * clipped fills, blits and filters, line drawing, whole-image queries and the row cache. Most
 * tests build the expected result independently with Pattern and Covers and then compare every
 * pixel, so a wrong clip or offset shows up as a specific mismatched coordinate.
 */
#include "engine/raster/image8.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdint>

#include "engine/raster/image1.h"
#include "engine/raster/image32.h"

namespace sarn {
namespace {

// Neighbouring pixels differ by 13 along x and by 31 along y (mod 256), so a shifted or misplaced
// copy is detectable; for example (1,2) gives 13+62+1 = 76.
uint8_t Pattern(int x, int y) { return static_cast<uint8_t>(x * 13 + y * 31 + 1); }

CImage8 MakePattern(int w, int h) {
  CImage8 img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.PixelSet(x, y, TBpp8(Pattern(x, y)));
  }
  return img;
}

CImage8 MakeFlat8(int w, int h, uint8_t v) {
  CImage8 img(w, h);
  img.Fill(TBpp8(v));
  return img;
}

// Half-open range test done in int64_t so that start + length cannot overflow when the cases use
// INT_MAX or INT_MIN.
bool Covers(int64_t start, int64_t length, int64_t v) { return v >= start && v < start + length; }

TEST(CImage8, ResizeAndCopy) {
  CImage8 img(3, 3);
  // A zero or negative size is expected to collapse to a 1x1 image rather than fail.
  EXPECT_TRUE(img.Resize(0, -5));
  EXPECT_EQ(img.width, 1);
  EXPECT_EQ(img.height, 1);
  EXPECT_EQ(img.stride, 1);
  const CImage8 src = MakePattern(5, 4);
  CImage8 copy(src);
  EXPECT_EQ(copy.width, 5);
  EXPECT_EQ(copy.stride, 5);
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 5; ++x) ASSERT_EQ(copy.PixelGet(x, y).v, Pattern(x, y));
  }
  // Resizing to the current size must keep the same buffer and its contents.
  const TBpp8* before = copy.pixels;
  EXPECT_TRUE(copy.Resize(5, 4));
  EXPECT_EQ(copy.pixels, before);
  EXPECT_EQ(copy.PixelGet(4, 3).v, Pattern(4, 3));
}

TEST(CImage8, PixelWritesAndReads) {
  struct Case {
    const char* what;
    uint8_t dst;
    uint8_t v;
    uint8_t op;
    uint8_t expected;
  };
  CImage8 img(1, 1);
  // Each run resets the pixel to c.dst first, then applies the setter through a member pointer, so
  // every setter sees the same starting value.
  auto run = [&](const Case& c, void (CImage8::*set)(int, int, TBpp8, uint8_t)) {
    img.PixelSet(0, 0, TBpp8(c.dst));
    (img.*set)(0, 0, TBpp8(c.v), c.op);
    EXPECT_EQ(img.PixelGet(0, 0).v, c.expected) << c.what;
  };
  // Expected values follow dst + (v - dst) * op / 255; for "mix" that is 100 + 100*51/255 = 120,
  // and for "half" 255*128/255 rounds to 128.
  const Case blend[] = {
      {"full", 10, 200, 255, 200}, {"none", 10, 200, 0, 10}, {"half", 0, 255, 128, 128}, {"mix", 100, 200, 51, 120},
  };
  for (const Case& c : blend) {
    run(c, &CImage8::PixelSet);
    run(c, &CImage8::PixelSetDA);
    run(c, &CImage8::PixelSetA);
    run(c, &CImage8::PixelSetPA);
  }
  // Above only raises: a lower value changes nothing, a higher one blends.
  const Case above[] = {{"lower", 200, 100, 255, 200}, {"higher", 100, 200, 255, 200}, {"equal", 50, 50, 128, 50},
                        {"blend up", 100, 200, 128, 150}};
  // "blend up" is 100 + 100*128/255, about 150.2, expected as 150.
  for (const Case& c : above) run(c, &CImage8::PixelSetAbove);

  img.PixelSet(0, 0, TBpp8(0));
  img.PixelSetBlack(0, 0, 128);
  EXPECT_EQ(img.PixelGet(0, 0).v, 128);

  struct Outside {
    int x, y;
  };
  // Out-of-range coordinates, including the INT_MIN/INT_MAX pair, must give a null address and
  // read as 0, and writes to them must be ignored, which the final check on (0,0) confirms.
  const Outside outside[] = {{-1, 0}, {1, 0}, {0, 1}, {INT_MIN, INT_MAX}};
  for (const Outside& o : outside) {
    EXPECT_EQ(img.PixelAddress(o.x, o.y), nullptr);
    EXPECT_EQ(img.PixelGet(o.x, o.y).v, 0);
    img.PixelSet(o.x, o.y, TBpp8(1));
    img.PixelSetAbove(o.x, o.y, TBpp8(255), 255);
  }
  EXPECT_EQ(img.PixelGet(0, 0).v, 128);
}

TEST(CImage8, LoopAndAverage) {
  const CImage8 img = MakePattern(4, 3);
  // Wrapped reads: -1 maps to the last column 3 and last row 2; 9 mod 4 = 1 and 7 mod 3 = 1.
  EXPECT_EQ(img.PixelGetLoop(-1, -1).v, Pattern(3, 2));
  EXPECT_EQ(img.PixelGetLoop(9, 7).v, Pattern(1, 1));
  const int sum = Pattern(1, 1) + Pattern(2, 1) + Pattern(1, 2) + Pattern(2, 2);
  // Floor of the mean of the 2x2 block whose top-left is (x,y); blocks reaching past the right,
  // bottom or left edge read as 0.
  EXPECT_EQ(img.PixelGetAverage2x2(1, 1).v, sum / 4);
  EXPECT_EQ(img.PixelGetAverage2x2(3, 0).v, 0);
  EXPECT_EQ(img.PixelGetAverage2x2(0, 2).v, 0);
  EXPECT_EQ(img.PixelGetAverage2x2(-1, 0).v, 0);
}

TEST(CImage8, RectangleFillsClipAtEveryEdge) {
  struct Case {
    int x, y, w, h;
  };
  // Cases clip on each edge, lie fully outside, have zero width, or have extreme values where x +
  // w would overflow int.
  const Case cases[] = {
      {1, 1, 3, 2},     {-2, 0, 4, 3},       {4, 1, 10, 2},     {0, -3, 2, 4},      {1, 4, 2, 9},
      {-5, -5, 20, 20}, {6, 0, 1, 1},        {0, 5, 1, 1},      {0, 0, 0, 3},       {INT_MAX, 0, 5, 5},
      {INT_MIN, 0, 5, 5}, {-1, -1, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX},
  };
  for (const Case& c : cases) {
    CImage8 img = MakePattern(6, 5);
    bool any = false;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) any |= Covers(c.x, c.w, x) && Covers(c.y, c.h, y);
    }
    // Fill must return true exactly when at least one pixel is covered.
    EXPECT_EQ(img.Fill(c.x, c.y, c.w, c.h, TBpp8(7)), any) << c.x << "," << c.y << "," << c.w << "," << c.h;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = Covers(c.x, c.w, x) && Covers(c.y, c.h, y);
        ASSERT_EQ(img.PixelGet(x, y).v, inside ? 7 : Pattern(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(CImage8, FillForms) {
  CImage8 odd = MakeFlat8(3, 3, 9);  // 9 bytes: not a multiple of 4
  EXPECT_TRUE(odd.IsFlat(TBpp8(9)));
  CImage8 img = MakeFlat8(4, 2, 100);
  // Opacity 51 blends 100 toward 200: 100 + 100*51/255 = 120.
  EXPECT_TRUE(img.Fill(TBpp8(200), 51));
  EXPECT_TRUE(img.IsFlat(TBpp8(120)));
  CFillInfo<TBpp8> info{kFillMax, 128, TBpp8(200)};
  EXPECT_TRUE(img.Fill(&info));
  EXPECT_TRUE(img.IsFlat(TBpp8(120)));  // max(120, floor(200 * 128 / 255) = 100)
  info.opacity = 255;
  // The 9x9 rectangle is clipped to the image, so (1,1) changes while column 0 keeps 120.
  EXPECT_TRUE(img.Fill(&info, 1, 1, 9, 9));
  EXPECT_EQ(img.PixelGet(1, 1).v, 200);
  EXPECT_EQ(img.PixelGet(0, 1).v, 120);
  // A rectangle starting at x = 4 lies outside the 4-wide image, so nothing is filled and false is
  // returned.
  EXPECT_FALSE(img.Fill(&info, 4, 0, 1, 1));
}

TEST(CImage8, BlitsClipAgainstBothImages) {
  struct Case {
    int x, y, sx, sy, w, h;
  };
  const Case cases[] = {
      {1, 1, 0, 0, 5, 4},  {-2, -1, 0, 0, 5, 4}, {4, 3, 0, 0, 5, 4},    {0, 0, -2, -1, 5, 4}, {0, 0, 3, 2, 5, 4},
      {7, 0, 0, 0, 5, 4},  {0, 6, 0, 0, 5, 4},   {0, 0, 5, 0, 1, 1},    {INT_MAX, INT_MAX, 0, 0, 5, 4},
      {INT_MIN, 0, 0, 0, INT_MAX, 4}, {0, 0, 0, 0, INT_MAX, INT_MAX},
  };
  const CImage8 src = MakePattern(5, 4);
  for (const Case& c : cases) {
    CImage8 dst = MakeFlat8(7, 6, 0xEE);
    bool any = false;
    CImage8 expected = MakeFlat8(7, 6, 0xEE);
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        // Maps each destination pixel back to a source coordinate in 64 bits; the pixel is copied
        // only if it lies inside both the requested source window and the source image.
        const int64_t px = int64_t{x} - c.x + c.sx;
        const int64_t py = int64_t{y} - c.y + c.sy;
        if (Covers(c.sx, c.w, px) && Covers(c.sy, c.h, py) && px >= 0 && px < 5 && py >= 0 && py < 4) {
          expected.PixelSet(x, y, TBpp8(Pattern(static_cast<int>(px), static_cast<int>(py))));
          any = true;
        }
      }
    }
    EXPECT_EQ(dst.Blt(c.x, c.y, &src, c.sx, c.sy, c.w, c.h), any) << c.x << "," << c.y;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) ASSERT_EQ(dst.PixelGet(x, y).v, expected.PixelGet(x, y).v) << x << "," << y;
    }
  }
}

TEST(CImage8, BlitWithinOneImageAndFromOtherDepths) {
  CImage8 img = MakePattern(6, 2);
  // Overlapping copy shifted one column right; row 1 must match the unshifted original, so the
  // copy reads source pixels before they are overwritten.
  EXPECT_TRUE(img.Blt(1, 0, &img, 0, 0, 5, 2));
  for (int x = 1; x < 6; ++x) ASSERT_EQ(img.PixelGet(x, 1).v, Pattern(x - 1, 1));
  EXPECT_EQ(img.PixelGet(0, 0).v, Pattern(0, 0));

  CImage32 colour(2, 1);
  colour.PixelSet(0, 0, TBpp32(0xFFFFFFFFu));
  colour.PixelSet(1, 0, TBpp32(0xFF000000u));
  CImage8 ink = MakeFlat8(2, 1, 5);
  // A default CBltInfo converts deeper or shallower images to ink levels, as the two cases below
  // show.
  CBltInfo<TBpp8> info;
  EXPECT_TRUE(ink.Blt(&info, 0, 0, &colour));
  EXPECT_EQ(ink.PixelGet(0, 0).v, 0);    // white opaque: no ink
  EXPECT_EQ(ink.PixelGet(1, 0).v, 255);  // black opaque: full ink

  CImage1 bits(2, 1);
  bits.Fill(false);
  bits.PixelSet(1, 0, TBpp1(1));
  // From a 1-bit source, a set bit gives full ink (255) and a clear bit gives 0.
  EXPECT_TRUE(ink.Blt(&info, 0, 0, &bits));
  EXPECT_EQ(ink.PixelGet(0, 0).v, 0);
  EXPECT_EQ(ink.PixelGet(1, 0).v, 255);

  CImage8 rect = MakeFlat8(3, 3, 0);
  // NRECT here reads as x, y, width, height (see the MinRect checks); the rectangle overruns the
  // 3x3 image, and (2,2) takes the source pixel at the same position.
  const NRECT r(1, 1, 5, 5);
  const CImage8 src = MakePattern(3, 3);
  EXPECT_TRUE(rect.Blt(&r, &src));
  EXPECT_EQ(rect.PixelGet(2, 2).v, Pattern(2, 2));
  EXPECT_EQ(rect.PixelGet(0, 2).v, 0);
}

TEST(CImage8, FilterTypes) {
  struct Case {
    TFilterType type;
    uint8_t pixel, value, expected;
  };
  // And, Or and Xor are bitwise, Invert ignores the value, and the remaining types, including
  // unknown type 99, leave the pixel unchanged while Filter still returns true.
  const Case cases[] = {{kFilterAnd, 0xF0, 0x3C, 0x30}, {kFilterOr, 0xF0, 0x0F, 0xFF}, {kFilterXor, 0xFF, 0x0F, 0xF0},
                        {kFilterInvert, 0x12, 0, 0xED}, {kFilterOverColor, 0x12, 0xFF, 0x12},
                        {kFilterInk, 0x12, 0xFF, 0x12}, {kFilterGrey, 0x12, 0xFF, 0x12}, {99, 0x12, 0xFF, 0x12}};
  for (const Case& c : cases) {
    CImage8 img = MakeFlat8(2, 2, c.pixel);
    EXPECT_TRUE(img.Filter(c.type, TBpp8(c.value)));
    EXPECT_EQ(img.PixelGet(1, 1).v, c.expected) << "type " << c.type;
  }
  CImage8 img = MakeFlat8(2, 2, 0);
  // A region starting at x = 2 is outside the 2-wide image, so false is returned.
  EXPECT_FALSE(img.Filter(2, 0, 1, 1, kFilterInvert, TBpp8(0)));
}

TEST(CImage8, DrawXLineAndItsSmoothForm) {
  CImage8 img = MakeFlat8(6, 2, 0);
  // Endpoints are given in reverse and start off-image; the span is clipped to columns 0..4
  // inclusive.
  EXPECT_TRUE(img.DrawXLine(4, -3, 0, TBpp8(200), 255));
  for (int x = 0; x < 6; ++x) EXPECT_EQ(img.PixelGet(x, 0).v, x <= 4 ? 200 : 0) << x;
  EXPECT_FALSE(img.DrawXLine(6, 9, 0, TBpp8(200), 255));
  EXPECT_FALSE(img.DrawXLine(0, 5, 2, TBpp8(200), 255));
  // End pixels get partial levels from their coverage: x = 2 is three-quarters covered and x = 5
  // half covered; the full pixels in between reach 255.
  EXPECT_TRUE(img.DrawXLineAA(2.25, 5.5, 1, TBpp8(255), 255));
  const uint8_t levels[] = {0, 0, 192, 255, 255, 127};
  for (int x = 0; x < 6; ++x) EXPECT_EQ(img.PixelGet(x, 1).v, levels[x]) << x;
  EXPECT_FALSE(img.DrawXLineAA(0, 1, -1, TBpp8(255), 255));
}

TEST(CImage8, WholeImageTests) {
  CImage8 img = MakeFlat8(5, 3, 0);
  EXPECT_TRUE(img.IsNULL());
  EXPECT_TRUE(img.IsFlat());
  EXPECT_TRUE(img.MinRect().IsNull());
  img.PixelSet(1, 2, TBpp8(3));
  img.PixelSet(3, 1, TBpp8(1));
  EXPECT_FALSE(img.IsNULL());
  EXPECT_FALSE(img.IsFlat());
  TBpp8 first(9);
  // The pointer form writes the first pixel's value (0) even when the image is not flat.
  EXPECT_FALSE(img.IsFlat(&first));
  EXPECT_EQ(first.v, 0);
  // Nonzero pixels at (1,2) and (3,1) give x 1..3 and y 1..2, that is a width of 3 and a height of
  // 2.
  EXPECT_EQ(img.MinRect(), NRECT(1, 1, 3, 2));
  img.PixelSet(0, 0, TBpp8(1));
  EXPECT_EQ(img.MinRect(), NRECT(0, 0, 4, 3));
}

TEST(CImage8, RowProtocol) {
  CImage8 img(4, 3);
  // A valid row returns that row's address, and rows -1 and 3, outside the 3-row height, return
  // null; popping a null row still reports success.
  EXPECT_EQ(img.CachePush(0, 2, 4), img.PixelAddress(0, 2));
  EXPECT_EQ(img.CachePush(0, -1, 4), nullptr);
  EXPECT_EQ(img.CachePush(0, 3, 4), nullptr);
  EXPECT_TRUE(img.CachePop(nullptr, 0, 0, 0));
}

}  // namespace
}  // namespace sarn
