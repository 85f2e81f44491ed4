/*
 * Checks the tiled circle fills for 32-, 8- and 1-bit images against dabref::Dab, a per-pixel
 * reference run on a dense copy. CompareWithReference paints every style from Styles at every
 * geometry onto a copy of a partly filled background, with a mask at offset (17, 9) where the
 * style asks, and requires an exact match. Other tests pin single behaviours: radius and box
 * refusals, tile creation, the rules around radius 3, mask tiles, max mode, dithering, 1-bit set
 * and clear, soft fades, one-pixel blends, the aliased paths and the auto choice. Several tests
 * repeat placements or change one setting between dabs, so anything the fill keeps between calls
 * must still give the reference pixels.
 */
#include "engine/draw/fill_circle_tile.h"

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/draw/fill_circle_mt.h"
#include "tests/engine/draw/dab_reference.h"

namespace sarn {
namespace {

using dabref::Dense;
using dabref::FirstDifference;

// 300 by 270 leaves the third tile column and row partial: x 256 to 299 and y 256 to 269.
constexpr int kWFillCircleTile = 300;
constexpr int kHFillCircleTile = 270;

struct GeometryFillCircleTile {
  double cx, cy, r;
};

// Radii on both sides of 3 (small dabs), fractional and negative-side centres,
// dabs across tile borders and dabs cut by every side of the image.
const GeometryFillCircleTile kGeometriesFillCircleTile[] = {
    {50.3, 60.7, 0.3},    {50.5, 60.5, 1.0},     {127.9, 128.2, 2.5},  {64.0, 64.0, 3.0},
    {64.2, 64.9, 3.01},   {130.6, 120.3, 7.3},   {20.1, 250.4, 20.7},  {290.2, 5.5, 33.3},
    {150.55, 135.45, 64.2}, {-5.3, 100.2, 12.4}, {150.0, 130.0, 140.0}, {255.9, 0.2, 4.4},
};

// A mask with missing tiles, zero, full and partial values, placed at an offset.
void MakeMask(CImageTile8& mask) {
  // The extra 40 pixels on each axis cover reads at the (17, 9) offset at which the tests place
  // the mask.
  ASSERT_TRUE(mask.Resize(kWFillCircleTile + 40, kHFillCircleTile + 40));
  for (int y = 0; y < mask.Height(); ++y) {
    for (int x = 0; x < mask.Width(); ++x) {
      if (x / 128 == 1 && y / 128 == 0) continue;  // tile (1, 0) stays missing
      // Values run up to 299 and are capped at 255, so zero, partial and full mask values all
      // occur.
      const int v = (x * 7 + y * 3) % 300;
      mask.PixelSet(x, y, TBpp8(static_cast<uint8_t>(v > 255 ? 255 : v)));
    }
  }
  mask.TileAlloc(0, 2);  // an allocated tile of zeros
  // Zeroes the values the loop above put into tile (0, 2), leaving an allocated tile that holds
  // only zeros.
  for (int y = 256; y < 340; ++y)
    for (int x = 0; x < 128; ++x) mask.PixelSet(x, y, TBpp8(0));
}

template <class TTile>
void MakeBackground(TTile& img) {
  ASSERT_TRUE(img.Resize(kWFillCircleTile, kHFillCircleTile));
  using P = typename TTile::PixelType;
  // Tile (0, 0) and part of (1, 1) hold values; the rest is empty.
  for (int y = 0; y < kHFillCircleTile; ++y) {
    for (int x = 0; x < kWFillCircleTile; ++x) {
      // Only tile (0, 0) and a block of tile (1, 1) are written, so the fills also meet tiles that
      // do not exist.
      const bool filled = (x < 128 && y < 128) || (x >= 140 && x < 200 && y >= 140 && y < 220);
      if (!filled) continue;
      if constexpr (std::is_same_v<P, TBpp32>) {
        // Alpha cycles with x + y through 0, 255 and a partial value, so the 32-bit blends meet
        // transparent, opaque and part-transparent pixels.
        const uint8_t alpha = static_cast<uint8_t>((x + y) % 3 == 0 ? 0 : (x + y) % 3 == 1 ? 255 : (x * 5) % 256);
        img.PixelSet(x, y, TBpp32(uint8_t(x), uint8_t(y), uint8_t(x ^ y), alpha));
      } else if constexpr (std::is_same_v<P, TBpp8>) {
        img.PixelSet(x, y, TBpp8(static_cast<uint8_t>((x * 3 + y) % 256)));
      } else {
        img.PixelSet(x, y, TBpp1(static_cast<uint8_t>((x + y) & 1)));
      }
    }
  }
}

// A named set of fill settings, and whether the fill is given the test mask.
template <class T>
struct TStyle {
  std::string name;
  CCircleInfo<T> info;
  bool masked;
};

// Antialiased, 8-wide sampling grid and a step of 1 on each axis; the styles change these from
// here.
template <class T>
CCircleInfo<T> Base(T colour, uint8_t opacity) {
  CCircleInfo<T> info;
  info.colour = colour;
  info.opacity = opacity;
  info.antialias = true;
  info.subsample = 8;
  info.stepX = 1;
  info.stepY = 1;
  return info;
}

template <class T>
std::vector<TStyle<T>> Styles(T colour) {
  std::vector<TStyle<T>> out;
  // Each style starts from Base at opacity 200 and then applies its own change.
  auto add = [&](const char* name, bool masked, auto change) {
    CCircleInfo<T> info = Base(colour, 200);
    change(info);
    out.push_back({name, info, masked});
  };
  add("hard aa", false, [](CCircleInfo<T>&) {});
  add("hard aliased", false, [](CCircleInfo<T>& i) { i.antialias = false; });
  add("coarse grid", false, [](CCircleInfo<T>& i) {
    i.subsample = 7;
    i.stepX = 3;
    i.stepY = 2;
  });
  // All three grid values are 0; SamplingGridOfZeroCountsAsOne shows this matches a grid of 1.
  add("zero grid", false, [](CCircleInfo<T>& i) { i.subsample = i.stepX = i.stepY = 0; });
  add("soft", false, [](CCircleInfo<T>& i) { i.softEdge = true; });
  add("soft power", false, [](CCircleInfo<T>& i) {
    i.softEdge = true;
    i.power = 2.5;
  });
  add("dither", false, [](CCircleInfo<T>& i) {
    i.dither = true;
    i.opacity = 90;
  });
  add("soft dither", false, [](CCircleInfo<T>& i) {
    i.softEdge = true;
    i.dither = true;
  });
  add("masked", true, [](CCircleInfo<T>&) {});
  add("masked soft", true, [](CCircleInfo<T>& i) { i.softEdge = true; });
  add("full opacity", false, [](CCircleInfo<T>& i) { i.opacity = 255; });
  add("zero opacity dither", false, [](CCircleInfo<T>& i) {
    i.opacity = 0;
    i.dither = true;
  });
  // Max mode and union blending are tried only for 8-bit pixels, and destination alpha only for
  // 32-bit.
  if constexpr (std::is_same_v<T, TBpp8>) {
    add("max mode", false, [](CCircleInfo<T>& i) { i.maxMode = true; });
    add("max mode soft masked", true, [](CCircleInfo<T>& i) {
      i.maxMode = true;
      i.softEdge = true;
    });
    add("union", false, [](CCircleInfo<T>& i) { i.unionBlend = true; });
    add("union masked", true, [](CCircleInfo<T>& i) { i.unionBlend = true; });
  }
  if constexpr (std::is_same_v<T, TBpp32>) {
    add("destination alpha", false, [](CCircleInfo<T>& i) { i.destinationAlpha = true; });
    add("destination alpha soft", false, [](CCircleInfo<T>& i) {
      i.destinationAlpha = true;
      i.softEdge = true;
      i.power = 1.7;
    });
    add("destination alpha soft masked", true, [](CCircleInfo<T>& i) {
      i.destinationAlpha = true;
      i.softEdge = true;
    });
  }
  return out;
}

template <class TTile, class TFill>
void CompareWithReference(typename TTile::PixelType colour, TFill fill) {
  using T = typename TTile::PixelType;
  CImageTile8 mask;
  MakeMask(mask);
  // The reference reads the same mask at the same (17, 9) offset as the fill call below.
  const dabref::TMaskRef maskRef{&mask, 17, 9};
  TTile background;
  MakeBackground(background);
  const std::vector<T> before = Dense(background);
  for (const TStyle<T>& style : Styles(colour)) {
    for (const GeometryFillCircleTile& g : kGeometriesFillCircleTile) {
      TTile img;
      // Each style and geometry starts from a fresh copy of the background, so dabs never pile up
      // here.
      ASSERT_TRUE(img.Copy(background));
      std::vector<T> expected = before;
      // The reference paints the dense copy by the per-pixel rules; the fill must reproduce it
      // exactly.
      dabref::Dab(expected, kWFillCircleTile, kHFillCircleTile, style.masked ? &maskRef : nullptr, g.cx, g.cy, g.r, style.info);
      CCircleInfo<T> info = style.info;
      EXPECT_TRUE(fill(&img, style.masked ? &mask : nullptr, 17, 9, g.cx, g.cy, g.r, &info));
      const long diff = FirstDifference(Dense(img), expected);
      EXPECT_EQ(diff, -1) << style.name << " at (" << g.cx << ", " << g.cy << ") r " << g.r << ": pixel ("
                          << diff % kWFillCircleTile << ", " << diff / kWFillCircleTile << ")";
    }
  }
}

TEST(FillCircleTile, Dab32MatchesThePixelRules) {
  CompareWithReference<CImageTile32>(TBpp32(10, 200, 90, 180), [](auto... a) { return FillCircleAA32(a...); });
}

// Soft dabs onto partly transparent paint of their own colour, as the airbrush lays
// them into its paint, and onto other colours beside it.
TEST(FillCircleTile, Dab32OntoItsOwnColourMatchesThePixelRules) {
  const TBpp32 colour(10, 200, 90, 180);
  CImageTile32 background;
  ASSERT_TRUE(background.Resize(kWFillCircleTile, kHFillCircleTile));
  for (int y = 0; y < 160; ++y) {
    for (int x = 0; x < 160; ++x) {
      // Every fifth diagonal gets a colour one step off in its first channel. The next line then
      // sets every pixel's alpha from a pattern covering 0 to 255.
      TBpp32 p = (x + y) % 5 == 0 ? TBpp32(11, 200, 90, 0) : colour;
      p.a = static_cast<uint8_t>((x * 7 + y * 3) % 256);
      background.PixelSet(x, y, p);
    }
  }
  const std::vector<TBpp32> before = Dense(background);
  for (bool soft : {false, true}) {
    for (const GeometryFillCircleTile& g : kGeometriesFillCircleTile) {
      CImageTile32 img;
      ASSERT_TRUE(img.Copy(background));
      CCircleInfo<TBpp32> info = Base(colour, 200);
      info.destinationAlpha = true;
      info.softEdge = soft;
      std::vector<TBpp32> expected = before;
      dabref::Dab(expected, kWFillCircleTile, kHFillCircleTile, nullptr, g.cx, g.cy, g.r, info);
      EXPECT_TRUE(FillCircleAA32(&img, nullptr, 0, 0, g.cx, g.cy, g.r, &info));
      const long diff = FirstDifference(Dense(img), expected);
      EXPECT_EQ(diff, -1) << soft << " at (" << g.cx << ", " << g.cy << ") r " << g.r;
    }
  }
}

TEST(FillCircleTile, Dab8MatchesThePixelRules) {
  CompareWithReference<CImageTile8>(TBpp8(230), [](auto... a) { return FillCircleAA8(a...); });
}

TEST(FillCircleTile, Dab1MatchesThePixelRules) {
  CompareWithReference<CImageTile1>(TBpp1(1), [](auto... a) { return FillCircle1(a...); });
  // Colour 1 sets bits and colour 0 clears them; both must follow the reference.
  CompareWithReference<CImageTile1>(TBpp1(0), [](auto... a) { return FillCircle1(a...); });
}

TEST(FillCircleTile, RadiusLimits) {
  struct Case {
    double r;
    bool drawn;
  };
  // Every entry point shares one radius range: above 0 and at most 2000, with NaN and infinity
  // refused.
  const Case cases[] = {
      {2000.0, true},
      {std::nextafter(2000.0, 3000.0), false},
      {0.0, false},
      {-3.0, false},
      {std::numeric_limits<double>::quiet_NaN(), false},
      {std::numeric_limits<double>::infinity(), false},
  };
  for (const Case& c : cases) {
    CImageTile8 img8;
    ASSERT_TRUE(img8.Resize(200, 200));
    CCircleInfo<TBpp8> i8 = Base(TBpp8(255), 255);
    EXPECT_EQ(FillCircleAA8(&img8, nullptr, 0, 0, 100.0, 100.0, c.r, &i8), c.drawn) << c.r;
    EXPECT_EQ(FillCircleAA8_MT(&img8, nullptr, 0, 0, 100.0, 100.0, c.r, &i8), c.drawn) << c.r;
    EXPECT_EQ(FillCircle8Fast(&img8, 100.0, 100.0, c.r, &i8), c.drawn) << c.r;
    // A drawn radius leaves the centre at 255; a refused one leaves it 0.
    EXPECT_EQ(img8.PixelGet(100, 100).v, c.drawn ? 255 : 0) << c.r;

    CImageTile32 img32;
    ASSERT_TRUE(img32.Resize(50, 50));
    CCircleInfo<TBpp32> i32 = Base(TBpp32(0xFF00FF00u), 255);
    EXPECT_EQ(FillCircleAA32_Auto(&img32, nullptr, 0, 0, 10.0, 10.0, c.r, &i32), c.drawn) << c.r;

    CImageTile1 img1;
    ASSERT_TRUE(img1.Resize(50, 50));
    CCircleInfo<TBpp1> i1 = Base(TBpp1(1), 255);
    EXPECT_EQ(FillCircle1(&img1, nullptr, 0, 0, 10.0, 10.0, c.r, &i1), c.drawn) << c.r;
    EXPECT_EQ(FillCircle1Fast(&img1, 10.0, 10.0, c.r, &i1), c.drawn) << c.r;
  }
}

TEST(FillCircleTile, BoxOutsideOrFarAwayIsRefused) {
  struct Case {
    double cx, cy, r;
    bool drawn;
  };
  // A centre at -30 with r 10 spans x -40 to -20. A centre at y 131 with r 10 starts at row 121,
  // past row 119. A centre at -9.5 reaches x 0.5, a sliver of column 0.
  const Case cases[] = {
      {-30.0, 50.0, 10.0, false},  // wholly left
      {50.0, 131.0, 10.0, false},  // box starts below the last row
      {-9.5, 50.0, 10.0, true},    // a sliver inside
      {1.0e12, 50.0, 10.0, false},
      {std::numeric_limits<double>::quiet_NaN(), 50.0, 10.0, false},
      {50.0, -std::numeric_limits<double>::infinity(), 10.0, false},
  };
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(120, 120));
    CCircleInfo<TBpp8> info = Base(TBpp8(255), 255);
    EXPECT_EQ(FillCircleAA8(&img, nullptr, 0, 0, c.cx, c.cy, c.r, &info), c.drawn) << c.cx << "," << c.cy;
    // A refused dab must leave the image without tiles.
    if (!c.drawn) {
      EXPECT_TRUE(img.AllocatedRect().IsNull());
    }
  }
}

