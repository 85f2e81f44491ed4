// Dabs onto a destination with its own alpha take vector runs (hard and soft, one
// thread and threaded); the same dab through a mask of 255 everywhere takes the
// per-pixel path with the same weights. The two must agree to the bit on random
// paint: clear, opaque, partly transparent, of the dab's colour and of others.

#include <cmath>
#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/fill_circle_mt.h"
#include "engine/draw/fill_circle_tile.h"
#include "tests/engine/draw/dab_reference.h"

namespace sarn {
namespace {

constexpr int kWOwnAlpha = 420;
constexpr int kHOwnAlpha = 300;

// Paint in patches of one kind, as layers hold it, with single odd pixels between.
void RandomPaintOwnAlpha(CImageTile32& img, const TBpp32& colour, std::mt19937& rng) {
  ASSERT_TRUE(img.Resize(kWOwnAlpha, kHOwnAlpha));
  std::uniform_int_distribution<int> byte(0, 255);
  std::uniform_int_distribution<int> kind(0, 5);
  for (int y = 0; y < kHOwnAlpha; ++y) {
    int left = 0;
    int k = kind(rng);
    for (int x = 0; x < kWOwnAlpha; ++x) {
      if (left-- <= 0) {
        k = kind(rng);
        left = byte(rng) % 24;
      }
      TBpp32 p(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
               static_cast<uint8_t>(byte(rng)));
      if (k == 0) {
        p.a = 0;  // clear, with whatever colour was left behind
      } else if (k == 1) {
        p.a = 255;
      } else if (k == 2 || k == 3) {
        const uint8_t a = k == 3 ? 255 : p.a;  // the dab's own colour
        p = colour;
        p.a = a;
      } else if (k == 5) {
        if (y % 7 == 0) continue;  // rows with tiles left clear
        p.a = static_cast<uint8_t>(1 + p.a % 254);
      }
      img.PixelSet(x, y, p);
    }
  }
}

void FullMaskOwnAlpha(CImageTile8& mask) {
  ASSERT_TRUE(mask.Resize(kWOwnAlpha, kHOwnAlpha));
  for (int y = 0; y < kHOwnAlpha; ++y)
    for (int x = 0; x < kWOwnAlpha; ++x) mask.PixelSet(x, y, TBpp8(255));
}

TEST(FillOwnAlpha, VectorRunsMatchThePerPixelPathOnRandomPaint) {
  std::mt19937 rng(20261213);
  std::uniform_real_distribution<double> pos(-30.0, kWOwnAlpha + 30.0);
  std::uniform_real_distribution<double> radius(3.05, 110.0);
  std::uniform_int_distribution<int> byte(0, 255);
  CImageTile8 full;
  FullMaskOwnAlpha(full);
  for (int trial = 0; trial < 64; ++trial) {
    const TBpp32 colour(static_cast<uint8_t>(byte(rng)), static_cast<uint8_t>(byte(rng)),
                        static_cast<uint8_t>(byte(rng)),
                        static_cast<uint8_t>(trial % 4 == 0 ? 255 : byte(rng)));
    CImageTile32 background;
    RandomPaintOwnAlpha(background, colour, rng);
    CCircleInfo<TBpp32> info;
    info.colour = colour;
    info.opacity = static_cast<uint8_t>(trial % 5 == 0 ? 255 : byte(rng));
    info.antialias = trial % 3 != 0;
    info.subsample = trial % 6 == 5 ? 5 : 8;
    info.stepX = trial % 6 == 5 ? 2 : 1;
    info.stepY = 1;
    info.softEdge = trial % 2 == 1;
    info.power = 1.0 + (trial % 4) * 0.4;
    info.destinationAlpha = true;
    const double cx = pos(rng);
    const double cy = pos(rng) * kHOwnAlpha / kWOwnAlpha;
    const double r = radius(rng);
    for (int threaded = 0; threaded < 2; ++threaded) {
      CImageTile32 fast;
      CImageTile32 plain;
      ASSERT_TRUE(fast.Copy(background));
      ASSERT_TRUE(plain.Copy(background));
      CCircleInfo<TBpp32> a = info;
      CCircleInfo<TBpp32> b = info;
      if (threaded) {
        FillCircleAA32_MT(&fast, nullptr, 0, 0, cx, cy, r, &a, 3);
        FillCircleAA32_MT(&plain, &full, 0, 0, cx, cy, r, &b, 3);
      } else {
        FillCircleAA32(&fast, nullptr, 0, 0, cx, cy, r, &a);
        FillCircleAA32(&plain, &full, 0, 0, cx, cy, r, &b);
      }
      const long diff = dabref::FirstDifference(dabref::Dense(fast), dabref::Dense(plain));
      ASSERT_EQ(diff, -1) << "trial " << trial << (threaded ? " threaded" : "") << (info.softEdge ? " soft" : " hard")
                          << " at (" << cx << ", " << cy << ") r " << r << ": pixel (" << diff % kWOwnAlpha << ", "
                          << diff / kWOwnAlpha << ")";
    }
  }
}

// A stroke of hard dabs onto a clear layer: each dab lands on the paint of the ones
// before it (own colour, growing alpha, opaque), so every kind of group is met.
TEST(FillOwnAlpha, OverlappingDabsMatchThePerPixelPath) {
  CImageTile8 full;
  FullMaskOwnAlpha(full);
  for (const bool antialias : {true, false}) {
    for (const uint8_t colourAlpha : {uint8_t{255}, uint8_t{140}}) {
      CImageTile32 fast;
      CImageTile32 plain;
      ASSERT_TRUE(fast.Resize(kWOwnAlpha, kHOwnAlpha));
      ASSERT_TRUE(plain.Resize(kWOwnAlpha, kHOwnAlpha));
      for (int i = 0; i < 60; ++i) {
        CCircleInfo<TBpp32> info;
        // The colour changes now and then, so paint of other colours is met too.
        info.colour = TBpp32(static_cast<uint8_t>(40 + (i / 20) * 70), 90, 200, colourAlpha);
        info.opacity = 200;
        info.antialias = antialias;
        info.subsample = 8;
        info.stepX = info.stepY = 1;
        info.destinationAlpha = true;
        const double cx = 30.0 + i * 6.13;
        const double cy = 150.0 + 60.0 * std::sin(i * 0.21);
        CCircleInfo<TBpp32> b = info;
        FillCircleAA32(&fast, nullptr, 0, 0, cx, cy, 24.7, &info);
        FillCircleAA32(&plain, &full, 0, 0, cx, cy, 24.7, &b);
      }
      EXPECT_EQ(dabref::FirstDifference(dabref::Dense(fast), dabref::Dense(plain)), -1)
          << "antialias " << antialias << " alpha " << int(colourAlpha);
    }
  }
}

}  // namespace
}  // namespace sarn
