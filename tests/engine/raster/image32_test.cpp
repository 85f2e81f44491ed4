/*
 * Tests CImage32, a 32-bit image with alpha. The tests cover sizing, copying and moving,
 * bounds-checked pixel access, blends that depend on destination alpha, fills, clipped and
 * stretched blits, filters, lines, circles, checker patterns, premultiplied alpha and whole-image
 * queries. Most tests compare every pixel against a rule computed on its own in the test.
 * PatternImage32 gives a distinct pixel at each position of a small image, and CoversImage32 and
 * SourceOf decide per pixel whether a rectangle or blit reaches it. They use int64_t so that cases
 * at INT_MIN and INT_MAX can be checked. A second namespace block covers MoveFrom for CImage32, a
 * view, and CImage8.
 */
#include "engine/raster/image32.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cstdint>
#include <limits>

#include "engine/raster/image1.h"
#include "engine/raster/image8.h"
#include "engine/raster/image_view_win32.h"
#include "platform/random.h"

namespace sarn {
namespace {

// A pixel that differs at every position of a small image.
TBpp32 PatternImage32(int x, int y) {
  // Each channel depends on x or y with a different factor, and alpha is 255 - x - y, so on the
  // small images used here no pattern pixel is fully transparent.
  return TBpp32(static_cast<uint8_t>(x * 7 + 1), static_cast<uint8_t>(y * 11 + 2),
                static_cast<uint8_t>(x * 3 + y * 5), static_cast<uint8_t>(255 - x - y));
}

CImage32 MakePatternImage32(int w, int h) {
  CImage32 img(w, h);
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) img.PixelSet(x, y, PatternImage32(x, y));
  }
  return img;
}

CImage32 MakeFlat(int w, int h, uint32_t word) {
  CImage32 img(w, h);
  img.Fill(TBpp32(word));
  return img;
}

// Computed in int64_t so that start + length cannot overflow for the extreme rectangle cases.
bool CoversImage32(int64_t start, int64_t length, int64_t v) { return v >= start && v < start + length; }

// ---------------------------------------------------------------------------
// Size and copy

TEST(CImage32, ResizeRaisesSizesBelowOneToOne) {
  struct Case {
    int w, h, expectW, expectH;
  };
  // Sizes below one become one: (0, -5) gives 1 x 1 and (-1, 7) gives 1 x 7. Stride is always
  // width times 4 bytes.
  const Case cases[] = {{0, -5, 1, 1}, {3, 4, 3, 4}, {-1, 7, 1, 7}, {9, 0, 9, 1}, {1, 1, 1, 1}};
  for (const Case& c : cases) {
    CImage32 img(2, 2);
    EXPECT_TRUE(img.Resize(c.w, c.h));
    EXPECT_EQ(img.width, c.expectW);
    EXPECT_EQ(img.height, c.expectH);
    EXPECT_EQ(img.stride, c.expectW * 4);
    img.Fill(TBpp32(0x80402010u));
    EXPECT_TRUE(img.IsFlat(TBpp32(0x80402010u)));
  }
}

// A default-constructed image is already 1 x 1 and usable: squarePower2 is true, wrapMask is 0,
// and a pixel can be written and read back without a Resize.
TEST(CImage32, DefaultIsOnePixelOnItsInlineStorage) {
  CImage32 img;
  EXPECT_EQ(img.width, 1);
  EXPECT_EQ(img.height, 1);
  EXPECT_EQ(img.stride, 4);
  EXPECT_TRUE(img.squarePower2);
  EXPECT_EQ(img.wrapMask, 0);
  img.PixelSet(0, 0, TBpp32(0x11223344u));
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x11223344u);
}

TEST(CImage32, ResizeToTheCurrentSizeKeepsThePixels) {
  CImage32 img = MakePatternImage32(4, 3);
  const TBpp32* before = img.pixels;
  EXPECT_TRUE(img.Resize(4, 3));
  // Resizing to the current size keeps the buffer address and the pixels.
  EXPECT_EQ(img.pixels, before);
  EXPECT_EQ(img.PixelGet(3, 2), PatternImage32(3, 2));
}

// After Free, pixels is null but width is kept, and PixelAddress gives null. Resize then allocates
// again and the image can be filled.
TEST(CImage32, FreeThenResizeGivesAUsableImage) {
  CImage32 img(4, 4);
  img.Free();
  EXPECT_EQ(img.pixels, nullptr);
  EXPECT_EQ(img.width, 4);
  EXPECT_EQ(img.PixelAddress(0, 0), nullptr);
  EXPECT_TRUE(img.Resize(4, 4));
  EXPECT_NE(img.pixels, nullptr);
  img.Fill(TBpp32(5u));
  EXPECT_TRUE(img.IsFlat(TBpp32(5u)));
}

TEST(CImage32, CopiesAreIdenticalAndIndependent) {
  const CImage32 src = MakePatternImage32(5, 3);
  CImage32 byCopy;
  EXPECT_TRUE(byCopy.Copy(src));
  EXPECT_TRUE(byCopy.IsSame(&src));
  CImage32 byPointer(1, 9);
  EXPECT_TRUE(byPointer.Copy(&src));
  EXPECT_TRUE(byPointer.IsSame(&src));
  CImage32 constructed(src);
  EXPECT_TRUE(constructed.IsSame(&src));
  CImage32 assigned;
  assigned = src;
  EXPECT_TRUE(assigned.IsSame(&src));
  const CImage32& self = assigned;
  assigned = self;  // self-assignment keeps the pixels
  EXPECT_TRUE(assigned.IsSame(&src));
  constructed.PixelSet(0, 0, TBpp32(0u));
  // Changing the constructed copy leaves the source unchanged, so each copy holds its own pixels.
  EXPECT_FALSE(constructed.IsSame(&src));
  EXPECT_EQ(src.PixelGet(0, 0), PatternImage32(0, 0));
  // Copy from a null pointer fails.
  EXPECT_FALSE(byCopy.Copy(nullptr));
}

// An image that claims a size no copy can allocate; only its top-left pixel exists.
class CHugeLooking final : public CImage32 {
 public:
  // Its pixels point at a single member pixel, and the overridden PixelAddress resolves only (0,
  // 0). Any Copy must therefore try to allocate the full 1000000 x 1000000 size and fail.
  CHugeLooking() : CImage32(nullptr) {
    width = 1000000;
    height = 1000000;
    stride = 4000000;
    pixels = &corner_;
  }
  TBpp32* PixelAddress(int x, int y) override { return x == 0 && y == 0 ? &corner_ : nullptr; }
  const TBpp32* PixelAddress(int x, int y) const override { return x == 0 && y == 0 ? &corner_ : nullptr; }

 private:
  TBpp32 corner_{0xFF445566u};
};

