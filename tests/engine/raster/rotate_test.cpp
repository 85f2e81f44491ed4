/*
 * Checks the half and quarter turns of flat images at 32, 8 and 1 bits. A table pairs each turn
 * with a function giving where old pixel (x, y) lands, and one test walks every pixel of three
 * sizes through it. The others trace corners by hand and check that a left turn followed by a
 * right turn gives back the picture. They also check the scratch image: after a turn it holds the
 * picture as it was, it may be the image itself, and a null scratch leaves the image unchanged.
 */
#include "engine/raster/rotate.h"

#include <gtest/gtest.h>

#include "platform/random.h"

namespace sarn {
namespace {

// Every pixel distinct and non-zero, so that a wrong mapping shows.
void Number(CImage32& img) {
  // Alpha is forced to 0xFF, x sits in the low byte and y above it, so pixels stay distinct while
  // widths are at most 256, as in every size used here.
  for (int y = 0; y < img.height; ++y)
    for (int x = 0; x < img.width; ++x) img.PixelSet(x, y, TBpp32(uint32_t(0xFF000000u | (y << 8) | x)));
}

using TurnFn = void (*)(CImage32*, CImage32*, ProgressCallback);

struct TurnCase {
  const char* name;
  TurnFn fn;
  // When true the turned image is h x w rather than w x h.
  bool swapsSize;
  // Where old pixel (x, y) of a w x h picture lands.
  void (*land)(int w, int h, int x, int y, int* nx, int* ny);
};

const TurnCase kTurns[] = {
    {"Rot180", &Rot180, false,
     [](int w, int h, int x, int y, int* nx, int* ny) {
       *nx = w - 1 - x;
       *ny = h - 1 - y;
     }},
    {"RotLeft", &RotLeft, true,
     [](int w, int, int x, int y, int* nx, int* ny) {
       *nx = y;
       *ny = w - 1 - x;
     }},
    {"RotRight", &RotRight, true,
     [](int, int h, int x, int y, int* nx, int* ny) {
       *nx = h - 1 - y;
       *ny = x;
     }},
};

TEST(Rotate, EveryPixelLandsWhereTheTableSays) {
  struct Size {
    int w, h;
  };
  for (const auto& t : kTurns)
    for (const Size s : {Size{3, 2}, Size{1, 5}, Size{17, 9}}) {
      CImage32 img(s.w, s.h), work;
      Number(img);
      // The copy is compared both with work and with the turned pixels, so no check reads back an
      // image the turn wrote.
      CImage32 before(img);
      t.fn(&img, &work, nullptr);
      ASSERT_EQ(img.width, t.swapsSize ? s.h : s.w) << t.name;
      ASSERT_EQ(img.height, t.swapsSize ? s.w : s.h) << t.name;
      EXPECT_TRUE(work.IsSame(&before)) << t.name << ": work keeps the picture as it was";
      for (int y = 0; y < s.h; ++y)
        for (int x = 0; x < s.w; ++x) {
          int nx, ny;
          t.land(s.w, s.h, x, y, &nx, &ny);
          ASSERT_EQ(img.PixelGet(nx, ny), before.PixelGet(x, y)) << t.name << " " << x << "," << y;
        }
    }
}

TEST(Rotate, ThreeByTwoCorners) {
  CImage32 img(3, 2), work;
  Number(img);
  RotLeft(&img, &work, nullptr);
  EXPECT_EQ(img.width, 2);
  EXPECT_EQ(img.height, 3);
  EXPECT_EQ(img.PixelGet(0, 0), work.PixelGet(2, 0));  // the top-right corner comes to the top left
  CImage32 img2(3, 2);
  Number(img2);
  const TBpp32 corner = img2.PixelGet(0, 0);
  RotRight(&img2, &work, nullptr);
  EXPECT_EQ(img2.PixelGet(1, 0), corner);  // the top-left corner goes to the top right
}

TEST(Rotate, OtherDepthsAndRoundTrips) {
  SRand(21);
  CImage8 a(13, 7), work8;
  for (int y = 0; y < 7; ++y)
    for (int x = 0; x < 13; ++x) a.PixelSet(x, y, TBpp8(uint8_t(Rand())));
  CImage8 orig(a);
  RotLeft(&a, &work8, nullptr);
  EXPECT_EQ(a.PixelGet(0, 0).v, orig.PixelGet(12, 0).v);
  RotRight(&a, &work8, nullptr);
  bool same = a.width == 13 && a.height == 7;
  for (int y = 0; y < 7 && same; ++y)
    for (int x = 0; x < 13 && same; ++x) same = a.PixelGet(x, y) == orig.PixelGet(x, y);
  EXPECT_TRUE(same);

  CImage1 b(11, 5), work1;
  b.Fill(TBpp1(0));
  b.PixelSet(0, 0, TBpp1(1));
  b.PixelSet(10, 1, TBpp1(1));
  RotRight(&b, &work1, nullptr);
  ASSERT_EQ(b.width, 5);
  ASSERT_EQ(b.height, 11);
  EXPECT_EQ(b.PixelGet(4, 0).Bit(), 1);   // (0, 0) -> (h - 1 - 0, 0)
  EXPECT_EQ(b.PixelGet(3, 10).Bit(), 1);  // (10, 1) -> (h - 1 - 1, 10)
  int set = 0;
  for (int y = 0; y < 11; ++y)
    for (int x = 0; x < 5; ++x) set += b.PixelGet(x, y).Bit();
  EXPECT_EQ(set, 2);
  Rot180(&b, &work1, nullptr);
  // Rot180 on the 5 x 11 image sends (4, 0) to (5 - 1 - 4, 11 - 1 - 0) = (0, 10).
  EXPECT_EQ(b.PixelGet(0, 10).Bit(), 1);
}

TEST(Rotate, WorkMayBeTheImageItself) {
  CImage32 img(4, 3);
  Number(img);
  CImage32 before(img);
  // A left turn of 4 x 3 sends (x, y) to (y, 3 - x): (3, 0) goes to (0, 0) and (0, 2) goes to (2,
  // 3). Both are checked below against the copy taken before.
  RotLeft(&img, &img, nullptr);
  ASSERT_EQ(img.width, 3);
  EXPECT_EQ(img.PixelGet(0, 0), before.PixelGet(3, 0));
  EXPECT_EQ(img.PixelGet(2, 3), before.PixelGet(0, 2));
  RotLeft(&img, nullptr, nullptr);  // no scratch: nothing happens
  EXPECT_EQ(img.width, 3);
}

}  // namespace
}  // namespace sarn