TEST(FillCircleTile, TilesOfTheBoxAreCreatedAndNoneOutside) {
  struct Case {
    double cx, cy, r;
    NRECT tiles;  // AllocatedRect afterwards
  };
  // On a 256 by 256 image, a dab inside tile (1, 1) makes only that tile, and one centred on the
  // tile corner (128, 128) makes all four. One cut by the right and top edges makes just tile (1,
  // 0).
  const Case cases[] = {
      {200.0, 200.0, 10.0, NRECT(128, 128, 129, 129)},
      {128.0, 128.0, 10.0, NRECT(0, 0, 257, 257)},
      {250.0, 5.0, 20.0, NRECT(128, 0, 129, 129)},  // cut by the right and top edges
  };
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(256, 256));
    CCircleInfo<TBpp8> info = Base(TBpp8(255), 255);
    EXPECT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, c.cx, c.cy, c.r, &info));
    EXPECT_TRUE(img.AllocatedRect().Same(&c.tiles)) << c.cx;
  }
}

TEST(FillCircleTile, RadiusThreeIsSmallAndJustAboveUsesCorners) {
  // A pixel whose corners are all outside while the rim crosses its left edge: a
  // small dab supersamples it (39 of 4096 samples inside: coverage 2), a larger one
  // drops it by the corner test.
  struct Case {
    double r;
    int value;
  };
  const Case cases[] = {{3.0, 2}, {3.0001, 0}};
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(64, 64));
    CCircleInfo<TBpp8> info = Base(TBpp8(255), 255);
    // 64 by 64 samples a pixel: 39 inside gives 39 * 255 / 4096, about 2.4, stored as 2.
    info.subsample = 64;
    EXPECT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 17.02, 10.5, c.r, &info));
    EXPECT_EQ(img.PixelGet(20, 10).v, c.value) << c.r;
  }
}