TEST(CImage32, CopyReportsAFailedResizeAndKeepsTheCorner) {
  const CHugeLooking huge;
  CImage32 dst(3, 3);
  // The allocation fails, so Copy returns false and NImageMallocFailed reports it. The destination
  // ends as a 1 x 1 image holding the source's corner pixel.
  EXPECT_FALSE(dst.Copy(huge));
  EXPECT_TRUE(NImageMallocFailed());
  EXPECT_EQ(dst.width, 1);
  EXPECT_EQ(dst.height, 1);
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF445566u);
}

// ---------------------------------------------------------------------------
// Pixel access

TEST(CImage32, AddressesAndReadsOutsideTheImage) {
  CImage32 img = MakePatternImage32(4, 3);
  const CImage32 before(img);
  struct Case {
    int x, y;
  };
  // Positions just outside each edge and at the int extremes. Reads give 0, none of the four
  // writes changes the image, and a copy taken beforehand confirms it.
  const Case outside[] = {{-1, 0}, {0, -1}, {4, 0}, {0, 3}, {INT_MIN, INT_MIN}, {INT_MAX, 0}, {0, INT_MAX}};
  for (const Case& c : outside) {
    EXPECT_EQ(img.PixelAddress(c.x, c.y), nullptr) << c.x << "," << c.y;
    EXPECT_EQ(img.PixelGet(c.x, c.y).Word(), 0u);
    EXPECT_EQ(img.PixelGetY(c.x, c.y), 0);
    img.PixelSet(c.x, c.y, TBpp32(0xFFFFFFFFu));
    img.PixelSet(c.x, c.y, TBpp32(0xFFFFFFFFu), 255);
    img.PixelSetDA(c.x, c.y, TBpp32(0xFFFFFFFFu), 255);
    img.PixelSetBlack(c.x, c.y, 255);
  }
  EXPECT_TRUE(img.IsSame(&before));
  // The address is row 2 times 4 pixels per row, plus column 3.
  EXPECT_EQ(img.PixelAddress(3, 2), img.pixels + 2 * 4 + 3);
}

TEST(CImage32, MemberPixelSetDAFollowsTheDestinationAlpha) {
  struct Case {
    uint32_t dst;
    uint32_t color;
    uint8_t op;
    uint32_t expected;
  };
  const Case cases[] = {
      // Transparent destination: the colour, with alpha (op + 1) x alpha / 256 below full opacity.
      {0x00000000u, 0xFF336699u, 128, 0x80336699u},
      {0x00FFFFFFu, 0xFF336699u, 255, 0xFF336699u},
      {0x00000000u, 0x64102030u, 50, 0x13102030u},
      // Opaque colour at full opacity replaces whatever is there.
      {0x64AABBCCu, 0xFF102030u, 255, 0xFF102030u},
      // Opaque destination: the normal blend, alpha kept.
      {0xFF000000u, 0xFFFFFFFFu, 128, 0xFF808080u},
      // Translucent destination: composition onto its alpha.
      {0x80000000u, 0xFFFFFFFFu, 128, 0xBFAAAAAAu},
  };
  // Worked example for the third case: alpha 0x64 is 100 and op is 50, so (50 + 1) * 100 / 256 =
  // 19.9, truncated to 19, which is 0x13.
  for (const Case& c : cases) {
    CImage32 img(1, 1);
    img.PixelSet(0, 0, TBpp32(c.dst));
    img.PixelSetDA(0, 0, TBpp32(c.color), c.op);
    EXPECT_EQ(img.PixelGet(0, 0).Word(), c.expected) << std::hex << c.dst << " " << c.color;
  }
}

TEST(CImage32, PixelSetPAAndBlack) {
  CImage32 img(2, 1);
  img.PixelSet(0, 0, TBpp32(0x00102030u));
  img.PixelSet(1, 0, TBpp32(0x80000000u));
  img.PixelSetPA(0, 0, TBpp32(0xFFFFFFFFu), 255);
  img.PixelSetPA(1, 0, TBpp32(0xFFFFFFFFu), 255);
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x00102030u);  // alpha 0 is left alone
  EXPECT_EQ(img.PixelGet(1, 0).Word(), 0x80FFFFFFu);  // colour only, alpha kept
  img.PixelSet(0, 0, TBpp32(0x00FFFFFFu));
  // On a transparent destination, PixelSetBlack at 255 gives opaque black.
  img.PixelSetBlack(0, 0, 255);
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0xFF000000u);
}

TEST(CImage32, PixelSetAASpreadsOverFourPixels) {
  CImage32 img = MakeFlat(6, 6, 0xFF000000u);
  // Coordinates are 16.16 fixed point: the byte above the low 8 bits is the fraction on a 0 to 255
  // scale, so x is 2 + 64 / 256 and y is 3 + 128 / 256.
  img.PixelSetAA((2 << 16) + (64 << 8), (3 << 16) + (128 << 8), TBpp32(0xFFFFFFFFu));
  struct Case {
    int x, y;
    uint8_t level;
  };
  // Opacities floor((255-u)(255-v)/255), floor(u(255-v)/255), ... with u = 64, v = 128.
  const Case cases[] = {{2, 3, 95}, {3, 3, 31}, {2, 4, 95}, {3, 4, 32}, {1, 3, 0}, {4, 4, 0}};
  for (const Case& c : cases) {
    const TBpp32 p = img.PixelGet(c.x, c.y);
    EXPECT_EQ(p.r, c.level) << c.x << "," << c.y;
    EXPECT_EQ(p.a, 255);
  }
  // Half outside: only the pixels inside are written.
  CImage32 edge = MakeFlat(2, 2, 0xFF000000u);
  // -(1 << 15) is -0.5, so the four target pixels start at (-1, -1). Only (0, 0) is inside, and it
  // takes the u * v share.
  edge.PixelSetAA(-(1 << 15), -(1 << 15), TBpp32(0xFFFFFFFFu));
  EXPECT_EQ(edge.PixelGet(0, 0).r, 64);  // u = v = 128: floor(128 * 128 / 255)
  EXPECT_EQ(edge.PixelGet(1, 1).r, 0);
}

TEST(CImage32, PixelGetLoopWrapsEveryCoordinate) {
  const CImage32 img = MakePatternImage32(4, 3);
  struct Case {
    int x, y, ex, ey;
  };
  // INT_MIN wraps to column 0 of 4 and to row 1 of 3, since 2147483648 mod 3 = 2 and -2 wraps to
  // 1.
  const Case cases[] = {{0, 0, 0, 0}, {4, 3, 0, 0}, {-1, -1, 3, 2}, {9, 7, 1, 1}, {-5, -4, 3, 2},
                        {INT_MIN, INT_MIN, 0, 1}};
  for (const Case& c : cases) {
    EXPECT_EQ(img.PixelGetLoop(c.x, c.y), PatternImage32(c.ex, c.ey)) << c.x << "," << c.y;
  }
}

