#include "engine/draw/dab_thread_choice.h"

#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/fill_circle_mt.h"
#include "engine/draw/fill_circle_tile.h"
#include "tests/engine/draw/dab_reference.h"

namespace sarn {
namespace {

using dabref::Dense;
using dabref::FirstDifference;

TEST(DabThreadChoice, PlainHardDabsStayOnTheCaller) {
  CImageTile8 mask;
  struct Case {
    double r;
    bool masked, soft, dither;
    bool workers8;  // the 32- and 8-bit answer
  };
  const Case cases[] = {
      {99.9, false, true, false, false},  {100.0, false, false, false, false}, {250.0, false, false, false, false},
      {2000.0, false, false, false, false}, {100.0, false, true, false, true},  {250.0, true, false, false, true},
      {250.0, false, false, true, true},   {250.0, false, true, true, true},    {99.0, true, true, true, false},
  };
  for (const Case& c : cases) {
    const CImageTile8* m = c.masked ? &mask : nullptr;
    CCircleInfo<TBpp32> i32;
    CCircleInfo<TBpp8> i8;
    CCircleInfo<TBpp1> i1;
    i32.softEdge = i8.softEdge = i1.softEdge = c.soft;
    i32.dither = i8.dither = i1.dither = c.dither;
    EXPECT_EQ(DabOnWorkers(m, i32, c.r), c.workers8) << c.r << " " << c.masked << c.soft << c.dither;
    EXPECT_EQ(DabOnWorkers(m, i8, c.r), c.workers8) << c.r << " " << c.masked << c.soft << c.dither;
    // 1-bit rows have no kept shape: every large 1-bit dab goes to the workers.
    EXPECT_EQ(DabOnWorkers(m, i1, c.r), c.r >= kDabThreadRadius) << c.r;
  }
}

constexpr int kChoiceSide = 700;

template <class TTile>
void ChoiceRandomFill(TTile& img, std::mt19937& rng) {
  // Whole tiles of random pixels, with a few tiles left out so that dabs also meet
  // missing tiles.
  for (int ty = 0; ty < img.Rows(); ++ty) {
    for (int tx = 0; tx < img.Cols(); ++tx) {
      if (rng() % 5 == 0) continue;
      for (int y = ty * 128; y < std::min(ty * 128 + 128, kChoiceSide); ++y) {
        for (int x = tx * 128; x < std::min(tx * 128 + 128, kChoiceSide); ++x) {
          const uint32_t v = rng();
          if constexpr (std::is_same_v<typename TTile::PixelType, TBpp32>) {
            img.PixelSet(x, y, TBpp32(v));
          } else {
            img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v)));
          }
        }
      }
    }
  }
}

// A stroke of large plain hard dabs on random pixels: the _Auto form (on the
// caller, reading the shape the dabs share) against the threaded fill, dab for dab.
// Repeated sub-pixel placements make later dabs read the shapes earlier ones left.
template <class TTile, class TAuto, class TThreaded>
void CompareChoiceStroke(bool maxMode, TAuto autoFill, TThreaded threaded) {
  using T = typename TTile::PixelType;
  std::mt19937 rng(maxMode ? 1234u : 987u);
  for (int round = 0; round < 6; ++round) {
    TTile a, b;
    ASSERT_TRUE(a.Resize(kChoiceSide, kChoiceSide));
    ASSERT_TRUE(b.Resize(kChoiceSide, kChoiceSide));
    const uint32_t seed = rng();
    std::mt19937 fillA(seed), fillB(seed);
    ChoiceRandomFill(a, fillA);
    ChoiceRandomFill(b, fillB);
    CCircleInfo<T> info;
    if constexpr (std::is_same_v<T, TBpp32>) {
      info.colour = TBpp32(static_cast<uint32_t>(rng()));
      info.destinationAlpha = rng() % 2 == 0;
    } else {
      info.colour = TBpp8(static_cast<uint8_t>(rng()));
      info.maxMode = maxMode;
    }
    info.opacity = static_cast<uint8_t>(rng() % 256);
    info.antialias = rng() % 4 != 0;
    info.subsample = 1 + static_cast<int>(rng() % 11);
    info.stepX = 1 + static_cast<int>(rng() % 2);
    info.stepY = 1 + static_cast<int>(rng() % 2);
    const double r = 100.0 + static_cast<double>(rng() % 2600) / 10.0;
    const double fx = static_cast<double>(rng() % 8) / 8.0, fy = static_cast<double>(rng() % 8) / 8.0;
    for (int d = 0; d < 8; ++d) {
      // Half the dabs on one placement within the pixel, the others anywhere;
      // centres also off the image's edges.
      const bool kept = d % 2 == 0;
      const double cx = kept ? -50.0 + static_cast<double>(rng() % 800) + fx
                             : -50.0 + static_cast<double>(rng() % 80000) / 100.0;
      const double cy = kept ? -50.0 + static_cast<double>(rng() % 800) + fy
                             : -50.0 + static_cast<double>(rng() % 80000) / 100.0;
      ASSERT_FALSE(DabOnWorkers(nullptr, info, r));
      const bool drawnA = autoFill(&a, nullptr, 0, 0, cx, cy, r, &info);
      const bool drawnB = threaded(&b, nullptr, 0, 0, cx, cy, r, &info, kMaxDabWorkers);
      EXPECT_EQ(drawnA, drawnB);
      const long diff = FirstDifference(Dense(a), Dense(b));
      ASSERT_EQ(diff, -1) << "round " << round << " dab " << d << " r " << r << " at (" << cx << ", " << cy
                          << "): pixel (" << diff % kChoiceSide << ", " << diff / kChoiceSide << ")";
    }
  }
}

TEST(DabThreadChoice, CallerDabsMatchTheThreadedFill32) {
  CompareChoiceStroke<CImageTile32>(false, [](auto... a) { return FillCircleAA32_Auto(a...); },
                              [](auto... a) { return FillCircleAA32_MT(a...); });
}

TEST(DabThreadChoice, CallerDabsMatchTheThreadedFill8) {
  for (bool maxMode : {true, false}) {
    CompareChoiceStroke<CImageTile8>(maxMode, [](auto... a) { return FillCircleAA8_Auto(a...); },
                               [](auto... a) { return FillCircleAA8_MT(a...); });
  }
}

}  // namespace
}  // namespace sarn