TEST(FillCircleTile, MaskMissingTilesBlockAndFullMaskKeepsTheWeight) {
  CImageTile8 mask;
  ASSERT_TRUE(mask.Resize(256, 256));
  // Only mask tile (0, 0) exists, filled with 255; the dab at x 128.3 straddles the border into
  // missing tile (1, 0).
  mask.TileAlloc(0, 0);
  for (int y = 0; y < 128; ++y)
    for (int x = 0; x < 128; ++x) mask.PixelSet(x, y, TBpp8(255));

  CCircleInfo<TBpp8> info = Base(TBpp8(200), 150);
  CImageTile8 plain, masked;
  ASSERT_TRUE(plain.Resize(256, 256));
  ASSERT_TRUE(masked.Resize(256, 256));
  EXPECT_TRUE(FillCircleAA8(&plain, nullptr, 0, 0, 128.3, 60.6, 30.2, &info));
  EXPECT_TRUE(FillCircleAA8(&masked, &mask, 0, 0, 128.3, 60.6, 30.2, &info));
  int painted = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 256; ++x) {
      // Under mask 255 a pixel must equal the unmasked fill exactly; under the missing tile it
      // must stay 0.
      const int want = x < 128 ? plain.PixelGet(x, y).v : 0;
      ASSERT_EQ(masked.PixelGet(x, y).v, want) << x << "," << y;
      painted += want != 0;
    }
  }
  // Enough painted pixels to show the comparison covered much of the dab.
  EXPECT_GT(painted, 1000);
}