TEST(CImage32, AverageOfTwoByTwoBlocks) {
  CImage32 img(3, 3);
  img.Fill(TBpp32(0u));
  img.PixelSet(0, 0, TBpp32(0xFF000000u | 200u));  // blue 200, opaque
  img.PixelSet(1, 0, TBpp32(0x55000000u | 100u));  // blue 100, alpha 85
  img.PixelSet(0, 1, TBpp32(0x000000FFu));         // transparent: its colour does not count
  const TBpp32 avg = img.PixelGetAverage2x2(0, 0);
  // Colours are weighted by alpha, so the transparent pixel's colour adds nothing. Alpha is the
  // plain mean over all four pixels, zeros included.
  EXPECT_EQ(avg.b, (200 * 255 + 100 * 85) / (255 + 85));
  EXPECT_EQ(avg.a, (255 + 85) / 4);
  struct Case {
    int x, y;
  };
  // Any block that reaches past the image, such as x = 2 on width 3, gives an all-zero pixel.
  const Case outside[] = {{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {INT_MAX, 0}};
  for (const Case& c : outside) EXPECT_EQ(img.PixelGetAverage2x2(c.x, c.y).Word(), 0u);
}

TEST(CImage32, PixelGet2x2ReadsZeroOutside) {
  const CImage32 img = MakePatternImage32(3, 3);
  struct Case {
    int x, y;
    bool result;
  };
  // The call returns true whenever at least one of the four pixels is inside, as for (-1, -1) and
  // (2, 2). The outputs start at 1, so each must be overwritten, with 0 for pixels outside.
  const Case cases[] = {{0, 0, true}, {1, 1, true}, {-1, -1, true}, {2, 2, true}, {3, 0, false},
                        {0, 3, false}, {-2, 0, false}, {0, -2, false}};
  for (const Case& c : cases) {
    TBpp32 p00(1u), p10(1u), p01(1u), p11(1u);
    ASSERT_EQ(img.PixelGet2x2(c.x, c.y, &p00, &p10, &p01, &p11), c.result) << c.x << "," << c.y;
    if (!c.result) continue;
    EXPECT_EQ(p00, img.PixelGet(c.x, c.y));
    EXPECT_EQ(p10, img.PixelGet(c.x + 1, c.y));
    EXPECT_EQ(p01, img.PixelGet(c.x, c.y + 1));
    EXPECT_EQ(p11, img.PixelGet(c.x + 1, c.y + 1));
  }
}

// ---------------------------------------------------------------------------
// Fills

struct RectCase {
  int x, y, w, h;
};

// Rectangles overlapping each edge, lying wholly outside, with zero or negative size, and reaching
// the int extremes.
const RectCase kRectCases[] = {
    {1, 1, 3, 2},      {-2, 0, 4, 3},          {4, 1, 10, 2},       {0, -3, 2, 4},     {1, 4, 2, 9},
    {-5, -5, 20, 20},  {-5, 0, 5, 2},          {6, 0, 1, 1},        {0, 5, 1, 1},      {0, 0, 0, 3},
    {0, 0, 3, -1},     {INT_MAX, 0, 5, 5},     {INT_MIN, 0, 5, 5},  {0, INT_MIN, 5, 5},
    {-1, -1, INT_MAX, INT_MAX}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}, {5, 4, 1, 1},
};

// Whole-image fills with values of four equal bytes and of mixed bytes, on odd
// widths and on rows of a larger image, write exactly every pixel.
TEST(CImage32, WholeFillWritesEveryPixelOfEveryValue) {
  // Words with four equal bytes and with mixed bytes, on widths up to 64. Each image starts at the
  // word XOR 0xA5A5A5A5, which always differs from the word, so every pixel has to be written.
  for (const uint32_t word : {0u, 0xFFFFFFFFu, 0x80808080u, 0xFF000000u, 0x01010100u, 0x12345678u}) {
    for (const int w : {1, 3, 17, 64}) {
      CImage32 img = MakeFlat(w, 5, 0xA5A5A5A5u ^ word);
      EXPECT_TRUE(img.Fill(TBpp32(word)));
      for (int y = 0; y < 5; ++y) {
        for (int x = 0; x < w; ++x) ASSERT_EQ(img.PixelGet(x, y).Word(), word) << w << " " << x << "," << y;
      }
    }
  }
}

TEST(CImage32, RectangleFillsClipAtEveryEdge) {
  for (const RectCase& c : kRectCases) {
    CImage32 img = MakePatternImage32(6, 5);
    const TBpp32 v(0x12345678u);
    bool any = false;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) any |= CoversImage32(c.x, c.w, x) && CoversImage32(c.y, c.h, y);
    }
    // The return value is true only when some pixel lies inside both the rectangle and the image.
    EXPECT_EQ(img.Fill(c.x, c.y, c.w, c.h, v), any) << c.x << "," << c.y << "," << c.w << "," << c.h;
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool inside = CoversImage32(c.x, c.w, x) && CoversImage32(c.y, c.h, y);
        EXPECT_EQ(img.PixelGet(x, y), inside ? v : PatternImage32(x, y)) << x << "," << y;
      }
    }
  }
}

TEST(CImage32, BlendFillAndFillInfoUseTheFillModes) {
  CImage32 img = MakeFlat(3, 2, 0x40000000u);
  // Fill at opacity 128 blends white over the pixels and keeps the destination alpha 0x40, giving
  // 0x40808080.
  EXPECT_TRUE(img.Fill(TBpp32(0xFFFFFFFFu), 128));
  EXPECT_TRUE(img.IsFlat(TBpp32(0x40808080u)));  // mode 1 keeps the destination alpha
  CFillInfo<TBpp32> info{kFillBlendDA, 255, TBpp32(0x80FF0000u)};
  CImage32 clear = MakeFlat(3, 2, 0u);
  EXPECT_TRUE(clear.Fill(&info));
  EXPECT_TRUE(clear.IsFlat(TBpp32(0x80FF0000u)));
  // A rectangle starting at x = 3 on a 3-wide image covers nothing, so the fill reports false.
  EXPECT_FALSE(clear.Fill(&info, 3, 0, 1, 1));
}

TEST(CImage32, VerticalBlendFill) {
  CImage32 one(3, 1);
  one.Fill(TBpp32(0xFF102030u), TBpp32(0xFFFFFFFFu));
  // A one-row image gets only the top colour.
  EXPECT_TRUE(one.IsFlat(TBpp32(0xFF102030u)));
  CImage32 four(2, 4);
  four.Fill(TBpp32(0xFF000000u), TBpp32(0xFFFFFFFFu));
  // Row y takes b at opacity floor(y * 255 / 4).
  const uint8_t levels[] = {0, 63, 127, 191};
  for (int y = 0; y < 4; ++y) {
    EXPECT_EQ(four.PixelGet(1, y).Word(), 0xFF000000u | levels[y] * 0x010101u) << y;
  }
}

