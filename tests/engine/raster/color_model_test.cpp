/*
 * Tests for the conversions between TBpp32 pixels and HSV or HLS, in double and integer forms, and
 * for the black, white and grey predicates. The exact cases pin down hue sectors, tie rules, the
 * -1 hue that marks grey, clamping and out-of-range hues. Round trips over a grid of channel
 * levels bound the loss from truncation. Conversions into a pixel write only the colour channels,
 * so each expected word carries the start pixel's alpha.
 */
#include "engine/raster/color_model.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

namespace sarn {
namespace {

// Takes r, g, b, a and passes them to TBpp32 in its b, g, r, a order.
TBpp32 Rgb(int r, int g, int b, int a = 255) {
  return TBpp32(static_cast<uint8_t>(b), static_cast<uint8_t>(g), static_cast<uint8_t>(r),
                static_cast<uint8_t>(a));
}

TEST(ColorModelTest, RGB2HSVExactValues) {
  struct Case {
    TBpp32 c;
    double h, s, v;
  };
  // Hue is in degrees, with -1 when max equals min; saturation and value are in 0..1. For (255, 0,
  // 128) the red rule gives 60 * (0 - 128) / 255, about -30.1, and adding 360 gives about 329.9.
  const Case cases[] = {
      {Rgb(255, 0, 0), 0.0, 1.0, 1.0},
      {Rgb(0, 255, 0), 120.0, 1.0, 1.0},
      {Rgb(0, 0, 255), 240.0, 1.0, 1.0},
      {Rgb(0, 0, 0), -1.0, 0.0, 0.0},
      {Rgb(255, 255, 255), -1.0, 0.0, 1.0},
      {Rgb(128, 128, 128), -1.0, 0.0, 128 / 255.0},
      // Negative before the correction by 360.
      {Rgb(255, 0, 128), 360.0 - 60.0 * 128 / 255.0, 1.0, 1.0},
      // Red and green both max: the red rule wins.
      {Rgb(200, 200, 0), 60.0, 1.0, 200 / 255.0},
      // Green and blue both max: the green rule wins.
      {Rgb(0, 100, 100), 180.0, 1.0, 100 / 255.0},
  };
  for (const Case& c : cases) {
    double h = 99, s = 99, v = 99;
    EXPECT_TRUE(RGB2HSV(c.c, &h, &s, &v));
    EXPECT_NEAR(h, c.h, 1e-9) << c.c.Word();
    EXPECT_NEAR(s, c.s, 1e-12) << c.c.Word();
    EXPECT_NEAR(v, c.v, 1e-12) << c.c.Word();
  }
  double h, s, v;
  RGB2HSV(Rgb(255, 0, 128), &h, &s, &v);
  EXPECT_NEAR(h, 329.9, 0.05);
}

TEST(ColorModelTest, HSV2RGBExactValuesAndAlphaKept) {
  struct Case {
    double h, s, v;
    bool ok;
    uint32_t expected;  // whole word, alpha of the start pixel 0x5A
  };
  // With zero saturation, each channel gets v * 255 truncated only when the hue is -1, so 0.5
  // gives 127, 0x7F. With any other hue the call returns false and the pixel stays as it was. Hues
  // 0 and 360 both give red, while a saturated hue of 400, -30, -1 or NaN gives black.
  const Case cases[] = {
      {-1.0, 0.0, 0.5, true, 0x5A7F7F7F},
      {30.0, 0.0, 0.5, false, 0x5A010203},  // nothing written
      {360.0, 1.0, 1.0, true, 0x5AFF0000},
      {0.0, 1.0, 1.0, true, 0x5AFF0000},
      {120.0, 1.0, 1.0, true, 0x5A00FF00},
      {240.0, 1.0, 1.0, true, 0x5A0000FF},
      {400.0, 1.0, 1.0, true, 0x5A000000},
      {-30.0, 1.0, 1.0, true, 0x5A000000},
      {-1.0, 0.5, 1.0, true, 0x5A000000},  // the grey marker with a saturation
      // Sector 1 at f = 0.5: q = 0.5, p = 0.
      {90.0, 1.0, 1.0, true, 0x5A7FFF00},
      // Values outside 0..1 clamp instead of wrapping.
      {0.0, 1.0, 2.0, true, 0x5AFF0000},
      {-1.0, 0.0, -0.5, true, 0x5A000000},
      {std::numeric_limits<double>::quiet_NaN(), 1.0, 1.0, true, 0x5A000000},
  };
  for (const Case& c : cases) {
    TBpp32 p(0x5A010203u);
    EXPECT_EQ(HSV2RGB(c.h, c.s, c.v, &p), c.ok) << c.h << " " << c.s << " " << c.v;
    EXPECT_EQ(p.Word(), c.expected) << c.h << " " << c.s << " " << c.v;
  }
}

TEST(ColorModelTest, HSVRoundTripOnColourTable) {
  std::vector<TBpp32> colours;
  const int levels[] = {0, 1, 17, 64, 127, 128, 200, 254, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) colours.push_back(Rgb(r, g, b));
  for (const TBpp32& c : colours) {
    double h, s, v;
    RGB2HSV(c, &h, &s, &v);
    // The hue is either -1 or in [0, 360), which the conversion back accepts.
    EXPECT_TRUE(h == -1.0 || (h >= 0.0 && h < 360.0)) << h;
    TBpp32 back(0x11000000u);
    ASSERT_TRUE(HSV2RGB(h, s, v, &back));
    // Truncation may lose at most one step per channel.
    EXPECT_LE(std::abs(back.r - c.r), 1) << c.Word();
    EXPECT_LE(std::abs(back.g - c.g), 1) << c.Word();
    EXPECT_LE(std::abs(back.b - c.b), 1) << c.Word();
    EXPECT_EQ(back.a, 0x11);
  }
}

TEST(ColorModelTest, RGB2HSVIntExactValues) {
  struct Case {
    TBpp32 c;
    int h, s, v;
  };
  // The integer hue counts tenths of a degree in steps of 6, saturation counts thousandths, and
  // value runs 0..255. For (255, 128, 0), 100 * 128 / 255 truncates to 50, and 50 * 6 gives 300.
  // (255, 0, 128) gives -50 * 6 + 3600 = 3300. Saturation is delta * 1000 / max, truncated, so (3,
  // 2, 2) gives 333.
  const Case cases[] = {
      {Rgb(255, 128, 0), 300, 1000, 255},
      {Rgb(0, 255, 128), 1500, 1000, 255},
      {Rgb(0, 255, 1), 1200, 1000, 255},  // 100 / 255 truncates away
      {Rgb(255, 0, 0), 0, 1000, 255},
      {Rgb(0, 0, 255), 2400, 1000, 255},
      {Rgb(255, 0, 128), 3300, 1000, 255},  // -50 * 6 + 3600
      {Rgb(0, 0, 0), -1, 0, 0},
      {Rgb(90, 90, 90), -1, 0, 90},
      {Rgb(200, 100, 100), 0, 500, 200},
      {Rgb(3, 2, 2), 0, 333, 3},
  };
  for (const Case& c : cases) {
    int h = 99, s = 99, v = 99;
    EXPECT_TRUE(RGB2HSV_INT(c.c, &h, &s, &v));
    EXPECT_EQ(h, c.h) << c.c.Word();
    EXPECT_EQ(s, c.s) << c.c.Word();
    EXPECT_EQ(v, c.v) << c.c.Word();
    EXPECT_EQ(h == -1 || h % 6 == 0, true) << h;
  }
}

TEST(ColorModelTest, HSV2RGBIntExactValues) {
  struct Case {
    int h, s, v;
    uint32_t expected;  // alpha of the start pixel 0x33
  };
  // (600, 500, 200) is 60 degrees, so red and green take v = 200, 0xC8, and blue takes 200 * (1 -
  // 0.5) = 100, 0x64. Zero saturation writes the low byte of v, so 300 becomes 44, 0x2C. Saturated
  // hues above 3600 or below 0 give black, and every call still returns true.
  const Case cases[] = {
      {0, 1000, 255, 0x33FF0000},
      {1200, 1000, 255, 0x3300FF00},
      {2400, 1000, 255, 0x330000FF},
      {3600, 1000, 255, 0x33FF0000},  // 3600 counts as 0
      {600, 500, 200, 0x33C8C864},
      {-1, 0, 128, 0x33808080},
      {1234, 0, 300, 0x332C2C2C},  // grey stores the low byte of v
      {3606, 1000, 255, 0x33000000},
      // Negative hues are outside the circle: black, never wrapped channel bytes.
      {-1, 1000, 255, 0x33000000},
      {-300, 1000, 255, 0x33000000},
      {-600, 1000, 255, 0x33000000},
  };
  for (const Case& c : cases) {
    TBpp32 p(0x33ABCDEFu);
    EXPECT_TRUE(HSV2RGB_INT(c.h, c.s, c.v, &p));
    EXPECT_EQ(p.Word(), c.expected) << c.h << " " << c.s << " " << c.v;
  }
}

TEST(ColorModelTest, IntRoundTripStaysClose) {
  const int levels[] = {0, 5, 60, 127, 128, 191, 250, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) {
        const TBpp32 c = Rgb(r, g, b);
        int h, s, v;
        RGB2HSV_INT(c, &h, &s, &v);
        TBpp32 back(0u);
        HSV2RGB_INT(h, s, v, &back);
        // 0.6-degree hue steps and thousandths of saturation lose a few levels.
        EXPECT_LE(std::abs(back.r - r), 4) << c.Word();
        EXPECT_LE(std::abs(back.g - g), 4) << c.Word();
        EXPECT_LE(std::abs(back.b - b), 4) << c.Word();
        // Value is the largest channel, so the brightest channel survives the round trip exactly.
        EXPECT_EQ(std::max({back.r, back.g, back.b}), std::max({r, g, b}));
      }
}

TEST(ColorModelTest, HLSExactValues) {
  struct Case {
    TBpp32 c;
    double h, l, s;
  };
  // Lightness is (max + min) / 510. With channels scaled to 0..1, saturation is delta / (max +
  // min) up to one half and delta / (2 - max - min) above it.
  const Case cases[] = {
      {Rgb(255, 0, 0), 0.0, 0.5, 1.0},
      {Rgb(255, 255, 255), -1.0, 1.0, 0.0},
      {Rgb(0, 0, 0), -1.0, 0.0, 0.0},
      {Rgb(0, 0, 128), 240.0, 64 / 255.0, 1.0},
      // Lightness above one half takes the other saturation formula.
      {Rgb(255, 128, 128), 0.0, (255 + 128) / 510.0, 127 / 255.0 / (2.0 - 1.0 - 128 / 255.0)},
  };
  for (const Case& c : cases) {
    double h = 99, l = 99, s = 99;
    EXPECT_TRUE(RGB2HLS(c.c, &h, &l, &s));
    EXPECT_NEAR(h, c.h, 1e-9) << c.c.Word();
    EXPECT_NEAR(l, c.l, 1e-12) << c.c.Word();
    EXPECT_NEAR(s, c.s, 1e-12) << c.c.Word();
  }
}

TEST(ColorModelTest, HLSValueWrapsOnce) {
  struct Case {
    double hue, expected;
  };
  // HLSValue(n1, n2, hue) rises from n1 to n2 over 0..60, holds n2 up to 180, falls back over
  // 180..240 and stays at n1 after that. So hue 30 gives 0.2 + 0.6 * 30 / 60 = 0.5, 210 gives 0.5
  // on the way down, and -150 first becomes 210.
  const Case cases[] = {
      {0.0, 0.2},  {30.0, 0.5},  {60.0, 0.8},   {179.0, 0.8}, {210.0, 0.5},
      {240.0, 0.2}, {359.0, 0.2}, {390.0, 0.5}, {-330.0, 0.5}, {-150.0, 0.5},
      // Reduced only once: 750 stays above 360 and reads as low.
      {750.0, 0.2},
  };
  for (const Case& c : cases) EXPECT_NEAR(HLSValue(0.2, 0.8, c.hue), c.expected, 1e-12) << c.hue;
}

TEST(ColorModelTest, HLS2RGBExactValues) {
  struct Case {
    double h, l, s;
    bool ok;
    uint32_t expected;
  };
  // Zero saturation with hue -1 writes l * 255 truncated, so 0.25 gives 63, 0x3F. With any other
  // hue the call returns false and leaves the pixel. Lightness 0.75 at full saturation mixes
  // yellow with white, so blue gets 127, 0x7F.
  const Case cases[] = {
      {0.0, 0.5, 1.0, true, 0x80FF0000},
      {120.0, 0.5, 1.0, true, 0x8000FF00},
      {240.0, 0.5, 1.0, true, 0x800000FF},
      {-1.0, 0.25, 0.0, true, 0x803F3F3F},
      {30.0, 0.25, 0.0, false, 0x80123456},
      {60.0, 0.75, 1.0, true, 0x80FFFF7F},
  };
  for (const Case& c : cases) {
    TBpp32 p(0x80123456u);
    EXPECT_EQ(HLS2RGB(c.h, c.l, c.s, &p), c.ok) << c.h;
    EXPECT_EQ(p.Word(), c.expected) << c.h << " " << c.l << " " << c.s;
  }
}

TEST(ColorModelTest, HLSRoundTripOnColourTable) {
  const int levels[] = {0, 1, 30, 127, 128, 129, 220, 254, 255};
  for (int r : levels)
    for (int g : levels)
      for (int b : levels) {
        const TBpp32 c = Rgb(r, g, b);
        double h, l, s;
        RGB2HLS(c, &h, &l, &s);
        TBpp32 back(0u);
        ASSERT_TRUE(HLS2RGB(h, l, s, &back));
        EXPECT_LE(std::abs(back.r - r), 1) << c.Word();
        EXPECT_LE(std::abs(back.g - g), 1) << c.Word();
        EXPECT_LE(std::abs(back.b - b), 1) << c.Word();
      }
}

TEST(ColorModelTest, Predicates) {
  struct Case {
    uint32_t word;
    bool black, white, bh, grey;
  };
  // Black and white ignore alpha, so 0xFF000000 counts as black and 0x12FFFFFF as white. IsBH is
  // true for either one, and IsGrayscale needs only equal colour channels.
  const Case cases[] = {
      {0x00000000, true, false, true, true},   {0xFF000000, true, false, true, true},
      {0x00FFFFFF, false, true, true, true},   {0x12FFFFFF, false, true, true, true},
      {0x00FFFFFE, false, false, false, false}, {0xFF000001, false, false, false, false},
      {0xFF808080, false, false, false, true}, {0xFF008080, false, false, false, false},
  };
  for (const Case& c : cases) {
    const TBpp32 p(c.word);
    EXPECT_EQ(IsBlack(p), c.black) << std::hex << c.word;
    EXPECT_EQ(IsWhite(p), c.white) << std::hex << c.word;
    EXPECT_EQ(IsBH(p), c.bh) << std::hex << c.word;
    EXPECT_EQ(IsGrayscale(&p, 1), c.grey) << std::hex << c.word;
  }
}

TEST(ColorModelTest, IsGrayscaleOverRuns) {
  // A count of zero or below reads as grey, even with a null pointer, while the third pixel breaks
  // the run.
  const TBpp32 run[] = {TBpp32(0xFF101010u), TBpp32(0x00EEEEEEu), TBpp32(0xFF10FF10u)};
  EXPECT_TRUE(IsGrayscale(run, 2));
  EXPECT_FALSE(IsGrayscale(run, 3));
  EXPECT_TRUE(IsGrayscale(run + 2, 0));
  EXPECT_TRUE(IsGrayscale(run + 2, -4));
  EXPECT_TRUE(IsGrayscale(nullptr, 0));
}

}  // namespace
}  // namespace sarn