TEST(FillCircleTile, MaxModeTwiceEqualsOnce) {
  for (bool soft : {false, true}) {
    CCircleInfo<TBpp8> info = Base(TBpp8(180), 140);
    info.maxMode = true;
    info.softEdge = soft;
    CImageTile8 once, twice;
    ASSERT_TRUE(once.Resize(100, 100));
    ASSERT_TRUE(twice.Resize(100, 100));
    // The second dab lands on the first; in max mode it must leave every pixel as one dab did.
    FillCircleAA8(&once, nullptr, 0, 0, 50.2, 49.7, 21.5, &info);
    FillCircleAA8(&twice, nullptr, 0, 0, 50.2, 49.7, 21.5, &info);
    FillCircleAA8(&twice, nullptr, 0, 0, 50.2, 49.7, 21.5, &info);
    EXPECT_EQ(FirstDifference(Dense(once), Dense(twice)), -1) << soft;
    // The hard centre is 180 * 140 / 255 = 98 in integer arithmetic; the soft centre is expected
    // to hold the opacity itself.
    EXPECT_EQ(once.PixelGet(50, 50).v, soft ? 140 : 180 * 140 / 255);
  }
}

TEST(FillCircleTile, DitherGivesTheFullWeightOrNothing) {
  struct Case {
    bool maxMode, unionBlend, soft;
    int full;
  };
  // full is the only nonzero value a pixel may hold: the colour 77, except in max mode with a soft
  // edge, where it is 255.
  const Case cases[] = {{false, false, false, 77}, {false, true, false, 77}, {true, false, true, 255},
                        {false, false, true, 77}};
  for (const Case& c : cases) {
    CCircleInfo<TBpp8> info = Base(TBpp8(77), 120);
    info.dither = true;
    info.maxMode = c.maxMode;
    info.unionBlend = c.unionBlend;
    info.softEdge = c.soft;
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(120, 120));
    FillCircleAA8(&img, nullptr, 0, 0, 60.0, 60.0, 40.0, &info);
    int painted = 0, empty = 0;
    for (int y = 0; y < 120; ++y) {
      for (int x = 0; x < 120; ++x) {
        const int v = img.PixelGet(x, y).v;
        ASSERT_TRUE(v == 0 || v == c.full) << v;
        (v ? painted : empty)++;
      }
    }
    EXPECT_GT(painted, c.soft ? 100 : 500);
    EXPECT_GT(empty, 500);
  }
}