// ---------------------------------------------------------------------------
// Blits

struct BltCase {
  int x, y, sx, sy, w, h;
};

// Offsets past each edge, negative and past-the-end source origins, zero and negative sizes, and
// int extremes. Cases pairing INT_MIN + 1 with INT_MAX sizes test how the far source edge is
// found.
const BltCase kBltCases[] = {
    {1, 1, 0, 0, 5, 4},     {-2, 0, 0, 0, 5, 4},          {4, 0, 0, 0, 5, 4},        {0, -3, 0, 0, 5, 4},
    {0, 4, 0, 0, 5, 4},     {-10, -10, 0, 0, 5, 4},       {7, 0, 0, 0, 5, 4},        {0, 6, 0, 0, 5, 4},
    {0, 0, -2, -1, 5, 4},   {0, 0, 3, 2, 5, 4},           {0, 0, 5, 0, 1, 1},        {0, 0, 0, 4, 1, 1},
    {0, 0, 0, 0, 0, 4},     {0, 0, 0, 0, -3, 4},          {2, 1, 1, 1, 2, 2},        {-1, -1, -1, -1, 9, 9},
    {INT_MAX, 0, 0, 0, 5, 4}, {INT_MIN, 0, 0, 0, 5, 4},   {0, 0, 0, 0, INT_MAX, INT_MAX},
    {-3, 2, 1, -1, INT_MAX, INT_MAX}, {0, 0, INT_MIN, 0, 5, 4}, {0, 0, 0, INT_MIN, INT_MAX, 4},
    {5, 0, INT_MIN + 1, 0, INT_MAX, 4}, {0, 5, 0, INT_MIN + 1, 4, INT_MAX},
};

// The source pixel that lands on destination (X, Y), if any.
bool SourceOf(const BltCase& c, int srcW, int srcH, int X, int Y, int* sx, int* sy) {
  const int64_t px = int64_t{X} - c.x + c.sx;
  const int64_t py = int64_t{Y} - c.y + c.sy;
  // First the pixel must lie inside the requested source rectangle, then inside the source image
  // itself.
  if (!CoversImage32(c.sx, c.w, px) || !CoversImage32(c.sy, c.h, py)) return false;
  if (px < 0 || px >= srcW || py < 0 || py >= srcH) return false;
  *sx = static_cast<int>(px);
  *sy = static_cast<int>(py);
  return true;
}

TEST(CImage32, BlitsClipAgainstBothImages) {
  const CImage32 src = MakePatternImage32(5, 4);
  for (const BltCase& c : kBltCases) {
    // The destination starts flat, so any pixel the blit did not reach keeps this word.
    CImage32 dst = MakeFlat(7, 6, 0xA0A0A0A0u);
    bool any = false;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        int sx, sy;
        any |= SourceOf(c, 5, 4, x, y, &sx, &sy);
      }
    }
    EXPECT_EQ(dst.Blt(c.x, c.y, &src, c.sx, c.sy, c.w, c.h), any)
        << c.x << "," << c.y << " " << c.sx << "," << c.sy << " " << c.w << "x" << c.h;
    for (int y = 0; y < 6; ++y) {
      for (int x = 0; x < 7; ++x) {
        int sx, sy;
        const TBpp32 expected = SourceOf(c, 5, 4, x, y, &sx, &sy) ? PatternImage32(sx, sy) : TBpp32(0xA0A0A0A0u);
        ASSERT_EQ(dst.PixelGet(x, y), expected) << "case " << c.x << "," << c.y << " pixel " << x << "," << y;
      }
    }
  }
}

// Overlapping blits in all four directions. The expected pixels come from the pattern as it was
// before the blit, so the copy must read each source pixel before it is overwritten.
TEST(CImage32, BlitWithinOneImageCopiesTheOldPixels) {
  struct Case {
    int x, y, sx, sy, w, h;
  };
  const Case cases[] = {{1, 0, 0, 0, 5, 4}, {0, 0, 1, 0, 5, 4}, {0, 1, 0, 0, 6, 3}, {0, 0, 0, 1, 6, 3},
                        {1, 1, 0, 0, 5, 3}};
  for (const Case& c : cases) {
    CImage32 img = MakePatternImage32(6, 4);
    EXPECT_TRUE(img.Blt(c.x, c.y, &img, c.sx, c.sy, c.w, c.h));
    for (int y = 0; y < 4; ++y) {
      for (int x = 0; x < 6; ++x) {
        const bool moved = CoversImage32(c.x, c.w, x) && CoversImage32(c.y, c.h, y);
        const TBpp32 expected = moved ? PatternImage32(x - c.x + c.sx, y - c.y + c.sy) : PatternImage32(x, y);
        ASSERT_EQ(img.PixelGet(x, y), expected) << x << "," << y;
      }
    }
  }
}

TEST(CImage32, BlitFormsPassTheirCodeAndRectangle) {
  const CImage32 white = MakeFlat(2, 2, 0xFFFFFFFFu);
  CImage32 dst = MakeFlat(4, 4, 0xFF000000u);
  // A blit with only an opacity covers the source's own 2 x 2 area at (1, 1), blending white at
  // 128 and keeping the alpha. Pixels outside that area are unchanged.
  EXPECT_TRUE(dst.Blt(1, 1, &white, 128));  // normal blend at 128, alpha kept
  EXPECT_EQ(dst.PixelGet(1, 1).Word(), 0xFF808080u);
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(dst.PixelGet(3, 3).Word(), 0xFF000000u);

  const CImage32 src = MakePatternImage32(4, 4);
  CImage32 rect = MakeFlat(4, 4, 0u);
  // The rectangle is clipped to rows 2 and 3 of the 4-row image, and the pixels come from the same
  // coordinates of the source.
  const NRECT r(1, 2, 2, 5);
  EXPECT_TRUE(rect.Blt(&r, &src));
  EXPECT_EQ(rect.PixelGet(1, 2), PatternImage32(1, 2));
  EXPECT_EQ(rect.PixelGet(2, 3), PatternImage32(2, 3));
  EXPECT_EQ(rect.PixelGet(0, 2).Word(), 0u);
  EXPECT_EQ(rect.PixelGet(1, 1).Word(), 0u);
  EXPECT_FALSE(rect.Blt(static_cast<const NRECT*>(nullptr), &src));
  EXPECT_FALSE(rect.Blt(0, 0, static_cast<const CImage32*>(nullptr)));
}