TEST(FillCircleTile, OneBitSetsOrClearsWhateverTheOpacity) {
  for (int opacity : {0, 1, 255}) {
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(64, 64));
    CCircleInfo<TBpp1> info = Base(TBpp1(1), static_cast<uint8_t>(opacity));
    // The radius-10 disc sets (32, 23), 9 from the centre, but not (32, 20), 12 away, even at
    // opacity 0 or 1.
    EXPECT_TRUE(FillCircle1(&img, nullptr, 0, 0, 32.0, 32.0, 10.0, &info));
    EXPECT_EQ(img.PixelGet(32, 32).Bit(), 1) << opacity;
    EXPECT_EQ(img.PixelGet(32, 23).Bit(), 1);
    EXPECT_EQ(img.PixelGet(32, 20).Bit(), 0);
    info.colour = TBpp1(0);
    // A radius-5 disc in colour 0 clears the centre and leaves (32, 25), 7 away, set.
    EXPECT_TRUE(FillCircle1(&img, nullptr, 0, 0, 32.0, 32.0, 5.0, &info));
    EXPECT_EQ(img.PixelGet(32, 32).Bit(), 0);
    EXPECT_EQ(img.PixelGet(32, 25).Bit(), 1);  // outside the smaller dab
  }
}

TEST(FillCircleTile, SoftEdgeCentreTakesTheOpacityAndTheRimNothing) {
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(64, 64));
  CCircleInfo<TBpp8> info = Base(TBpp8(255), 200);
  info.softEdge = true;
  EXPECT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 20.5, 20.5, 10.0, &info));
  EXPECT_EQ(img.PixelGet(20, 20).v, 200);
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) {
      // Pixel centres measured from the dab centre (20.5, 20.5); at or past the radius nothing may
      // be written.
      const double d = std::hypot(x + 0.5 - 20.5, y + 0.5 - 20.5);
      if (d >= 10.0) {
        ASSERT_EQ(img.PixelGet(x, y).v, 0) << x << "," << y;
      }
    }
  }
}

// Consecutive soft dabs at one place and radius (as in a stroke), each with another
// power, opacity or a radius just across a table step: every one must use its own
// fade profile, whatever the dab before it built.
TEST(FillCircleTile, SoftDabsInARowEachTakeTheirOwnFade) {
  struct Step {
    double r, power;
    uint8_t opacity;
  };
  const Step steps[] = {{15.3, 1.0, 200}, {15.3, 2.5, 200}, {15.3, 2.5, 120}, {15.3, 1.0, 200},
                        {15.26, 1.0, 200}, {15.24, 1.0, 200}, {2.9, 1.0, 200}, {15.3, 1.0, 200}};
  // Each step starts from an empty image and its own reference, so a mismatch can only come from
  // what the fill keeps between calls. 15.26 and 15.24 sit either side of a table step, 2.9 is
  // below radius 3, and the last step returns to the first settings.
  for (const Step& step : steps) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(64, 64));
    std::vector<TBpp8> expected = Dense(img);
    CCircleInfo<TBpp8> info = Base(TBpp8(255), step.opacity);
    info.softEdge = true;
    info.power = step.power;
    dabref::Dab(expected, 64, 64, nullptr, 30.4, 31.7, step.r, info);
    EXPECT_TRUE(FillCircleAA8(&img, nullptr, 0, 0, 30.4, 31.7, step.r, &info));
    EXPECT_EQ(FirstDifference(Dense(img), expected), -1)
        << "r " << step.r << " power " << step.power << " opacity " << int(step.opacity);
  }
}

// Soft dabs that sit alike within their pixels share their kept weights: the same
// placement moved by whole pixels, across tile borders and cut by every side of the
// image, painted over each other, must give the pixels of the rules every time.
TEST(FillCircleTile, SoftRepeatedPlacementsWithinThePixelKeepThePixelRules) {
  // Three positions within a pixel, each repeated at every origin below.
  const double fractions[][2] = {{0.3, 0.7}, {0.0, 0.0}, {0.875, 0.125}};
  // Origins across the tile corner near (128, 128) and off the left, bottom-right, top, right and
  // bottom sides.
  const double origins[][2] = {{40, 50}, {127, 128}, {-4, 100}, {296, 265}, {200, -6}, {297, 20}, {60, 268}};
  for (double r : {3.2, 5.0, 9.9, 31.9}) {
    for (const char* styleName : {"soft", "soft power", "destination alpha soft"}) {
      for (const TStyle<TBpp32>& style : Styles(TBpp32(10, 200, 90, 180))) {
        // Styles is rebuilt for each name, and only the matching style is used.
        if (style.name != styleName) continue;
        CImageTile32 img;
        MakeBackground(img);
        std::vector<TBpp32> expected = Dense(img);
        for (const auto& f : fractions) {
          for (const auto& o : origins) {
            const double cx = o[0] + f[0];
            const double cy = o[1] + f[1];
            CCircleInfo<TBpp32> info = style.info;
            // Dabs pile up on one image and on the reference, and the two are compared after every
            // dab.
            dabref::Dab(expected, kWFillCircleTile, kHFillCircleTile, nullptr, cx, cy, r, info);
            FillCircleAA32(&img, nullptr, 0, 0, cx, cy, r, &info);
            const long diff = FirstDifference(Dense(img), expected);
            ASSERT_EQ(diff, -1) << style.name << " r " << r << " at (" << cx << ", " << cy << "): pixel ("
                                << diff % kWFillCircleTile << ", " << diff / kWFillCircleTile << ")";
          }
        }
        // Nothing is written past the image's right side in its last tiles.
        for (int row = 0; row < img.Rows(); ++row) {
          // Tile column 2 covers x 256 to 299, so its columns 44 to 127 lie past the image and
          // must read zero; missing tiles are skipped.
          const unsigned char* bits = img.TileBits(kWFillCircleTile / 128, row);
          if (!bits) continue;
          for (int y = 0; y < 128; ++y) {
            for (int x = kWFillCircleTile % 128; x < 128; ++x) {
              ASSERT_EQ(reinterpret_cast<const TBpp32*>(bits + y * CImageTile32::kRowBytes)[x].Word(), 0u)
                  << style.name << " r " << r << " past the side at row " << row * 128 + y;
            }
          }
        }
      }
    }
    CImageTile8 img8;
    MakeBackground(img8);
    std::vector<TBpp8> expected8 = Dense(img8);
    for (const auto& f : fractions) {
      for (const auto& o : origins) {
        // The same run for 8-bit pixels with a plain soft style.
        CCircleInfo<TBpp8> info = Base(TBpp8(230), 200);
        info.softEdge = true;
        dabref::Dab(expected8, kWFillCircleTile, kHFillCircleTile, nullptr, o[0] + f[0], o[1] + f[1], r, info);
        FillCircleAA8(&img8, nullptr, 0, 0, o[0] + f[0], o[1] + f[1], r, &info);
        ASSERT_EQ(FirstDifference(Dense(img8), expected8), -1) << "r " << r << " at " << o[0] << ", " << o[1];
      }
    }
  }
}