TEST(CImage32, BlitsFromEightAndOneBitImages) {
  CImage8 coverage(3, 1);
  coverage.Fill(TBpp8(255));
  CBltInfo<TBpp32> info;
  info.type = kBltNormal;
  info.color = TBpp32(0xFF0000FFu);
  CImage32 dst = MakeFlat(3, 1, 0xFF000000u);
  // The 8-bit source is a coverage mask for info.color. Placed at x = 1, it reaches only pixels 1
  // and 2, so pixel 0 is unchanged.
  EXPECT_TRUE(dst.Blt(&info, 1, 0, &coverage));
  EXPECT_EQ(dst.PixelGet(0, 0).Word(), 0xFF000000u);
  EXPECT_EQ(dst.PixelGet(1, 0).Word(), 0xFF0000FFu);

  CImage1 bits(3, 1);
  bits.Fill(false);
  bits.PixelSet(2, 0, TBpp1(1));
  CBltInfo<TBpp32> copy;
  CImage32 bw(3, 1);
  EXPECT_TRUE(bw.Blt(&copy, 0, 0, &bits));
  EXPECT_EQ(bw.PixelGet(0, 0).Word(), 0xFFFFFFFFu);  // clear bit: opaque white
  EXPECT_EQ(bw.PixelGet(2, 0).Word(), 0xFF000000u);  // set bit: opaque black
}

// ---------------------------------------------------------------------------
// Stretched blits

TEST(CImage32, StretchDoublesEachPixel) {
  const CImage32 src = MakePatternImage32(2, 2);
  CImage32 dst(4, 4);
  dst.Fill(TBpp32(0u));
  // Stretching 2 x 2 to 4 x 4 takes the nearest source pixel, so each source pixel fills a 2 x 2
  // block.
  EXPECT_TRUE(dst.BltStr(0, 0, 4, 4, &src));
  for (int y = 0; y < 4; ++y) {
    for (int x = 0; x < 4; ++x) ASSERT_EQ(dst.PixelGet(x, y), PatternImage32(x / 2, y / 2)) << x << "," << y;
  }
  CImage32 whole(3, 5);
  // With only a source, the stretch fills the whole destination, mapping 2 x 2 onto 3 x 5 with the
  // corners landing on the corners.
  EXPECT_TRUE(whole.BltStr(&src));
  EXPECT_EQ(whole.PixelGet(2, 4), PatternImage32(1, 1));
  EXPECT_EQ(whole.PixelGet(0, 0), PatternImage32(0, 0));
}

TEST(CImage32, StretchClipsTheDestination) {
  const CImage32 src = MakePatternImage32(4, 4);
  struct Case {
    double dx, dy, dw, dh;
    bool result;
  };
  // A rectangle partly inside succeeds. One wholly outside or of zero width reports false. Sizes
  // of 1e12 are clipped without overflow and still succeed.
  const Case cases[] = {{-2, -2, 4, 4, true}, {2, 2, 4, 4, true}, {-8, 0, 4, 4, false}, {5, 0, 4, 4, false},
                        {0, 0, 0, 4, false},  {0, 0, 1e12, 1e12, true}, {-1e12, -1e12, 2e12, 2e12, true}};
  for (const Case& c : cases) {
    CImage32 dst = MakeFlat(5, 5, 0xA0A0A0A0u);
    EXPECT_EQ(dst.BltStr(c.dx, c.dy, c.dw, c.dh, &src), c.result) << c.dx << "," << c.dy;
  }
  CImage32 dst = MakeFlat(5, 5, 0xA0A0A0A0u);
  EXPECT_TRUE(dst.BltStr(-2, -2, 4, 4, &src));
  // At the same scale, shifting by (-2, -2) puts source pixel (2, 2) at destination (0, 0).
  EXPECT_EQ(dst.PixelGet(0, 0), PatternImage32(2, 2));
  EXPECT_EQ(dst.PixelGet(1, 1), PatternImage32(3, 3));
  EXPECT_EQ(dst.PixelGet(2, 2).Word(), 0xA0A0A0A0u);
}

TEST(CImage32, StretchWithSubStepNeverSamplesPastTheSource) {
  // Positions rounded toward the edge plus the 1/128 sub-step land on pixel 2 of a
  // 2-pixel source; the last source pixel is used instead of reading past the row.
  const CImage32 src = MakePatternImage32(2, 1);
  CBltInfo<TBpp32> info;
  info.subStep = true;
  CImage32 dst = MakeFlat(1, 1, 0u);
  EXPECT_TRUE(dst.BltStr(&info, 0, 0, 1, 1, &src, 1.995, 0, 0.005, 1));
  EXPECT_EQ(dst.PixelGet(0, 0), PatternImage32(1, 0));
}

TEST(CImage32, StretchRefusesNonFiniteRectangles) {
  const CImage32 src = MakePatternImage32(2, 2);
  CImage32 dst(2, 2);
  CBltInfo<TBpp32> info;
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  // A NaN or infinite value in either rectangle is refused.
  EXPECT_FALSE(dst.BltStr(&info, nan, 0, 2, 2, &src, 0, 0, 2, 2));
  EXPECT_FALSE(dst.BltStr(&info, 0, 0, inf, 2, &src, 0, 0, 2, 2));
  EXPECT_FALSE(dst.BltStr(&info, 0, 0, 2, 2, &src, 0, 0, nan, 2));
}

// ---------------------------------------------------------------------------
// Filters

TEST(CImage32, FilterTypes) {
  struct Case {
    TFilterType type;
    uint32_t pixel;
    uint32_t value;
    uint32_t expected;
  };
  const Case cases[] = {
      {kFilterAnd, 0xF0F0F0F0u, 0x0FFF00FFu, 0x00F000F0u},
      {kFilterOr, 0x00112233u, 0xFF000000u, 0xFF112233u},
      {kFilterXor, 0xFFFF0000u, 0x0F0F0F0Fu, 0xF0F00F0Fu},
      {kFilterInvert, 0x80112233u, 0u, 0x7FEEDDCCu},
      // Laid over the value: the value's alpha, colour mixed by the pixel's alpha.
      {kFilterOverColor, 0x80FFFFFFu, 0x20000000u, 0x20808080u},
      // Ink: the value's colour, alpha (A + 1)(255 - Y) / 256 of the pixel.
      {kFilterInk, 0xFF000000u, 0x00123456u, 0xFF123456u},
      {kFilterInk, 0x80FFFFFFu, 0xFF123456u, 0x00123456u},
      // Grey: luma in every channel, alpha kept (red 255 gives 76).
      {kFilterGrey, 0x0AFF0000u, 0u, 0x0A4C4C4Cu},
      {7, 0x12345678u, 0xFFFFFFFFu, 0x12345678u},
      {-1, 0x12345678u, 0xFFFFFFFFu, 0x12345678u},
  };
  for (const Case& c : cases) {
    CImage32 img = MakeFlat(2, 2, c.pixel);
    EXPECT_TRUE(img.Filter(c.type, TBpp32(c.value)));
    EXPECT_EQ(img.PixelGet(1, 1).Word(), c.expected) << "type " << c.type;
  }
}

TEST(CImage32, FilterRectangleIsClipped) {
  CImage32 img = MakeFlat(3, 3, 0u);
  // The rectangle is clipped to column 0 of row 2, and inverting 0 gives 0xFFFFFFFF there.
  EXPECT_TRUE(img.Filter(-1, 2, 2, 5, kFilterInvert, TBpp32(0u)));
  EXPECT_EQ(img.PixelGet(0, 2).Word(), 0xFFFFFFFFu);
  EXPECT_EQ(img.PixelGet(1, 2).Word(), 0u);
  EXPECT_EQ(img.PixelGet(0, 1).Word(), 0u);
  EXPECT_FALSE(img.Filter(3, 0, 1, 1, kFilterInvert, TBpp32(0u)));
}

// ---------------------------------------------------------------------------
// Lines and shapes

TEST(CImage32, DrawXLineClipsItsSpan) {
  struct Case {
    int x0, x1, y;
    bool result;
    int first, last;
  };
  // Endpoints are inclusive and may come in either order. The span is clipped to the image.
  // Drawing reports false when the row or the whole span lies outside.
  const Case cases[] = {
      {1, 3, 0, true, 1, 3},   {3, 1, 0, true, 1, 3},      {-5, 2, 0, true, 0, 2},  {4, 99, 0, true, 4, 5},
      {-9, -1, 0, false, 0, -1}, {6, 9, 0, false, 0, -1},  {0, 5, -1, false, 0, -1}, {0, 5, 1, false, 0, -1},
      {INT_MIN, INT_MAX, 0, true, 0, 5},
  };
  for (const Case& c : cases) {
    CImage32 img = MakeFlat(6, 1, 0u);
    EXPECT_EQ(img.DrawXLine(c.x0, c.x1, c.y, TBpp32(0xFF0000FFu), 255), c.result) << c.x0 << ".." << c.x1;
    for (int x = 0; x < 6; ++x) {
      const bool drawn = x >= c.first && x <= c.last;
      EXPECT_EQ(img.PixelGet(x, 0).Word(), drawn ? 0xFF0000FFu : 0u) << x;
    }
  }
}

TEST(CImage32, DrawYLineBlendsByDestinationAlpha) {
  CImage32 img = MakeFlat(1, 4, 0u);
  img.PixelSet(0, 1, TBpp32(0xFF000000u));
  // The span from 5 up to -3 is clipped to rows 0 to 3.
  EXPECT_TRUE(img.DrawYLine(0, 5, -3, TBpp32(0xFFFFFFFFu), 128));
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x80FFFFFFu);  // onto alpha 0
  EXPECT_EQ(img.PixelGet(0, 1).Word(), 0xFF808080u);  // opaque: alpha kept
  EXPECT_FALSE(img.DrawYLine(1, 0, 3, TBpp32(0xFFFFFFFFu), 255));
  EXPECT_FALSE(img.DrawYLine(0, 4, 9, TBpp32(0xFFFFFFFFu), 255));
}

TEST(CImage32, DrawXLineAAGivesTheEndsTheirCoverage) {
  CImage32 img = MakeFlat(8, 1, 0u);
  EXPECT_TRUE(img.DrawXLineAA(2.25, 5.5, 0, TBpp32(0xFF000000u), 255));
  // Starting at 2.25 leaves pixel 2 with 0.75 coverage: 255 - floor(0.25 * 255) = 192. Ending at
  // 5.5 gives pixel 5 a coverage of 127.
  const uint8_t alphas[] = {0, 0, 192, 255, 255, 127, 0, 0};
  for (int x = 0; x < 8; ++x) EXPECT_EQ(img.PixelGet(x, 0).a, alphas[x]) << x;
  EXPECT_FALSE(img.DrawXLineAA(0, 3, 1, TBpp32(0xFF000000u), 255));
  CImage32 far = MakeFlat(4, 1, 0u);
  // Endpoints at plus and minus 1e300 are clipped to the image and fill it all. A NaN endpoint is
  // refused.
  EXPECT_TRUE(far.DrawXLineAA(-1e300, 1e300, 0, TBpp32(0xFF000000u), 255));
  EXPECT_TRUE(far.IsFlat(TBpp32(0xFF000000u)));
  EXPECT_FALSE(far.DrawXLineAA(std::numeric_limits<double>::quiet_NaN(), 2, 0, TBpp32(0u), 255));
}