// The same for hard rims: each dab's rim pixels follow its own opacity, colour
// alpha, antialias setting and sampling grid.
TEST(FillCircleTile, HardDabsInARowEachTakeTheirOwnRim) {
  struct Step {
    uint8_t opacity, alpha;
    bool antialias;
    int subsample;
  };
  const Step steps[] = {{200, 255, true, 8}, {120, 255, true, 8}, {120, 90, true, 8}, {120, 90, false, 8},
                        {120, 90, true, 4},  {120, 90, true, 8},  {255, 255, true, 8}};
  // A fresh image per step. Opacity, colour alpha, antialias and grid change from step to step,
  // and the last step returns to full opacity and alpha.
  for (const Step& step : steps) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(64, 64));
    std::vector<TBpp32> expected = Dense(img);
    CCircleInfo<TBpp32> info = Base(TBpp32(10, 200, 90, step.alpha), step.opacity);
    info.antialias = step.antialias;
    info.subsample = step.subsample;
    dabref::Dab(expected, 64, 64, nullptr, 30.4, 31.7, 17.3, info);
    EXPECT_TRUE(FillCircleAA32(&img, nullptr, 0, 0, 30.4, 31.7, 17.3, &info));
    EXPECT_EQ(FirstDifference(Dense(img), expected), -1)
        << "opacity " << int(step.opacity) << " alpha " << int(step.alpha) << " antialias " << step.antialias
        << " grid " << step.subsample;
  }
}

// Hard dabs that sit alike within their pixels share one kept shape: the same
// placement moved by whole pixels (across tile borders, off every side of the image,
// left of zero where centres truncate toward zero), painted over each other, must
// give the pixels of the rules every time.
TEST(FillCircleTile, RepeatedPlacementsWithinThePixelKeepThePixelRules) {
  // 0.51 and 0.49 sit just off the middle of the pixel.
  const double fractions[][2] = {{0.3, 0.7}, {0.0, 0.0}, {0.875, 0.125}, {0.51, 0.49}};
  const double origins[][2] = {{40, 50}, {127, 128}, {-4, 100}, {296, 265}, {200, -6}, {90, 20}};
  // 15.9, 16.0 and 16.1 sit either side of 16, above which, by the comment in the maximum-weights
  // test, no shape is kept.
  for (double r : {4.2, 7.3, 15.9, 16.0, 16.1}) {
    for (const char* styleName : {"hard aa", "hard aliased", "coarse grid", "max mode", "union"}) {
      for (const TStyle<TBpp8>& style : Styles(TBpp8(230))) {
        if (style.name != styleName) continue;
        CImageTile8 img;
        MakeBackground(img);
        std::vector<TBpp8> expected = Dense(img);
        for (const auto& f : fractions) {
          for (const auto& o : origins) {
            const double cx = o[0] + f[0];
            const double cy = o[1] + f[1];
            CCircleInfo<TBpp8> info = style.info;
            dabref::Dab(expected, kWFillCircleTile, kHFillCircleTile, nullptr, cx, cy, r, info);
            FillCircleAA8(&img, nullptr, 0, 0, cx, cy, r, &info);
            const long diff = FirstDifference(Dense(img), expected);
            ASSERT_EQ(diff, -1) << style.name << " r " << r << " at (" << cx << ", " << cy << "): pixel ("
                                << diff % kWFillCircleTile << ", " << diff / kWFillCircleTile << ")";
          }
        }
      }
    }
  }
  // One colour with alpha 180 and one fully opaque.
  for (const TBpp32 colour : {TBpp32(10, 200, 90, 180), TBpp32(10, 200, 90, 255)}) {
    CImageTile32 img32;
    MakeBackground(img32);
    std::vector<TBpp32> expected32 = Dense(img32);
    CImageTile1 img1;
    MakeBackground(img1);
    std::vector<TBpp1> expected1 = Dense(img1);
    for (const auto& f : fractions) {
      for (const auto& o : origins) {
        const double cx = o[0] + f[0];
        const double cy = o[1] + f[1];
        CCircleInfo<TBpp32> info = Base(colour, 200);
        dabref::Dab(expected32, kWFillCircleTile, kHFillCircleTile, nullptr, cx, cy, 6.6, info);
        FillCircleAA32(&img32, nullptr, 0, 0, cx, cy, 6.6, &info);
        ASSERT_EQ(FirstDifference(Dense(img32), expected32), -1) << cx << ", " << cy;
        // Colour 1 for origins right of x 100 and 0 elsewhere, so the 1-bit dabs both set and
        // clear.
        CCircleInfo<TBpp1> info1 = Base(TBpp1(static_cast<uint8_t>(o[0] > 100)), 255);
        dabref::Dab(expected1, kWFillCircleTile, kHFillCircleTile, nullptr, cx, cy, 6.6, info1);
        FillCircle1(&img1, nullptr, 0, 0, cx, cy, 6.6, &info1);
        ASSERT_EQ(FirstDifference(Dense(img1), expected1), -1) << cx << ", " << cy;
      }
    }
  }
}

// The 8-bit maximum keeps its pixel weights with the shape: the same placement asked
// again with another density, edge or colour, and back, must give the pixels of the
// rules each time, also where a dab ends short of 16 bytes before its tile's edge or
// crosses into the next tile.
TEST(FillCircleTile, MaximumWeightsFollowTheDensityOfEachDab) {
  struct Step {
    uint8_t opacity, value;
    bool antialias;
  };
  // The last step returns to the first, so no weights kept for the other densities in between may
  // be reused for it.
  const Step steps[] = {{200, 230, true}, {120, 230, true}, {120, 230, false}, {200, 230, true},
                        {255, 255, true}, {255, 90, true},  {60, 255, false},  {200, 230, true}};
  // Origins near the right edge of tile 0, across the tile corner near (128, 128) and near the
  // image's right side.
  const double origins[][2] = {{40.3, 50.7}, {120.3, 60.7}, {125.3, 130.7}, {291.3, 20.7}};
  // Radii above 16 have no kept shape: their short rows are laid out per dab.
  for (double r : {3.5, 5.0, 9.7, 15.9, 20.3, 31.0}) {
    for (const Step& step : steps) {
      // A fresh image per step, so that no weight hides under an earlier one.
      CImageTile8 img;
      MakeBackground(img);
      std::vector<TBpp8> expected = Dense(img);
      for (const auto& o : origins) {
        CCircleInfo<TBpp8> info = Base(TBpp8(step.value), step.opacity);
        info.maxMode = true;
        info.antialias = step.antialias;
        dabref::Dab(expected, kWFillCircleTile, kHFillCircleTile, nullptr, o[0], o[1], r, info);
        FillCircleAA8(&img, nullptr, 0, 0, o[0], o[1], r, &info);
        const long diff = FirstDifference(Dense(img), expected);
        ASSERT_EQ(diff, -1) << "r " << r << " opacity " << int(step.opacity) << " value " << int(step.value)
                            << " antialias " << step.antialias << " at (" << o[0] << ", " << o[1]
                            << "): pixel (" << diff % kWFillCircleTile << ", " << diff / kWFillCircleTile << ")";
      }
    }
  }
}

TEST(FillCircleTile, BlendsOfOneInteriorPixel) {
  // Interior pixel (10, 10) of a dab of radius 8 at full coverage: weight = opacity.
  struct Case32 {
    const char* name;
    bool destinationAlpha;
    TBpp32 before, after;
  };
  const TBpp32 colour(200, 100, 50, 255);  // B, G, R, A
  // Opacity 128 throughout. Keeping alpha, 200 * 128 / 255 gives 100. Onto a partial pixel the
  // alpha becomes 100 + 128 * 155 / 255 = 177.
  const Case32 cases32[] = {
      {"keep alpha", false, TBpp32(0, 0, 0, 77), TBpp32(100, 50, 25, 77)},
      {"onto empty", true, TBpp32(9, 9, 9, 0), TBpp32(200, 100, 50, 128)},
      {"onto opaque", true, TBpp32(0, 0, 0, 255), TBpp32(100, 50, 25, 255)},
      {"onto partial", true, TBpp32(10, 10, 10, 100), TBpp32(146, 74, 38, 177)},
  };
  for (const Case32& c : cases32) {
    CImageTile32 img;
    ASSERT_TRUE(img.Resize(32, 32));
    img.PixelSet(10, 10, c.before);
    CCircleInfo<TBpp32> info = Base(colour, 128);
    info.destinationAlpha = c.destinationAlpha;
    FillCircleAA32(&img, nullptr, 0, 0, 10.5, 10.5, 8.0, &info);
    EXPECT_EQ(img.PixelGet(10, 10).Word(), c.after.Word()) << c.name;
  }

  struct Case8 {
    const char* name;
    bool unionBlend, maxMode;
    int before, after;
  };
  // Max mode takes the larger of the pixel and 200 * 100 / 255 = 78, so 50 rises to 78 and 90
  // stays.
  const Case8 cases8[] = {
      {"linear", false, false, 50, 108},  // (100 * 200 + 155 * 50) / 255
      {"union", true, false, 50, 113},    // (20000 + 255 * 50 - 78 * 50) / 255
      {"max raises", false, true, 50, 78},
      {"max keeps higher", false, true, 90, 90},
  };
  for (const Case8& c : cases8) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(32, 32));
    img.PixelSet(10, 10, TBpp8(static_cast<uint8_t>(c.before)));
    CCircleInfo<TBpp8> info = Base(TBpp8(200), 100);
    info.unionBlend = c.unionBlend;
    info.maxMode = c.maxMode;
    FillCircleAA8(&img, nullptr, 0, 0, 10.5, 10.5, 8.0, &info);
    EXPECT_EQ(img.PixelGet(10, 10).v, c.after) << c.name;
  }
}