TEST(CImage32, DrawYLineAAGivesTheEndsTheirCoverage) {
  struct Case {
    double y0, y1;
    bool result;
    uint8_t alphas[6];
  };
  const Case cases[] = {
      // Rows 2 to 5: (255 - 63) at the top end, 127 at the bottom end.
      {2.25, 5.5, true, {0, 0, 192, 255, 255, 127}},
      {5.5, 2.25, true, {0, 0, 192, 255, 255, 127}},
      // Within one row: its coverage 191 - 63 = 128.
      {2.25, 2.75, true, {0, 0, 128, 0, 0, 0}},
      // A top end between -1 and 0 covers row 0 fully, never more than full.
      {-0.5, 2.5, true, {255, 255, 127, 0, 0, 0}},
      {-0.5, 0.5, true, {127, 0, 0, 0, 0, 0}},
      // A bottom end below the image: the last row gets the full strength.
      {3.5, 99.0, true, {0, 0, 0, 128, 255, 255}},
      {-9.0, -1.0, false, {0, 0, 0, 0, 0, 0}},
      {6.0, 9.0, false, {0, 0, 0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    CImage32 img = MakeFlat(1, 6, 0u);
    EXPECT_EQ(img.DrawYLineAA(0, c.y0, c.y1, TBpp32(0xFF000000u), 255), c.result) << c.y0 << ".." << c.y1;
    for (int y = 0; y < 6; ++y) EXPECT_EQ(img.PixelGet(0, y).a, c.alphas[y]) << c.y0 << ".." << c.y1 << " row " << y;
  }
  CImage32 img = MakeFlat(2, 2, 0u);
  // x = 2 on a 2-wide image and x = -1 both lie outside, so nothing is drawn.
  EXPECT_FALSE(img.DrawYLineAA(2, 0, 1, TBpp32(0xFF000000u), 255));
  EXPECT_FALSE(img.DrawYLineAA(-1, 0, 1, TBpp32(0xFF000000u), 255));
}

TEST(CImage32, FillCircleCoversItsRows) {
  CImage32 img = MakeFlat(10, 10, 0u);
  EXPECT_TRUE(img.FillCircle(5.0, 5.0, 2.0, TBpp32(0xFFFFFFFFu), 255, false));
  // Row 3 and 7 have e = 0 and are skipped; rows 4 and 6 span trunc(5 -+ sqrt 3).
  struct Span {
    int y, first, last;
  };
  const Span spans[] = {{3, 0, -1}, {4, 3, 6}, {5, 3, 7}, {6, 3, 6}, {7, 0, -1}};
  for (const Span& s : spans) {
    for (int x = 0; x < 10; ++x) {
      EXPECT_EQ(img.PixelGet(x, s.y).a, (x >= s.first && x <= s.last) ? 255 : 0) << x << "," << s.y;
    }
  }
  struct Case {
    double cx, cy, r;
  };
  // A radius of zero or below, or a circle wholly outside the image, is refused.
  const Case refused[] = {{5, 5, 0}, {5, 5, -1}, {-3, 5, 2}, {5, -3, 2}, {13, 5, 2}, {5, 13, 2}};
  for (const Case& c : refused) EXPECT_FALSE(img.FillCircle(c.cx, c.cy, c.r, TBpp32(0u), 255, false));
  // A huge circle around the image covers all of it, with or without smoothing.
  CImage32 big = MakeFlat(4, 4, 0u);
  // Smoothing included, a circle far larger than the image fills every pixel fully.
  EXPECT_TRUE(big.FillCircle(2, 2, 1e9, TBpp32(0xFF000000u), 255, true));
  EXPECT_TRUE(big.IsFlat(TBpp32(0xFF000000u)));
}

// ---------------------------------------------------------------------------
// Checkers and flattening

TEST(CImage32, FillCheckerAlternatesCells) {
  const TBpp32 c1(0xFF111111u), c2(0xFF222222u);
  CImage32 img(16, 16);
  // With size 8 each cell is 4 pixels wide, so (4, 0) is in the second colour and (8, 0) is back
  // in the first.
  EXPECT_TRUE(img.FillChecker(c1, c2, 8));
  struct Case {
    int x, y;
    bool second;
  };
  const Case cases[] = {{0, 0, false}, {4, 0, true}, {4, 4, false}, {0, 4, true}, {8, 0, false}, {12, 8, true}};
  for (const Case& c : cases) EXPECT_EQ(img.PixelGet(c.x, c.y), c.second ? c2 : c1) << c.x << "," << c.y;
  EXPECT_TRUE(img.FillChecker(c1, c2, 8, 2, -6));  // offsets taken modulo the size: (2, 2)
  EXPECT_EQ(img.PixelGet(2, 2), c1);
  EXPECT_EQ(img.PixelGet(1, 2), c2);
  // Size 0 is refused.
  EXPECT_FALSE(img.FillChecker(c1, c2, 0));
}

TEST(CImage32, MergeColorFlattensOntoABackground) {
  struct Case {
    uint32_t pixel, background, expected;
  };
  // An opaque pixel is kept. A transparent one takes the background, alpha included.
  // Half-transparent black over white gives (255 * 127) / 255 = 0x7F, opaque.
  const Case cases[] = {
      {0xFF123456u, 0xFFFFFFFFu, 0xFF123456u},
      {0x00123456u, 0x80FFFFFFu, 0x80FFFFFFu},
      {0x80000000u, 0xFFFFFFFFu, 0xFF7F7F7Fu},
  };
  for (const Case& c : cases) {
    CImage32 img = MakeFlat(2, 2, c.pixel);
    EXPECT_TRUE(img.MergeColor(TBpp32(c.background)));
    EXPECT_EQ(img.PixelGet(1, 1).Word(), c.expected) << std::hex << c.pixel;
  }
  CImage32 img = MakeFlat(8, 8, 0u);
  EXPECT_TRUE(img.MergeChecker(TBpp32(0xFF111111u), TBpp32(0xFF222222u), 8));
  EXPECT_EQ(img.PixelGet(4, 0).Word(), 0xFF222222u);
  // A rectangle starting at (8, 8) on an 8 x 8 image covers nothing, so MergeColor reports false.
  EXPECT_FALSE(img.MergeColor(8, 8, 1, 1, TBpp32(0u)));
}

uint8_t RandomByte() { return static_cast<uint8_t>(Rand() & 255); }

// The checker merge over a part of an image against the rule per pixel: c2 where
// exactly one axis is in the first half of its cell, merged under the pixel.
TEST(CImage32, MergeCheckerMatchesThePerPixelRule) {
  struct TCase {
    int x, y, w, h, size, ox, oy;
  };
  const TCase cases[] = {{0, 0, 37, 21, 16, 0, 0},  {3, 2, 29, 17, 8, -5, 7},  {1, 1, 30, 19, 6, 4, -3},
                         {0, 0, 37, 21, 1, 0, 0},   {5, 0, 7, 21, 4, 2, 2},    {-4, -4, 50, 30, 16, 9, 1}};
  const TBpp32 c1(0xFFF0F0F0u), c2(0x80C0C0C0u);
  for (const TCase& c : cases) {
    CImage32 img(37, 21);
    // Reseeding for each case gives every case the same random image.
    SRand(3);
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 37; ++x) {
        // The alpha kind changes every row and every 8 columns among transparent, opaque and
        // random, so all three merge branches are reached.
        const int kind = (x / 8 + y) % 3;
        const uint8_t a = kind == 0 ? 0 : (kind == 1 ? 255 : RandomByte());
        img.PixelSet(x, y, TBpp32(RandomByte(), RandomByte(), RandomByte(), a));
      }
    }
    CImage32 want(37, 21);
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 37; ++x) want.PixelSet(x, y, img.PixelGet(x, y));
    }
    // Offsets are brought into the range from 0 to size - 1, so -5 with size 8 becomes 3.
    const int ox = ((c.ox % c.size) + c.size) % c.size;
    const int oy = ((c.oy % c.size) + c.size) % c.size;
    for (int y = std::max(c.y, 0); y < std::min(c.y + c.h, 21); ++y) {
      for (int x = std::max(c.x, 0); x < std::min(c.x + c.w, 37); ++x) {
        const bool inX = ((x - ox) & (c.size - 1)) < c.size / 2;
        const bool inY = ((y - oy) & (c.size - 1)) < c.size / 2;
        const TBpp32 u = inX != inY ? c2 : c1;
        TBpp32 p = want.PixelGet(x, y);
        // A transparent pixel takes the checker colour as it is, second colour's alpha 0x80
        // included. An opaque pixel is kept. Any other pixel is mixed by its alpha over the
        // checker and made opaque.
        if (p.a == 0) {
          p = u;
        } else if (p.a != 255) {
          p = TBpp32(static_cast<uint8_t>((p.b * p.a + u.b * (255 - p.a)) / 255),
                     static_cast<uint8_t>((p.g * p.a + u.g * (255 - p.a)) / 255),
                     static_cast<uint8_t>((p.r * p.a + u.r * (255 - p.a)) / 255), 255);
        }
        want.PixelSet(x, y, p);
      }
    }
    ASSERT_TRUE(img.MergeChecker(c.x, c.y, c.w, c.h, c1, c2, c.size, c.ox, c.oy));
    for (int y = 0; y < 21; ++y) {
      for (int x = 0; x < 37; ++x) {
        ASSERT_EQ(img.PixelGet(x, y).Word(), want.PixelGet(x, y).Word())
            << "size " << c.size << " at " << x << "," << y;
      }
    }
  }
}