TEST(FillCircleTile, HugeSoftDabNearItsRim) {
  // The image lies near the rim of a dab of radius 1800, where the fade index
  // (squared distance / 256 times 4 r) is far above 2^31.
  CImageTile8 img;
  ASSERT_TRUE(img.Resize(64, 64));
  CCircleInfo<TBpp8> info = Base(TBpp8(255), 200);
  info.softEdge = true;
  info.power = 100.0;
  std::vector<TBpp8> expected = Dense(img);
  dabref::Dab(expected, 64, 64, nullptr, -1700.5, 32.5, 1800.0, info);
  // The auto entry point must also give the reference's pixels for this huge dab.
  EXPECT_TRUE(FillCircleAA8_Auto(&img, nullptr, 0, 0, -1700.5, 32.5, 1800.0, &info));
  EXPECT_EQ(FirstDifference(Dense(img), expected), -1);
  EXPECT_GT(img.PixelGet(0, 32).v, 150);
  EXPECT_GT(img.PixelGet(63, 32).v, 100);
}

TEST(FillCircleTile, SamplingGridOfZeroCountsAsOne) {
  CImageTile8 zero, one;
  ASSERT_TRUE(zero.Resize(40, 40));
  ASSERT_TRUE(one.Resize(40, 40));
  CCircleInfo<TBpp8> info = Base(TBpp8(255), 255);
  info.subsample = 0;
  info.stepX = 0;
  // A negative step also counts as one.
  info.stepY = -4;
  EXPECT_TRUE(FillCircleAA8(&zero, nullptr, 0, 0, 20.3, 19.6, 2.2, &info));
  info.subsample = info.stepX = info.stepY = 1;
  EXPECT_TRUE(FillCircleAA8(&one, nullptr, 0, 0, 20.3, 19.6, 2.2, &info));
  EXPECT_EQ(FirstDifference(Dense(zero), Dense(one)), -1);
}

TEST(FillCircleTile, AliasedDiscsTestRowsAtTheirTopEdge) {
  struct Case {
    double cx, cy;
    std::vector<std::pair<int, int>> pixels;
  };
  // Radius 0.4. Centred at 10.5, each row's top edge is 0.5 away, more than the radius, so nothing
  // is set. Centred at 10.0, row 10's top edge passes through the centre and gets pixels 9 and 10.
  const Case cases[] = {
      {10.5, 10.5, {}},
      {10.0, 10.0, {{9, 10}, {10, 10}}},
  };
  for (const Case& c : cases) {
    CImageTile1 img;
    ASSERT_TRUE(img.Resize(32, 32));
    CCircleInfo<TBpp1> info = Base(TBpp1(1), 0);
    EXPECT_TRUE(FillCircle1Fast(&img, c.cx, c.cy, 0.4, &info));
    std::vector<std::pair<int, int>> got;
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x)
        if (img.PixelGet(x, y).Bit()) got.emplace_back(x, y);
    EXPECT_EQ(got, c.pixels) << c.cx;
  }
}

TEST(FillCircleTile, AliasedEightBitBlendsOrRaises) {
  struct Case {
    bool maxMode;
    int before, after;
  };
  // Plain blending gives (100 * 200 + 155 * 40) / 255 = 102; max mode raises 40 to 78 and keeps
  // 120.
  const Case cases[] = {{false, 40, 102}, {true, 40, 78}, {true, 120, 120}};
  for (const Case& c : cases) {
    CImageTile8 img;
    ASSERT_TRUE(img.Resize(32, 32));
    for (int y = 0; y < 32; ++y)
      for (int x = 0; x < 32; ++x) img.PixelSet(x, y, TBpp8(static_cast<uint8_t>(c.before)));
    CCircleInfo<TBpp8> info = Base(TBpp8(200), 100);
    info.maxMode = c.maxMode;
    EXPECT_TRUE(FillCircle8Fast(&img, 16.0, 16.0, 5.0, &info));
    EXPECT_EQ(img.PixelGet(16, 16).v, c.after);
    EXPECT_EQ(img.PixelGet(16, 10).v, c.before);  // row 10: 25 - 36 < 0
    EXPECT_EQ(img.PixelGet(16, 11).v, c.before);  // row 11: d^2 = 0
    EXPECT_EQ(img.PixelGet(16, 12).v, c.after);
  }
}

TEST(FillCircleTile, AutoChoosesByRadiusWithTheSamePixels) {
  // Radii just below, at and above 100: whichever routine the auto entry point picks, the pixels
  // must equal those of FillCircleAA32.
  for (double r : {99.9, 100.0, 150.5}) {
    CImageTile32 a, b;
    ASSERT_TRUE(a.Resize(400, 400));
    ASSERT_TRUE(b.Resize(400, 400));
    CCircleInfo<TBpp32> info = Base(TBpp32(0xC0336699u), 170);
    info.softEdge = true;
    EXPECT_TRUE(FillCircleAA32_Auto(&a, nullptr, 0, 0, 190.3, 170.8, r, &info));
    EXPECT_TRUE(FillCircleAA32(&b, nullptr, 0, 0, 190.3, 170.8, r, &info));
    EXPECT_EQ(FirstDifference(Dense(a), Dense(b)), -1) << r;
  }
}

}  // namespace
}  // namespace sarn