TEST(CImage32, PremultipliedAlphaBothWays) {
  CImage32 img(3, 1);
  img.PixelSet(0, 0, TBpp32(0x80C86432u));  // r 200, g 100, b 50, alpha 128
  img.PixelSet(1, 0, TBpp32(0x00C86432u));
  img.PixelSet(2, 0, TBpp32(0xFFC86432u));
  img.DoPremultipliedAlpha();
  // Each channel is scaled by 128 / 255: 200 gives 100 (0x64), 100 gives 50 (0x32), 50 gives 25
  // (0x19). Alpha 0 and alpha 255 pixels are left as they are.
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x80643219u);
  EXPECT_EQ(img.PixelGet(1, 0).Word(), 0x00C86432u);
  EXPECT_EQ(img.PixelGet(2, 0).Word(), 0xFFC86432u);
  img.RevertPremultipliedAlpha();
  EXPECT_EQ(img.PixelGet(0, 0).Word(), 0x80C76331u);  // 100 / (128 / 255) = 199.2 ...
  CImage32 bright(1, 1);
  bright.PixelSet(0, 0, TBpp32(0x0AC8C8C8u));
  bright.RevertPremultipliedAlpha();
  EXPECT_EQ(bright.PixelGet(0, 0).Word(), 0x0AFFFFFFu);  // capped at 255
}

// ---------------------------------------------------------------------------
// Tests of the whole image

TEST(CImage32, WholeImageTests) {
  CImage32 img = MakeFlat(3, 2, 0x00FFFFFFu);
  // IsNULL looks only at alpha, so white at alpha 0 still counts as empty.
  EXPECT_TRUE(img.IsNULL());  // alpha 0 everywhere, whatever the colour
  EXPECT_TRUE(img.IsFlat(TBpp32(0x00FFFFFFu)));
  EXPECT_TRUE(img.IncludeTransparency());
  TBpp32 first;
  EXPECT_TRUE(img.IsFlat(&first));
  EXPECT_EQ(first.Word(), 0x00FFFFFFu);
  img.PixelSet(2, 1, TBpp32(0x01FFFFFFu));
  EXPECT_FALSE(img.IsNULL());
  EXPECT_FALSE(img.IsFlat(&first));
  CImage32 opaque = MakeFlat(3, 2, 0xFF000000u);
  EXPECT_FALSE(opaque.IncludeTransparency());
  // IncludeTransparency becomes true as soon as one pixel has alpha below 255.
  opaque.PixelSet(1, 1, TBpp32(0xFE000000u));
  EXPECT_TRUE(opaque.IncludeTransparency());
  const CImage32 other = MakeFlat(2, 3, 0xFF000000u);
  EXPECT_FALSE(MakeFlat(3, 2, 0xFF000000u).IsSame(&other));
  EXPECT_FALSE(other.IsSame(nullptr));
}

TEST(CImage32, RowProtocolGivesRowStarts) {
  CImage32 img(4, 3);
  // CachePush with column 2 returns the address of column 0 of row 1, the row start. Row 3 of a
  // 3-row image gives null.
  EXPECT_EQ(img.CachePush(2, 1, 2), img.PixelAddress(0, 1));
  EXPECT_EQ(img.CachePush(0, 3, 4), nullptr);
  EXPECT_TRUE(img.CachePop(img.PixelAddress(0, 1), 0, 1, 4));
}

}  // namespace
}  // namespace sarn

namespace sarn {
namespace {

// MoveFrom hands the buffer over when both images own theirs, and copies into an
// image whose pixels live elsewhere; the source is left a valid 1 x 1 image.
TEST(CImage32, MoveFromTakesTheBufferOrCopies) {
  CImage32 src(3, 2);
  src.Fill(TBpp32(0xFF102030u));
  src.PixelSet(2, 1, TBpp32(0x80405060u));
  const TBpp32* buffer = src.pixels;
  CImage32 dst;  // on its inline pixel
  ASSERT_TRUE(dst.MoveFrom(src));
  // Both images own their buffers, so the destination takes the source's buffer itself and its
  // size and stride of 12 bytes.
  EXPECT_EQ(dst.pixels, buffer);
  EXPECT_EQ(dst.width, 3);
  EXPECT_EQ(dst.height, 2);
  EXPECT_EQ(dst.stride, 12);
  EXPECT_EQ(dst.PixelGet(2, 1), TBpp32(0x80405060u));
  // The source is left as a 1 x 1 image that can still be written and resized.
  EXPECT_EQ(src.width, 1);
  EXPECT_EQ(src.height, 1);
  src.PixelSet(0, 0, TBpp32(1u));  // still usable
  EXPECT_TRUE(src.Resize(4, 4));

  // A view's pixels stay where the view keeps them: the pixels are copied in.
  CImageViewWin32 view(3, 2);
  ASSERT_TRUE(view.HasSurface());
  ASSERT_TRUE(view.MoveFrom(dst));
  EXPECT_TRUE(view.HasSurface());
  // The view keeps its own surface and gets a copy of the pixels, so the buffers differ and the
  // image moved from keeps its size.
  EXPECT_NE(view.pixels, dst.pixels);
  EXPECT_EQ(view.PixelGet(2, 1), TBpp32(0x80405060u));
  EXPECT_EQ(dst.width, 3);  // copied, not taken
}

TEST(CImage8, MoveFromTakesTheBuffer) {
  CImage8 src(5, 1);
  src.Fill(TBpp8(7));
  const TBpp8* buffer = src.pixels;
  CImage8 dst(2, 2);
  // The 8-bit destination takes the buffer in the same way, and the source drops to width 1.
  ASSERT_TRUE(dst.MoveFrom(src));
  EXPECT_EQ(dst.pixels, buffer);
  EXPECT_EQ(dst.width, 5);
  EXPECT_EQ(dst.PixelAddress(4, 0)->v, 7);
  EXPECT_EQ(src.width, 1);
}

}  // namespace
}  // namespace sarn
